// The page's mirror of the stored project. The host owns the articles and the settings; this
// module holds the copy the screens draw, kept current by the host's change events (one
// article whole, or the changes of the one last sent, the whole list, the settings, the save
// status), and the actions that ask the host to change it. Screens read the slice they draw through useProjectSelector(), so an event
// redraws only what shows the part it changed; a keystroke's events are drawn with the next
// frame, in one render (lib/frameBatch.ts).
import { callHost, onHostEvent } from '../bridge';
import { afterNextPaint } from '../components/afterPaint';
import type { Article, ArticleChanges, PageSettings, SaveStatus, SaveStatusReport, StartupPayload } from '../bridge';
import { setLanguage } from '../i18n';
import { createStore } from '../lib/createStore';
import { withNextFrame } from '../lib/frameBatch';

export interface ProjectState {
  ready: boolean; // start-up has opened the project
  articles: Article[];
  settings: PageSettings | null;
  saveStatus: SaveStatus; // as shown: "saved" only once the host has stored every edit made
  recovered: boolean; // the newest stored version was damaged and an older one was opened
}

const initialState: ProjectState = {
  ready: false,
  articles: [],
  settings: null,
  saveStatus: { status: 'saved', error: '' },
  recovered: false,
};

const project = createStore(initialState);
let stopListening: (() => void) | null = null;

// The host's latest report, and the editor's edits it may not cover yet: those made and not yet
// answered, and the change number the last answered one is stored at. A report and an answer
// can arrive in either order; the numbers tell which covers which.
let reported: SaveStatusReport = { status: 'saved', error: '', change: 0 };
let unansweredEdits = 0;
let awaitedChange = 0;
let onEditsAnswered: Array<() => void> = []; // waiting until no edit is unanswered

function shownStatus(): SaveStatus {
  const { status, error } = reported;
  if (status !== 'error' && (unansweredEdits > 0 || reported.change < awaitedChange))
    return { status: 'saving', error: '' };
  return { status, error };
}

// The state with the status as it should now show; the same state when that has not changed.
function withShownStatus(next: ProjectState): ProjectState {
  const shown = shownStatus();
  const held = next.saveStatus;
  return held.status === shown.status && held.error === shown.error ? next : { ...next, saveStatus: shown };
}

// Every change goes through here: the interface language follows the settings.
function setState(next: ProjectState, schedule?: (notify: () => void) => void): void {
  if (next.settings?.language !== project.get().settings?.language) setLanguage(next.settings?.language);
  project.set(next, schedule);
}

// What a keystroke changes (the article, the save status): current at once, drawn with the
// next frame, together with the keystroke's report.
function follow(next: ProjectState): void {
  setState(next, withNextFrame);
}

export function getProject(): ProjectState {
  return project.get();
}

// The slice must keep its identity while it is unchanged: a part of the state or a plain value.
export function useProjectSelector<T>(select: (state: ProjectState) => T): T {
  return project.useSelector(select);
}

export function useSaveStatus(): SaveStatus {
  return useProjectSelector((s) => s.saveStatus);
}

// The article as it arrived, with each list or record it shares with the copy held keeping that
// copy's identity: a keystroke changes the body alone, and the panels that draw the rest compare
// what they draw by identity.
function sharingUnchanged(held: Article, arrived: Article): Article {
  const merged: Record<string, unknown> = { ...arrived };
  for (const [key, value] of Object.entries(merged)) {
    const before = (held as unknown as Record<string, unknown>)[key];
    if (typeof value === 'object' && value !== null && JSON.stringify(value) === JSON.stringify(before))
      merged[key] = before;
  }
  return merged as unknown as Article;
}

function followArticle(article: Article): void {
  const { articles } = getProject();
  follow({ ...getProject(), articles: articles.map((a) => (a.id === article.id ? sharingUnchanged(a, article) : a)) });
}

// The held article with a change applied, or null when the change starts from another copy.
function changed(held: Article, change: ArticleChanges): Article | null {
  if (held.updatedAt !== change.base.updatedAt || held.content.length !== change.base.length) return null;
  const next: Record<string, unknown> = { ...held };
  for (const [key, value] of Object.entries(change.changes)) {
    if (value === null) delete next[key];
    else next[key] = value;
  }
  if (change.content) {
    const { at, remove, insert } = change.content;
    next.content = held.content.slice(0, at) + insert + held.content.slice(at + remove);
  }
  return next as unknown as Article;
}

function listenToHost(): void {
  if (stopListening) return;
  const stops = [
    onHostEvent('project-article', ({ article }) => followArticle(article)),
    onHostEvent('project-article-changes', (change) => {
      const { articles } = getProject();
      const held = articles.find((a) => a.id === change.id);
      if (!held) return;
      const next = changed(held, change);
      if (next) {
        follow({ ...getProject(), articles: articles.map((a) => (a === held ? next : a)) });
        return;
      }
      // Out of step (a change that went out before this page listened): take the article whole.
      callHost('project_article', { id: change.id }).then(
        ({ article }) => {
          if (article) followArticle(article);
        },
        () => undefined,
      );
    }),
    onHostEvent('project-articles', ({ articles }) => setState({ ...getProject(), articles })),
    onHostEvent('project-settings', ({ settings }) => setState({ ...getProject(), settings })),
    onHostEvent('save-status', (report) => {
      reported = report;
      follow(withShownStatus(getProject()));
    }),
  ];
  stopListening = () => stops.forEach((stop) => stop());
}

// Called by the start-up gate with what the host opened.
export function openProject(payload: StartupPayload): void {
  listenToHost();
  reported = payload.saveStatus;
  setState({
    ready: true,
    articles: payload.articles,
    settings: payload.settings,
    saveStatus: shownStatus(),
    recovered: payload.recovered,
  });
}

// An edit is in the editor and on its way to the host: the status says "saving" until the host
// has answered for it and reported a status that covers it. It is drawn with the frame after the
// keystroke's own: drawn in that frame, the status took about 10 ms from the typed letter's way
// to the screen.
export function bodyEditMade(): void {
  unansweredEdits += 1;
  setState(withShownStatus(getProject()), (notify) => afterNextPaint(() => withNextFrame(notify)));
}

// The host's answer for an edit: the change number it is stored at, or null when it stored
// nothing (the edit was made on an older body, or the call failed and says so itself).
export function bodyEditAnswered(change: number | null): void {
  unansweredEdits = Math.max(0, unansweredEdits - 1);
  if (change !== null) awaitedChange = Math.max(awaitedChange, change);
  follow(withShownStatus(getProject()));
  if (unansweredEdits === 0) onEditsAnswered.splice(0).forEach((resolve) => resolve());
}

// Settles once the host has answered for every edit made so far, so that a request sent after
// it (the close guard's) finds them all in the host's copy.
export function editsAnswered(): Promise<void> {
  if (unansweredEdits === 0) return Promise.resolve();
  return new Promise((resolve) => onEditsAnswered.push(resolve));
}

// Forgets everything (a test's fresh start).
export function resetProject(): void {
  stopListening?.();
  stopListening = null;
  reported = { status: 'saved', error: '', change: 0 };
  unansweredEdits = 0;
  awaitedChange = 0;
  onEditsAnswered = [];
  setState(initialState);
}

// A failure the page itself met (the close guard could not be registered): shown as the save
// error until the host reports another status.
export function reportSaveError(error: string): void {
  reported = { status: 'error', error, change: reported.change };
  setState(withShownStatus(getProject()));
}

export function hasUnsavedChanges(): boolean {
  const { ready, saveStatus } = getProject();
  return ready && saveStatus.status !== 'saved';
}

// Sends only the members given; the host merges them and stamps updatedAt.
export async function updateArticle(id: string, changes: Partial<Article>): Promise<void> {
  await callHost('project_update_article', { id, changes });
}

export async function setSettings(settings: PageSettings): Promise<void> {
  await callHost('project_set_settings', { settings });
}

// A failed save shows in the save status; these never reject.
export async function checkpoint(): Promise<void> {
  await callHost('project_checkpoint').catch(() => undefined);
}

export async function retrySave(): Promise<void> {
  await callHost('project_retry').catch(() => undefined);
}
