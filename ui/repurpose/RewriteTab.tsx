import { Lightbulb } from 'lucide-react';
import type { Article, RepurposeTone } from '../bridge';
import Button from '../components/Button';
import { pieceCount } from '../components/pieceCount';
import { fillText, useTexts } from '../i18n';
import { undoReplacement } from '../state/backupActions';
import { useReplacementNotice } from '../state/replacementNotice';
import CopyButton from './CopyButton';
import { applyRewrite, runRepurpose, setRepurposeState, type RepurposeState } from './repurposeActions';
import RunButton from './RunButton';

// The panel covers the window's notices, so the undo of an applied rewrite shows here too.
function RewriteUndo() {
  const t = useTexts();
  const notice = useReplacementNotice();
  if (notice?.kind !== 'rewrite') return null;
  return (
    <p data-testid="rewrite-undo" className="flex items-center gap-2 text-xs text-slate-600">
      {fillText(t.replacement.rewriteDone, { title: notice.subject || t.storage.untitled })}
      <button
        type="button"
        data-testid="btn-undo-rewrite"
        onClick={() => void undoReplacement(notice.undoId)}
        className="rounded-md px-2 py-0.5 font-semibold text-indigo-700 ring-1 ring-indigo-300 hover:bg-indigo-50"
      >
        {t.replacement.undo}
      </button>
    </p>
  );
}

export default function RewriteTab({ article, state }: { article: Article; state: RepurposeState }) {
  const t = useTexts();
  const r = t.repurpose;
  const tones: { id: RepurposeTone; label: string; description: string }[] = [
    { id: 'expert', label: r.toneExpert, description: r.toneExpertDesc },
    { id: 'conversational', label: r.toneConversational, description: r.toneConversationalDesc },
    { id: 'comparison', label: r.toneComparison, description: r.toneComparisonDesc },
    { id: 'action_driven', label: r.toneAction, description: r.toneActionDesc },
  ];
  return (
    <div className="flex flex-col gap-4">
      <p className="rounded-xl bg-indigo-50 px-4 py-3 text-xs leading-relaxed text-indigo-900">
        <Lightbulb size={14} className="mr-1 inline align-[-2px] text-amber-500" aria-hidden="true" />
        <b>{r.rewriteNoteLead}</b>
        {r.rewriteNote}
      </p>
      <div className="flex flex-col gap-2">
        <span className="text-xs font-semibold text-slate-600">{r.toneChoice}</span>
        <div className="grid grid-cols-2 gap-2">
          {tones.map((tone) => (
            <button
              key={tone.id}
              type="button"
              data-testid={`tone-${tone.id}`}
              aria-pressed={state.tone === tone.id}
              onClick={() => setRepurposeState({ tone: tone.id })}
              className={`rounded-xl px-3 py-2 text-left ring-1 ${state.tone === tone.id ? 'bg-indigo-50 ring-2 ring-indigo-500' : 'bg-white ring-slate-200 hover:bg-slate-50'}`}
            >
              <span className="block text-sm font-semibold text-slate-800">{tone.label}</span>
              <span className="block text-xs text-slate-500">{tone.description}</span>
            </button>
          ))}
        </div>
      </div>
      <RunButton
        testId="btn-do-semantic-rewrite"
        idle={r.runRewrite}
        busyLabel={r.runningRewrite}
        busy={state.busy}
        onRun={() => void runRepurpose(article, 'rewrite')}
      />
      {state.rewrite && (
        <div data-testid="rewrite-result" className="flex flex-col gap-2">
          {state.applied && (
            <p data-testid="rewrite-applied" className="text-xs font-semibold text-emerald-700">
              {r.applied}
            </p>
          )}
          <RewriteUndo />
          <div className="flex items-center justify-between gap-2">
            <span className="text-xs font-semibold text-slate-700">
              {fillText(r.rewriteResult, { words: pieceCount(state.rewrite) })}
            </span>
            <div className="flex gap-2">
              <CopyButton label={r.copyMarkdown} text={state.rewrite} copied={state.copied} testId="btn-copy-rewrite" />
              <Button
                size="sm"
                variant="primary"
                data-testid="btn-apply-rewritten-content"
                onClick={() => void applyRewrite(article, state.rewrite)}
              >
                {r.apply}
              </Button>
            </div>
          </div>
          <pre className="max-h-72 overflow-auto rounded-xl bg-slate-900 p-4 font-mono text-xs whitespace-pre-wrap text-slate-100">
            {state.rewrite}
          </pre>
        </div>
      )}
    </div>
  );
}
