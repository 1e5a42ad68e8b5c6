// The window's frame once the data are open: the sidebar, and beside it the storage notice
// over the current view. It keeps the project saved (Ctrl+S, hidden page, close requests) and
// guards leaving while the AI writes.
import { Suspense, useEffect } from 'react';
import { useLanguage, type Language } from '../i18n';
import StorageNotice from '../storage/StorageNotice';
import { getProject, retrySave, useProjectSelector, useSaveStatus } from '../state/projectStore';
import { exportBackup } from '../state/backupActions';
import { useSaveGuards } from '../storage/useSaveGuards';
import { useLeaveWhileWritingGuard } from '../workspace/aiWriting';
import Toasts from '../workspace/Toasts';
import { useNarrowWindowFolds } from '../workspace/useNarrowWindowFolds';
import Workspace from '../workspace/Workspace';
import { lazyView, preloadLazyViewsWhenIdle } from '../components/lazyView';
import Sidebar from './Sidebar';
import { getView, selectArticle, useViewSelector, type View } from '../state/viewStore';

const views: Record<View, React.ComponentType> = {
  workspace: Workspace,
  articles: lazyView(() => import('../library/ArticleLibrary')),
  audit: lazyView(() => import('../audit/SeoAuditPage')),
  settings: lazyView(() => import('../settings/SettingsPage')),
  about: lazyView(() => import('../about/AboutPage')),
};

// Follows the save status on its own: it changes twice a keystroke, and the frame must not
// redraw the whole window for it.
function FrameStorageNotice({ language }: { language: Language }) {
  const { status, error } = useSaveStatus();
  const recovered = useProjectSelector((s) => s.recovered);
  return (
    <StorageNotice
      status={status}
      error={error}
      recovered={recovered}
      language={language}
      onDownloadBackup={() => void exportBackup()}
      onRetry={() => void retrySave()}
    />
  );
}

export default function AppFrame() {
  const language = useLanguage();
  const view = useViewSelector((s) => s.view);
  useSaveGuards();
  useLeaveWhileWritingGuard();
  useNarrowWindowFolds();
  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);
  useEffect(() => {
    // The application opens on the first stored article.
    if (getView().activeArticleId === null) selectArticle(getProject().articles[0]?.id ?? null);
  }, []);
  useEffect(() => preloadLazyViewsWhenIdle(), []);
  const Current = views[view];

  return (
    <div className="flex h-screen w-screen overflow-hidden bg-slate-50 text-slate-900">
      <Sidebar />
      <div className="flex min-w-0 flex-1 flex-col">
        <FrameStorageNotice language={language} />
        {/* Nothing in the view's place while its chunk loads (it is preloaded, so rarely seen). */}
        <Suspense fallback={null}>
          <Current />
        </Suspense>
      </div>
      <Toasts />
    </div>
  );
}
