// The navigation at the left of every view: the brand (back to the workspace), a new article,
// and one entry per view with the articles' count on the library's.
import type { ReactNode } from 'react';
import { useTexts } from '../i18n';
import { useProjectSelector } from '../storage/projectStore';
import { createArticle } from './articleActions';
import { showView, useView, type View } from './viewStore';
import { AboutIcon, AuditIcon, LibraryIcon, LogoMark, PenIcon, PlusIcon, SettingsIcon } from '../components/icons';

interface NavEntry {
  view: View;
  testId: string;
  label: string;
  icon: ReactNode;
  badge?: number;
}

export default function Sidebar() {
  const t = useTexts();
  const { view } = useView();
  const articleCount = useProjectSelector((s) => s.articles.length);
  const entries: NavEntry[] = [
    { view: 'workspace', testId: 'nav-item-workspace', label: t.sidebar.workspace, icon: <PenIcon /> },
    { view: 'articles', testId: 'btn-my-articles', label: t.sidebar.myArticles, icon: <LibraryIcon />, badge: articleCount },
    { view: 'audit', testId: 'btn-sidebar-seo', label: t.sidebar.seoAudit, icon: <AuditIcon /> },
    { view: 'settings', testId: 'btn-settings', label: t.sidebar.settings, icon: <SettingsIcon /> },
    { view: 'about', testId: 'btn-about', label: t.sidebar.about, icon: <AboutIcon /> },
  ];

  return (
    <nav className="flex w-56 shrink-0 flex-col gap-1 border-r border-slate-800 bg-slate-900 px-3 py-4 text-slate-300">
      <button type="button" data-testid="sidebar-brand-header" title={t.frame.brandTooltip}
        onClick={() => showView('workspace')}
        className="mb-4 flex items-center gap-3 rounded-xl px-2 py-1.5 text-left hover:bg-slate-800">
        <LogoMark />
        <span className="flex flex-col leading-tight">
          <span className="text-base font-extrabold tracking-tight text-white">Vellora</span>
          <span className="text-[11px] font-medium tracking-wide text-slate-400">AI SEO Content</span>
        </span>
      </button>
      <button type="button" data-testid="btn-new-project" onClick={() => void createArticle()}
        className="mb-4 flex h-10 items-center justify-center gap-2 rounded-lg bg-indigo-600 text-sm font-semibold text-white hover:bg-indigo-500">
        <PlusIcon />
        {t.sidebar.newProject}
      </button>
      {entries.map((entry) => {
        const selected = entry.view === view;
        return (
          <button key={entry.view} type="button" data-testid={entry.testId} aria-current={selected ? 'page' : undefined}
            onClick={() => showView(entry.view)}
            className={`flex h-10 items-center gap-3 rounded-lg px-3 text-left text-sm font-medium ${
              selected ? 'bg-slate-800 text-white' : 'hover:bg-slate-800/60 hover:text-white'
            }`}>
            <span className={selected ? 'text-indigo-400' : 'text-slate-500'}>{entry.icon}</span>
            <span className="min-w-0 flex-1 truncate">{entry.label}</span>
            {entry.badge !== undefined && (
              <span data-testid={entry.view === 'articles' ? 'article-count' : undefined}
                className="rounded-full bg-slate-700 px-2 py-0.5 text-[11px] font-semibold text-slate-200">
                {entry.badge}
              </span>
            )}
          </button>
        );
      })}
    </nav>
  );
}
