// The Gemini key pool: single or bulk entry, and one row per key with its masked form, its
// last test result and its actions. The page only ever holds masked keys; what is typed goes
// straight to the host.
import { useState } from 'react';
import { KeyRound, Loader2, Trash2 } from 'lucide-react';
import type { KeyTestResult, MaskedApiKey, PageSettings } from '../bridge';
import Button from '../components/Button';
import FailureDetails from '../components/FailureDetails';
import { useTexts } from '../i18n';
import { addKey, addKeysInBulk, deleteKey, setActiveKey, testKey } from './actions';

export interface KeyTests {
  results: ReadonlyMap<number, KeyTestResult>; // by row position
  testing: ReadonlySet<number>;
}

// The pool as listed: the stored list, else the one key in use.
export function poolRows(settings: PageSettings): MaskedApiKey[] {
  if (settings.geminiApiKeys.length > 0) return settings.geminiApiKeys;
  return settings.geminiApiKey ? [{ position: 0, masked: settings.geminiApiKey }] : [];
}

// After a delete the results follow their keys: the rows below move up by one.
export function resultsAfterDelete(
  results: ReadonlyMap<number, KeyTestResult>,
  deleted: number,
): Map<number, KeyTestResult> {
  const next = new Map<number, KeyTestResult>();
  for (const [position, result] of results) {
    if (position < deleted) next.set(position, result);
    else if (position > deleted) next.set(position - 1, result);
  }
  return next;
}

function KeyEntry() {
  const t = useTexts();
  const [bulk, setBulk] = useState(false);
  const [single, setSingle] = useState('');
  const [lines, setLines] = useState('');

  const submitSingle = async () => {
    const change = await addKey(single);
    if (change && change.added > 0) setSingle('');
  };
  const submitBulk = async () => {
    const change = await addKeysInBulk(lines);
    if (change && change.lines > 0) {
      setLines('');
      setBulk(false);
    }
  };

  return (
    <div className="mt-4">
      <div className="mb-2 flex justify-end">
        <button
          type="button"
          data-testid="btn-toggle-bulk-keys"
          onClick={() => setBulk(!bulk)}
          className="text-xs font-semibold text-indigo-600 hover:underline"
        >
          {bulk ? t.settingsPage.singleKeyEntry : t.settingsPage.bulkKeyEntry}
        </button>
      </div>
      {bulk ? (
        <div className="flex flex-col gap-2">
          <textarea
            data-testid="input-bulk-api-keys"
            rows={3}
            value={lines}
            placeholder={t.settings.bulkAddPlaceholder}
            aria-label={t.settings.bulkAddPlaceholder}
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => setLines(event.target.value)}
            className="rounded-lg px-3 py-2 font-mono text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
          />
          <div className="flex justify-end gap-2">
            <Button data-testid="btn-cancel-bulk-keys" onClick={() => setBulk(false)}>
              {t.frame.cancel}
            </Button>
            <Button variant="primary" data-testid="btn-bulk-add-keys" onClick={() => void submitBulk()}>
              {t.settings.bulkAddButton}
            </Button>
          </div>
        </div>
      ) : (
        <form
          className="flex gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            void submitSingle();
          }}
        >
          <input
            data-testid="input-new-api-key"
            type="password"
            autoComplete="off"
            spellCheck={false}
            value={single}
            placeholder={t.settings.addKeyPlaceholder}
            aria-label={t.settings.addKeyPlaceholder}
            onChange={(event) => setSingle(event.target.value)}
            className="h-9 min-w-0 flex-1 rounded-lg px-3 text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
          />
          <Button type="submit" variant="primary" data-testid="btn-add-api-key">
            {t.settings.addKeyButton}
          </Button>
        </form>
      )}
    </div>
  );
}

interface KeyPoolProps {
  settings: PageSettings;
  tests: KeyTests;
  onTested(position: number, result: KeyTestResult | null): void; // null: the test started
  onDeleted(position: number): void;
}

export default function KeyPool({ settings, tests, onTested, onDeleted }: KeyPoolProps) {
  const t = useTexts();
  const rows = poolRows(settings);
  const active = settings.activeKeyIndex ?? 0;

  const runTest = async (position: number) => {
    onTested(position, null);
    onTested(position, await testKey(position, settings));
  };
  const remove = async (position: number) => {
    if (await deleteKey(position)) onDeleted(position);
  };

  return (
    <>
      <KeyEntry />
      <div className="mt-4 flex flex-col gap-2">
        {rows.length === 0 ? (
          <p
            data-testid="key-list-empty"
            className="rounded-lg bg-amber-50 px-4 py-3 text-sm text-amber-800 ring-1 ring-amber-200"
          >
            {t.settingsPage.noKeys}
          </p>
        ) : (
          rows.map(({ position, masked, restingUntil }) => {
            const isActive = position === active;
            const result = tests.results.get(position);
            const testing = tests.testing.has(position);
            const resting = restingUntil !== undefined && restingUntil > Date.now();
            return (
              <div
                key={position}
                data-testid={`key-row-${position}`}
                aria-current={isActive ? 'true' : undefined}
                className={`flex flex-wrap items-center gap-3 rounded-xl px-4 py-3 ring-1 ${isActive ? 'bg-indigo-50 ring-indigo-300' : 'bg-white ring-slate-200'}`}
              >
                <span className="text-xs font-bold text-slate-400">#{position + 1}</span>
                <KeyRound size={16} className="text-slate-400" />
                <code data-testid={`key-masked-${position}`} className="font-mono text-sm text-slate-700">
                  {masked}
                </code>
                {isActive && (
                  <span className="rounded-full bg-indigo-600 px-2 py-0.5 text-[11px] font-bold text-white">
                    {t.settings.activeKey}
                  </span>
                )}
                {resting && (
                  <span
                    data-testid={`key-resting-${position}`}
                    className="rounded-full bg-amber-100 px-2 py-0.5 text-[11px] font-bold text-amber-800"
                  >
                    {t.views.dailyQuotaUsed}
                  </span>
                )}
                {result && (
                  <span
                    data-testid={`key-test-result-${position}`}
                    className={`text-xs font-medium ${result.success ? 'text-emerald-600' : 'text-red-600'}`}
                  >
                    {result.message}
                  </span>
                )}
                <div className="ml-auto flex items-center gap-1">
                  {!isActive && (
                    <Button
                      size="sm"
                      variant="ghost"
                      data-testid={`btn-set-active-key-${position}`}
                      onClick={() => void setActiveKey(position)}
                    >
                      {t.settings.setActive}
                    </Button>
                  )}
                  <Button
                    size="sm"
                    data-testid={`btn-test-key-${position}`}
                    disabled={testing}
                    onClick={() => void runTest(position)}
                  >
                    {testing && <Loader2 size={14} className="animate-spin" />}
                    {t.settings.testKey}
                  </Button>
                  <button
                    type="button"
                    data-testid={`btn-delete-key-${position}`}
                    title={t.settingsPage.deleteKey}
                    aria-label={t.settingsPage.deleteKey}
                    onClick={() => void remove(position)}
                    className="flex h-8 w-8 items-center justify-center rounded-lg text-slate-400 hover:bg-red-50 hover:text-red-600"
                  >
                    <Trash2 size={16} />
                  </button>
                </div>
                {result?.details && (
                  <div className="basis-full">
                    <FailureDetails details={result.details} testId={`key-test-details-${position}`} />
                  </div>
                )}
              </div>
            );
          })
        )}
      </div>
    </>
  );
}
