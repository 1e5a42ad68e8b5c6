// How the auditor panel reads a report: four sections over the checklist and the insights, the
// quick suggestions, and a verdict band.
import type { SeoCheck, SeoInsight, SeoReport } from '../bridge';

export type GroupKey = 'onpage' | 'content' | 'readability' | 'density';

// A section's mark: every member passed, some did, or none did.
export type GroupMark = 'all' | 'some' | 'none';

export interface SeoGroup {
  key: GroupKey;
  title: string;
  checks: SeoCheck[];
  insights: SeoInsight[]; // shown beside the checks; they earn no points
  passed: number;
  total: number;
  mark: GroupMark;
}

// Readability has no checks: its members are its insights. The others count their checks.
const sections: { key: GroupKey; title: string; emptyTotal: number }[] = [
  { key: 'onpage', title: 'On-Page SEO', emptyTotal: 4 },
  { key: 'content', title: 'Content Quality', emptyTotal: 3 },
  { key: 'readability', title: 'Readability', emptyTotal: 3 },
  { key: 'density', title: 'Keyword Density', emptyTotal: 2 },
];

export function seoGroups(report: SeoReport | null): SeoGroup[] {
  return sections.map(({ key, title, emptyTotal }) => {
    const checks = (report?.checklist ?? []).filter((check) => check.group === key);
    const insights = (report?.insights ?? []).filter((insight) => insight.group === key);
    const members: { passed: boolean }[] = key === 'readability' ? insights : checks;
    const passed = members.filter((member) => member.passed).length;
    const total = members.length || emptyTotal;
    const mark: GroupMark = members.length > 0 && passed === members.length ? 'all' : passed > 0 ? 'some' : 'none';
    return { key, title, checks, insights, passed, total, mark };
  });
}

// The feedback of the two failing checks worth the most points (checklist order between equal
// weights); none when every check passes, null without a report.
export function quickSuggestions(report: SeoReport | null): string[] | null {
  if (!report) return null;
  return report.checklist
    .filter((check) => !check.passed)
    .sort((a, b) => b.weight - a.weight)
    .slice(0, 2)
    .map((check) => check.feedback);
}

export type Band = 'excellent' | 'good' | 'needsWork';

export function bandOf(score: number): Band {
  if (score >= 80) return 'excellent';
  if (score >= 60) return 'good';
  return 'needsWork';
}

export const verdicts: Record<
  Band,
  { verdict: string; description: string; colour: string; text: string; fill: string }
> = {
  excellent: {
    verdict: 'Excellent!',
    description: 'Your article is well optimized.',
    colour: '#10b981',
    text: 'text-emerald-600',
    fill: 'bg-emerald-500',
  },
  good: {
    verdict: 'Good Quality',
    description: 'Good start. Optimize key points.',
    colour: '#4f46e5',
    text: 'text-indigo-600',
    fill: 'bg-indigo-600',
  },
  needsWork: {
    verdict: 'Needs Work',
    description: 'Add more keywords & content.',
    colour: '#f59e0b',
    text: 'text-amber-600',
    fill: 'bg-amber-500',
  },
};
