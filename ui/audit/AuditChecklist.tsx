// The nine checks of one article in their three display groups, each a tile that says whether
// it passed and what it earned.
import { CheckCircle2, XCircle } from 'lucide-react';
import type { SeoCheck, SeoReport } from '../bridge';
import { fillText, useTexts } from '../i18n';

function CheckTile({ check }: { check: SeoCheck }) {
  const t = useTexts();
  const tone = check.passed ? 'bg-emerald-50 ring-emerald-200' : 'bg-rose-50 ring-rose-200';
  return (
    <div
      data-testid={`audit-check-${check.id}`}
      data-passed={check.passed}
      className={`flex gap-3 rounded-xl p-3 ring-1 ${tone}`}
    >
      {check.passed ? (
        <CheckCircle2 size={18} className="mt-0.5 shrink-0 text-emerald-600" aria-label="✓" />
      ) : (
        <XCircle size={18} className="mt-0.5 shrink-0 text-rose-600" aria-label="✗" />
      )}
      <div className="min-w-0 flex-1">
        <div className="flex items-start justify-between gap-2">
          <p className="text-sm font-semibold text-slate-800">{check.title}</p>
          {/* A failed check shows 0 even when it earned part of its weight. */}
          <span
            data-testid={`audit-check-points-${check.id}`}
            className={`shrink-0 text-xs font-bold ${check.passed ? 'text-emerald-700' : 'text-rose-700'}`}
          >
            {check.passed
              ? fillText(t.seoPanel.pointsEarned, { points: check.points })
              : fillText(t.seoPanel.pointsMissed, { weight: check.weight })}
          </span>
        </div>
        <p className="mt-1 text-xs leading-relaxed text-slate-600">{check.feedback}</p>
      </div>
    </div>
  );
}

export default function AuditChecklist({ report }: { report: SeoReport }) {
  const t = useTexts();
  const passed = report.checklist.filter((check) => check.passed).length;
  const groups: [SeoCheck['group'], string][] = [
    ['onpage', t.seoAudit.onPageGroup],
    ['content', t.seoAudit.contentGroup],
    ['density', t.seoAudit.densityGroup],
  ];

  return (
    <div className="rounded-2xl bg-white p-6 ring-1 ring-slate-200 lg:col-span-2">
      <div className="flex items-center justify-between gap-4">
        <h2 className="text-base font-bold text-slate-900">{t.audit.checklistTitle}</h2>
        <span data-testid="audit-passed-count" className="text-sm font-semibold text-slate-500">
          {fillText(t.audit.passedCount, { passed, total: report.checklist.length })}
        </span>
      </div>
      {groups.map(([group, heading]) => (
        <section key={group} className="mt-5">
          <h3 className="mb-2 text-xs font-bold tracking-wide text-slate-500 uppercase">{heading}</h3>
          <div className="grid grid-cols-2 gap-3">
            {report.checklist
              .filter((check) => check.group === group)
              .map((check) => (
                <CheckTile key={check.id} check={check} />
              ))}
          </div>
        </section>
      ))}
    </div>
  );
}
