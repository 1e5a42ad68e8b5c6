import { ArrowRight } from 'lucide-react';
import type { Article } from '../bridge';
import { useTexts } from '../i18n';
import { socialPostText } from './copyTexts';
import CopyButton from './CopyButton';
import { runRepurpose, setRepurposeState, type Platform, type RepurposeState } from './repurposeActions';
import RunButton from './RunButton';

const PLATFORMS: { id: Platform; label: string }[] = [
  { id: 'facebook', label: 'Facebook Post' },
  { id: 'linkedin', label: 'LinkedIn Article' },
];

export default function SocialTab({ article, state }: { article: Article; state: RepurposeState }) {
  const r = useTexts().repurpose;
  const post = state.social;
  return (
    <div className="flex flex-col gap-4">
      <div className="flex gap-2">
        {PLATFORMS.map((platform) => (
          <button
            key={platform.id}
            type="button"
            data-testid={`platform-${platform.id}`}
            aria-pressed={state.platform === platform.id}
            onClick={() => setRepurposeState({ platform: platform.id })}
            className={`flex-1 rounded-lg px-3 py-2 text-xs font-semibold ring-1 ${state.platform === platform.id ? 'bg-indigo-600 text-white ring-indigo-600' : 'bg-white text-slate-700 ring-slate-300'}`}
          >
            {platform.label}
          </button>
        ))}
      </div>
      <RunButton
        testId="btn-do-social-post"
        idle={r.runSocial}
        busyLabel={r.runningSocial}
        busy={state.busy}
        onRun={() => void runRepurpose(article, 'social')}
      />
      {post && (
        <div
          data-testid="social-result"
          className="flex flex-col gap-2 rounded-xl bg-slate-50 p-4 text-sm text-slate-700"
        >
          <p className="font-bold text-slate-800">{post.hook}</p>
          <p className="whitespace-pre-line">{post.body}</p>
          {/* On screen an arrow; the copied post keeps its "👉", for the app it is pasted into. */}
          <p>
            <ArrowRight size={14} className="mr-1.5 inline align-[-2px] text-indigo-600" aria-hidden="true" />
            {post.callToAction}
          </p>
          <p className="text-indigo-600">{post.hashtags.join(' ')}</p>
          <div>
            <CopyButton label={r.copyPost} text={socialPostText(post)} copied={state.copied} testId="btn-copy-social" />
          </div>
        </div>
      )}
    </div>
  );
}
