// The window's frame once the data are open: the sidebar, and beside it the storage notice
// over the current view. It keeps the project saved (Ctrl+S, hidden page, close requests) and
// guards leaving while the AI writes.
import { useEffect } from 'react';
import { useLanguage } from '../i18n';
import StorageNotice from '../storage/StorageNotice';
import { exportBackup, getProject, retrySave, useProject } from '../storage/projectStore';
import { useSaveGuards } from '../storage/useSaveGuards';
import { useLeaveWhileWritingGuard } from '../workspace/aiWriting';
import Toasts from '../workspace/Toasts';
import Workspace from '../workspace/Workspace';
import AboutPage from '../about/AboutPage';
import SeoAuditPage from '../audit/SeoAuditPage';
import ArticleLibrary from '../library/ArticleLibrary';
import SettingsPage from '../settings/SettingsPage';
import Sidebar from './Sidebar';
import { getView, selectArticle, useView, type View } from './viewStore';

const views: Record<View, () => React.JSX.Element> = {
  workspace: Workspace,
  articles: ArticleLibrary,
  audit: SeoAuditPage,
  settings: SettingsPage,
  about: AboutPage,
};

export default function AppFrame() {
  const project = useProject();
  const language = useLanguage();
  const { view } = useView();
  useSaveGuards();
  useLeaveWhileWritingGuard();
  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);
  useEffect(() => {
    // The application opens on the first stored article.
    if (getView().activeArticleId === null) selectArticle(getProject().articles[0]?.id ?? null);
  }, []);
  const Current = views[view];

  return (
    <div className="flex h-screen w-screen overflow-hidden bg-slate-50 text-slate-900">
      <Sidebar />
      <div className="flex min-w-0 flex-1 flex-col">
        <StorageNotice status={project.saveStatus.status} error={project.saveStatus.error} recovered={project.recovered}
          language={language} onDownloadBackup={() => void exportBackup()} onRetry={() => void retrySave()} />
        <Current />
      </div>
      <Toasts />
    </div>
  );
}
