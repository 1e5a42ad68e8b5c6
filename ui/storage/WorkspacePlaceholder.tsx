// What shows after the start-up gate until the real workspace takes its place: the storage
// notice, the save status, the save history and the library's size.
import { useState } from 'react';
import SaveHistoryDialog from './SaveHistoryDialog';
import StorageNotice from './StorageNotice';
import { exportBackup, restoreVersion, retrySave, useProject } from './projectStore';
import { useSaveGuards } from './useSaveGuards';

export default function WorkspacePlaceholder() {
  const project = useProject();
  const [historyOpen, setHistoryOpen] = useState(false);
  useSaveGuards();
  const language = project.settings?.language;

  return (
    <div className="flex h-screen w-screen flex-col">
      <StorageNotice
        status={project.saveStatus.status}
        error={project.saveStatus.error}
        recovered={project.recovered}
        language={language}
        onDownloadBackup={() => void exportBackup()}
        onRetry={() => void retrySave()}
      />
      <div className="flex items-center gap-4 border-b border-slate-200 bg-white px-4 py-3">
        <span className="font-bold text-slate-800">Vellora</span>
        <span data-testid="save-status" className="text-sm text-slate-500">{project.saveStatus.status}</span>
        <button type="button" data-testid="btn-open-history" onClick={() => setHistoryOpen(true)}
          className="rounded-md px-3 py-1 text-sm ring-1 ring-slate-300 hover:bg-slate-50">
          {language === 'en' ? 'Revision History' : 'Lịch sử chỉnh sửa'}
        </button>
      </div>
      <main data-testid="workspace" className="flex-1 p-6 text-sm text-slate-600">
        <span data-testid="article-count">{project.articles.length}</span>
      </main>
      <SaveHistoryDialog
        open={historyOpen}
        onClose={() => setHistoryOpen(false)}
        language={language}
        onRestore={async (revision) => {
          await restoreVersion(revision);
        }}
      />
    </div>
  );
}
