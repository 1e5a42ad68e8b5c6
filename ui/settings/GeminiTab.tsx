// The Gemini tab: the failover note, the key pool, and the model cards with the account scan.
import { useEffect, useState } from 'react';
import { Check, RefreshCw, ShieldCheck } from 'lucide-react';
import type { KeyTestResult, ModelInfo, PageSettings } from '../bridge';
import Button from '../components/Button';
import FailureDetails from '../components/FailureDetails';
import { countText, useLanguage, useTexts } from '../i18n';
import { loadModelCatalogue, useWorkspaceFlags } from '../workspace/actions';
import { catalogueModel } from '../workspace/modelTexts';
import { chooseModel, scanModels, storageNote } from './actions';
import KeyPool, { poolRows, resultsAfterDelete, type KeyTests } from './KeyPool';

// What the last scan found, worded at draw time.
type ScanLine = { found: number } | { error: string; details: string };

// A scan's cards: the listed models, then the catalogue's "custom" entry.
export function scannedCards(listed: ModelInfo[], catalogue: ModelInfo[]): ModelInfo[] {
  const custom = catalogue.find((model) => model.id === 'custom');
  return custom ? [...listed, custom] : listed;
}

function ModelCards({ settings, hasKeys }: { settings: PageSettings; hasKeys: boolean }) {
  const t = useTexts();
  const language = useLanguage();
  const { models } = useWorkspaceFlags();
  const catalogue = models.map((model) => catalogueModel(t, model));
  // The listed models of the last scan; the cards add the catalogue's "custom" entry.
  const [scanned, setScanned] = useState<ModelInfo[] | null>(null);
  const [scanning, setScanning] = useState(false);
  const [line, setLine] = useState<ScanLine | null>(null);
  const selected = settings.geminiModel || 'gemini-2.5-pro';
  const cards = scanned ? scannedCards(scanned, catalogue) : catalogue;

  useEffect(() => {
    void loadModelCatalogue();
  }, []);

  const scanLineText = (shown: ScanLine) => {
    if ('error' in shown) return shown.error;
    if (shown.found === 0) return t.settingsPage.noModels;
    return countText(language, shown.found, {
      one: t.settingsPage.modelsFoundOne,
      other: t.settingsPage.modelsFoundOther,
    });
  };

  const scan = async () => {
    setScanning(true);
    const outcome = await scanModels();
    setScanning(false);
    if ('error' in outcome) {
      setLine({ error: outcome.error, details: outcome.details });
      return;
    }
    if (outcome.models.length === 0) {
      setLine({ found: 0 });
      return;
    }
    setScanned(outcome.models);
    setLine({ found: outcome.models.length });
    if (!outcome.models.some((model) => model.id === selected)) await chooseModel(outcome.models[0].id);
  };

  return (
    <div className="rounded-2xl bg-white p-6 ring-1 ring-slate-200">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className="text-base font-bold text-slate-900">{t.settings.modelSelectTitle}</h2>
          <p className="mt-1 text-sm text-slate-500">{t.settingsPage.modelSelectDesc}</p>
        </div>
        <Button data-testid="btn-scan-models" disabled={scanning || !hasKeys} onClick={() => void scan()}>
          <RefreshCw size={14} className={scanning ? 'animate-spin' : undefined} />
          {scanning ? t.settings.scanningModels : t.settings.scanModelsButton}
        </Button>
      </div>
      {line && (
        <p
          data-testid="scan-models-result"
          className={`mt-3 text-sm font-medium ${'found' in line && line.found > 0 ? 'text-emerald-600' : 'text-red-600'}`}
        >
          {scanLineText(line)}
        </p>
      )}
      {line && 'error' in line && <FailureDetails details={line.details} testId="scan-models-details" />}
      <div className="mt-4 grid grid-cols-1 gap-3 xl:grid-cols-2">
        {cards.map((model) => {
          const chosen = model.id === selected;
          return (
            <button
              key={model.id}
              type="button"
              data-testid={`model-card-${model.id}`}
              aria-pressed={chosen}
              onClick={() => void chooseModel(model.id)}
              className={`flex flex-col gap-1 rounded-xl p-4 text-left ring-1 ${chosen ? 'bg-indigo-50 ring-2 ring-indigo-500' : 'bg-white ring-slate-200 hover:bg-slate-50'}`}
            >
              <span className="flex items-center gap-2">
                <span className="text-sm font-bold text-slate-900">{model.name}</span>
                <span className="rounded-full bg-slate-100 px-2 py-0.5 text-[10px] font-bold text-slate-600">
                  {model.badge}
                </span>
                {chosen && <Check size={16} className="ml-auto text-indigo-600" />}
              </span>
              <span className="text-xs leading-relaxed text-slate-500">{model.description}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}

export default function GeminiTab({ settings }: { settings: PageSettings }) {
  const t = useTexts();
  const language = useLanguage();
  const [note, setNote] = useState('');
  const [tests, setTests] = useState<KeyTests>({ results: new Map(), testing: new Set() });

  useEffect(() => {
    let current = true;
    void storageNote(language).then((text) => current && setNote(text));
    return () => {
      current = false;
    };
  }, [language]);

  const onTested = (position: number, result: KeyTestResult | null) =>
    setTests((last) => {
      const testing = new Set(last.testing);
      const results = new Map(last.results);
      if (result) {
        testing.delete(position);
        results.set(position, result);
      } else {
        testing.add(position);
      }
      return { results, testing };
    });
  const onDeleted = (position: number) =>
    setTests((last) => ({ results: resultsAfterDelete(last.results, position), testing: last.testing }));

  return (
    <div className="flex flex-col gap-5">
      <div className="flex gap-3 rounded-2xl bg-emerald-50 p-4 ring-1 ring-emerald-200">
        <ShieldCheck size={20} className="mt-0.5 shrink-0 text-emerald-600" />
        <div>
          <p className="text-sm font-bold text-emerald-900">{t.settingsPage.failoverTitle}</p>
          <p className="mt-1 text-sm text-emerald-800">{t.settings.failoverNote}</p>
        </div>
      </div>
      <div className="rounded-2xl bg-white p-6 ring-1 ring-slate-200">
        <h2 className="text-base font-bold text-slate-900">{t.settings.apiKeysTitle}</h2>
        <p className="mt-1 text-sm text-slate-500">{t.settings.apiKeysDesc}</p>
        <p data-testid="secret-storage-note" className="mt-2 text-xs text-slate-500">
          {note}
        </p>
        <KeyPool settings={settings} tests={tests} onTested={onTested} onDeleted={onDeleted} />
      </div>
      <ModelCards settings={settings} hasKeys={poolRows(settings).length > 0} />
    </div>
  );
}
