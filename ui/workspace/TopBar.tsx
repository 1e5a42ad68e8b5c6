// The workspace's top bar: the outline toggle, the save history, the two tabs, then the model,
// the save status and the article's actions.
import { memo } from 'react';
import type { Article, SaveStatus } from '../bridge';
import { equalButBody } from '../app/articleMemo';
import { useSaveStatus } from '../storage/projectStore';
import Button from '../components/Button';
import { HistoryIcon, MenuLinesIcon, PublishIcon, RepurposeIcon } from '../components/icons';
import { useTexts } from '../i18n';
import { writingLabel } from '../components/writingLabel';
import { closeCurrentArticle } from '../app/articleActions';
import { openOverlay, selectEditorTab, updateView, useView } from '../app/viewStore';
import { stopWriting, useAiWriting, writeCurrentArticle } from './aiWriting';
import ModelPicker from './ModelPicker';
import MoreMenu from './MoreMenu';

const statusTones: Record<SaveStatus['status'], string> = {
  saved: 'bg-emerald-500',
  error: 'bg-red-500',
  saving: 'bg-amber-400',
};

function SaveStatusBadge() {
  const t = useTexts();
  const { status } = useSaveStatus();
  const word = { saved: t.frame.saved, error: t.frame.saveFailed, saving: t.frame.saving }[status];
  return (
    <span data-testid="save-status" data-status={status} className="flex items-center gap-1.5 px-1 text-xs font-semibold text-slate-500">
      <span className={`h-2 w-2 rounded-full ${statusTones[status]}`} aria-hidden="true" />
      {word}
    </span>
  );
}

function Tabs() {
  const t = useTexts();
  const { editorTab } = useView();
  const tabClass = (selected: boolean) =>
    `flex h-8 items-center gap-2 rounded-lg px-3 text-sm font-semibold whitespace-nowrap cursor-pointer select-none ${
      selected ? 'bg-white text-slate-900 ring-1 ring-slate-200' : 'text-slate-500 hover:text-slate-800'
    }`;
  const onKey = (tab: 'all' | 'editor') => (event: React.KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      selectEditorTab(tab);
    }
  };
  return (
    <div role="tablist" className="flex items-center gap-1 rounded-xl bg-slate-100 p-1">
      <div role="tab" tabIndex={0} aria-selected={editorTab === 'all'} data-testid="tab-all"
        onClick={() => selectEditorTab('all')} onKeyDown={onKey('all')} className={tabClass(editorTab === 'all')}>
        Vellora
        <button type="button" data-testid="btn-tab-close-article" aria-label="✕"
          onClick={(event) => {
            event.stopPropagation();
            void closeCurrentArticle();
          }}
          className="flex h-4 w-4 items-center justify-center rounded text-[10px] text-slate-400 hover:bg-slate-200 hover:text-slate-700">
          ✕
        </button>
      </div>
      <div role="tab" tabIndex={0} aria-selected={editorTab === 'editor'} data-testid="tab-editor" title={t.topBar.focusTab}
        onClick={() => selectEditorTab('editor')} onKeyDown={onKey('editor')} className={tabClass(editorTab === 'editor')}>
        <span aria-hidden="true">✏️</span>
        {t.workspace.editor}
      </div>
    </div>
  );
}

// Memoised past a keystroke (it shows the title, never the body).
export default memo(function TopBar({ article }: { article: Article | null }) {
  const t = useTexts();
  const { outlineCollapsed } = useView();
  const { writing, progress } = useAiWriting();

  return (
    <header className="flex h-14 shrink-0 items-center gap-3 border-b border-slate-200 bg-white px-4">
      <div className="flex min-w-0 items-center gap-2">
        <button type="button" data-testid="btn-topbar-toggle-outline"
          title={outlineCollapsed ? t.workspace.expandOutline : t.workspace.collapseOutline}
          aria-label={t.workspace.outlineAndIntent} aria-pressed={!outlineCollapsed} onClick={() => updateView({ outlineCollapsed: !outlineCollapsed })}
          className={`flex h-9 items-center gap-2 rounded-lg px-3 text-sm font-semibold whitespace-nowrap ${
            outlineCollapsed ? 'text-slate-600 hover:bg-slate-100' : 'bg-indigo-50 text-indigo-700 ring-1 ring-indigo-200'
          }`}>
          <MenuLinesIcon />
          <span className="hidden xl:inline">{t.workspace.outlineAndIntent}</span>
        </button>
        <button type="button" data-testid="btn-open-history" title={t.workspace.history} aria-label={t.workspace.history}
          onClick={() => openOverlay('history')}
          className="flex h-9 w-9 items-center justify-center rounded-lg text-slate-600 hover:bg-slate-100">
          <HistoryIcon />
        </button>
        <Tabs />
      </div>
      <div className="ml-auto flex items-center gap-2">
        <ModelPicker />
        <SaveStatusBadge />
        <Button variant="primary" data-testid="btn-topbar-ai-write" title={t.topBar.aiWriteTooltip}
          disabled={writing || !article} onClick={writeCurrentArticle}>
          {writing && (
            <span className="h-3.5 w-3.5 animate-spin rounded-full border-2 border-white/40 border-t-white" aria-hidden="true" />
          )}
          {writing ? writingLabel(t, progress, t.topBar.aiWriting) : t.topBar.aiWrite}
        </Button>
        {writing && (
          <Button variant="danger" data-testid="btn-topbar-stop-writing" onClick={() => void stopWriting()}>
            {t.frame.stopWriting}
          </Button>
        )}
        <Button data-testid="btn-topbar-repurpose" disabled={!article} onClick={() => openOverlay('repurpose')}
          title={t.topBar.repurposeTooltip} aria-label={t.topBar.repurpose}>
          <RepurposeIcon />
          <span className="hidden 2xl:inline">{t.topBar.repurpose}</span>
        </Button>
        <Button data-testid="btn-topbar-publish" disabled={!article} onClick={() => openOverlay('publish')}
          title={t.topBar.publishTooltip} aria-label={t.topBar.publish}>
          <PublishIcon />
          <span className="hidden 2xl:inline">{t.topBar.publish}</span>
        </Button>
        <MoreMenu article={article} />
      </div>
    </header>
  );
}, equalButBody);
