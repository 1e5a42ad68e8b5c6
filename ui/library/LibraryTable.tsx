// The library's table: one row per listed article with its four actions. Only the rows in view
// are drawn; the others are stood in for by two spacers of the right height.
import { memo, useRef } from 'react';
import { Copy, FileDown, Loader2, Pencil, Trash2 } from 'lucide-react';
import type { Article, ArticleFigures } from '../bridge';
import { countText, type Language, type Texts } from '../i18n';
import { grouped, shownDate, type LibraryEntry } from './listing';
import { bandTones, scoreBand } from './scoreBands';
import { useVisibleRows } from './useVisibleRows';

export const ROW_HEIGHT = 72;

export interface RowActions {
  open(article: Article): void;
  exportDocx(article: Article): void;
  duplicate(article: Article): void;
  remove(article: Article): void;
}

interface RowProps {
  article: Article;
  figures: ArticleFigures | undefined;
  active: boolean;
  exporting: boolean;
  language: Language;
  t: Texts;
  actions: RowActions;
}

// The word count with the system's digit grouping, in its language's plural form.
function wordsText(language: Language, t: Texts, words: number): string {
  return countText(language, words, { one: t.library.wordsOne, other: t.library.wordsOther }, grouped(words));
}

const iconButton =
  'flex h-8 w-8 items-center justify-center rounded-lg text-slate-500 hover:bg-slate-100 hover:text-slate-900 disabled:cursor-not-allowed disabled:opacity-60';

const Row = memo(function Row({ article, figures, active, exporting, language, t, actions }: RowProps) {
  return (
    <tr
      data-testid={`article-row-${article.id}`}
      aria-current={active ? 'true' : undefined}
      style={{ height: ROW_HEIGHT }}
      className={`border-b border-slate-100 ${active ? 'bg-indigo-50/70' : 'hover:bg-slate-50'}`}
    >
      <td className="px-4">
        <button
          type="button"
          data-testid={`article-title-${article.id}`}
          onClick={() => actions.open(article)}
          className="block w-full truncate text-left text-sm font-semibold text-slate-800 hover:text-indigo-600"
        >
          {article.title || t.library.untitled}
        </button>
        <p className="truncate text-xs text-slate-500">{article.metaDescription || t.library.noMeta}</p>
      </td>
      <td className="truncate px-3 text-xs font-medium text-indigo-600">
        #{article.focusKeyword || t.library.noKeyword}
      </td>
      <td className="px-3">
        {figures && (
          <span
            data-testid={`article-score-${article.id}`}
            className={`rounded-full px-2 py-0.5 text-xs font-bold ring-1 ${bandTones[scoreBand(figures.seoScore)].badge}`}
          >
            {figures.seoScore}/100
          </span>
        )}
      </td>
      <td data-testid={`article-words-${article.id}`} className="px-3 text-xs whitespace-nowrap text-slate-600">
        {figures && wordsText(language, t, figures.wordCount)}
      </td>
      <td className="px-3 text-xs whitespace-nowrap text-slate-500">{shownDate(article, language)}</td>
      <td className="px-3">
        <div className="flex items-center gap-0.5">
          <button
            type="button"
            data-testid={`btn-edit-article-${article.id}`}
            title={t.articles.openInEditor}
            aria-label={t.articles.openInEditor}
            onClick={() => actions.open(article)}
            className={iconButton}
          >
            <Pencil size={16} />
          </button>
          <button
            type="button"
            data-testid={`btn-export-word-${article.id}`}
            disabled={exporting}
            title={exporting ? t.library.exporting : `${t.articles.colActions} Word (.docx)`}
            aria-label={exporting ? t.library.exporting : `${t.articles.colActions} Word (.docx)`}
            onClick={() => actions.exportDocx(article)}
            className={iconButton}
          >
            {exporting ? <Loader2 size={16} className="animate-spin" /> : <FileDown size={16} />}
          </button>
          <button
            type="button"
            data-testid={`btn-duplicate-article-${article.id}`}
            title={t.articles.duplicateArticle}
            aria-label={t.articles.duplicateArticle}
            onClick={() => actions.duplicate(article)}
            className={iconButton}
          >
            <Copy size={16} />
          </button>
          <button
            type="button"
            data-testid={`btn-delete-article-${article.id}`}
            title={t.articles.deleteArticle}
            aria-label={t.articles.deleteArticle}
            onClick={() => actions.remove(article)}
            className={`${iconButton} hover:bg-red-50 hover:text-red-600`}
          >
            <Trash2 size={16} />
          </button>
        </div>
      </td>
    </tr>
  );
});

interface LibraryTableProps {
  entries: LibraryEntry[];
  activeId: string | undefined;
  exporting: ReadonlySet<string>; // the articles whose Word export runs
  language: Language;
  t: Texts;
  actions: RowActions;
  scroller: HTMLElement | null; // the element that scrolls the table
}

export default function LibraryTable({
  entries,
  activeId,
  exporting,
  language,
  t,
  actions,
  scroller,
}: LibraryTableProps) {
  const body = useRef<HTMLTableSectionElement>(null);
  const { start, end } = useVisibleRows(scroller, body, entries.length, ROW_HEIGHT);
  const heads = [
    [t.articles.colTitle, 'w-[36%]'],
    [t.articles.colKeyword, 'w-[16%]'],
    [t.articles.colSeo, 'w-[11%]'],
    [t.articles.colWords, 'w-[11%]'],
    [t.articles.colUpdated, 'w-[12%]'],
    [t.articles.colActions, 'w-[14%]'],
  ];

  return (
    <table data-testid="articles-table" className="w-full table-fixed">
      <thead className="bg-slate-50 text-left text-[11px] font-bold tracking-wide text-slate-500 uppercase">
        <tr>
          {heads.map(([label, width], i) => (
            <th key={i} className={`${width} px-4 py-3 first:pl-4`}>
              {label}
            </th>
          ))}
        </tr>
      </thead>
      <tbody ref={body}>
        {start > 0 && <tr aria-hidden="true" style={{ height: start * ROW_HEIGHT }} />}
        {entries.slice(start, end).map(({ article, figures }) => (
          <Row
            key={article.id}
            article={article}
            figures={figures}
            active={article.id === activeId}
            exporting={exporting.has(article.id)}
            language={language}
            t={t}
            actions={actions}
          />
        ))}
        {end < entries.length && <tr aria-hidden="true" style={{ height: (entries.length - end) * ROW_HEIGHT }} />}
      </tbody>
    </table>
  );
}
