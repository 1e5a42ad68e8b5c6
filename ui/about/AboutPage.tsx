// The about page: what Vellora is, its four main features, the keyboard shortcuts and what it
// is built with.
import { ArrowLeft, Keyboard, Layers, Sparkles } from 'lucide-react';
import { platformKind } from '../bridge';
import Button from '../components/Button';
import { LogoMark } from '../components/icons';
import { useTexts } from '../i18n';
import { showView } from '../state/viewStore';
import { shortcutsFor } from './shortcuts';
import { techStack } from './techStack';

export default function AboutPage() {
  const t = useTexts();
  const features = [
    [t.about.feature1Title, t.about.feature1Desc],
    [t.about.feature2Title, t.about.feature2Desc],
    [t.about.feature3Title, t.about.feature3Desc],
    [t.about.feature4Title, t.about.feature4Desc],
  ];

  return (
    <section data-testid="page-about" className="flex-1 overflow-y-auto px-8 py-6">
      <header className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h1 className="text-2xl font-extrabold tracking-tight text-slate-900">{t.about.pageTitle}</h1>
          <p className="mt-1 text-sm text-slate-500">{t.about.pageSubtitle}</p>
        </div>
        <Button data-testid="btn-about-back-to-workspace" onClick={() => showView('workspace')}>
          <ArrowLeft size={16} />
          {t.common.backToWorkspace}
        </Button>
      </header>

      <div className="mt-6 flex gap-5 rounded-2xl bg-gradient-to-br from-indigo-600 to-violet-700 p-6 text-white">
        <LogoMark />
        <div className="min-w-0">
          <div className="flex items-center gap-3">
            <p className="text-xl font-extrabold">Vellora Desktop</p>
            <span data-testid="about-version" className="rounded-full bg-white/20 px-2.5 py-0.5 text-xs font-bold">
              {t.about.version}
            </span>
          </div>
          <p className="mt-2 text-base font-bold">{t.aboutPage.bannerHeading}</p>
          <p className="mt-2 text-sm leading-relaxed text-indigo-100">{t.about.mission}</p>
        </div>
      </div>

      <h2 className="mt-8 flex items-center gap-2 text-lg font-bold text-slate-900">
        <Sparkles size={18} className="text-indigo-500" />
        {t.about.featuresTitle}
      </h2>
      <div className="mt-3 grid grid-cols-2 gap-4">
        {features.map(([title, description]) => (
          <div key={title} className="rounded-2xl bg-white p-5 ring-1 ring-slate-200">
            <p className="text-sm font-bold text-slate-900">{title}</p>
            <p className="mt-1 text-xs leading-relaxed text-slate-500">{description}</p>
          </div>
        ))}
      </div>

      <div className="mt-8 grid grid-cols-1 gap-6 xl:grid-cols-2">
        <div>
          <h2 className="flex items-center gap-2 text-lg font-bold text-slate-900">
            <Keyboard size={18} className="text-indigo-500" />
            {t.about.shortcutsTitle}
          </h2>
          <ul
            data-testid="about-shortcuts"
            className="mt-3 divide-y divide-slate-100 rounded-2xl bg-white ring-1 ring-slate-200"
          >
            {shortcutsFor(t, platformKind()).map(({ keys, action }) => (
              <li key={keys} className="flex items-center justify-between gap-4 px-5 py-2.5">
                <span className="text-sm text-slate-700">{action}</span>
                <kbd className="rounded-md bg-slate-100 px-2 py-0.5 font-mono text-xs font-semibold text-slate-700 ring-1 ring-slate-200">
                  {keys}
                </kbd>
              </li>
            ))}
          </ul>
        </div>
        <div>
          <h2 className="flex items-center gap-2 text-lg font-bold text-slate-900">
            <Layers size={18} className="text-indigo-500" />
            {t.about.techStackTitle}
          </h2>
          <ul
            data-testid="about-tech-stack"
            className="mt-3 divide-y divide-slate-100 rounded-2xl bg-white ring-1 ring-slate-200"
          >
            {techStack(t).map(({ name, role, description }) => (
              <li key={name} className="px-5 py-2.5">
                <p className="flex items-center gap-2 text-sm font-bold text-slate-900">
                  {name}
                  <span className="rounded-full bg-indigo-50 px-2 py-0.5 text-[10px] font-bold text-indigo-600">
                    {role}
                  </span>
                </p>
                <p className="mt-0.5 text-xs text-slate-500">{description}</p>
              </li>
            ))}
          </ul>
        </div>
      </div>
    </section>
  );
}
