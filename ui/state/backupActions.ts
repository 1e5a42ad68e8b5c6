// The stored project's backups and versions as the user handles them: the backup download, the
// restore of a backup file (asked first, then reported), a stored version put back, and the
// undo of a replacement. Failures are shown in the page's own message boxes.
import { callHost, messageOf } from '../bridge';
import { showAlert, showConfirm } from '../components/messageBox';
import { countText, currentTexts, languageOf } from '../i18n';
import { getProject } from './projectStore';
import { showBackupNotice } from './downloadNotice';
import { dismissReplacementNotice, showReplacementNotice } from './replacementNotice';

// The backup download of the current library (unsaved changes included); its notice names the
// file and offers to show it.
export async function exportBackup(): Promise<void> {
  try {
    const { fileName } = await callHost('project_export_backup');
    showBackupNotice(fileName);
  } catch (error) {
    await showAlert(messageOf(error));
  }
}

// The restore flow for a chosen backup file's text: read it, ask, merge, report.
export async function restoreBackup(text: string): Promise<void> {
  try {
    const { count } = await callHost('project_read_backup', { text });
    const t = currentTexts();
    const language = languageOf(getProject().settings?.language);
    const question = { one: t.storage.restoreQuestionOne, other: t.storage.restoreQuestionOther };
    if (!(await showConfirm(countText(language, count, question)))) return;
    const restored = await callHost('project_restore_backup', { text });
    await showAlert(
      countText(language, restored.count, { one: t.storage.restoreDoneOne, other: t.storage.restoreDoneOther }),
    );
  } catch (error) {
    const t = currentTexts();
    await showAlert(messageOf(error, t.storage.restoreFailed + t.frame.unknownError));
  }
}

// Takes a checkpoint of the library as it is, then replaces it with a stored version's
// articles, and offers to undo that. Completes with the id of the article to make current
// (none for an empty version).
export async function restoreVersion(revision: number): Promise<string | null> {
  const { activeArticleId, undoId } = await callHost('project_restore_version', { revision });
  showReplacementNotice({ undoId, kind: 'version', subject: String(revision) });
  return activeArticleId;
}

// The notice's "Hoàn tác": the host puts back exactly what the replacement replaced (after a
// checkpoint of anything edited since); a refusal says why.
export async function undoReplacement(undoId: number): Promise<void> {
  dismissReplacementNotice(undoId);
  try {
    await callHost('project_undo_replacement', { undoId });
  } catch (error) {
    await showAlert(messageOf(error));
  }
}
