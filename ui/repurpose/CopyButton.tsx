import Button from '../components/Button';
import { useTexts } from '../i18n';
import { copyText } from './repurposeActions';

interface CopyButtonProps {
  label: string;
  text: string;
  copied: boolean;
  testId: string;
}

// Every copy button reads "Đã sao chép" while the one copied flag is set.
export default function CopyButton({ label, text, copied, testId }: CopyButtonProps) {
  const t = useTexts();
  return (
    <Button size="sm" data-testid={testId} onClick={() => void copyText(text)}>
      {copied ? t.repurpose.copied : label}
    </Button>
  );
}
