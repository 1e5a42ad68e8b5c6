// A body longer than the editor handles well, shown read-only instead of the rich-text editor:
// a notice and the beginning of its Markdown. Export and publishing take the stored article as
// it is; the title and the lead stay editable above it.
import { useEffect } from 'react';
import { TriangleAlert } from 'lucide-react';
import type { Article } from '../bridge';
import { fillText, useLanguage, useTexts } from '../i18n';
import { loadBodyReport } from './editorActions';

// In UTF-16 units. Measured (bench/large_article.py, docs/performance.md): the editor opens a
// body in about 2 s a megabyte and its memory grows with it; 1 MB opened in 2.0 s with its
// first edit stored in 0.23 s, 10 MB took 20 s to open.
export const EDITABLE_BODY_LIMIT = 1_000_000;
const PREVIEW_LENGTH = 20_000;

export function isTooLongToEdit(article: Article): boolean {
  return article.content.length > EDITABLE_BODY_LIMIT;
}

export default function ReadOnlyBody({ article }: { article: Article }) {
  const t = useTexts();
  const language = useLanguage();
  // The audit the editor would have loaded with the body.
  useEffect(() => loadBodyReport(article.id), [article.id, article.content]);
  const count = (n: number) => n.toLocaleString(language === 'en' ? 'en-US' : 'vi-VN');
  return (
    <div className="px-6 py-4">
      <div
        data-testid="editor-read-only-notice"
        role="status"
        className="flex gap-3 rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-900"
      >
        <TriangleAlert size={18} className="mt-0.5 shrink-0 text-amber-600" aria-hidden="true" />
        <div>
          <p className="font-semibold">{t.editor.readOnlyTitle}</p>
          <p className="mt-1">
            {fillText(t.editor.readOnlyText, {
              length: count(article.content.length),
              limit: count(EDITABLE_BODY_LIMIT),
            })}
          </p>
        </div>
      </div>
      <p className="mt-4 text-xs text-slate-500">{t.editor.readOnlyPreview}</p>
      <pre
        data-testid="editor-read-only-preview"
        className="mt-2 font-sans text-sm leading-relaxed break-words whitespace-pre-wrap text-slate-700 select-text"
      >
        {article.content.slice(0, PREVIEW_LENGTH)}…
      </pre>
    </div>
  );
}
