// The internal-link section's calls to the host and what it keeps between them: whether a
// WordPress site is stored, and per article the suggestions last shown, so collapsing the
// column or switching articles and back shows them again. A failed read keeps the
// suggestions shown and adds its sentence.
import { callHost, messageOf, type InternalLinkSuggestion } from '../bridge';
import { insertLinkInBody, type LinkPlacement } from '../editor/bodyLinks';
import { createStore } from '../lib/createStore';

export interface ArticleLinks {
  loading: boolean;
  error: string | null;
  suggestions: InternalLinkSuggestion[] | null; // null until the first read succeeded
  postCount: number;
  inserted: number[]; // posts linked from here since they were suggested
}

const empty: ArticleLinks = { loading: false, error: null, suggestions: null, postCount: 0, inserted: [] };

const links = createStore({ connected: false, byArticle: new Map<string, ArticleLinks>() });

function linksOf(articleId: string): ArticleLinks {
  return links.get().byArticle.get(articleId) ?? empty;
}
function update(articleId: string, changes: Partial<ArticleLinks>): void {
  links.update({ byArticle: new Map(links.get().byArticle).set(articleId, { ...linksOf(articleId), ...changes }) });
}

export function useSiteConnected(): boolean {
  return links.useSelector((s) => s.connected);
}

export function useArticleLinks(articleId: string): ArticleLinks {
  return links.useSelector((s) => s.byArticle.get(articleId) ?? empty);
}

// Asks the host again (no network): a site may have been saved in Settings or the publish panel.
export async function checkSiteConnected(): Promise<void> {
  try {
    const next = (await callHost('internal_links_site', {})).connected;
    if (next !== links.get().connected) links.update({ connected: next });
  } catch {
    // Before start-up has built the vault there is no site to offer.
  }
}

export async function loadSuggestions(articleId: string, refresh: boolean): Promise<void> {
  if (linksOf(articleId).loading) return;
  update(articleId, { loading: true, error: null });
  try {
    const { suggestions, postCount } = await callHost('internal_link_suggestions', { articleId, refresh });
    update(articleId, { loading: false, suggestions, postCount, inserted: [] });
  } catch (error) {
    update(articleId, { loading: false, error: messageOf(error) });
  }
}

export function insertSuggestion(articleId: string, suggestion: InternalLinkSuggestion): LinkPlacement {
  const placement = insertLinkInBody(articleId, suggestion.link, suggestion.anchor ?? null);
  if (placement === 'selection' || placement === 'occurrence') {
    const { inserted } = linksOf(articleId);
    update(articleId, { inserted: [...inserted, suggestion.postId] });
  }
  return placement;
}

// A test's fresh start.
export function resetInternalLinks(): void {
  links.set({ connected: false, byArticle: new Map() });
}
