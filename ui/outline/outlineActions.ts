// The keyword and outline panel's requests: edits of the article's keywords and outline, and
// outline generation with its busy flag.
import { callHost, detailsOf, messageOf, type Article } from '../bridge';
import { showView } from '../state/viewStore';
import { showAlert, showConfirm } from '../components/messageBox';
import { currentTexts } from '../i18n';
import { createStore } from '../lib/createStore';
import { reportSaveError, updateArticle } from '../state/projectStore';
import { showReplacementNotice } from '../state/replacementNotice';

const outlineBusy = createStore(false);

function setOutlineBusy(busy: boolean): void {
  outlineBusy.set(busy);
}

export function useOutlineBusy(): boolean {
  return outlineBusy.use();
}

// The host picks the keyword (taking over a related keyword or the title), asks the model and
// merges the outline and search intent into the article, with the title and lead only where
// the writer has typed none; its refusals and failures come back as the sentence to show.
// What the run replaced can be undone from its notice.
export async function generateOutline(articleId: string): Promise<void> {
  if (outlineBusy.get()) return;
  setOutlineBusy(true);
  let needsApiKey = false;
  let failure: { text: string; details: string } | null = null;
  try {
    const result = await callHost('generate_outline', { articleId });
    needsApiKey = result.status === 'needsApiKey';
    if (result.status === 'done' && result.undoId !== undefined) {
      showReplacementNotice({ undoId: result.undoId, kind: 'outline', subject: result.article?.title ?? '' });
    }
  } catch (error) {
    const t = currentTexts();
    failure = { text: messageOf(error, t.outline.outlineFailed + t.frame.unknownError), details: detailsOf(error) };
  } finally {
    setOutlineBusy(false);
  }
  if (failure) await showAlert(failure.text, failure.details);
  if (needsApiKey && (await showConfirm(currentTexts().outline.needsApiKey))) showView('settings');
}

export function changeArticle(id: string, changes: Partial<Article>): void {
  updateArticle(id, changes).catch((error: unknown) =>
    reportSaveError(messageOf(error, currentTexts().frame.saveFailed)),
  );
}
