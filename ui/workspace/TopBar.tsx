// The workspace's top bar: the outline toggle, the save history, the two tabs, then the model,
// the save status and the article's actions, in one row at any width from a 1280 px window up.
// The main actions keep their labels from a 1280 px window up (below it, in a window shrunk
// towards its 960 px minimum, repurpose and publish show only their icons). Below a 1624 px
// window (where the bar, beside the full sidebar, is narrower than the 1400 px its writing state
// takes with every label) the outline toggle and the stop button show only their icons, and the
// editor tab's label is the part that gives way. Nothing changes width while the AI writes but the writing button itself.
// (Media queries, not a container query: with a size container in the page, this web view did
// not restyle other elements for a media query when the window was resized.)
import { memo } from 'react';
import { Square } from 'lucide-react';
import type { Article, SaveStatus } from '../bridge';
import { equalButBody } from '../state/articleMemo';
import { useSaveStatus } from '../state/projectStore';
import Button from '../components/Button';
import { HistoryIcon, MenuLinesIcon, PenIcon, PublishIcon, RepurposeIcon, SparkIcon } from '../components/icons';
import { useTexts } from '../i18n';
import { writingLabel } from '../components/writingLabel';
import { closeCurrentArticle } from '../state/articleActions';
import { openOverlay, selectEditorTab, updateView, useViewSelector } from '../state/viewStore';
import { stopWriting, useAiWriting, writeCurrentArticle } from './aiWriting';
import ModelPicker from './ModelPicker';
import MoreMenu from './MoreMenu';

const statusTones: Record<SaveStatus['status'], string> = {
  saved: 'bg-emerald-500',
  error: 'bg-red-500',
  saving: 'bg-amber-400',
};

// As wide as its widest word ("saving" and "failed" sit invisibly in the same grid cell, as
// generated content outside the text), so that a save, twice a keystroke, moves nothing beside it.
function SaveStatusBadge() {
  const t = useTexts();
  const { status } = useSaveStatus();
  const word = { saved: t.frame.saved, error: t.frame.saveFailed, saving: t.frame.saving }[status];
  return (
    <span
      data-testid="save-status"
      data-status={status}
      className="flex shrink-0 items-center gap-1.5 px-1 text-xs font-semibold whitespace-nowrap text-slate-500"
    >
      <span className={`h-2 w-2 rounded-full ${statusTones[status]}`} aria-hidden="true" />
      <span
        data-saving={t.frame.saving}
        data-failed={t.frame.saveFailed}
        className="grid [grid-template-areas:'word'] before:invisible before:content-[attr(data-saving)] before:[grid-area:word] after:invisible after:content-[attr(data-failed)] after:[grid-area:word]"
      >
        <span className="[grid-area:word]">{word}</span>
      </span>
    </span>
  );
}

function Tabs() {
  const t = useTexts();
  const editorTab = useViewSelector((s) => s.editorTab);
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
    <div role="tablist" className="flex min-w-0 items-center gap-1 overflow-hidden rounded-xl bg-slate-100 p-1">
      <div
        role="tab"
        tabIndex={0}
        aria-selected={editorTab === 'all'}
        data-testid="tab-all"
        onClick={() => selectEditorTab('all')}
        onKeyDown={onKey('all')}
        className={`shrink-0 ${tabClass(editorTab === 'all')}`}
      >
        Vellora
        <button
          type="button"
          data-testid="btn-tab-close-article"
          aria-label="✕"
          onClick={(event) => {
            event.stopPropagation();
            void closeCurrentArticle();
          }}
          className="flex h-4 w-4 items-center justify-center rounded text-[10px] text-slate-400 hover:bg-slate-200 hover:text-slate-700"
        >
          ✕
        </button>
      </div>
      <div
        role="tab"
        tabIndex={0}
        aria-selected={editorTab === 'editor'}
        data-testid="tab-editor"
        title={t.topBar.focusTab}
        onClick={() => selectEditorTab('editor')}
        onKeyDown={onKey('editor')}
        className={`min-w-0 ${tabClass(editorTab === 'editor')}`}
      >
        <span className="shrink-0">
          <PenIcon />
        </span>
        <span className="truncate">{t.workspace.editor}</span>
      </div>
    </div>
  );
}

// Memoised past a keystroke (it shows the title, never the body).
export default memo(function TopBar({ article }: { article: Article | null }) {
  const t = useTexts();
  const outlineCollapsed = useViewSelector((s) => s.outlineCollapsed);
  const { writing, progress } = useAiWriting();

  return (
    <header
      data-testid="workspace-top-bar"
      className="flex h-14 shrink-0 items-center gap-2 border-b border-slate-200 bg-white px-3 min-[1624px]:gap-3 min-[1624px]:px-4"
    >
      <div className="flex min-w-0 flex-1 items-center gap-2">
        <button
          type="button"
          data-testid="btn-topbar-toggle-outline"
          title={outlineCollapsed ? t.workspace.expandOutline : t.workspace.collapseOutline}
          aria-label={t.workspace.outlineAndIntent}
          aria-pressed={!outlineCollapsed}
          onClick={() => updateView({ outlineCollapsed: !outlineCollapsed })}
          className={`flex h-9 shrink-0 items-center gap-2 rounded-lg px-3 text-sm font-semibold whitespace-nowrap ${
            outlineCollapsed
              ? 'text-slate-600 hover:bg-slate-100'
              : 'bg-indigo-50 text-indigo-700 ring-1 ring-indigo-200'
          }`}
        >
          <MenuLinesIcon />
          <span className="hidden min-[1624px]:inline">{t.workspace.outlineAndIntent}</span>
        </button>
        <button
          type="button"
          data-testid="btn-open-history"
          title={t.workspace.history}
          aria-label={t.workspace.history}
          onClick={() => openOverlay('history')}
          className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-slate-600 hover:bg-slate-100"
        >
          <HistoryIcon />
        </button>
        <Tabs />
      </div>
      <div className="flex shrink-0 items-center gap-1.5 min-[1624px]:gap-2">
        <ModelPicker />
        <SaveStatusBadge />
        <Button
          variant="primary"
          data-testid="btn-topbar-ai-write"
          title={t.topBar.aiWriteTooltip}
          disabled={writing || !article}
          onClick={writeCurrentArticle}
          size="bar"
          className="tabular-nums"
        >
          {writing && (
            <span
              className="h-3.5 w-3.5 animate-spin rounded-full border-2 border-white/40 border-t-white"
              aria-hidden="true"
            />
          )}
          {!writing && <SparkIcon />}
          {writing ? writingLabel(t, progress, t.topBar.aiWriting) : t.topBar.aiWrite}
        </Button>
        {writing && (
          <Button
            variant="danger"
            data-testid="btn-topbar-stop-writing"
            onClick={() => void stopWriting()}
            title={t.frame.stopWriting}
            aria-label={t.frame.stopWriting}
            size="bar"
          >
            <Square size={12} aria-hidden="true" />
            <span className="hidden min-[1624px]:inline">{t.frame.stopWriting}</span>
          </Button>
        )}
        <Button
          data-testid="btn-topbar-repurpose"
          disabled={!article}
          onClick={() => openOverlay('repurpose')}
          size="bar"
          title={t.topBar.repurposeTooltip}
          aria-label={t.topBar.repurpose}
        >
          <RepurposeIcon />
          <span className="hidden min-[1280px]:inline">{t.topBar.repurpose}</span>
        </Button>
        <Button
          data-testid="btn-topbar-publish"
          disabled={!article}
          onClick={() => openOverlay('publish')}
          size="bar"
          title={t.topBar.publishTooltip}
          aria-label={t.topBar.publish}
        >
          <PublishIcon />
          <span className="hidden min-[1280px]:inline">{t.topBar.publish}</span>
        </Button>
        <MoreMenu article={article} />
      </div>
    </header>
  );
}, equalButBody);
