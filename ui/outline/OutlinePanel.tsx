// Stand-in for the keyword and outline panel.
import type { Article } from '../bridge';

export interface OutlinePanelProps {
  article: Article;
  collapsed: boolean;
  onToggleCollapsed: () => void;
  aiWriting: boolean;
  writingProgress: { section: number; total: number } | null;
  onWriteArticle: () => void;
  onStopWriting: () => void;
}

export default function OutlinePanel({ article, collapsed, onToggleCollapsed }: OutlinePanelProps) {
  if (collapsed) {
    return (
      <button type="button" data-testid="outline-collapsed-strip" onClick={onToggleCollapsed}
        className="h-full w-full rounded-xl bg-white ring-1 ring-slate-200" aria-label="Dàn ý" />
    );
  }
  return (
    <div data-testid="outline-panel" className="h-full rounded-xl bg-white p-4 text-sm ring-1 ring-slate-200">
      {article.focusKeyword}
    </div>
  );
}
