// The stored versions of the library, newest first, each restorable and naming the articles
// that changed in it with their word counts (so that "before the rewrite" can be found). It
// reads the history each time it opens and does not follow later saves while open.
import { useEffect, useState } from 'react';
import { callHost, type SavedVersion } from '../bridge';
import Dialog from '../components/Dialog';
import { showConfirm } from '../components/messageBox';
import { countText, fillText, languageOf, textsFor, type Texts } from '../i18n';

export interface SaveHistoryDialogProps {
  open: boolean;
  onClose: () => void;
  language: string | undefined;
  // The workspace's restore: a checkpoint first, then the version's articles; rejects when the
  // checkpoint could not be taken.
  onRestore: (revision: number) => Promise<void>;
}

function changeLines(version: SavedVersion, t: Texts['storage'], locale: string): string[] {
  if (!version.changes) return [];
  if (version.changedCount === 0) return [t.historyNoChange];
  const lines = version.changes.map((change) => {
    const values = {
      title: change.title || t.untitled,
      words: change.words.toLocaleString(locale),
      previousWords: (change.previousWords ?? 0).toLocaleString(locale),
    };
    if (change.removed) return fillText(t.historyRemoved, values);
    if (change.previousWords === null) return fillText(t.historyAdded, values);
    return fillText(change.previousWords === change.words ? t.historyEdited : t.historyChanged, values);
  });
  const more = version.changedCount - version.changes.length;
  if (more > 0) lines.push(fillText(t.historyMore, { count: more }));
  return lines;
}

export default function SaveHistoryDialog({ open, onClose, language, onRestore }: SaveHistoryDialogProps) {
  const [versions, setVersions] = useState<SavedVersion[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const t = (key: keyof Texts['storage']) => textsFor(language).storage[key];

  useEffect(() => {
    if (!open) return;
    let current = true;
    setBusy(true);
    setError('');
    setVersions([]);
    callHost('project_history')
      .then(
        (rows) => current && setVersions(rows),
        () => current && setError(textsFor(language).storage.historyUnreadable),
      )
      .finally(() => current && setBusy(false));
    return () => {
      current = false;
    };
  }, [open, language]);

  if (!open) return null;

  const restore = async (revision: number) => {
    if (!(await showConfirm(t('historyConfirmRestore')))) return;
    setBusy(true);
    try {
      await onRestore(revision);
      onClose();
    } catch {
      setError(t('historyRestoreFailed'));
    } finally {
      setBusy(false);
    }
  };

  const locale = language === 'en' ? 'en-US' : 'vi-VN';
  return (
    <Dialog
      labelledBy="save-history-title"
      testId="save-history-dialog"
      onClose={onClose}
      className="max-w-lg gap-3 p-6"
    >
      <div className="flex items-center justify-between">
        <h2 id="save-history-title" className="text-lg font-bold text-slate-800">
          {t('historyTitle')}
        </h2>
        <button
          type="button"
          aria-label={t('historyClose')}
          onClick={onClose}
          className="px-2 text-xl leading-none text-slate-500 hover:text-slate-800"
        >
          ×
        </button>
      </div>
      <p className="text-sm text-slate-500">{t('historyNote')}</p>
      {error && (
        <p role="alert" className="text-sm text-red-700">
          {error}
        </p>
      )}
      {busy && (
        <p role="status" className="text-sm text-slate-500">
          {t('historyWait')}
        </p>
      )}
      <ul className="flex flex-col gap-2 overflow-y-auto">
        {versions.map((version) => (
          <li
            key={version.revision}
            data-testid={`save-history-row-${version.revision}`}
            className="flex items-center justify-between gap-3 rounded-lg px-3 py-2 ring-1 ring-slate-200"
          >
            <div className="min-w-0">
              <p className="flex items-center gap-2 text-sm font-semibold text-slate-800">
                {new Date(version.savedAt).toLocaleString(locale)}
                {version.checkpoint && (
                  <span className="rounded bg-amber-50 px-1.5 py-0.5 text-[10px] font-semibold text-amber-700">
                    {t('historyCheckpoint')}
                  </span>
                )}
              </p>
              <p className="text-xs text-slate-500">
                {fillText(
                  countText(languageOf(language), version.articleCount, {
                    one: t('historyArticlesOne'),
                    other: t('historyArticlesOther'),
                  }),
                  { revision: version.revision },
                )}
              </p>
              {changeLines(version, textsFor(language).storage, locale).map((line, i) => (
                <p
                  key={i}
                  data-testid={`save-history-change-${version.revision}`}
                  className="text-xs break-words text-slate-600"
                >
                  {line}
                </p>
              ))}
            </div>
            <button
              type="button"
              disabled={busy}
              onClick={() => void restore(version.revision)}
              className="shrink-0 rounded-md px-3 py-1 text-xs font-semibold whitespace-nowrap text-indigo-700 ring-1 ring-indigo-300 hover:bg-indigo-50 disabled:opacity-50"
            >
              {t('historyRestore')}
            </button>
          </li>
        ))}
      </ul>
      {!busy && !error && versions.length === 0 && <p className="text-sm text-slate-500">{t('historyEmpty')}</p>}
    </Dialog>
  );
}
