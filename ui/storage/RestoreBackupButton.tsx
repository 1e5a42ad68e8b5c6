// A button that opens a chooser for ".json" files and hands the chosen file's text to the
// restore flow. Choosing nothing does nothing; the same file can be chosen again.
import { useRef, type ReactNode } from 'react';
import { restoreBackup } from '../state/backupActions';

export async function restoreChosenFile(input: HTMLInputElement): Promise<void> {
  const file = input.files?.[0];
  input.value = '';
  if (file) await restoreBackup(await file.text());
}

interface RestoreBackupButtonProps {
  testId: string; // the file field is `${testId}-file`
  title?: string;
  className: string;
  children: ReactNode;
}

export default function RestoreBackupButton({ testId, title, className, children }: RestoreBackupButtonProps) {
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <>
      <button
        type="button"
        data-testid={testId}
        title={title}
        className={className}
        onClick={() => chooser.current?.click()}
      >
        {children}
      </button>
      <input
        ref={chooser}
        type="file"
        accept=".json"
        className="sr-only"
        tabIndex={-1}
        aria-hidden="true"
        data-testid={`${testId}-file`}
        onChange={(event) => void restoreChosenFile(event.currentTarget)}
      />
    </>
  );
}
