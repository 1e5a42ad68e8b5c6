// The Settings page: a column of four tabs beside the chosen tab's pane. Every pane stays
// mounted while the page is shown, so test results, scanned models and unsaved WordPress
// fields last until the page is left.
import type { ReactNode } from 'react';
import { Cpu, Database, Globe, Link2 } from 'lucide-react';
import { useTexts } from '../i18n';
import { updateView, useViewSelector, type SettingsTab } from '../state/viewStore';
import { useProjectSelector } from '../state/projectStore';
import DataTab from './DataTab';
import GeminiTab from './GeminiTab';
import LanguageTab from './LanguageTab';
import WordPressTab from './WordPressTab';

export default function SettingsPage() {
  const t = useTexts();
  const settingsTab = useViewSelector((s) => s.settingsTab);
  const settings = useProjectSelector((s) => s.settings);
  const tabs: [SettingsTab, string, string, ReactNode][] = [
    ['gemini', 'tab-gemini-config', t.settings.tabGemini, <Cpu size={16} />],
    ['language', 'tab-language-config', t.settings.tabLanguage, <Globe size={16} />],
    ['wordpress', 'tab-wordpress-config', t.settings.tabWordPress, <Link2 size={16} />],
    ['data', 'tab-data-config', t.settings.tabData, <Database size={16} />],
  ];
  const panes: Record<SettingsTab, ReactNode> = {
    gemini: settings && <GeminiTab settings={settings} />,
    language: <LanguageTab />,
    wordpress: <WordPressTab />,
    data: <DataTab />,
  };

  return (
    <section data-testid="page-settings" className="flex-1 overflow-y-auto px-8 py-6">
      <h1 className="text-2xl font-extrabold tracking-tight text-slate-900">{t.settings.pageTitle}</h1>
      <p className="mt-1 text-sm text-slate-500">{t.settings.pageSubtitle}</p>
      <div className="mt-6 flex items-start gap-6">
        <div role="tablist" aria-orientation="vertical" className="flex w-56 shrink-0 flex-col gap-1">
          {tabs.map(([tab, testId, label, icon]) => {
            const selected = tab === settingsTab;
            return (
              <button
                key={tab}
                type="button"
                role="tab"
                data-testid={testId}
                aria-selected={selected}
                onClick={() => updateView({ settingsTab: tab })}
                className={`flex items-center gap-2 rounded-lg px-3 py-2.5 text-left text-sm font-semibold ${selected ? 'bg-white text-indigo-700 ring-1 ring-slate-200' : 'text-slate-600 hover:bg-white/60'}`}
              >
                {icon}
                {label}
              </button>
            );
          })}
        </div>
        <div className="min-w-0 flex-1">
          {tabs.map(([tab]) => (
            <div key={tab} role="tabpanel" hidden={tab !== settingsTab}>
              {panes[tab]}
            </div>
          ))}
        </div>
      </div>
    </section>
  );
}
