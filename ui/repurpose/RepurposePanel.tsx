// The repurposing dialog: four channel tabs over the open article, each with its run button,
// its latest result and a copy button; the rewrite can replace the article's text.
import type { Article } from '../bridge';
import Button from '../components/Button';
import Dialog from '../components/Dialog';
import { useTexts } from '../i18n';
import EmailTab from './EmailTab';
import RewriteTab from './RewriteTab';
import { setRepurposeState, useRepurposeState, type RepurposeTab } from './repurposeActions';
import SocialTab from './SocialTab';
import VideoTab from './VideoTab';

export interface RepurposePanelProps {
  article: Article;
  onClose: () => void;
}

export default function RepurposePanel({ article, onClose }: RepurposePanelProps) {
  const t = useTexts();
  const state = useRepurposeState();
  const tabs: { id: RepurposeTab; label: string }[] = [
    { id: 'rewrite', label: t.repurpose.tabRewrite },
    { id: 'tiktok', label: t.repurpose.tabVideo },
    { id: 'social', label: t.repurpose.tabSocial },
    { id: 'email', label: 'Email Newsletter' },
  ];
  return (
    <Dialog
      labelledBy="repurpose-panel-title"
      onClose={onClose}
      testId="modal-multi-channel-repurposing"
      className="max-w-3xl select-none"
    >
      <header className="flex items-start justify-between gap-4 border-b border-slate-100 px-6 py-4">
        <div>
          <div className="flex items-center gap-2">
            <h2 id="repurpose-panel-title" className="text-base font-bold text-slate-800">
              {t.repurpose.title}
            </h2>
            <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-[10px] font-bold text-emerald-700">
              100% Unique AI
            </span>
          </div>
          <p className="text-xs text-slate-500">{t.repurpose.subtitle}</p>
        </div>
        <Button
          variant="ghost"
          size="sm"
          aria-label={t.frame.close}
          data-testid="btn-close-repurposing-modal"
          onClick={onClose}
        >
          ✕
        </Button>
      </header>

      <div role="tablist" className="flex gap-1 border-b border-slate-100 px-6 pt-3">
        {tabs.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={state.tab === id}
            data-testid={`tab-repurpose-${id}`}
            onClick={() => setRepurposeState({ tab: id })}
            className={`rounded-t-lg px-3 py-2 text-xs font-semibold ${state.tab === id ? 'bg-indigo-50 text-indigo-700' : 'text-slate-500 hover:text-slate-800'}`}
          >
            {label}
          </button>
        ))}
      </div>

      <div className="overflow-y-auto px-6 py-4">
        {state.tab === 'rewrite' && <RewriteTab article={article} state={state} />}
        {state.tab === 'tiktok' && <VideoTab article={article} state={state} />}
        {state.tab === 'social' && <SocialTab article={article} state={state} />}
        {state.tab === 'email' && <EmailTab article={article} state={state} />}
      </div>

      <footer className="flex items-center justify-between gap-2 border-t border-slate-100 px-6 py-3">
        <span className="text-[11px] text-slate-400">Vellora Multi-Channel Repurposing Engine • Gemini 2.5 AI</span>
        <Button data-testid="btn-close-repurposing-footer" onClick={onClose}>
          {t.frame.close}
        </Button>
      </footer>
    </Dialog>
  );
}
