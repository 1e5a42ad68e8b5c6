// The article operations the frame offers (sidebar, empty-state card, the "✕" of the
// workspace tab). The host changes the list; the view store keeps which one is active.
import { callHost, messageOf } from '../bridge';
import { showAlert } from '../components/messageBox';
import { currentTexts } from '../i18n';
import { getProject } from './projectStore';
import { restoreVersion } from './backupActions';
import { currentArticleOf, getView, selectArticle, showView } from './viewStore';

export async function createArticle(): Promise<void> {
  try {
    const { article } = await callHost('project_new_article');
    selectArticle(article.id);
    showView('workspace');
  } catch (error) {
    await showAlert(messageOf(error));
  }
}

// Checkpoint, removal, then the first remaining article becomes active (the host refuses with
// its sentence when the checkpoint fails, and nothing changes).
export async function deleteArticle(id: string): Promise<void> {
  const wasActive = currentArticleOf(getProject().articles, getView().activeArticleId)?.id === id;
  try {
    await callHost('project_delete_article', { id });
  } catch (error) {
    await showAlert(messageOf(error));
    return;
  }
  if (wasActive) selectArticle(getProject().articles.find((a) => a.id !== id)?.id ?? null);
}

// The "✕" of the workspace tab: deletes the current article at once, but never the only one.
export async function closeCurrentArticle(): Promise<void> {
  const { articles } = getProject();
  const current = currentArticleOf(articles, getView().activeArticleId);
  if (!current || articles.length < 2) return;
  await deleteArticle(current.id);
}

// The save history's restore: the host checkpoints, then the version's articles replace the
// list; the first of them becomes current.
export async function restoreVersionAndSelect(revision: number): Promise<void> {
  selectArticle(await restoreVersion(revision));
}

// A copy of the article at the front of the list, made active.
export async function duplicateArticle(id: string): Promise<void> {
  try {
    const { article } = await callHost('project_duplicate_article', { id });
    selectArticle(article.id);
  } catch (error) {
    await showAlert(messageOf(error));
    return;
  }
  await showAlert(currentTexts().articles.duplicateSuccess);
}

// The library becomes the one sample article (the host checkpoints first and refuses with its
// sentence when it cannot), which becomes active.
export async function resetToSample(): Promise<void> {
  try {
    const { activeArticleId } = await callHost('project_reset_sample');
    selectArticle(activeArticleId);
  } catch (error) {
    await showAlert(messageOf(error));
    return;
  }
  await showAlert(currentTexts().settingsPage.resetDone);
}
