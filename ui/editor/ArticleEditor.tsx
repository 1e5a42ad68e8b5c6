// Stand-in for the rich-text editor pane.
import type { Article, SaveStatus } from '../bridge';

export interface ArticleEditorProps {
  article: Article;
  saveStatus: SaveStatus['status'];
  aiWriting: boolean;
  writingProgress: { section: number; total: number } | null;
  onAiWrite?: () => void;
  onStopWriting?: () => void;
}

export default function ArticleEditor({ article }: ArticleEditorProps) {
  return (
    <div data-testid="article-editor" className="flex-1 overflow-auto p-8">
      <h1 className="text-2xl font-bold text-slate-900">{article.title}</h1>
      <pre className="mt-4 font-sans text-sm whitespace-pre-wrap text-slate-700">{article.content}</pre>
    </div>
  );
}
