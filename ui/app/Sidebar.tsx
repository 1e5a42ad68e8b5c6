// The navigation at the left of every view: the brand (back to the workspace), a new article,
// and one entry per view with the articles' count on the library's. Below 1536 px of window
// it folds to a strip of icons (each named by its tooltip), which leaves a laptop's editor
// room to write.
import type { ReactNode } from 'react';
import { useTexts } from '../i18n';
import { useProjectSelector } from '../state/projectStore';
import { createArticle } from '../state/articleActions';
import { showView, useViewSelector, type View } from '../state/viewStore';
import { AboutIcon, AuditIcon, LibraryIcon, LogoMark, PenIcon, PlusIcon, SettingsIcon } from '../components/icons';

interface NavEntry {
  view: View;
  testId: string;
  label: string;
  icon: ReactNode;
  badge?: number;
}

// Labels fold away with the strip but stay the buttons' accessible names.
const label = 'sr-only 2xl:not-sr-only';

export default function Sidebar() {
  const t = useTexts();
  const view = useViewSelector((s) => s.view);
  const articleCount = useProjectSelector((s) => s.articles.length);
  const entries: NavEntry[] = [
    { view: 'workspace', testId: 'nav-item-workspace', label: t.sidebar.workspace, icon: <PenIcon /> },
    {
      view: 'articles',
      testId: 'btn-my-articles',
      label: t.sidebar.myArticles,
      icon: <LibraryIcon />,
      badge: articleCount,
    },
    { view: 'audit', testId: 'btn-sidebar-seo', label: t.sidebar.seoAudit, icon: <AuditIcon /> },
    { view: 'settings', testId: 'btn-settings', label: t.sidebar.settings, icon: <SettingsIcon /> },
    { view: 'about', testId: 'btn-about', label: t.sidebar.about, icon: <AboutIcon /> },
  ];

  return (
    <nav
      data-testid="sidebar"
      className="flex w-16 shrink-0 flex-col items-center gap-1 border-r border-slate-800 bg-slate-900 px-2 py-4 text-slate-300 2xl:w-56 2xl:items-stretch 2xl:px-3"
    >
      <button
        type="button"
        data-testid="sidebar-brand-header"
        title={t.frame.brandTooltip}
        onClick={() => showView('workspace')}
        className="mb-4 flex items-center gap-3 rounded-xl px-1 py-1.5 text-left hover:bg-slate-800 2xl:px-2"
      >
        <LogoMark />
        <span className={`flex-col leading-tight 2xl:flex ${label}`}>
          <span className="text-base font-extrabold tracking-tight text-white">Vellora</span>
          <span className="text-[11px] font-medium tracking-wide text-slate-400">AI SEO Content</span>
        </span>
      </button>
      <button
        type="button"
        data-testid="btn-new-project"
        title={t.sidebar.newProject}
        onClick={() => void createArticle()}
        className="mb-4 flex h-10 w-10 items-center justify-center gap-2 rounded-lg bg-indigo-600 text-sm font-semibold text-white hover:bg-indigo-500 2xl:w-auto"
      >
        <PlusIcon />
        <span className={label}>{t.sidebar.newProject}</span>
      </button>
      {entries.map((entry) => {
        const selected = entry.view === view;
        return (
          <button
            key={entry.view}
            type="button"
            data-testid={entry.testId}
            title={entry.label}
            aria-current={selected ? 'page' : undefined}
            onClick={() => showView(entry.view)}
            className={`relative flex h-10 w-10 items-center justify-center gap-3 rounded-lg text-left text-sm font-medium 2xl:w-auto 2xl:justify-start 2xl:px-3 ${
              selected ? 'bg-slate-800 text-white' : 'hover:bg-slate-800/60 hover:text-white'
            }`}
          >
            <span className={selected ? 'text-indigo-400' : 'text-slate-500'}>{entry.icon}</span>
            <span className={`min-w-0 flex-1 truncate ${label}`}>{entry.label}</span>
            {entry.badge !== undefined && (
              <span
                data-testid={entry.view === 'articles' ? 'article-count' : undefined}
                className="absolute -top-1 -right-1 rounded-full bg-slate-700 px-1.5 py-0.5 text-[10px] leading-none font-semibold text-slate-200 ring-2 ring-slate-900 2xl:static 2xl:px-2 2xl:text-[11px] 2xl:leading-normal 2xl:ring-0"
              >
                {entry.badge}
              </span>
            )}
          </button>
        );
      })}
    </nav>
  );
}
