// The three score bands of the library and the audit centre, and how each is drawn:
// 80 and above excellent (green), 60 to 79 good (indigo), below 60 needs work (amber).
export type ScoreBand = 'high' | 'med' | 'low';

export function scoreBand(score: number): ScoreBand {
  if (score >= 80) return 'high';
  return score >= 60 ? 'med' : 'low';
}

export const bandTones: Record<ScoreBand, { badge: string; text: string; stroke: string }> = {
  high: {
    badge: 'bg-emerald-50 text-emerald-700 ring-emerald-200',
    text: 'text-emerald-600',
    stroke: 'stroke-emerald-500',
  },
  med: { badge: 'bg-indigo-50 text-indigo-700 ring-indigo-200', text: 'text-indigo-600', stroke: 'stroke-indigo-500' },
  low: { badge: 'bg-amber-50 text-amber-700 ring-amber-200', text: 'text-amber-600', stroke: 'stroke-amber-500' },
};
