// The top bar's "more" menu: AI writing, the two panels, Word, Markdown, the project backup
// and restore, and the settings.
import { useRef, type ReactNode } from 'react';
import type { Article } from '../bridge';
import { MoreIcon } from '../components/icons';
import { useTexts } from '../i18n';
import { exportBackup } from '../state/backupActions';
import { restoreChosenFile } from '../storage/RestoreBackupButton';
import { openMenu, openOverlay, showView, useViewSelector, withCurrentArticle } from '../state/viewStore';
import { copyMarkdown, exportWord, useWorkspaceFlags } from './actions';
import { useAiWriting, writeCurrentArticle } from './aiWriting';
import { useOutsidePress } from '../components/useOutsidePress';

function Item({
  testId,
  disabled,
  onClick,
  children,
}: {
  testId: string;
  disabled?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      role="menuitem"
      data-testid={testId}
      disabled={disabled}
      onClick={onClick}
      className="flex w-full items-center rounded-lg px-3 py-2 text-left text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:text-slate-400 disabled:hover:bg-transparent"
    >
      {children}
    </button>
  );
}

export default function MoreMenu({ article }: { article: Article | null }) {
  const t = useTexts();
  const open = useViewSelector((s) => s.menu === 'more');
  const { writing } = useAiWriting();
  const flags = useWorkspaceFlags();
  const { copied } = flags;
  // Busy while the current article's export runs; another article's runs beside it.
  const exporting = article !== null && flags.exporting.has(article.id);
  const root = useRef<HTMLDivElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  useOutsidePress(root, open, () => openMenu(null));

  return (
    <div ref={root} className="relative">
      <button
        type="button"
        data-testid="btn-topbar-more"
        title={t.workspace.moreOptions}
        aria-label={t.workspace.moreOptions}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => openMenu(open ? null : 'more')}
        className={`flex h-9 w-9 items-center justify-center rounded-lg ring-1 ring-slate-200 ${open ? 'bg-slate-100 text-slate-900' : 'bg-white text-slate-600 hover:bg-slate-50'}`}
      >
        <MoreIcon />
      </button>
      <input
        ref={chooser}
        type="file"
        accept=".json"
        className="hidden"
        data-testid="input-import-backup"
        onChange={(event) => void restoreChosenFile(event.currentTarget)}
      />
      {open && (
        <div
          role="menu"
          className="absolute right-0 z-30 mt-2 w-72 rounded-xl bg-white p-2 shadow-xl ring-1 ring-slate-200"
        >
          <Item testId="menu-item-ai-write" disabled={writing} onClick={writeCurrentArticle}>
            {writing ? t.workspace.aiWriting : t.workspace.aiAutoWrite}
          </Item>
          <Item testId="menu-item-repurpose" onClick={() => openOverlay('repurpose')}>
            {t.topBar.menuRepurpose}
          </Item>
          <Item testId="menu-item-publish-cms" onClick={() => openOverlay('publish')}>
            {t.topBar.menuPublish}
          </Item>
          <Item
            testId="menu-item-export-docx"
            disabled={exporting || !article}
            onClick={() => withCurrentArticle(exportWord)}
          >
            {exporting ? t.topBar.menuExporting : t.workspace.exportDocx}
          </Item>
          <Item testId="menu-item-copy-markdown" onClick={() => withCurrentArticle(copyMarkdown)}>
            {copied ? t.common.copied : t.workspace.copyMarkdown}
          </Item>
          <Item
            testId="menu-item-export-backup"
            onClick={() => {
              openMenu(null);
              void exportBackup();
            }}
          >
            {t.workspace.backupJson}
          </Item>
          <Item
            testId="menu-item-import-backup"
            onClick={() => {
              openMenu(null);
              chooser.current?.click();
            }}
          >
            {t.workspace.restoreJson}
          </Item>
          <div className="my-1 border-t border-slate-100" />
          <Item testId="menu-item-settings" onClick={() => showView('settings')}>
            {t.workspace.manageApi}
          </Item>
        </div>
      )}
    </div>
  );
}
