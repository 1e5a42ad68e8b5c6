// The workspace view: the top bar over the outline, the editor and the SEO auditor, and the
// overlays that act on the current article. Without an article, one card offers a new one.
import { Suspense } from 'react';
import { PenLine } from 'lucide-react';
import ArticleEditor from '../editor/ArticleEditor';
import OutlinePanel from '../outline/OutlinePanel';
import SeoAuditorPanel from '../seo/SeoAuditorPanel';
import Button from '../components/Button';
import { useLanguage, useTexts } from '../i18n';
import SaveHistoryDialog from '../storage/SaveHistoryDialog';
import { createArticle, restoreVersionAndSelect } from '../state/articleActions';
import { lazyView } from '../components/lazyView';
import { getView, openOverlay, updateView, useCurrentArticle, useView } from '../state/viewStore';
import { stopWriting, useAiWriting, writeCurrentArticle } from './aiWriting';
import TopBar from './TopBar';

const PublishPanel = lazyView(() => import('../publish/PublishPanel'));
const RepurposePanel = lazyView(() => import('../repurpose/RepurposePanel'));

function EmptyState() {
  const t = useTexts();
  return (
    <div className="flex flex-1 items-center justify-center p-6">
      <div
        data-testid="workspace-empty"
        className="flex w-96 flex-col items-center gap-4 rounded-2xl bg-white px-8 py-10 text-center ring-1 ring-slate-200"
      >
        <span className="flex h-12 w-12 items-center justify-center rounded-full bg-indigo-50 text-indigo-600">
          <PenLine size={22} aria-hidden="true" />
        </span>
        <p className="text-base font-semibold text-slate-700">{t.workspace.noArticleSelected}</p>
        <Button variant="primary" data-testid="btn-create-first-article" onClick={() => void createArticle()}>
          {t.workspace.createNewArticle}
        </Button>
      </div>
    </div>
  );
}

// Module functions, so the memoised side columns keep their props from one keystroke to the
// next.
const toggleOutlineCollapsed = () => updateView({ outlineCollapsed: !getView().outlineCollapsed });
const toggleSeoCollapsed = () => updateView({ seoCollapsed: !getView().seoCollapsed });
const openPublish = () => openOverlay('publish');
const stop = () => void stopWriting();

export default function Workspace() {
  const language = useLanguage();
  const article = useCurrentArticle();
  const { outlineCollapsed, seoCollapsed, overlay } = useView();
  const writingRun = useAiWriting();
  // Only the run's own article shows it as being written.
  const writing = writingRun.writing && writingRun.articleId === article?.id;
  const progress = writing ? writingRun.progress : null;
  const closeOverlay = () => openOverlay(null);

  return (
    <div data-testid="workspace" className="flex min-h-0 min-w-0 flex-1 flex-col">
      <TopBar article={article} />
      {article ? (
        <div className="flex min-h-0 flex-1 gap-3 p-3">
          <div
            data-testid="outline-column"
            className={`flex shrink-0 flex-col ${outlineCollapsed ? 'w-12' : 'w-72 min-[1366px]:w-80'}`}
          >
            <OutlinePanel
              article={article}
              collapsed={outlineCollapsed}
              onToggleCollapsed={toggleOutlineCollapsed}
              aiWriting={writingRun.writing}
              writingProgress={progress}
              onWriteArticle={writeCurrentArticle}
              onStopWriting={stop}
            />
          </div>
          {/* A border, not a shadow: the web view paints without compositing, and a blurred
              shadow around the whole column was repainted with every keystroke (~70 ms). */}
          <div className="flex min-w-0 flex-1 flex-col overflow-hidden rounded-xl border border-slate-200 bg-white">
            <ArticleEditor
              key={article.id}
              article={article}
              aiWriting={writingRun.writing}
              writingProgress={progress}
              onAiWrite={writeCurrentArticle}
              onStopWriting={stop}
            />
          </div>
          <div data-testid="seo-column" className="flex shrink-0 flex-col">
            <SeoAuditorPanel
              articleId={article.id}
              collapsed={seoCollapsed}
              onToggleCollapsed={toggleSeoCollapsed}
              onOpenPublish={openPublish}
            />
          </div>
        </div>
      ) : (
        <EmptyState />
      )}
      <Suspense fallback={null}>
        {overlay === 'publish' && article && <PublishPanel article={article} onClose={closeOverlay} />}
        {overlay === 'repurpose' && article && <RepurposePanel article={article} onClose={closeOverlay} />}
      </Suspense>
      <SaveHistoryDialog
        open={overlay === 'history'}
        onClose={closeOverlay}
        language={language}
        onRestore={restoreVersionAndSelect}
      />
    </div>
  );
}
