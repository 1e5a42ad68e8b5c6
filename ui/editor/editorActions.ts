// The editor pane's requests to the host. The body travels as blocks of the editor's HTML;
// the host converts, stores and scores it, and answers with the audit.
import {
  callHost,
  messageOf,
  onHostEvent,
  type Article,
  type EditorOpened,
  type EditorSplice,
  type HostEvents,
} from '../bridge';
import { currentTexts } from '../i18n';
import { bodyEditAnswered, reportSaveError, updateArticle } from '../state/projectStore';
import { setSeoReport } from '../seo/seoReportStore';
import { withNextFrame } from '../lib/frameBatch';

export async function openBody(articleId: string): Promise<EditorOpened> {
  const opened = await callHost('editor_open', { articleId });
  setSeoReport(articleId, opened.report);
  return opened;
}

// An edit the host could not take is not saved: say so where the save status shows.
function reportUnsaved(error: unknown): void {
  reportSaveError(messageOf(error, currentTexts().frame.saveFailed));
}

// The audit of a body shown read-only (the editor's open brings it otherwise).
export function loadBodyReport(articleId: string): void {
  callHost('article_seo_report', { articleId }).then(
    (report) => {
      if (report) setSeoReport(articleId, report);
    },
    () => undefined,
  );
}

// The blocks of a version the editor has just loaded (not an edit).
export function syncBody(articleId: string, version: number, blocks: string[]): void {
  callHost('editor_sync', { articleId, version, blocks }).catch(reportUnsaved);
}

// One change's blocks, for an edit bodyEditMade() announced. Its report is drawn with the next
// frame, with the article and the save status the change brings.
export function sendBodyChange(splice: EditorSplice): void {
  callHost('editor_change', splice).then(
    (result) => {
      bodyEditAnswered(result.applied ? result.change : null);
      if (result.applied) withNextFrame(() => setSeoReport(splice.articleId, result.report));
    },
    (error: unknown) => {
      bodyEditAnswered(null);
      reportUnsaved(error);
    },
  );
}

export function onBodyReplaced(
  articleId: string,
  handler: (document: HostEvents['editor-document']) => void,
): () => void {
  return onHostEvent('editor-document', (document) => {
    if (document.articleId === articleId) handler(document);
  });
}

// Title, lead and featured image: one field a call.
export function updateArticleField(
  id: string,
  changes: Pick<Article, 'title'> | Pick<Article, 'metaDescription'> | { featuredImage: string },
): void {
  updateArticle(id, changes).catch(reportUnsaved);
}
