import Button from '../components/Button';

interface RunButtonProps {
  testId: string;
  idle: string;
  busyLabel: string;
  busy: boolean;
  onRun: () => void;
}

// Any run makes every run button busy: one run at a time.
export default function RunButton({ testId, idle, busyLabel, busy, onRun }: RunButtonProps) {
  return (
    <Button variant="primary" className="w-full" data-testid={testId} disabled={busy} onClick={onRun}>
      {busy ? busyLabel : idle}
    </Button>
  );
}
