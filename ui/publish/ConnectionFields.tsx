// The active tab's connection fields, bound to the tab's record as typed. Secret fields show a
// stored secret only masked (components/SecretInput).
import { Lightbulb } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTexts } from '../i18n';
import SecretInput from '../components/SecretInput';
import type { PublishTarget, TabMasks, TabRecords } from './publishActions';

interface FieldProps {
  label: string;
  testId: string;
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  type?: 'text' | 'url';
  // A secret field: the masked form of the secret stored for it (null: none stored).
  secret?: { mask: string | null };
  hint?: ReactNode;
}

const inputClass =
  'h-9 rounded-lg px-3 text-sm font-normal text-slate-800 ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500';

export function Field({ label, testId, value, onChange, placeholder, type = 'text', secret, hint }: FieldProps) {
  return (
    <label className="flex flex-col gap-1.5 text-xs font-semibold text-slate-600">
      {label}
      {secret ? (
        <SecretInput
          data-testid={testId}
          type={type === 'url' ? 'url' : 'password'}
          value={value}
          mask={secret.mask}
          placeholder={placeholder}
          onChange={onChange}
          className={inputClass}
        />
      ) : (
        <input
          data-testid={testId}
          type={type}
          value={value}
          placeholder={placeholder}
          autoComplete="off"
          spellCheck={false}
          onChange={(event) => onChange(event.target.value)}
          className={inputClass}
        />
      )}
      {hint && <span className="text-[11px] font-normal text-slate-500">{hint}</span>}
    </label>
  );
}

interface ConnectionFieldsProps {
  tab: PublishTarget;
  records: TabRecords;
  masks: TabMasks;
  onChange: (records: TabRecords) => void;
}

export default function ConnectionFields({ tab, records, masks, onChange }: ConnectionFieldsProps) {
  const t = useTexts();
  const secret = (name: string) => ({ mask: masks[tab][name] ?? null });
  if (tab === 'wordpress') {
    const record = records.wordpress;
    const set = (changes: Partial<typeof record>) => onChange({ ...records, wordpress: { ...record, ...changes } });
    return (
      <div className="flex flex-col gap-3">
        <Field
          label={t.publish.wpSiteUrl}
          testId="input-wp-site-url"
          type="url"
          value={record.siteUrl}
          placeholder={t.publish.wpSiteUrlPlaceholder}
          onChange={(siteUrl) => set({ siteUrl })}
        />
        <div className="grid grid-cols-2 gap-3">
          <Field
            label={t.publish.wpUsername}
            testId="input-wp-username"
            value={record.username}
            placeholder="admin"
            onChange={(username) => set({ username })}
          />
          <Field
            label={t.publish.wpAppPassword}
            testId="input-wp-app-password"
            secret={secret('applicationPassword')}
            value={record.applicationPassword}
            placeholder="xxxx xxxx xxxx xxxx"
            onChange={(applicationPassword) => set({ applicationPassword })}
          />
        </div>
      </div>
    );
  }
  if (tab === 'haravan') {
    const record = records.haravan;
    const set = (changes: Partial<typeof record>) => onChange({ ...records, haravan: { ...record, ...changes } });
    return (
      <div className="flex flex-col gap-3">
        <Field
          label={t.publish.haravanShopDomain}
          testId="input-haravan-shop-domain"
          value={record.shopDomain}
          placeholder={t.publish.haravanShopDomainPlaceholder}
          onChange={(shopDomain) => set({ shopDomain })}
        />
        <Field
          label="Haravan Access Token"
          testId="input-haravan-access-token"
          secret={secret('accessToken')}
          value={record.accessToken}
          placeholder={t.publish.haravanTokenPlaceholder}
          onChange={(accessToken) => set({ accessToken })}
          hint={
            <>
              <Lightbulb size={13} className="mr-1 inline align-[-2px] text-amber-500" aria-hidden="true" />
              {t.publish.haravanTokenHint}
              <i>{t.publish.haravanTokenPath}</i>.
            </>
          }
        />
        <Field
          label={t.publish.haravanBlogId}
          testId="input-haravan-blog-id"
          value={record.blogId}
          placeholder={t.publish.haravanBlogIdPlaceholder}
          onChange={(blogId) => set({ blogId })}
        />
      </div>
    );
  }
  const record = records.webhook;
  const set = (changes: Partial<typeof record>) => onChange({ ...records, webhook: { ...record, ...changes } });
  return (
    <div className="flex flex-col gap-3">
      <Field
        label={t.publish.webhookUrl}
        testId="input-webhook-url"
        type="url"
        secret={secret('webhookUrl')}
        value={record.webhookUrl}
        placeholder={t.publish.webhookUrlPlaceholder}
        onChange={(webhookUrl) => set({ webhookUrl })}
      />
      <Field
        label={t.publish.webhookToken}
        testId="input-webhook-token"
        secret={secret('secretToken')}
        value={record.secretToken}
        placeholder={t.publish.webhookTokenPlaceholder}
        onChange={(secretToken) => set({ secretToken })}
      />
    </div>
  );
}
