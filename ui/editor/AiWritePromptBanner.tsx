// The invitation above an all-but-empty body once the outline is ready: one click writes the
// whole article.
import { LoaderCircle, Sparkles } from 'lucide-react';
import type { Article } from '../bridge';
import { countText, fillText, useLanguage, useTexts } from '../i18n';
import { writingLabel, type WritingProgress } from '../components/writingLabel';

export interface AiWritePromptBannerProps {
  article: Article;
  aiWriting: boolean;
  writingProgress: WritingProgress | null;
  onAiWrite: () => void;
}

// Shown while the body is shorter than 50 characters and the outline has sections.
export function showsAiWriteBanner(article: Article): boolean {
  return (article.content ?? '').trim().length < 50 && (article.outline?.outline.length ?? 0) > 0;
}

export default function AiWritePromptBanner({
  article,
  aiWriting,
  writingProgress,
  onAiWrite,
}: AiWritePromptBannerProps) {
  const t = useTexts();
  const language = useLanguage();
  const sections = article.outline?.outline.length ?? 0;
  // A manual outline in a new article has neither a keyword nor a title to name as its topic.
  const topic = article.focusKeyword || article.title;
  return (
    <div
      data-testid="banner-ai-write-prompt"
      className="mx-6 mt-4 flex items-center justify-between gap-4 rounded-xl bg-gradient-to-r from-indigo-50 to-violet-50 px-5 py-4 ring-1 ring-indigo-100"
    >
      <div className="flex min-w-0 items-start gap-3">
        <span className="mt-0.5 flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-indigo-600 text-white">
          <Sparkles size={16} />
        </span>
        <div className="min-w-0">
          <p className="text-sm font-semibold text-slate-900">
            {fillText(
              countText(language, sections, { one: t.editor.bannerTitleOne, other: t.editor.bannerTitleOther }),
              {
                sections,
              },
            )}
          </p>
          <p className="mt-0.5 text-xs text-slate-600">
            {topic ? fillText(t.editor.bannerText, { topic }) : t.editor.bannerTextNoTopic}
          </p>
        </div>
      </div>
      <button
        type="button"
        data-testid="btn-banner-ai-write"
        disabled={aiWriting}
        onClick={onAiWrite}
        className="flex shrink-0 items-center gap-2 rounded-lg bg-indigo-600 px-4 py-2 text-xs font-semibold text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-70"
      >
        {aiWriting ? <LoaderCircle size={14} className="animate-spin" /> : <Sparkles size={14} aria-hidden="true" />}
        {aiWriting ? writingLabel(t, writingProgress, t.editor.bannerWriting) : t.editor.bannerButton}
      </button>
    </div>
  );
}
