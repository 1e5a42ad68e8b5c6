// The interface language: choosing one stores it, and every keyed text follows at once.
import { Check } from 'lucide-react';
import { useLanguage, useTexts, type Language } from '../i18n';
import { chooseLanguage } from './actions';
import Flag from './Flag';

export default function LanguageTab() {
  const t = useTexts();
  const language = useLanguage();
  const options: [Language, string, string][] = [
    ['vi', t.settings.vietnameseLabel, t.settings.vietnameseDesc],
    ['en', t.settings.englishLabel, t.settings.englishDesc],
  ];

  return (
    <div className="rounded-2xl bg-white p-6 ring-1 ring-slate-200">
      <h2 className="text-base font-bold text-slate-900">{t.settings.languageTitle}</h2>
      <p className="mt-1 text-sm text-slate-500">{t.settings.languageDesc}</p>
      <div className="mt-5 grid grid-cols-1 gap-3 lg:grid-cols-2">
        {options.map(([code, label, description]) => {
          const chosen = code === language;
          return (
            <button
              key={code}
              type="button"
              data-testid={`lang-option-${code}`}
              aria-pressed={chosen}
              onClick={() => void chooseLanguage(code)}
              className={`flex items-start gap-3 rounded-xl p-4 text-left ring-1 ${chosen ? 'bg-indigo-50 ring-2 ring-indigo-500' : 'bg-white ring-slate-200 hover:bg-slate-50'}`}
            >
              <Flag language={code} />
              <span className="flex-1">
                <span className="block text-sm font-bold text-slate-900">{label}</span>
                <span className="mt-1 block text-xs leading-relaxed text-slate-500">{description}</span>
              </span>
              {chosen && <Check size={18} className="text-indigo-600" />}
            </button>
          );
        })}
      </div>
    </div>
  );
}
