// The companion plugin on the WordPress tab: whether the saved site has it, and the plugin as
// a zip in Downloads for WordPress's "Upload Plugin" page. The site is asked each time the tab
// is shown (the page keeps every tab mounted, hidden), and again whenever `savedRevision`
// changes (the tab saved a record).
import { useCallback, useEffect, useState } from 'react';
import { useViewSelector } from '../state/viewStore';
import { CheckCircle2, Download, RefreshCw, TriangleAlert } from 'lucide-react';
import Button from '../components/Button';
import { fillText, useTexts } from '../i18n';
import { exportSeoPlugin, seoPluginStatus, type SeoPluginStatus } from './actions';

export default function SeoPluginCard({ savedRevision }: { savedRevision: number }) {
  const t = useTexts();
  const [status, setStatus] = useState<SeoPluginStatus | null>(null);
  const [saved, setSaved] = useState<{ fileName: string } | { error: string } | null>(null);
  const [exporting, setExporting] = useState(false);

  const shown = useViewSelector((s) => s.settingsTab === 'wordpress');

  const check = useCallback(() => {
    let current = true;
    setStatus(null);
    void seoPluginStatus().then((next) => current && setStatus(next));
    return () => {
      current = false;
    };
  }, []);
  useEffect(() => (shown ? check() : undefined), [check, shown, savedRevision]);

  const download = async () => {
    setExporting(true);
    setSaved(await exportSeoPlugin());
    setExporting(false);
  };

  let line: { text: string; look: string; icon?: React.ReactNode };
  if (status === null) line = { text: t.seoPlugin.checking, look: 'text-slate-500' };
  else if ('error' in status) line = { text: status.error, look: 'text-red-700', icon: <TriangleAlert size={14} /> };
  else if (status.installed === null) line = { text: t.seoPlugin.noSite, look: 'text-slate-500' };
  else if (status.installed)
    line = { text: t.seoPlugin.installed, look: 'text-emerald-700', icon: <CheckCircle2 size={14} /> };
  else line = { text: t.seoPlugin.missing, look: 'text-amber-700', icon: <TriangleAlert size={14} /> };

  return (
    <section data-testid="wp-seo-plugin" className="mt-6 border-t border-slate-100 pt-5">
      <h3 className="text-sm font-bold text-slate-900">{t.seoPlugin.title}</h3>
      <p className="mt-1 text-sm text-slate-500">{t.seoPlugin.desc}</p>
      <p
        data-testid="wp-plugin-status"
        data-installed={status && 'installed' in status ? String(status.installed) : ''}
        role="status"
        className={`mt-3 flex items-start gap-1.5 text-sm ${line.look}`}
      >
        {line.icon && <span className="mt-0.5 shrink-0">{line.icon}</span>}
        <span className="break-words">{line.text}</span>
      </p>
      <div className="mt-3 flex flex-wrap gap-2">
        <Button size="sm" data-testid="btn-download-wp-plugin" disabled={exporting} onClick={() => void download()}>
          <Download size={14} />
          {t.seoPlugin.download}
        </Button>
        <Button
          size="sm"
          variant="ghost"
          data-testid="btn-recheck-wp-plugin"
          disabled={status === null}
          onClick={check}
        >
          <RefreshCw size={14} />
          {t.seoPlugin.recheck}
        </Button>
      </div>
      {saved && (
        <p
          data-testid="wp-plugin-saved"
          role="status"
          className={`mt-3 rounded-lg px-3 py-2 text-xs ring-1 ${'error' in saved ? 'bg-red-50 text-red-800 ring-red-200' : 'bg-emerald-50 text-emerald-800 ring-emerald-200'}`}
        >
          {'error' in saved ? saved.error : fillText(t.seoPlugin.saved, { fileName: saved.fileName })}
        </p>
      )}
    </section>
  );
}
