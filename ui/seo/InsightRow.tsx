// One insight as a row: its mark, label and message. The column, the details dialog and the
// audit centre show insights the same way.
import { Check, Info } from 'lucide-react';
import type { SeoInsight } from '../bridge';
import { useTexts } from '../i18n';
import { insightLabel, insightMessage } from './insightTexts';

export default function InsightRow({ insight, compact = false }: { insight: SeoInsight; compact?: boolean }) {
  const t = useTexts();
  return (
    <li
      data-testid={`insight-${insight.id}`}
      data-passed={insight.passed}
      className={
        compact
          ? 'flex gap-2 py-1'
          : `flex gap-3 rounded-xl px-4 py-3 ring-1 ${insight.passed ? 'bg-emerald-50/60 ring-emerald-100' : 'bg-amber-50/60 ring-amber-100'}`
      }
    >
      <span
        className={`mt-0.5 flex h-4 w-4 shrink-0 items-center justify-center rounded-full text-white ${insight.passed ? 'bg-emerald-500' : 'bg-amber-500'}`}
      >
        {insight.passed ? <Check size={10} /> : <Info size={10} />}
      </span>
      <div className="min-w-0 flex-1">
        <p className={compact ? 'font-semibold text-slate-700' : 'text-sm font-semibold text-slate-800'}>
          {insightLabel(t, insight)}
        </p>
        <p className={compact ? 'mt-0.5 text-[11px] leading-snug text-slate-500' : 'mt-1 text-xs text-slate-600'}>
          {insightMessage(t, insight)}
        </p>
      </div>
    </li>
  );
}
