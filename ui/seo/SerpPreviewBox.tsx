// The search-result preview in the SEO column: the title as a results page links it, the
// address, the description, each cut where the host measured it would be, and the widths
// against their limits. A toggle shows the desktop or the mobile result.
import { useState } from 'react';
import { Monitor, Smartphone } from 'lucide-react';
import type { SerpLine, SerpPreview } from '../bridge';
import { fillText, useTexts } from '../i18n';

type Device = 'desktop' | 'mobile';

function WidthLine({ testId, text, line }: { testId: string; text: string; line: SerpLine }) {
  if (line.widthPx === null) return null;
  const over = line.widthPx > line.limitPx;
  return (
    <p data-testid={testId} className={`text-[10px] font-semibold ${over ? 'text-amber-600' : 'text-emerald-600'}`}>
      {fillText(text, { width: Math.round(line.widthPx), limit: line.limitPx })}
    </p>
  );
}

export default function SerpPreviewBox({ serp, site }: { serp: SerpPreview; site: string }) {
  const t = useTexts();
  const [device, setDevice] = useState<Device>('desktop');
  const description = device === 'desktop' ? serp.desktop.description : serp.mobile.description;
  const address = [site, serp.slug].filter(Boolean).join('/');
  const measured = serp.desktop.title.widthPx !== null;
  const toggle = (which: Device, label: string, Icon: typeof Monitor) => (
    <button
      type="button"
      data-testid={`btn-serp-${which}`}
      aria-pressed={device === which}
      title={label}
      aria-label={label}
      onClick={() => setDevice(which)}
      className={`rounded-md p-1 ${device === which ? 'bg-white text-slate-900 shadow-sm' : 'text-slate-400 hover:text-slate-700'}`}
    >
      <Icon size={13} />
    </button>
  );

  return (
    <div className="mx-4 mt-4 rounded-lg ring-1 ring-slate-100">
      <div className="flex items-center justify-between px-3 pt-2">
        <h3 className="text-xs font-bold text-slate-800">{t.seoPanel.serpTitle}</h3>
        <div className="flex gap-0.5 rounded-lg bg-slate-100 p-0.5">
          {toggle('desktop', t.seoPanel.serpDesktop, Monitor)}
          {toggle('mobile', t.seoPanel.serpMobile, Smartphone)}
        </div>
      </div>
      <div
        data-testid={`serp-preview-${device}`}
        className={`px-3 py-2 ${device === 'mobile' ? 'mx-auto max-w-[14rem]' : ''}`}
      >
        <p data-testid="serp-address" className="truncate text-[11px] text-slate-600">
          {address || '—'}
        </p>
        <p
          data-testid="serp-title"
          className={`text-[15px] leading-snug ${serp.desktop.title.shown ? 'text-blue-700' : 'text-slate-400'}`}
        >
          {serp.desktop.title.shown || t.seoPanel.serpNoTitle}
        </p>
        <p data-testid="serp-description" className="mt-0.5 text-[11px] leading-snug text-slate-600">
          {description.shown || t.seoPanel.serpNoDescription}
        </p>
      </div>
      <div className="border-t border-slate-100 px-3 py-1.5">
        {measured ? (
          <>
            <WidthLine testId="serp-title-width" text={t.seoPanel.serpTitleWidth} line={serp.desktop.title} />
            <WidthLine testId="serp-description-width" text={t.seoPanel.serpDescriptionWidth} line={description} />
          </>
        ) : (
          <p data-testid="serp-unmeasured" className="text-[10px] text-slate-500">
            {t.seoPanel.serpUnmeasured}
          </p>
        )}
      </div>
    </div>
  );
}
