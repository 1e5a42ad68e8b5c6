// What the screens show, as opposed to what is stored (state/projectStore.ts): the current
// view, the active article, the workspace's tabs, collapsed columns and open overlay. None of
// it is saved; every start begins on the workspace with the first article.
import type { Article } from '../bridge';
import { createStore } from '../lib/createStore';
import { getProject, useProjectSelector } from './projectStore';

export type View = 'workspace' | 'articles' | 'audit' | 'settings' | 'about';
export type SettingsTab = 'gemini' | 'language' | 'wordpress' | 'data';
export type EditorTab = 'all' | 'editor';
export type Overlay = 'publish' | 'repurpose' | 'history' | null;
export type Menu = 'more' | 'model' | null; // the top bar's drop-downs

export interface ViewState {
  view: View;
  settingsTab: SettingsTab;
  activeArticleId: string | null;
  editorTab: EditorTab;
  outlineCollapsed: boolean;
  seoCollapsed: boolean;
  overlay: Overlay;
  menu: Menu;
}

const initialState: ViewState = {
  view: 'workspace',
  settingsTab: 'gemini',
  activeArticleId: null,
  editorTab: 'all',
  outlineCollapsed: false,
  seoCollapsed: false,
  overlay: null,
  menu: null,
};

const view = createStore(initialState);

export function getView(): ViewState {
  return view.get();
}

export function useView(): ViewState {
  return view.use();
}

// The slice a component draws, so that it redraws only when that changes (a menu opening
// redraws the menu, not every reader of the view): a part of the state or a plain value.
export function useViewSelector<T>(select: (state: ViewState) => T): T {
  return view.useSelector(select);
}

export function updateView(changes: Partial<ViewState>): void {
  view.update(changes);
}

// A test's fresh start.
export function resetView(): void {
  updateView(initialState);
}

// Entering settings always opens its Gemini tab unless a tab is named.
export function showView(view: View, settingsTab: SettingsTab = 'gemini'): void {
  updateView(
    view === 'settings' ? { view, settingsTab, overlay: null, menu: null } : { view, overlay: null, menu: null },
  );
}

export function selectArticle(id: string | null): void {
  updateView({ activeArticleId: id });
}

// The article whose id is active; when none has it, the first of the list; none for an
// empty list.
export function currentArticleOf(articles: Article[], activeId: string | null): Article | null {
  return articles.find((a) => a.id === activeId) ?? articles[0] ?? null;
}

// For actions of memoised panels: runs `action` on the article as it is when the user acts,
// not as the panel last drew it; nothing when there is none.
export function withCurrentArticle(action: (article: Article) => unknown): void {
  const article = currentArticleOf(getProject().articles, getView().activeArticleId);
  if (article) void action(article);
}

export function useCurrentArticle(): Article | null {
  const articles = useProjectSelector((s) => s.articles);
  const activeArticleId = useViewSelector((s) => s.activeArticleId);
  return currentArticleOf(articles, activeArticleId);
}

export function selectEditorTab(tab: EditorTab): void {
  const collapsed = tab === 'editor';
  updateView({ editorTab: tab, outlineCollapsed: collapsed, seoCollapsed: collapsed });
}

export function openOverlay(overlay: Overlay): void {
  updateView({ overlay, menu: null });
}

export function openMenu(menu: Menu): void {
  updateView({ menu });
}
