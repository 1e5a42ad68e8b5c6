// The AI writing run as the screens see it: the busy flag, the section being written (from
// the host's progress events) and the actions behind every "write" and "stop" button. The
// host writes and stores the article; the page asks first when a text would be replaced.
import { useEffect } from 'react';
import { callHost, detailsOf, messageOf, onHostEvent, type Article } from '../bridge';
import { showAlert, showConfirm } from '../components/messageBox';
import { currentTexts } from '../i18n';
import { createStore } from '../lib/createStore';
import { getProject } from '../state/projectStore';
import { openMenu, showView, withCurrentArticle } from '../state/viewStore';

export interface WritingProgress {
  section: number;
  total: number;
}

export interface AiWritingState {
  writing: boolean;
  articleId: string | null; // the article the run writes into
  progress: WritingProgress | null;
}

const idle: AiWritingState = { writing: false, articleId: null, progress: null };
const run = createStore(idle);
let stopListening: (() => void) | null = null;

function setState(next: AiWritingState): void {
  run.set(next);
}

// From the first screen that shows the run on.
function listenToHost(): void {
  if (stopListening) return;
  stopListening = onHostEvent('ai-writing-progress', ({ articleId, section, total }) => {
    const state = run.get();
    if (state.writing && state.articleId === articleId) setState({ ...state, progress: { section, total } });
  });
}

export function getAiWriting(): AiWritingState {
  return run.get();
}

export function useAiWriting(): AiWritingState {
  useEffect(listenToHost, []);
  return run.use();
}

// A test's fresh start.
export function resetAiWriting(): void {
  stopListening?.();
  stopListening = null;
  setState(idle);
}

function hasOutline(article: Article): boolean {
  return (article.outline?.outline.length ?? 0) > 0;
}

// The buttons of memoised panels write the article as it is when clicked.
export function writeCurrentArticle(): void {
  withCurrentArticle(writeArticle);
}

// Writes the whole article from its outline, into the article on which it started even when
// another one is selected meanwhile. One run at a time.
export async function writeArticle(article: Article | null): Promise<void> {
  if (!article || run.get().writing) return;
  setState({ writing: true, articleId: article.id, progress: null });
  openMenu(null);
  try {
    if (!getProject().settings?.geminiApiKey) {
      showView('settings', 'gemini');
      return;
    }
    // Without an outline the host refuses with its own sentence; ask only when it would write.
    if (
      hasOutline(article) &&
      article.content.trim() !== '' &&
      !(await showConfirm(currentTexts().topBar.rewriteQuestion))
    )
      return;
    const result = await callHost('write_article', { articleId: article.id });
    if (result.status === 'needsApiKey') showView('settings', 'gemini');
  } catch (error) {
    const t = currentTexts();
    await showAlert(messageOf(error, t.topBar.writeFailed + t.frame.unknownError), detailsOf(error));
  } finally {
    setState(idle);
  }
}

// Ends the run after the request in flight; the article stays exactly as it was.
export async function stopWriting(): Promise<void> {
  if (!run.get().writing) return;
  try {
    await callHost('stop_writing');
  } catch (error) {
    await showAlert(messageOf(error));
  }
}

// While a run is writing, leaving the page asks first (the host itself keeps the window open).
export function useLeaveWhileWritingGuard(): void {
  useEffect(() => {
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (!run.get().writing) return;
      event.preventDefault();
      event.returnValue = currentTexts().topBar.leaveQuestion;
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, []);
}
