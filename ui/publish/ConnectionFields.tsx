// The active tab's connection fields, bound to the tab's record as typed.
import type { ReactNode } from 'react';
import type { PublishTarget, TabRecords } from './publishActions';

interface FieldProps {
  label: string;
  testId: string;
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  type?: 'text' | 'url' | 'password';
  hint?: ReactNode;
}

export function Field({ label, testId, value, onChange, placeholder, type = 'text', hint }: FieldProps) {
  return (
    <label className="flex flex-col gap-1.5 text-xs font-semibold text-slate-600">
      {label}
      <input
        data-testid={testId}
        type={type}
        value={value}
        placeholder={placeholder}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
        className="h-9 rounded-lg px-3 text-sm font-normal text-slate-800 ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
      />
      {hint && <span className="text-[11px] font-normal text-slate-500">{hint}</span>}
    </label>
  );
}

interface ConnectionFieldsProps {
  tab: PublishTarget;
  records: TabRecords;
  onChange: (records: TabRecords) => void;
}

export default function ConnectionFields({ tab, records, onChange }: ConnectionFieldsProps) {
  if (tab === 'wordpress') {
    const record = records.wordpress;
    const set = (changes: Partial<typeof record>) => onChange({ ...records, wordpress: { ...record, ...changes } });
    return (
      <div className="flex flex-col gap-3">
        <Field label="URL Website WordPress" testId="input-wp-site-url" type="url" value={record.siteUrl}
          placeholder="https://website-cua-ban.com" onChange={(siteUrl) => set({ siteUrl })} />
        <div className="grid grid-cols-2 gap-3">
          <Field label="Tên đăng nhập (Username)" testId="input-wp-username" value={record.username} placeholder="admin"
            onChange={(username) => set({ username })} />
          <Field label="Mật khẩu ứng dụng" testId="input-wp-app-password" type="password"
            value={record.applicationPassword} placeholder="xxxx xxxx xxxx xxxx"
            onChange={(applicationPassword) => set({ applicationPassword })} />
        </div>
      </div>
    );
  }
  if (tab === 'haravan') {
    const record = records.haravan;
    const set = (changes: Partial<typeof record>) => onChange({ ...records, haravan: { ...record, ...changes } });
    return (
      <div className="flex flex-col gap-3">
        <Field label="Tên miền cửa hàng Haravan (Shop Domain)" testId="input-haravan-shop-domain" value={record.shopDomain}
          placeholder="my-store.myharavan.com hoặc my-store" onChange={(shopDomain) => set({ shopDomain })} />
        <Field label="Haravan Access Token" testId="input-haravan-access-token" type="password" value={record.accessToken}
          placeholder="Dán mã Personal Access Token từ Haravan Developer" onChange={(accessToken) => set({ accessToken })}
          hint={
            <>
              💡 Lấy token tại:{' '}
              <i>Haravan Admin ➔ Ứng dụng ➔ Quản lý ứng dụng riêng ➔ Tạo Access Token với quyền Bài viết (Articles)</i>.
            </>
          } />
        <Field label="ID Chuyên mục Blog (Tùy chọn)" testId="input-haravan-blog-id" value={record.blogId}
          placeholder="Để trống nếu muốn đăng vào Blog mặc định" onChange={(blogId) => set({ blogId })} />
      </div>
    );
  }
  const record = records.webhook;
  const set = (changes: Partial<typeof record>) => onChange({ ...records, webhook: { ...record, ...changes } });
  return (
    <div className="flex flex-col gap-3">
      <Field label="URL Webhook Tiếp Nhận Bài Viết" testId="input-webhook-url" type="url" value={record.webhookUrl}
        placeholder="https://api.ladipage.com/webhook/... hoặc https://crm.example.com/api/articles"
        onChange={(webhookUrl) => set({ webhookUrl })} />
      <Field label="Secret Token / Bearer Key (Tùy chọn)" testId="input-webhook-token" type="password"
        value={record.secretToken} placeholder="Token xác thực bảo mật webhook" onChange={(secretToken) => set({ secretToken })} />
    </div>
  );
}
