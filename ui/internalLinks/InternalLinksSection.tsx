// The SEO column's "Internal links" section (one more ColumnSection, open at first), shown
// while a WordPress site is stored: posts of that site to link to from the article, each with
// the phrase it matched and a button that puts the link into the body (on the selected text,
// else on the phrase's first plain occurrence). Nothing is inserted without that click.
import { useEffect, useState } from 'react';
import { Loader2, RefreshCw } from 'lucide-react';
import type { InternalLinkSuggestion } from '../bridge';
import { useViewSelector } from '../state/viewStore';
import { showAlert } from '../components/messageBox';
import { countText, fillText, useLanguage, useTexts } from '../i18n';
import ColumnSection from '../seo/ColumnSection';
import type { GroupMark } from '../seo/seoGroups';
import { checkSiteConnected, insertSuggestion, loadSuggestions, useArticleLinks, useSiteConnected } from './actions';

function SuggestionRow({
  articleId,
  suggestion,
  inserted,
}: {
  articleId: string;
  suggestion: InternalLinkSuggestion;
  inserted: boolean;
}) {
  const t = useTexts();
  const insert = () => {
    const placement = insertSuggestion(articleId, suggestion);
    if (placement === 'not-found') void showAlert(fillText(t.internalLinks.notFound, { phrase: suggestion.phrase }));
    if (placement === 'no-editor') void showAlert(t.internalLinks.noEditor);
  };
  return (
    <li
      data-testid={`internal-link-suggestion-${suggestion.postId}`}
      className="flex items-start gap-2 border-t border-slate-100 py-1.5"
    >
      <div className="min-w-0 flex-1">
        <p
          className="truncate text-[11px] font-semibold text-slate-800"
          title={`${suggestion.title}\n${suggestion.link}`}
        >
          {suggestion.title || t.internalLinks.untitled}
        </p>
        <p className="truncate text-[10px] text-slate-500">
          {fillText(t.internalLinks.matched, { phrase: suggestion.phrase })}
        </p>
      </div>
      {/* Pressing the button keeps the editor's focus, so a selection in the body is still the
          caret's when the click arrives. */}
      <button
        type="button"
        data-testid={`btn-insert-internal-link-${suggestion.postId}`}
        onMouseDown={(event) => event.preventDefault()}
        onClick={insert}
        className={`shrink-0 rounded-md px-2 py-1 text-[10px] font-semibold ring-1 ${inserted ? 'bg-emerald-50 text-emerald-700 ring-emerald-200' : 'bg-white text-indigo-700 ring-indigo-200 hover:bg-indigo-50'}`}
      >
        {inserted ? t.internalLinks.inserted : t.internalLinks.insert}
      </button>
    </li>
  );
}

export default function InternalLinksSection({ articleId }: { articleId: string }) {
  const t = useTexts();
  const language = useLanguage();
  const connected = useSiteConnected();
  const { loading, error, suggestions, postCount, inserted } = useArticleLinks(articleId);
  const [open, setOpen] = useState(true);
  // A site may have been saved meanwhile: ask again on mount and whenever a dialog closes.
  const overlay = useViewSelector((s) => s.overlay);
  useEffect(() => {
    if (overlay === null) void checkSiteConnected();
  }, [overlay]);

  if (!connected) return null;
  const mark: GroupMark = error ? 'some' : suggestions?.length ? 'all' : 'none';
  return (
    <div data-testid="internal-links">
      <ColumnSection
        testId="btn-toggle-internal-links"
        title={t.internalLinks.title}
        mark={mark}
        count={suggestions ? String(suggestions.length) : '–'}
        open={open}
        onToggle={() => setOpen(!open)}
      >
        <li className="py-1">
          <p className="leading-snug text-slate-500">{t.internalLinks.intro}</p>
          <div className="mt-2 flex gap-1.5">
            <button
              type="button"
              data-testid="btn-load-internal-links"
              disabled={loading}
              onClick={() => void loadSuggestions(articleId, false)}
              className="inline-flex flex-1 items-center justify-center gap-1.5 rounded-lg bg-indigo-600 py-1.5 text-xs font-semibold text-white hover:bg-indigo-700 disabled:bg-indigo-300"
            >
              {loading && <Loader2 size={12} className="animate-spin" />}
              {loading ? t.internalLinks.loading : t.internalLinks.load}
            </button>
            {suggestions && (
              <button
                type="button"
                data-testid="btn-refresh-internal-links"
                title={t.internalLinks.refresh}
                aria-label={t.internalLinks.refresh}
                disabled={loading}
                onClick={() => void loadSuggestions(articleId, true)}
                className="rounded-lg px-2 text-slate-500 ring-1 ring-slate-200 hover:bg-slate-50 hover:text-slate-800 disabled:opacity-50"
              >
                <RefreshCw size={12} className={loading ? 'animate-spin' : ''} />
              </button>
            )}
          </div>
          {error && (
            <p
              data-testid="internal-links-error"
              role="alert"
              className="mt-2 break-words rounded-md bg-red-50 px-2 py-1.5 text-red-800"
            >
              {error}
            </p>
          )}
          {suggestions && (
            <p data-testid="internal-links-count" className="mt-2 text-[10px] text-slate-400">
              {suggestions.length === 0
                ? t.internalLinks.none
                : countText(language, postCount, {
                    one: t.internalLinks.postsReadOne,
                    other: t.internalLinks.postsReadOther,
                  })}
            </p>
          )}
        </li>
        {suggestions?.map((suggestion) => (
          <SuggestionRow
            key={suggestion.postId}
            articleId={articleId}
            suggestion={suggestion}
            inserted={inserted.includes(suggestion.postId)}
          />
        ))}
        {!!suggestions?.length && (
          <li className="pt-1.5 text-[10px] leading-snug text-slate-400">{t.internalLinks.hint}</li>
        )}
      </ColumnSection>
    </div>
  );
}
