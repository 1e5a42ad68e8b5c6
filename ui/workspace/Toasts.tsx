// Notices at the bottom right of the window: a key rotation, a finished Word export, a
// replacement from outside the editor with its undo. Drawn outside the frame, under the modals:
// an open dialog dims them but neither blurs them nor lets them cover its buttons.
import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { fillText, useTexts } from '../i18n';
import { undoReplacement } from '../state/backupActions';
import { dismissBackupNotice, showInDownloads, useSavedBackup } from '../state/downloadNotice';
import { dismissReplacementNotice, useReplacementNotice } from '../state/replacementNotice';
import { rotationSentence, useKeyRotationNotice } from './keyRotation';
import { dismissExportNotice, useExportedFile } from './actions';

function Toast({
  testId,
  tone,
  title,
  text,
  action,
  onClose,
}: {
  testId: string;
  tone: string;
  title?: string;
  text: ReactNode;
  action?: ReactNode;
  onClose: () => void;
}) {
  return (
    <div
      role="status"
      data-testid={testId}
      className="pointer-events-auto flex w-96 items-start gap-3 rounded-xl bg-white p-4 shadow-xl ring-1 ring-slate-200"
    >
      <span className={`mt-1 h-2.5 w-2.5 shrink-0 rounded-full ${tone}`} aria-hidden="true" />
      <div className="min-w-0 flex-1">
        {title && <p className="text-sm font-bold text-slate-800">{title}</p>}
        <p className="text-sm [overflow-wrap:anywhere] text-slate-600">{text}</p>
        {action}
      </div>
      <button
        type="button"
        aria-label="×"
        onClick={onClose}
        className="-mt-1 px-1 text-lg leading-none text-slate-400 hover:text-slate-700"
      >
        ×
      </button>
    </div>
  );
}

function ToastAction({ testId, label, onClick }: { testId: string; label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      data-testid={testId}
      onClick={onClick}
      className="mt-2 rounded-md px-2.5 py-1 text-xs font-semibold text-indigo-700 ring-1 ring-indigo-300 hover:bg-indigo-50"
    >
      {label}
    </button>
  );
}

// The words are drawn in the language of the moment, so a change of language redraws them.
function ReplacementToast() {
  const t = useTexts();
  const notice = useReplacementNotice();
  if (!notice) return null;
  const subject = notice.subject || t.storage.untitled;
  const text = {
    rewrite: fillText(t.replacement.rewriteDone, { title: subject }),
    outline: fillText(t.replacement.outlineDone, { title: subject }),
    version: fillText(t.replacement.versionDone, { revision: subject }),
  }[notice.kind];
  return (
    <Toast
      testId="toast-replacement"
      tone="bg-amber-500"
      text={text}
      onClose={() => dismissReplacementNotice(notice.undoId)}
      action={
        <ToastAction
          testId="btn-undo-replacement"
          label={t.replacement.undo}
          onClick={() => void undoReplacement(notice.undoId)}
        />
      }
    />
  );
}

export default function Toasts() {
  const t = useTexts();
  const [rotation, dismissRotation] = useKeyRotationNotice();
  const exportedFile = useExportedFile();
  const savedBackup = useSavedBackup();
  return createPortal(
    <div className="pointer-events-none fixed right-5 bottom-5 z-40 flex flex-col items-end gap-3">
      {rotation && (
        <Toast
          testId="toast-key-rotated"
          tone="bg-emerald-500"
          title={t.topBar.rotationTitle}
          text={rotationSentence(t, rotation)}
          onClose={dismissRotation}
        />
      )}
      <ReplacementToast />
      {exportedFile && (
        <Toast
          testId="toast-export-word-success"
          tone="bg-indigo-500"
          onClose={dismissExportNotice}
          text={fillText(t.topBar.exportDone, { fileName: exportedFile })}
          action={
            <ToastAction
              testId="btn-open-downloads-word"
              label={t.frame.openFolder}
              onClick={() => void showInDownloads(exportedFile)}
            />
          }
        />
      )}
      {savedBackup && (
        <Toast
          testId="toast-backup-saved"
          tone="bg-emerald-500"
          onClose={dismissBackupNotice}
          text={fillText(t.storage.backupSaved, { fileName: savedBackup })}
          action={
            <ToastAction
              testId="btn-open-downloads-backup"
              label={t.frame.openFolder}
              onClick={() => void showInDownloads(savedBackup)}
            />
          }
        />
      )}
    </div>,
    document.body,
  );
}
