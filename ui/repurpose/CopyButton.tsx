import Button from '../components/Button';
import { copyText } from './repurposeActions';

interface CopyButtonProps {
  label: string;
  text: string;
  copied: boolean;
  testId: string;
}

// Every copy button reads "Đã sao chép" while the one copied flag is set.
export default function CopyButton({ label, text, copied, testId }: CopyButtonProps) {
  return (
    <Button size="sm" data-testid={testId} onClick={() => void copyText(text)}>
      {copied ? '✓ Đã sao chép' : label}
    </Button>
  );
}
