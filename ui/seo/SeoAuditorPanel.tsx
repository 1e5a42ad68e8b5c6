// The right-hand column: the open article's live audit as the host computed it, grouped with
// its insights, with a verdict, the search-result preview, the suggestions of the failing
// checks worth most, and the way to publishing. It owns the details dialog. Each section is a
// ColumnSection, so another (internal links, say) is one more in the list.
import { memo, useEffect, useState } from 'react';
import { ArrowRight, BarChart3, PanelRightClose, PanelRightOpen, SearchCheck } from 'lucide-react';
import type { SeoReport } from '../bridge';
import { useTexts } from '../i18n';
import InternalLinksSection from '../internalLinks/InternalLinksSection';
import ColumnSection from './ColumnSection';
import InsightRow from './InsightRow';
import SeoDetailsDialog from './SeoDetailsDialog';
import SeoGauge from './SeoGauge';
import SerpPreviewBox from './SerpPreviewBox';
import { connectedSiteAddress, listenToSeoReports } from './seoActions';
import { bandOf, quickSuggestions, seoGroups, verdicts, type GroupKey, type SeoGroup } from './seoGroups';
import { useSeoReport } from './seoReportStore';

export interface SeoAuditorPanelProps {
  articleId: string;
  collapsed: boolean;
  onToggleCollapsed: () => void;
  onOpenPublish: () => void;
}

function StatusWord({ passed, amber }: { passed: boolean; amber: boolean }) {
  const t = useTexts();
  if (passed) return <span className="shrink-0 font-semibold text-emerald-600">{t.seoPanel.passed}</span>;
  if (amber) return <span className="shrink-0 font-semibold text-amber-600">{t.seoPanel.toImprove}</span>;
  return <span className="shrink-0 font-semibold text-rose-600">{t.seoPanel.failed}</span>;
}

// A section's checks (density ones with their feedback), then its insights. A density check's
// title shows whole: its feedback below speaks of it.
function GroupRows({ group }: { group: SeoGroup }) {
  const density = group.key === 'density';
  return (
    <>
      {group.checks.map((check) => (
        <li key={check.id} className="py-1">
          <div className={`flex justify-between gap-2 ${density ? 'items-start' : 'items-center'}`}>
            <span className={density ? 'min-w-0 text-slate-600' : 'truncate text-slate-600'} title={check.title}>
              {check.title}
            </span>
            <StatusWord passed={check.passed} amber={density} />
          </div>
          {density && check.feedback && (
            <p className="mt-0.5 text-[11px] leading-snug text-slate-500">{check.feedback}</p>
          )}
        </li>
      ))}
      {group.insights.map((insight) => (
        <InsightRow key={insight.id} insight={insight} compact />
      ))}
    </>
  );
}

function QuickSuggestions({ report }: { report: SeoReport | null }) {
  const t = useTexts();
  const lines = quickSuggestions(report);
  if (!lines) return null;
  return (
    <div data-testid="seo-quick-suggestions" className="mx-4 mt-4 rounded-lg bg-slate-50 px-3 py-3">
      <h3 className="text-xs font-bold text-slate-800">Quick Suggestions</h3>
      <ul className="mt-2 flex flex-col gap-1.5 text-[11px] leading-snug text-slate-600">
        {lines.length === 0 ? (
          <li className="flex gap-2">
            <span className="mt-1 h-1.5 w-1.5 shrink-0 rounded-full bg-emerald-500" />
            {t.seoPanel.allPassed}
          </li>
        ) : (
          lines.map((line) => (
            <li key={line} className="flex gap-2">
              <span className="mt-1 h-1.5 w-1.5 shrink-0 rounded-full bg-amber-500" />
              {line}
            </li>
          ))
        )}
      </ul>
    </div>
  );
}

// Drawn again only for its own props and reports, not for each change of the article.
export default memo(function SeoAuditorPanel({
  articleId,
  collapsed,
  onToggleCollapsed,
  onOpenPublish,
}: SeoAuditorPanelProps) {
  const t = useTexts();
  const shown = useSeoReport(articleId);
  const [openGroup, setOpenGroup] = useState<GroupKey | null>(null);
  const [detailsOpen, setDetailsOpen] = useState(false);
  const [site, setSite] = useState('');
  useEffect(listenToSeoReports, []);
  useEffect(() => {
    let current = true;
    void connectedSiteAddress().then((address) => current && setSite(address));
    return () => {
      current = false;
    };
  }, []);

  const report = shown?.report ?? null;
  const score = report?.totalScore ?? 0;
  const look = verdicts[bandOf(score)];
  const dialog = detailsOpen && report && <SeoDetailsDialog report={report} onClose={() => setDetailsOpen(false)} />;

  if (collapsed) {
    return (
      <>
        <div
          data-testid="seo-collapsed-strip"
          title={t.seoPanel.expandColumnHint}
          onClick={onToggleCollapsed}
          className="flex h-full w-12 cursor-pointer flex-col items-center justify-between rounded-xl border border-slate-200 bg-white py-3 hover:bg-slate-50"
        >
          <div className="flex flex-col items-center gap-2">
            <button
              type="button"
              data-testid="btn-expand-seo"
              title={t.seoPanel.expandColumn}
              aria-label={t.seoPanel.expandColumn}
              onClick={(event) => {
                event.stopPropagation();
                onToggleCollapsed();
              }}
              className="rounded-lg p-1.5 text-slate-500 hover:bg-slate-100 hover:text-slate-800"
            >
              <PanelRightOpen size={16} />
            </button>
            <span className="flex h-8 w-8 items-center justify-center rounded-lg bg-indigo-50 text-indigo-600">
              <SearchCheck size={16} />
            </span>
          </div>
          <div className="flex flex-col items-center gap-1.5">
            <span className="text-[10px] font-bold tracking-widest text-slate-500 [writing-mode:vertical-rl]">SEO</span>
            <span className={`rounded-full px-1.5 py-0.5 text-[10px] font-bold text-white ${look.fill}`}>{score}</span>
          </div>
        </div>
        {dialog}
      </>
    );
  }

  return (
    <>
      <aside
        id="seo-auditor-panel"
        data-testid="seo-auditor-panel"
        className="flex h-full w-72 shrink-0 flex-col overflow-y-auto rounded-xl border border-slate-200 bg-white min-[1366px]:w-80"
      >
        <header className="flex items-center justify-between border-b border-slate-100 px-4 py-3">
          <div className="flex items-center gap-2">
            <BarChart3 size={16} className="text-indigo-600" />
            <h2 className="text-sm font-bold text-slate-900">SEO Auditor</h2>
            <span className="flex items-center gap-1 rounded-full bg-emerald-50 px-2 py-0.5 text-[10px] font-semibold text-emerald-700">
              <span className="h-1.5 w-1.5 animate-live-pulse rounded-full bg-emerald-500" />
              Live
            </span>
          </div>
          <button
            type="button"
            data-testid="btn-collapse-seo"
            title={t.seoPanel.collapseColumn}
            aria-label={t.seoPanel.collapseColumn}
            onClick={onToggleCollapsed}
            className="rounded-lg p-1.5 text-slate-400 hover:bg-slate-100 hover:text-slate-700"
          >
            <PanelRightClose size={16} />
          </button>
        </header>

        <div className="flex items-center gap-4 px-4 py-4">
          <SeoGauge score={score} colour={look.colour} revision={shown?.revision ?? 0} />
          <div className="min-w-0">
            <p className={`text-base font-bold ${look.text}`}>{look.verdict}</p>
            <p className="mt-0.5 text-xs text-slate-500">{look.description}</p>
            <button
              type="button"
              data-testid="btn-view-seo-details"
              onClick={() => setDetailsOpen(true)}
              className="mt-2 inline-flex items-center gap-1 rounded-full bg-slate-900 px-3 py-1 text-[11px] font-semibold text-white hover:bg-slate-700"
            >
              View Details
              <ArrowRight size={12} />
            </button>
          </div>
        </div>

        <div className="flex flex-col gap-2 px-4">
          {seoGroups(report).map((group) => {
            const open = openGroup === group.key;
            return (
              <ColumnSection
                key={group.key}
                testId={`btn-toggle-seo-${group.key}`}
                title={group.title}
                mark={group.mark}
                count={`${group.passed}/${group.total}`}
                open={open}
                onToggle={() => setOpenGroup(open ? null : group.key)}
              >
                <GroupRows group={group} />
              </ColumnSection>
            );
          })}
          <InternalLinksSection articleId={articleId} />
        </div>

        {report && <SerpPreviewBox serp={report.serp} site={site} />}

        <QuickSuggestions report={report} />

        <div className="m-4 rounded-xl bg-gradient-to-br from-slate-900 to-indigo-950 p-4 text-white">
          <div className="flex items-center gap-3">
            <span className="flex h-9 w-9 items-center justify-center rounded-full bg-slate-800 text-sm font-bold ring-1 ring-white/20">
              W
            </span>
            <div>
              <p className="text-sm font-semibold">WordPress Publish</p>
              <p className="text-[11px] text-slate-300">Ready to publish to your site</p>
            </div>
          </div>
          <button
            type="button"
            data-testid="btn-wordpress-publish"
            onClick={onOpenPublish}
            className="mt-3 w-full rounded-lg bg-white py-2 text-xs font-semibold text-slate-900 hover:bg-slate-100"
          >
            Connect & Publish
          </button>
        </div>
      </aside>
      {dialog}
    </>
  );
});
