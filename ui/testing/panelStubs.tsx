// Stand-ins for the workspace's three panels, so frame tests see what the frame hands them
// without the panels' own host traffic. Use with vi.mock in the test file.
import type { ArticleEditorProps } from '../editor/ArticleEditor';
import type { OutlinePanelProps } from '../outline/OutlinePanel';
import type { SeoAuditorPanelProps } from '../seo/SeoAuditorPanel';

export function EditorStub({ article, aiWriting, writingProgress }: ArticleEditorProps) {
  return (
    <div
      data-testid="editor-stub"
      data-writing={aiWriting}
      data-progress={writingProgress ? `${writingProgress.section}/${writingProgress.total}` : ''}
    >
      {article.title}
    </div>
  );
}

export function OutlineStub({ collapsed, onToggleCollapsed }: OutlinePanelProps) {
  return (
    <button
      type="button"
      data-testid={collapsed ? 'outline-collapsed-strip' : 'outline-stub'}
      onClick={onToggleCollapsed}
    />
  );
}

export function SeoStub({ collapsed, onToggleCollapsed }: SeoAuditorPanelProps) {
  return (
    <button
      type="button"
      data-testid={collapsed ? 'seo-collapsed-strip' : 'seo-auditor-panel'}
      onClick={onToggleCollapsed}
    />
  );
}
