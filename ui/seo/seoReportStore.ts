// The newest audit of each open article, as the host last reported it (the editor's open and
// change replies, the "seo-report" event). `revision` counts arrivals, so a view can tell a
// fresh report from an equal older one.
import { useSyncExternalStore } from 'react';
import type { SeoReport } from '../bridge';

export interface ShownReport {
  report: SeoReport;
  revision: number;
}

let reports = new Map<string, ShownReport>();
let revision = 0;
const listeners = new Set<() => void>();

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function setSeoReport(articleId: string, report: SeoReport): void {
  revision += 1;
  reports = new Map(reports).set(articleId, { report, revision });
  for (const listener of [...listeners]) listener();
}

export function useSeoReport(articleId: string): ShownReport | null {
  return useSyncExternalStore(subscribe, () => reports.get(articleId) ?? null);
}

// A test's fresh start.
export function resetSeoReports(): void {
  reports = new Map();
  for (const listener of [...listeners]) listener();
}
