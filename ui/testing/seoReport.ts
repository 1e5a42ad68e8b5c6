// The members of an SEO report a page test does not look at: no insights, an empty preview.
import type { SeoReport, SerpLine } from '../bridge';

const line = (limitPx: number): SerpLine => ({ shown: '', widthPx: 0, limitPx, cut: false });

export const noInsights: Pick<SeoReport, 'insights' | 'serp'> = {
  insights: [],
  serp: { desktop: { title: line(580), description: line(920) }, mobile: { description: line(680) }, slug: '' },
};
