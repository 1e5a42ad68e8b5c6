// The article library: figures over the whole list, search, score bands and sorts, and the
// table with each article's actions. Its state starts afresh each time the view is entered.
import { useMemo, useState } from 'react';
import { Download, Search, Upload } from 'lucide-react';
import type { Article } from '../bridge';
import Button from '../components/Button';
import { showAlert, showConfirm } from '../components/messageBox';
import { fillText, useLanguage, useTexts, type Texts } from '../i18n';
import { createArticle, deleteArticle, duplicateArticle } from '../state/articleActions';
import { selectArticle, showView, useCurrentArticle } from '../state/viewStore';
import { useProjectSelector } from '../state/projectStore';
import { exportBackup } from '../state/backupActions';
import RestoreBackupButton from '../storage/RestoreBackupButton';
import { exportWord, useWorkspaceFlags } from '../workspace/actions';
import { useLibraryFigures, useLibrarySearch } from './actions';
import LibraryTable, { type RowActions } from './LibraryTable';
import { grouped, listEntries, type BandFilter, type LibraryEntry, type SortKey } from './listing';

export function emptyExportMessage(t: Texts, title: string): string {
  return fillText(t.library.emptyExport, { title: title || t.library.emptyExportTitle });
}

function Figure({ testId, label, value }: { testId: string; label: string; value: string }) {
  return (
    <div className="rounded-2xl bg-white px-5 py-4 ring-1 ring-slate-200">
      <p className="text-xs font-semibold tracking-wide text-slate-500 uppercase">{label}</p>
      <p data-testid={testId} className="mt-1 text-2xl font-extrabold text-slate-800">
        {value}
      </p>
    </div>
  );
}

export default function ArticleLibrary() {
  const t = useTexts();
  const language = useLanguage();
  const articles = useProjectSelector((s) => s.articles);
  const current = useCurrentArticle();
  const { byId, totals } = useLibraryFigures();
  const { exporting } = useWorkspaceFlags();
  const [search, setSearch] = useState('');
  const [band, setBand] = useState<BandFilter>('all');
  const [sort, setSort] = useState<SortKey>('updated');
  const [scroller, setScroller] = useState<HTMLElement | null>(null);

  const entries = useMemo<LibraryEntry[]>(
    () => articles.map((article) => ({ article, figures: byId.get(article.id) })),
    [articles, byId],
  );
  const matches = useLibrarySearch(search, articles);
  const listed = useMemo(
    () => listEntries(entries, matches, band, sort, language),
    [entries, matches, band, sort, language],
  );

  const actions = useMemo<RowActions>(
    () => ({
      open(article: Article) {
        selectArticle(article.id);
        showView('workspace');
      },
      async exportDocx(article: Article) {
        if (article.content.trim() === '') {
          await showAlert(emptyExportMessage(t, article.title));
          return;
        }
        // Each row's export runs on its own; the notice of a finished one is the frame's.
        await exportWord(article);
      },
      duplicate(article: Article) {
        void duplicateArticle(article.id);
      },
      async remove(article: Article) {
        const title = article.title.trim() || t.library.emptyExportTitle;
        if (await showConfirm(fillText(t.common.confirmDelete, { title }))) await deleteArticle(article.id);
      },
    }),
    [t],
  );

  const sorts: [SortKey, string][] = [
    ['updated', t.library.sortUpdated],
    ['score', t.library.sortScore],
    ['words', t.library.sortWords],
    ['title', t.library.sortTitle],
  ];
  const bands: [BandFilter, string][] = [
    ['all', t.articles.filterAll],
    ['high', t.articles.filterHighSeo],
    ['med', t.articles.filterMedSeo],
    ['low', t.articles.filterLowSeo],
  ];

  return (
    <section ref={setScroller} data-testid="page-my-articles" className="flex-1 overflow-y-auto px-8 py-6">
      <header className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h1 className="text-2xl font-extrabold tracking-tight text-slate-900">{t.articles.pageTitle}</h1>
          <p className="mt-1 text-sm text-slate-500">{t.articles.pageSubtitle}</p>
        </div>
        <div className="flex items-center gap-2">
          <Button
            data-testid="btn-articles-export-json"
            title={t.library.backupTooltip}
            onClick={() => void exportBackup()}
          >
            <Download size={16} />
            {t.articles.backupData}
          </Button>
          <RestoreBackupButton
            testId="btn-articles-import-json"
            title={t.library.restoreTooltip}
            className="inline-flex h-9 items-center gap-2 rounded-lg bg-white px-4 text-sm font-semibold text-slate-700 ring-1 ring-slate-300 hover:bg-slate-50"
          >
            <Upload size={16} />
            {t.articles.restoreData}
          </RestoreBackupButton>
          <Button variant="primary" data-testid="btn-articles-new" onClick={() => void createArticle()}>
            {t.articles.createNew}
          </Button>
        </div>
      </header>

      <div className="mt-6 grid grid-cols-3 gap-4">
        <Figure testId="stat-total-articles" label={t.articles.totalArticles} value={String(articles.length)} />
        <Figure testId="stat-avg-score" label={t.articles.avgSeoScore} value={`${totals?.averageScore ?? 0}/100`} />
        <Figure testId="stat-total-words" label={t.articles.totalWords} value={grouped(totals?.totalWords ?? 0)} />
      </div>

      <div className="mt-6 flex flex-wrap items-center gap-3">
        <label className="relative min-w-64 flex-1">
          <Search size={16} className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-slate-400" />
          <input
            data-testid="input-articles-search"
            type="search"
            value={search}
            placeholder={t.articles.searchPlaceholder}
            aria-label={t.articles.searchPlaceholder}
            onChange={(event) => setSearch(event.target.value)}
            className="h-10 w-full rounded-xl bg-white pr-3 pl-9 text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
          />
        </label>
        <div role="group" className="flex gap-1 rounded-xl bg-white p-1 ring-1 ring-slate-200">
          {bands.map(([value, label]) => (
            <button
              key={value}
              type="button"
              data-testid={`btn-filter-${value}`}
              aria-pressed={band === value}
              onClick={() => setBand(value)}
              className={`rounded-lg px-3 py-1.5 text-xs font-semibold ${band === value ? 'bg-indigo-600 text-white' : 'text-slate-600 hover:bg-slate-100'}`}
            >
              {label}
            </button>
          ))}
        </div>
        <select
          data-testid="select-articles-sort"
          value={sort}
          aria-label={t.library.sortLabel}
          onChange={(event) => setSort(event.target.value as SortKey)}
          className="h-10 rounded-xl bg-white px-3 text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
        >
          {sorts.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </div>

      <div className="mt-4 overflow-hidden rounded-2xl bg-white ring-1 ring-slate-200">
        {listed.length > 0 ? (
          <LibraryTable
            entries={listed}
            activeId={current?.id}
            exporting={exporting}
            language={language}
            t={t}
            actions={actions}
            scroller={scroller}
          />
        ) : (
          <div data-testid="articles-empty" className="flex flex-col items-center gap-3 px-6 py-14 text-center">
            <p className="text-sm text-slate-500">{t.articles.emptySearch}</p>
            <Button
              data-testid="btn-reset-filters"
              onClick={() => {
                setSearch('');
                setBand('all');
              }}
            >
              {t.library.resetFilters}
            </Button>
          </div>
        )}
      </div>
    </section>
  );
}
