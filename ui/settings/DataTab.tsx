// The data tab: how much is stored, backup, restore and the reset to the sample article.
import { useEffect, useState } from 'react';
import { Download, RotateCcw, Upload } from 'lucide-react';
import Button from '../components/Button';
import { showConfirm } from '../components/messageBox';
import { countText, useLanguage, useTexts } from '../i18n';
import { useProjectSelector } from '../state/projectStore';
import { exportBackup } from '../state/backupActions';
import RestoreBackupButton from '../storage/RestoreBackupButton';
import { resetToSample } from '../state/articleActions';
import { projectDataBytes } from './actions';

export function sizeText(bytes: number | null): string {
  return bytes === null ? 'N/A' : `${(bytes / 1024).toFixed(2)} KB`;
}

export default function DataTab() {
  const t = useTexts();
  const language = useLanguage();
  const articles = useProjectSelector((s) => s.articles);
  const settings = useProjectSelector((s) => s.settings);
  const [bytes, setBytes] = useState<number | null>(null);

  // Measured again whenever what it measures changes.
  useEffect(() => {
    let current = true;
    void projectDataBytes().then((size) => current && setBytes(size));
    return () => {
      current = false;
    };
  }, [articles, settings]);

  const reset = async () => {
    if (await showConfirm(t.settings.resetConfirm)) await resetToSample();
  };

  return (
    <div className="rounded-2xl bg-white p-6 ring-1 ring-slate-200">
      <h2 className="text-base font-bold text-slate-900">{t.settings.dataTitle}</h2>
      <p className="mt-1 text-sm text-slate-500">{t.settings.dataDesc}</p>
      <div className="mt-5 grid grid-cols-2 gap-3">
        <div className="rounded-xl bg-slate-50 px-4 py-3 ring-1 ring-slate-200">
          <p className="text-xs font-semibold text-slate-500">{t.settings.dataStats}</p>
          <p data-testid="data-article-count" className="mt-1 text-lg font-bold text-slate-900">
            {countText(language, articles.length, {
              one: t.settingsPage.articleCountOne,
              other: t.settingsPage.articleCountOther,
            })}
          </p>
        </div>
        <div className="rounded-xl bg-slate-50 px-4 py-3 ring-1 ring-slate-200">
          <p className="text-xs font-semibold text-slate-500">{t.views.dataEstimate}</p>
          <p data-testid="data-size" className="mt-1 text-lg font-bold text-slate-900">
            {sizeText(bytes)}
          </p>
        </div>
      </div>
      <div className="mt-5 flex flex-col gap-2">
        <Button className="justify-start" data-testid="btn-settings-export-json" onClick={() => void exportBackup()}>
          <Download size={16} />
          {t.settingsPage.exportAll}
        </Button>
        <RestoreBackupButton
          testId="btn-settings-import-json"
          className="inline-flex h-9 items-center gap-2 rounded-lg bg-white px-4 text-sm font-semibold text-slate-700 ring-1 ring-slate-300 hover:bg-slate-50"
        >
          <Upload size={16} />
          {t.settingsPage.restoreFromFile}
        </RestoreBackupButton>
        <Button variant="danger" className="justify-start" data-testid="btn-reset-demo" onClick={() => void reset()}>
          <RotateCcw size={16} />
          {t.settings.resetDemoData}
        </Button>
      </div>
    </div>
  );
}
