// The banner above every view that reports a failed save (red, role alert) or a start on an
// older version because the newest was damaged (amber, role status). The error form wins.
import { useState, type ReactNode } from 'react';
import type { SaveStatus } from '../bridge';
import { textsFor, type Texts } from '../i18n';
import WarningIcon from './WarningIcon';

export interface StorageNoticeProps {
  status: SaveStatus['status'];
  error: string;
  recovered: boolean;
  language: string | undefined;
  onDownloadBackup: () => void;
  onRetry: () => void;
}

const tones = {
  error: {
    frame: 'border-red-200 bg-red-50 text-red-800',
    icon: 'text-red-600',
    button: 'ring-red-300 hover:bg-red-100',
  },
  recovered: {
    frame: 'border-amber-200 bg-amber-50 text-amber-900',
    icon: 'text-amber-600',
    button: 'ring-amber-300 hover:bg-amber-100',
  },
};

interface FrameProps {
  form: keyof typeof tones;
  title: string;
  text: string;
  download: string;
  onDownloadBackup: () => void;
  children: ReactNode; // the second button
}

function NoticeFrame({ form, title, text, download, onDownloadBackup, children }: FrameProps) {
  const tone = tones[form];
  return (
    <div
      role={form === 'error' ? 'alert' : 'status'}
      data-testid={`storage-notice-${form}`}
      className={`flex items-start gap-3 border-b px-4 py-3 ${tone.frame}`}
    >
      <WarningIcon className={tone.icon} />
      <div className="flex-1">
        <p className="text-sm font-bold">{title}</p>
        <p className="text-sm">{text}</p>
      </div>
      <button
        type="button"
        data-testid="btn-storage-download-backup"
        onClick={onDownloadBackup}
        className={`rounded-md bg-white px-3 py-1 text-xs font-semibold ring-1 ${tone.button}`}
      >
        {download}
      </button>
      {children}
    </div>
  );
}

export default function StorageNotice({
  status,
  error,
  recovered,
  language,
  onDownloadBackup,
  onRetry,
}: StorageNoticeProps) {
  const [dismissed, setDismissed] = useState(false);
  const t = (key: keyof Texts['storage']) => textsFor(language).storage[key];

  if (status === 'error') {
    return (
      <NoticeFrame
        form="error"
        title={t('errorTitle')}
        text={`${error} ${t('errorAdvice')}`}
        download={t('downloadBackup')}
        onDownloadBackup={onDownloadBackup}
      >
        <button
          type="button"
          data-testid="btn-storage-retry"
          onClick={onRetry}
          className="rounded-md bg-red-600 px-3 py-1 text-xs font-semibold text-white hover:bg-red-700"
        >
          {t('retrySave')}
        </button>
      </NoticeFrame>
    );
  }
  if (!recovered || dismissed) return null;
  return (
    <NoticeFrame
      form="recovered"
      title={t('recoveredTitle')}
      text={t('recoveredText')}
      download={t('downloadBackup')}
      onDownloadBackup={onDownloadBackup}
    >
      <button
        type="button"
        aria-label={t('dismissRecovered')}
        onClick={() => setDismissed(true)}
        className="px-2 text-lg leading-none text-amber-700 hover:text-amber-900"
      >
        ×
      </button>
    </NoticeFrame>
  );
}
