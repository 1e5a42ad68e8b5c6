// The centre pane: title, lead, featured image and the rich-text body of the open article (a body
// too long for the editor shown read-only), with the word count and the save status below. The
// workspace mounts one pane per article.
import { memo, useCallback, useEffect, useState } from 'react';
import { EditorContent, useEditor, type Editor } from '@tiptap/react';
import { Check } from 'lucide-react';
import { featuredImageSource, type Article, type SaveStatus } from '../bridge';
import { useTexts, type Texts } from '../i18n';
import { useFitHeight } from '../components/useFitHeight';
import { useSentField } from '../components/useSentField';
import { useSaveStatus } from '../state/projectStore';
import type { WritingProgress } from '../components/writingLabel';
import AiWritePromptBanner, { showsAiWriteBanner } from './AiWritePromptBanner';
import EditorToolbar from './EditorToolbar';
import { updateArticleField } from './editorActions';
import { editorExtensions } from './editorExtensions';
import { registerBodyEditor } from './bodyLinks';
import { useBodySync } from './useBodySync';
import ReadOnlyBody, { isTooLongToEdit } from './ReadOnlyBody';
import { useSeoReport } from '../seo/seoReportStore';
import { readingMinutes } from './wordCount';
import fallbackImage from './featured-fallback.svg';
import './editor.css';

export interface ArticleEditorProps {
  article: Article;
  aiWriting: boolean;
  writingProgress: WritingProgress | null;
  onAiWrite?: () => void;
  onStopWriting?: () => void;
}

const saveStatusLooks = {
  saved: 'text-emerald-600',
  error: 'text-red-600',
  saving: 'text-amber-600',
};

function saveStatusText(t: Texts, status: SaveStatus['status']): string {
  if (status === 'saved') return t.frame.saved;
  if (status === 'error') return t.frame.saveFailed;
  return t.frame.saving;
}

// Follows the save status on its own, so its two changes a keystroke leave the pane alone.
function EditorSaveStatus() {
  const t = useTexts();
  const { status } = useSaveStatus();
  return (
    <span
      data-testid="editor-save-status"
      className={`flex items-center gap-1 font-medium ${saveStatusLooks[status] ?? saveStatusLooks.saving}`}
    >
      {saveStatusText(t, status)}
      {status === 'saved' && <Check size={12} />}
    </span>
  );
}

// The host's count of the stored body (0 until its first audit arrives). On its own, so the
// audit's arrival after a keystroke redraws only the footer's figures.
function FooterStats({ articleId }: { articleId: string }) {
  const words = useSeoReport(articleId)?.report.wordCount ?? 0;
  return (
    <span data-testid="editor-footer-stats" className="text-slate-500">
      {`Words: ${words.toLocaleString()} | Read time: ~${readingMinutes(words)} min`}
    </span>
  );
}

// Its box has a fixed height, so the text below does not move when the image (or the fallback
// after a failure) arrives: 320 px, and less on a laptop's short screen (30 % of the window),
// where it would otherwise leave a few lines of text in view.
function FeaturedImage({ url, title }: { url: string; title: string }) {
  const [failed, setFailed] = useState<string | null>(null);
  return (
    <img
      src={failed === url ? fallbackImage : featuredImageSource(url)}
      alt={title || 'Featured Image'}
      onError={() => setFailed(url)}
      className="mx-6 mt-4 h-[min(20rem,30vh)] w-[calc(100%-3rem)] rounded-xl bg-slate-100 object-cover"
    />
  );
}

// The body re-renders only when the editor itself asks; the article's other fields changing
// with every keystroke leave it alone.
const Body = memo(function Body({ editor, loaded }: { editor: Editor; loaded: boolean }) {
  return (
    <EditorContent editor={editor} className={`article-body min-h-[300px] px-6 py-4 ${loaded ? '' : 'invisible'}`} />
  );
});

// The toolbar, the AI-writing banner and the rich-text body, kept in step with the host.
function EditableBody({ article, aiWriting, writingProgress, onAiWrite, onStopWriting }: ArticleEditorProps) {
  // The options must not change between renders: the hook hands changed options to the live
  // editor, which redraws for them on every keystroke's re-render.
  const [options] = useState(() => ({ extensions: editorExtensions() }));
  const editor = useEditor(options);
  const loaded = useBodySync(editor, article.id);
  useEffect(() => registerBodyEditor(article.id, editor), [article.id, editor]);
  const setFeaturedImage = useCallback(
    (url: string) => updateArticleField(article.id, { featuredImage: url }),
    [article.id],
  );
  return (
    <>
      <EditorToolbar
        editor={editor}
        aiWriting={aiWriting}
        writingProgress={writingProgress}
        onAiWrite={onAiWrite}
        onStopWriting={onStopWriting}
        onFeaturedImage={setFeaturedImage}
      />
      {onAiWrite && showsAiWriteBanner(article) && (
        <AiWritePromptBanner
          article={article}
          aiWriting={aiWriting}
          writingProgress={writingProgress}
          onAiWrite={onAiWrite}
        />
      )}
      <Body editor={editor} loaded={loaded} />
    </>
  );
}

export default function ArticleEditor(props: ArticleEditorProps) {
  const { article } = props;
  const t = useTexts();
  const [title, setTitle] = useSentField(article.title, (value) => updateArticleField(article.id, { title: value }));
  const [lead, setLead] = useSentField(article.metaDescription, (value) =>
    updateArticleField(article.id, { metaDescription: value }),
  );
  const titleBox = useFitHeight(title);
  const leadBox = useFitHeight(lead);

  return (
    <section
      data-testid="editor-workspace-panel"
      data-article-id={article.id}
      className="flex min-h-0 min-w-0 flex-1 flex-col"
    >
      {/* Its size comes from the column alone, so it is contained: a typed letter lays out and
          paints what is inside it, never the window around it (without, the keystroke's frame
          took 1.5x as long to render). */}
      <div className="min-h-0 flex-1 overflow-y-auto [contain:strict]">
        {/* The title is one line of text, wrapped where the column is narrow: Enter adds no line,
            and a pasted line break becomes a space. */}
        <textarea
          ref={titleBox}
          data-testid="input-article-title"
          rows={1}
          value={title}
          onChange={(event) => setTitle(event.target.value.replace(/\s*[\r\n]+\s*/g, ' '))}
          onKeyDown={(event) => event.key === 'Enter' && event.preventDefault()}
          placeholder={t.editor.titlePlaceholder}
          className="block w-full resize-none overflow-hidden px-6 pt-6 text-2xl leading-tight font-bold tracking-tight text-slate-900 outline-none placeholder:text-slate-300"
        />
        <textarea
          ref={leadBox}
          data-testid="input-article-subtitle"
          rows={2}
          value={lead}
          onChange={(event) => setLead(event.target.value)}
          placeholder={t.editor.leadPlaceholder}
          className="mt-2 block w-full resize-none overflow-hidden px-6 text-sm leading-relaxed text-slate-600 outline-none placeholder:text-slate-300"
        />
        {article.featuredImage && <FeaturedImage url={article.featuredImage} title={article.title} />}
        {/* Too long a body would hold the page for minutes: it opens read-only. */}
        {isTooLongToEdit(article) ? <ReadOnlyBody article={article} /> : <EditableBody {...props} />}
      </div>
      <footer className="flex items-center justify-between border-t border-slate-100 px-6 py-2 text-xs">
        <FooterStats articleId={article.id} />
        <EditorSaveStatus />
      </footer>
    </section>
  );
}
