// The WordPress connection: the stored record in three fields (the password masked), a test
// that saves the record once it succeeded, and a plain save; below them, the companion plugin
// of the saved site.
import { useEffect, useState } from 'react';
import type { WordPressRecord } from '../bridge';
import Button from '../components/Button';
import FailureDetails from '../components/FailureDetails';
import SecretInput from '../components/SecretInput';
import { showAlert } from '../components/messageBox';
import { currentTexts, useTexts } from '../i18n';
import { loadWordPressRecord, saveWordPress, testWordPress } from './actions';
import SeoPluginCard from './SeoPluginCard';

interface Result {
  success: boolean;
  message: string;
  details?: string;
}

const fieldClass =
  'h-9 w-full rounded-lg px-3 text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500';

export default function WordPressTab() {
  const t = useTexts();
  const [record, setRecord] = useState<WordPressRecord>({ siteUrl: '', username: '', applicationPassword: '' });
  // The stored password's masked form, as the host sent it.
  const [passwordMask, setPasswordMask] = useState<string | null>(null);
  const [result, setResult] = useState<Result | null>(null);
  const [testing, setTesting] = useState(false);
  // One more each time the tab saved a record: the plugin card checks that site again.
  const [savedRevision, setSavedRevision] = useState(0);

  // The fields take no typing until the stored record is read: what was typed would otherwise
  // meet the stored text arriving in the same field.
  const [recordRead, setRecordRead] = useState(false);
  useEffect(() => {
    let current = true;
    void loadWordPressRecord().then((stored) => {
      if (!current) return;
      setRecordRead(true);
      if (!stored) return;
      setRecord(stored.record);
      setPasswordMask(stored.stored.applicationPassword ? stored.record.applicationPassword : null);
    });
    return () => {
      current = false;
    };
  }, []);

  const edit = (member: keyof WordPressRecord) => (event: React.ChangeEvent<HTMLInputElement>) =>
    setRecord({ ...record, [member]: event.target.value });

  const test = async () => {
    setTesting(true);
    setResult(null);
    const outcome = await testWordPress(record);
    setTesting(false);
    setResult(outcome);
    if (outcome.success) setSavedRevision((revision) => revision + 1);
  };
  const save = async () => {
    const refusal = await saveWordPress(record);
    if (refusal === null) {
      setSavedRevision((revision) => revision + 1);
      await showAlert(currentTexts().settingsPage.wpSaved);
    } else {
      setResult({ success: false, message: refusal });
    }
  };

  return (
    <div className="rounded-2xl bg-white p-6 ring-1 ring-slate-200">
      <h2 className="text-base font-bold text-slate-900">{t.settings.wpTitle}</h2>
      <p className="mt-1 text-sm text-slate-500">{t.settings.wpDesc}</p>
      <fieldset disabled={!recordRead} className="mt-5 flex flex-col gap-4">
        <label className="flex flex-col gap-1.5 text-sm font-semibold text-slate-700">
          {t.settings.wpUrl}
          <input
            data-testid="input-wp-url"
            type="url"
            value={record.siteUrl}
            placeholder={t.settingsPage.wpUrlPlaceholder}
            autoComplete="off"
            onChange={edit('siteUrl')}
            className={fieldClass}
          />
        </label>
        <label className="flex flex-col gap-1.5 text-sm font-semibold text-slate-700">
          {t.settings.wpUser}
          <input
            data-testid="input-wp-user"
            value={record.username}
            placeholder="admin"
            autoComplete="off"
            onChange={edit('username')}
            className={fieldClass}
          />
        </label>
        <label className="flex flex-col gap-1.5 text-sm font-semibold text-slate-700">
          {t.settings.wpAppPassword}
          <SecretInput
            data-testid="input-wp-app-pass"
            value={record.applicationPassword}
            mask={passwordMask}
            placeholder="xxxx xxxx xxxx xxxx"
            onChange={(applicationPassword) => setRecord({ ...record, applicationPassword })}
            className={fieldClass}
            noteClassName="text-xs font-normal text-emerald-700"
          />
          <span className="text-xs font-normal text-slate-500">{t.settingsPage.wpPasswordHint}</span>
        </label>
      </fieldset>
      {result && (
        <p
          data-testid="wp-test-result"
          role="status"
          className={`mt-4 rounded-lg px-4 py-3 text-sm ring-1 ${result.success ? 'bg-emerald-50 text-emerald-800 ring-emerald-200' : 'bg-red-50 text-red-800 ring-red-200'}`}
        >
          {result.message}
        </p>
      )}
      {result && !result.success && <FailureDetails details={result.details} testId="wp-test-details" />}
      <div className="mt-5 flex flex-wrap gap-2">
        <Button data-testid="btn-test-wordpress" disabled={testing} onClick={() => void test()}>
          {testing ? t.settings.wpTesting : t.settings.wpTestButton}
        </Button>
        <Button variant="primary" data-testid="btn-save-wordpress" onClick={() => void save()}>
          {t.settings.wpSaveButton}
        </Button>
      </div>
      <SeoPluginCard savedRevision={savedRevision} />
    </div>
  );
}
