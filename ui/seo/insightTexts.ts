// An insight's label and message in the interface language, worded from the figures the host
// judged. A state the tables do not know shows the host's own (Vietnamese) message.
import type { SeoInsight } from '../bridge';
import { fillText, type Texts } from '../i18n';

type InsightKey = keyof Texts['seoInsights'];

export function insightLabel(t: Texts, insight: SeoInsight): string {
  return t.seoInsights[insight.id as InsightKey] ?? insight.id;
}

export function insightMessage(t: Texts, insight: SeoInsight): string {
  const text = t.seoInsights[`${insight.id}.${insight.figures.state}` as InsightKey];
  if (text === undefined) return insight.message;
  const values: Record<string, string | number> = {};
  for (const [name, value] of Object.entries(insight.figures)) {
    if (value !== null) values[name] = value;
  }
  return fillText(text, values);
}
