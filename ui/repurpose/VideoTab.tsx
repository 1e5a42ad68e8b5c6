import type { Article } from '../bridge';
import { videoScriptText } from './copyTexts';
import CopyButton from './CopyButton';
import { runRepurpose, setRepurposeState, type Duration, type RepurposeState } from './repurposeActions';
import RunButton from './RunButton';

const DURATIONS: Duration[] = [30, 60, 90];

export default function VideoTab({ article, state }: { article: Article; state: RepurposeState }) {
  const script = state.video;
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-2">
        <span className="text-xs font-semibold text-slate-600">Thời lượng kịch bản mục tiêu:</span>
        <div className="flex gap-2">
          {DURATIONS.map((seconds) => (
            <button key={seconds} type="button" data-testid={`duration-${seconds}`} aria-pressed={state.duration === seconds}
              onClick={() => setRepurposeState({ duration: seconds })}
              className={`flex-1 rounded-lg px-3 py-2 text-xs font-semibold ring-1 ${state.duration === seconds ? 'bg-indigo-600 text-white ring-indigo-600' : 'bg-white text-slate-700 ring-slate-300'}`}>
              {seconds} Giây
            </button>
          ))}
        </div>
      </div>
      <RunButton testId="btn-do-video-script" idle="✨ Tạo Kịch Bản Video Ngắn" busyLabel="Đang Lên Kịch Bản Phân Cảnh..."
        busy={state.busy} onRun={() => void runRepurpose(article, 'tiktok')} />
      {script && (
        <div data-testid="video-result" className="flex flex-col gap-3 text-sm text-slate-700">
          <p className="font-semibold text-slate-800">🎬 Tiêu đề Video: {script.title}</p>
          <p>
            <b>🪝 Hook 3 Giây Đầu:</b> "{script.hook}"
          </p>
          <div className="flex flex-col gap-2">
            <span className="text-xs font-semibold text-slate-600">Bảng Phân Cảnh Chi Tiết:</span>
            {script.scenes.map((scene, index) => (
              <div key={index} data-testid="video-scene" className="grid grid-cols-[6rem_1fr_1fr] gap-3 rounded-lg bg-slate-50 p-3 text-xs">
                <div>
                  <p className="font-bold">Cảnh {scene.sceneNumber}</p>
                  <p className="text-slate-500">{scene.timeRange}</p>
                </div>
                <div>
                  <p className="font-semibold text-slate-600">Hình ảnh & Thao tác:</p>
                  <p>{scene.visualCue}</p>
                </div>
                <div>
                  <p className="font-semibold text-slate-600">Lời thoại:</p>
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
            <CopyButton label="Sao chép kịch bản" text={videoScriptText(script)} copied={state.copied} testId="btn-copy-video" />
          </div>
        </div>
      )}
    </div>
  );
}
