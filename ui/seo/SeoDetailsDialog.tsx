// The whole checklist of the open article, then its insights. The checks' titles and feedback
// are the host's, Vietnamese in both languages; the dialog's own texts and the insights follow
// the interface language.
import { Check, X } from 'lucide-react';
import type { SeoReport } from '../bridge';
import Dialog from '../components/Dialog';
import { fillText, useTexts } from '../i18n';
import InsightRow from './InsightRow';

export default function SeoDetailsDialog({ report, onClose }: { report: SeoReport; onClose: () => void }) {
  const t = useTexts();
  return (
    <Dialog labelledBy="seo-details-title" onClose={onClose} testId="modal-seo-details" className="max-w-2xl">
      <header className="flex items-center justify-between border-b border-slate-100 px-6 py-4">
        <h2 id="seo-details-title" className="flex items-center gap-2 text-base font-bold text-slate-900">
          <span className="h-2.5 w-2.5 rounded-full bg-emerald-500" />
          {t.seoPanel.detailsTitle}
        </h2>
        <button
          type="button"
          data-testid="btn-close-seo-details"
          aria-label={t.frame.close}
          onClick={onClose}
          className="rounded-lg p-1.5 text-slate-400 hover:bg-slate-100 hover:text-slate-700"
        >
          <X size={18} />
        </button>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-5">
        <div className="flex items-center justify-between rounded-xl bg-emerald-50 px-5 py-4 ring-1 ring-emerald-100">
          <div>
            <p className="text-3xl font-extrabold text-emerald-600">{`${report.totalScore}/100`}</p>
            <p className="text-xs font-medium text-slate-600">{t.seoPanel.detailsTotal}</p>
          </div>
          <span className="rounded-full bg-emerald-500 px-3 py-1 text-xs font-semibold text-white">
            {report.totalScore >= 80 ? t.seoPanel.detailsExcellent : t.seoPanel.detailsGood}
          </span>
        </div>
        <ul className="mt-4 flex flex-col gap-2">
          {report.checklist.map((check) => (
            <li
              key={check.id}
              data-testid={`seo-detail-${check.id}`}
              className={`flex gap-3 rounded-xl px-4 py-3 ring-1 ${check.passed ? 'bg-emerald-50/60 ring-emerald-100' : 'bg-rose-50/60 ring-rose-100'}`}
            >
              <span
                className={`mt-0.5 flex h-5 w-5 shrink-0 items-center justify-center rounded-full text-white ${check.passed ? 'bg-emerald-500' : 'bg-rose-500'}`}
              >
                {check.passed ? <Check size={12} /> : <X size={12} />}
              </span>
              <div className="min-w-0 flex-1">
                <div className="flex items-start justify-between gap-3">
                  <p className="text-sm font-semibold text-slate-800">{check.title}</p>
                  <span className={`shrink-0 text-xs font-bold ${check.passed ? 'text-emerald-600' : 'text-rose-600'}`}>
                    {check.passed
                      ? fillText(t.seoPanel.pointsEarned, { points: check.points })
                      : fillText(t.seoPanel.pointsMissed, { weight: check.weight })}
                  </span>
                </div>
                <p className="mt-1 text-xs text-slate-600">{check.feedback}</p>
              </div>
            </li>
          ))}
        </ul>
        {report.insights.length > 0 && (
          <>
            <h3 className="mt-5 mb-2 text-xs font-bold tracking-wide text-slate-500 uppercase">
              {t.seoPanel.insightsHeading}
            </h3>
            <ul data-testid="seo-details-insights" className="flex flex-col gap-2">
              {report.insights.map((insight) => (
                <InsightRow key={insight.id} insight={insight} />
              ))}
            </ul>
          </>
        )}
      </div>
      <footer className="flex justify-end border-t border-slate-100 px-6 py-3">
        <button
          type="button"
          data-testid="btn-close-seo-details-bottom"
          onClick={onClose}
          className="rounded-lg bg-slate-900 px-4 py-2 text-sm font-semibold text-white hover:bg-slate-800"
        >
          {t.frame.close}
        </button>
      </footer>
    </Dialog>
  );
}
