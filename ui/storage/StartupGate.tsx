// The start-up gate: runs start-up before anything else shows, and never shows the workspace
// on data that failed to open. "Thử lại" runs the whole sequence again. An opening that takes
// longer than KEYRING_HINT_MS is most likely waiting on the keyring's own dialog (at first
// start it asks to create one): the gate then says so, in both languages, since the
// interface language is among the data still being opened.
import { useEffect, useState, type ReactNode } from 'react';
import { downloadRecoveryDump, runStartup } from './startup';
import { currentTexts, textsFor, useTexts } from '../i18n';
import { messageOf } from '../bridge';

type Phase = 'running' | 'ready' | 'failed';

export const KEYRING_HINT_MS = 3000;

function KeyringHint() {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setShown(true), KEYRING_HINT_MS);
    return () => clearTimeout(timer);
  }, []);
  if (!shown) return null;
  return (
    <div
      data-testid="startup-keyring-hint"
      className="mt-2 flex flex-col gap-2 rounded-lg bg-amber-50 px-4 py-3 text-left text-sm text-amber-900 ring-1 ring-amber-200"
    >
      <p lang="vi">{textsFor('vi').startup.keyringWait}</p>
      <p lang="en">{textsFor('en').startup.keyringWait}</p>
    </div>
  );
}

// The web view paints in software: no blurred shadow.
const panelClass =
  'flex max-w-md flex-col items-center gap-3 rounded-2xl bg-white px-10 py-8 text-center ring-1 ring-slate-200';
// The running panel is the first thing drawn, before the page's own font has arrived: its texts
// are in the system's font, which is there already, so its first frame waits for nothing; and
// its spinner turns in steps (a smooth endless turn would redraw the window every frame while
// the workspace is being built).
const runningPanelClass = `${panelClass} [font-family:system-ui,sans-serif]`;

export default function StartupGate({ children }: { children: ReactNode }) {
  const t = useTexts();
  const [phase, setPhase] = useState<Phase>('running');
  const [error, setError] = useState('');
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    runStartup().then(
      () => current && setPhase('ready'),
      (failure: unknown) => {
        if (!current) return;
        setError(messageOf(failure, currentTexts().startup.readFailed));
        setPhase('failed');
      },
    );
    return () => {
      current = false;
    };
  }, [attempt]);

  if (phase === 'ready') return <>{children}</>;

  const retry = () => {
    setError('');
    setPhase('running');
    setAttempt((n) => n + 1);
  };
  const dump = () => {
    downloadRecoveryDump().catch(() => setError(t.startup.recoveryDumpFailed));
  };

  return (
    <div className="flex h-screen w-screen items-center justify-center">
      {phase === 'running' ? (
        <div role="status" data-testid="startup-gate-running" className={runningPanelClass}>
          <div
            className="h-8 w-8 animate-[spin_1s_steps(8)_infinite] rounded-full border-4 border-slate-200 border-t-indigo-600"
            aria-hidden="true"
          />
          <h1 className="text-lg font-bold text-slate-800">{t.startup.openingTitle}</h1>
          <p className="text-sm text-slate-500">{t.startup.openingText}</p>
          <KeyringHint key={attempt} />
        </div>
      ) : (
        <div role="alert" data-testid="startup-gate-failed" className={panelClass}>
          <h1 className="text-lg font-bold text-red-700">{t.startup.failedTitle}</h1>
          <p data-testid="startup-gate-error" className="text-sm text-slate-700">
            {error}
          </p>
          <p className="text-sm text-slate-500">{t.startup.failedNote}</p>
          <div className="mt-2 flex gap-3">
            <button
              type="button"
              data-testid="btn-startup-retry"
              onClick={retry}
              className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700"
            >
              {t.startup.retry}
            </button>
            <button
              type="button"
              data-testid="btn-startup-recovery-dump"
              onClick={dump}
              className="rounded-lg px-4 py-2 text-sm font-semibold text-slate-700 ring-1 ring-slate-300 hover:bg-slate-50"
            >
              {t.startup.recoveryDump}
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
