import Button from '../components/Button';
import { SparkIcon } from '../components/icons';

interface RunButtonProps {
  testId: string;
  idle: string;
  busyLabel: string;
  busy: boolean;
  onRun: () => void;
}

// Any run makes every run button busy: one run at a time. The idle label follows the AI's spark.
export default function RunButton({ testId, idle, busyLabel, busy, onRun }: RunButtonProps) {
  return (
    <Button variant="primary" className="w-full" data-testid={testId} disabled={busy} onClick={onRun}>
      {!busy && <SparkIcon />}
      {busy ? busyLabel : idle}
    </Button>
  );
}
