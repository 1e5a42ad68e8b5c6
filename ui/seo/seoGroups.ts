// How the auditor panel reads a report: four sections over the checklist and a verdict band.
import type { SeoCheck, SeoReport } from '../bridge';

export type GroupKey = 'onpage' | 'content' | 'readability' | 'density';

export interface SeoGroup {
  key: GroupKey;
  title: string;
  members: SeoCheck[];
  passed: number;
  total: number;
}

function fromChecklist(checklist: SeoCheck[], key: 'onpage' | 'content' | 'density', title: string, emptyTotal: number): SeoGroup {
  const members = checklist.filter((check) => check.group === key);
  return {
    key,
    title,
    members,
    passed: members.filter((check) => check.passed).length,
    total: members.length || emptyTotal,
  };
}

// Readability has no checks of its own: it follows the single-H1 rule.
export function seoGroups(report: SeoReport | null): SeoGroup[] {
  const checklist = report?.checklist ?? [];
  const h1 = checklist.find((check) => check.id === 'HEADING_H1');
  return [
    fromChecklist(checklist, 'onpage', 'On-Page SEO', 4),
    fromChecklist(checklist, 'content', 'Content Quality', 3),
    { key: 'readability', title: 'Readability', members: [], passed: h1?.passed ? 1 : 0, total: 1 },
    fromChecklist(checklist, 'density', 'Keyword Density', 2),
  ];
}

export type Band = 'excellent' | 'good' | 'needsWork';

export function bandOf(score: number): Band {
  if (score >= 80) return 'excellent';
  if (score >= 60) return 'good';
  return 'needsWork';
}

export const verdicts: Record<Band, { verdict: string; description: string; colour: string; text: string; fill: string }> = {
  excellent: { verdict: 'Excellent!', description: 'Your article is well optimized.', colour: '#10b981', text: 'text-emerald-600', fill: 'bg-emerald-500' },
  good: { verdict: 'Good Quality', description: 'Good start. Optimize key points.', colour: '#4f46e5', text: 'text-indigo-600', fill: 'bg-indigo-600' },
  needsWork: { verdict: 'Needs Work', description: 'Add more keywords & content.', colour: '#f59e0b', text: 'text-amber-600', fill: 'bg-amber-500' },
};
