import { Clapperboard, FishingHook } from 'lucide-react';
import type { Article } from '../bridge';
import { fillText, useTexts } from '../i18n';
import { videoScriptText } from './copyTexts';
import CopyButton from './CopyButton';
import { runRepurpose, setRepurposeState, type Duration, type RepurposeState } from './repurposeActions';
import RunButton from './RunButton';

const DURATIONS: Duration[] = [30, 60, 90];

export default function VideoTab({ article, state }: { article: Article; state: RepurposeState }) {
  const r = useTexts().repurpose;
  const script = state.video;
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-2">
        <span className="text-xs font-semibold text-slate-600">{r.durationChoice}</span>
        <div className="flex gap-2">
          {DURATIONS.map((seconds) => (
            <button
              key={seconds}
              type="button"
              data-testid={`duration-${seconds}`}
              aria-pressed={state.duration === seconds}
              onClick={() => setRepurposeState({ duration: seconds })}
              className={`flex-1 rounded-lg px-3 py-2 text-xs font-semibold ring-1 ${state.duration === seconds ? 'bg-indigo-600 text-white ring-indigo-600' : 'bg-white text-slate-700 ring-slate-300'}`}
            >
              {fillText(r.seconds, { seconds })}
            </button>
          ))}
        </div>
      </div>
      <RunButton
        testId="btn-do-video-script"
        idle={r.runVideo}
        busyLabel={r.runningVideo}
        busy={state.busy}
        onRun={() => void runRepurpose(article, 'tiktok')}
      />
      {script && (
        <div data-testid="video-result" className="flex flex-col gap-3 text-sm text-slate-700">
          <p className="font-semibold text-slate-800">
            <Clapperboard size={15} className="mr-1.5 inline align-[-2px] text-indigo-600" aria-hidden="true" />
            {fillText(r.videoTitle, { title: script.title })}
          </p>
          <p>
            <FishingHook size={15} className="mr-1.5 inline align-[-2px] text-indigo-600" aria-hidden="true" />
            <b>{r.videoHook}</b> "{script.hook}"
          </p>
          <div className="flex flex-col gap-2">
            <span className="text-xs font-semibold text-slate-600">{r.scenes}</span>
            {script.scenes.map((scene, index) => (
              <div
                key={index}
                data-testid="video-scene"
                className="grid grid-cols-[6rem_1fr_1fr] gap-3 rounded-lg bg-slate-50 p-3 text-xs"
              >
                <div>
                  <p className="font-bold">{fillText(r.scene, { number: String(scene.sceneNumber ?? '') })}</p>
                  <p className="text-slate-500">{scene.timeRange}</p>
                </div>
                <div>
                  <p className="font-semibold text-slate-600">{r.visualCue}</p>
                  <p>{scene.visualCue}</p>
                </div>
                <div>
                  <p className="font-semibold text-slate-600">{r.voiceover}</p>
                  <p>"{scene.voiceover}"</p>
                </div>
              </div>
            ))}
          </div>
          <p>
            <b>Call to action:</b> {script.callToAction}
          </p>
          <p className="text-indigo-600">{script.hashtags.join(' ')}</p>
          <div>
            <CopyButton
              label={r.copyScript}
              text={videoScriptText(script)}
              copied={state.copied}
              testId="btn-copy-video"
            />
          </div>
        </div>
      )}
    </div>
  );
}
