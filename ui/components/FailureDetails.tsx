// What a server or the network said in its own words, folded away under "Chi tiết" /
// "Details" beneath the plain sentence of a failure. Nothing when there is nothing.
import { useTexts } from '../i18n';

export default function FailureDetails({ details, testId = 'failure-details' }: { details?: string; testId?: string }) {
  const t = useTexts();
  if (!details) return null;
  return (
    <details data-testid={testId} className="text-xs text-slate-500">
      <summary className="cursor-pointer font-semibold select-none hover:text-slate-700">{t.frame.details}</summary>
      <pre className="mt-1 max-h-40 overflow-auto rounded-md bg-slate-50 p-2 font-mono text-[11px] whitespace-pre-wrap [overflow-wrap:anywhere] text-slate-600 ring-1 ring-slate-200">
        {details}
      </pre>
    </details>
  );
}
