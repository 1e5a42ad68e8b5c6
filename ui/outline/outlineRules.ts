// What the keyword and outline panel changes in an article, as plain functions of it.
import type { Article, ArticleOutline } from '../bridge';
import { fillText, type Texts } from '../i18n';

// Headings may carry the "## " the model copied from the prompt's example.
export function headingText(heading: string): string {
  return heading.replace(/^#+\s*/, '');
}

export function searchIntentText(t: Texts, article: Article): string {
  if (article.searchIntent) return article.searchIntent;
  if (article.outline?.searchIntent) return article.outline.searchIntent;
  if (article.focusKeyword) return fillText(t.outline.intentOfKeyword, { keyword: article.focusKeyword });
  return t.outline.intentHint;
}

// A typed related keyword, trimmed; null when nothing is to be stored (empty, or already there).
export function withKeyword(article: Article, typed: string): Partial<Article> | null {
  const keyword = typed.trim();
  if (!keyword || article.lsiKeywords.includes(keyword)) return null;
  const changes: Partial<Article> = { lsiKeywords: [...article.lsiKeywords, keyword] };
  if (!article.focusKeyword.trim()) changes.focusKeyword = keyword;
  return changes;
}

// Every entry equal to it goes; the focus keyword stays.
export function withoutKeyword(article: Article, keyword: string): Partial<Article> {
  return { lsiKeywords: article.lsiKeywords.filter((k) => k !== keyword) };
}

// The outline with one more H2 section at its end; an unnamed one is numbered.
export function withSection(article: Article, typed: string): ArticleOutline {
  const current = article.outline;
  const items = current?.outline ?? [];
  const keyword = article.focusKeyword;
  return {
    searchIntent: current?.searchIntent || article.searchIntent || (keyword ? `Ý định tìm kiếm về ${keyword}` : ''),
    titles: current?.titles.length ? current.titles : article.title ? [article.title] : [],
    metaDescription: current?.metaDescription || article.metaDescription || '',
    outline: [
      ...items,
      {
        heading: typed.trim() || `Đề mục mới ${items.length + 1}`,
        level: 2,
        keyPoints: ['Luận điểm phân tích chi tiết cho đề mục'],
      },
    ],
    faq: current?.faq ?? [],
  };
}
