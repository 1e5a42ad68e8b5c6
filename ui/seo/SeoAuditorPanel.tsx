// Stand-in for the SEO auditor panel.
export interface SeoAuditorPanelProps {
  articleId: string;
  collapsed: boolean;
  onToggleCollapsed: () => void;
  onOpenPublish: () => void;
}

export default function SeoAuditorPanel({ collapsed, onToggleCollapsed }: SeoAuditorPanelProps) {
  return (
    <div data-testid={collapsed ? 'seo-collapsed-strip' : 'seo-auditor-panel'}
      className={`h-full rounded-xl bg-white ring-1 ring-slate-200 ${collapsed ? 'w-12' : 'w-80'}`}>
      <button type="button" onClick={onToggleCollapsed} className="p-2 text-xs" aria-label="SEO">SEO</button>
    </div>
  );
}
