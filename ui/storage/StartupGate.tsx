// The start-up gate: runs start-up before anything else shows, and never shows the workspace
// on data that failed to open. "Thử lại" runs the whole sequence again.
import { useEffect, useState, type ReactNode } from 'react';
import { downloadRecoveryDump, runStartup } from './startup';
import { currentTexts, useTexts } from '../i18n';
import { messageOf } from '../bridge';

type Phase = 'running' | 'ready' | 'failed';

const panelClass =
  'flex max-w-md flex-col items-center gap-3 rounded-2xl bg-white px-10 py-8 text-center shadow-sm ring-1 ring-slate-200';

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
        <div role="status" data-testid="startup-gate-running" className={panelClass}>
          <div
            className="h-8 w-8 animate-spin rounded-full border-4 border-slate-200 border-t-indigo-600"
            aria-hidden="true"
          />
          <h1 className="text-lg font-bold text-slate-800">{t.startup.openingTitle}</h1>
          <p className="text-sm text-slate-500">{t.startup.openingText}</p>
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
