// The newest audit of each open article, as the host last reported it (the editor's open and
// change replies, the "seo-report" event). `revision` counts arrivals, so a view can tell a
// fresh report from an equal older one.
import type { SeoReport } from '../bridge';
import { createStore } from '../lib/createStore';

export interface ShownReport {
  report: SeoReport;
  revision: number;
}

const reports = createStore(new Map<string, ShownReport>());
let revision = 0;

export function setSeoReport(articleId: string, report: SeoReport): void {
  revision += 1;
  reports.set(new Map(reports.get()).set(articleId, { report, revision }));
}

export function useSeoReport(articleId: string): ShownReport | null {
  return reports.useSelector((all) => all.get(articleId) ?? null);
}

// A test's fresh start.
export function resetSeoReports(): void {
  reports.set(new Map());
}
