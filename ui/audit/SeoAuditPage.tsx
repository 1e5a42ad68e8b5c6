// The SEO audit centre: statistics over every stored article, and the full checklist, gauge,
// insights and fixed advice for the one selected. It changes no article.
import type { ReactNode } from 'react';
import { ArrowRight, Lightbulb } from 'lucide-react';
import Button from '../components/Button';
import { fillText, useTexts } from '../i18n';
import { currentArticleOf, selectArticle, showView, useViewSelector } from '../state/viewStore';
import { useLibraryFigures } from '../library/actions';
import { bandTones, scoreBand } from '../library/scoreBands';
import { useProjectSelector } from '../state/projectStore';
import { useSeoReport } from './actions';
import InsightRow from '../seo/InsightRow';
import AuditChecklist from './AuditChecklist';
import ScoreGauge from './ScoreGauge';

function Statistic({
  testId,
  label,
  value,
  caption,
  tone = 'text-slate-900',
}: {
  testId: string;
  label: string;
  value: string;
  caption: string;
  tone?: string;
}) {
  return (
    <div className="rounded-2xl bg-white px-5 py-4 ring-1 ring-slate-200">
      <p className="text-xs font-semibold tracking-wide text-slate-500 uppercase">{label}</p>
      <p data-testid={testId} className={`mt-1 text-3xl font-extrabold ${tone}`}>
        {value}
      </p>
      <p className="mt-1 text-xs text-slate-400">{caption}</p>
    </div>
  );
}

function Tip({ heading, children }: { heading: string; children: ReactNode }) {
  return (
    <div className="rounded-xl bg-slate-50 p-4 ring-1 ring-slate-200">
      <p className="text-sm font-bold text-slate-800">{heading}</p>
      <p className="mt-1 text-xs leading-relaxed text-slate-600">{children}</p>
    </div>
  );
}

export default function SeoAuditPage() {
  const t = useTexts();
  const articles = useProjectSelector((s) => s.articles);
  const activeArticleId = useViewSelector((s) => s.activeArticleId);
  const { totals } = useLibraryFigures();
  const selected = currentArticleOf(articles, activeArticleId);
  const report = useSeoReport(selected);
  const toWorkspace = () => showView('workspace');
  const band = report ? scoreBand(report.totalScore) : null;
  const bandLabel = { high: t.seoAudit.excellent, med: t.seoAudit.good, low: t.seoAudit.needsWork };

  return (
    <section data-testid="page-seo-audit" className="flex-1 overflow-y-auto px-8 py-6">
      <header className="flex flex-wrap items-center justify-between gap-4 rounded-2xl bg-white p-6 ring-1 ring-slate-200">
        <div className="min-w-0">
          <h1 className="text-2xl font-extrabold tracking-tight text-slate-900">{t.seoAudit.pageTitle}</h1>
          <p className="mt-1 max-w-2xl text-sm text-slate-500">{t.seoAudit.pageSubtitle}</p>
        </div>
        <div className="flex items-center gap-2">
          <label htmlFor="select-audit-article" className="text-sm font-semibold text-slate-600">
            {t.seoAudit.selectArticle}
          </label>
          <select
            id="select-audit-article"
            data-testid="select-audit-article"
            value={selected?.id ?? ''}
            onChange={(event) => selectArticle(event.target.value)}
            className="h-9 max-w-72 rounded-lg bg-white px-3 text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
          >
            {articles.map((article) => (
              <option key={article.id} value={article.id}>
                {fillText(t.audit.articleOption, {
                  title: article.title || t.audit.untitled,
                  keyword: article.focusKeyword || t.audit.noKeyword,
                })}
              </option>
            ))}
          </select>
          <Button variant="primary" data-testid="btn-jump-to-workspace" onClick={toWorkspace}>
            {t.seoAudit.openInEditorToOptimize}
            <ArrowRight size={16} />
          </Button>
        </div>
      </header>

      <div className="mt-6 grid grid-cols-4 gap-4">
        <Statistic
          testId="audit-stat-total"
          label={t.seoAudit.statsTotalArticles}
          value={String(articles.length)}
          caption={t.audit.totalCaption}
        />
        <Statistic
          testId="audit-stat-average"
          label={t.seoAudit.statsAvgScore}
          value={`${totals?.averageScore ?? 0}/100`}
          caption={t.audit.averageCaption}
          tone="text-emerald-600"
        />
        <Statistic
          testId="audit-stat-excellent"
          label={t.seoAudit.statsExcellentCount}
          value={String(totals?.excellentCount ?? 0)}
          caption={t.audit.excellentCaption}
          tone="text-emerald-600"
        />
        <Statistic
          testId="audit-stat-needs-work"
          label={t.seoAudit.statsNeedsWorkCount}
          value={String(totals?.needsWorkCount ?? 0)}
          caption={t.audit.needsWorkCaption}
          tone="text-amber-600"
        />
      </div>

      {selected && report && band && (
        <>
          <div className="mt-6 grid grid-cols-1 gap-4 lg:grid-cols-3">
            <div
              data-testid="audit-score-card"
              className="flex flex-col items-center gap-4 rounded-2xl bg-white p-6 text-center ring-1 ring-slate-200"
            >
              <div className="flex w-full items-start justify-between gap-2">
                <h2 className="text-left text-base font-bold text-slate-900">{t.seoAudit.overallScore}</h2>
                <span className="shrink-0 rounded-full bg-indigo-50 px-2 py-0.5 text-[11px] font-bold whitespace-nowrap text-indigo-600">
                  Live Score
                </span>
              </div>
              <ScoreGauge score={report.totalScore} />
              <span
                data-testid="audit-band"
                className={`rounded-full px-3 py-1 text-xs font-bold ring-1 ${bandTones[band].badge}`}
              >
                {bandLabel[band]}
              </span>
              <p className="text-sm text-slate-600">
                {t.audit.articleLabel}
                <b className="text-slate-900">{selected.title || t.audit.untitled}</b>
              </p>
              <p className="text-sm text-slate-600">
                {fillText(t.audit.focusKeyword, { keyword: selected.focusKeyword || t.audit.focusKeywordNone })}
              </p>
              <Button
                variant="primary"
                className="mt-auto w-full"
                data-testid="btn-audit-open-workspace"
                onClick={toWorkspace}
              >
                {t.audit.openWorkspace}
                <ArrowRight size={16} />
              </Button>
            </div>
            <AuditChecklist report={report} />
          </div>

          {report.insights.length > 0 && (
            <div data-testid="audit-insights" className="mt-6 rounded-2xl bg-white p-6 ring-1 ring-slate-200">
              <h2 className="text-base font-bold text-slate-900">{t.seoPanel.insightsHeading}</h2>
              <ul className="mt-4 grid grid-cols-2 gap-3">
                {report.insights.map((insight) => (
                  <InsightRow key={insight.id} insight={insight} />
                ))}
              </ul>
            </div>
          )}

          <div data-testid="audit-recommendations" className="mt-6 rounded-2xl bg-white p-6 ring-1 ring-slate-200">
            <h2 className="flex items-center gap-2 text-base font-bold text-slate-900">
              <Lightbulb size={18} className="text-amber-500" />
              {t.seoAudit.recommendationsTitle}
            </h2>
            <div className="mt-4 grid grid-cols-2 gap-3">
              <Tip heading={t.audit.tip1Title}>
                {fillText(t.audit.tip1Text, { keyword: selected.focusKeyword || t.audit.tip1Keyword })}
              </Tip>
              <Tip heading={t.audit.tip2Title}>{t.audit.tip2Text}</Tip>
              <Tip heading={t.audit.tip3Title}>{t.audit.tip3Text}</Tip>
              <Tip heading={t.audit.tip4Title}>{t.audit.tip4Text}</Tip>
            </div>
          </div>
        </>
      )}
    </section>
  );
}
