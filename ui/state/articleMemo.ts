// For panels memoised past a keystroke: a keystroke changes an article's body and time stamp
// only, and the project store keeps the identity of its lists and records that did not change.
// A panel compared with this must not draw the body; its actions read the current article
// (withCurrentArticle) rather than the one it was drawn with.
import type { Article } from '../bridge';

export function equalButBody<P extends { article: Article | null }>(before: P, after: P): boolean {
  const props = Object.keys(after) as (keyof P)[];
  if (props.some((key) => key !== 'article' && before[key] !== after[key])) return false;
  if (before.article === null || after.article === null) return before.article === after.article;
  const a = before.article as unknown as Record<string, unknown>;
  const b = after.article as unknown as Record<string, unknown>;
  const fields = new Set([...Object.keys(a), ...Object.keys(b)]);
  return [...fields].every((key) => key === 'content' || key === 'updatedAt' || a[key] === b[key]);
}
