import type { Article, RepurposeTone } from '../bridge';
import Button from '../components/Button';
import { pieceCount } from '../components/pieceCount';
import CopyButton from './CopyButton';
import { applyRewrite, runRepurpose, setRepurposeState, type RepurposeState } from './repurposeActions';
import RunButton from './RunButton';

const TONES: { id: RepurposeTone; label: string; description: string }[] = [
  { id: 'expert', label: 'Chuyên Gia Uy Tín', description: 'Sâu sắc, số liệu dẫn chứng' },
  { id: 'conversational', label: 'Thân Mật Trò Chuyện', description: 'Gần gũi, chia sẻ trải nghiệm' },
  { id: 'comparison', label: 'So Sánh Đa Chiều', description: 'Khách quan, cân nhắc ưu nhược' },
  { id: 'action_driven', label: 'Thúc Đẩy Hành Động', description: 'Tập trung chuyển đổi CRO' },
];

export default function RewriteTab({ article, state }: { article: Article; state: RepurposeState }) {
  return (
    <div className="flex flex-col gap-4">
      <p className="rounded-xl bg-indigo-50 px-4 py-3 text-xs leading-relaxed text-indigo-900">
        💡 <b>Khác biệt với Spin từ cơ học:</b> Tính năng này sử dụng trí tuệ nhân tạo để hiểu trọn vẹn ngữ cảnh bài viết
        và viết lại với câu từ, ví dụ và góc nhìn hoàn toàn mới mà không làm mất đi các tiêu chí On-Page SEO và từ khóa chính.
      </p>
      <div className="flex flex-col gap-2">
        <span className="text-xs font-semibold text-slate-600">Chọn phong cách biến tấu:</span>
        <div className="grid grid-cols-2 gap-2">
          {TONES.map((tone) => (
            <button key={tone.id} type="button" data-testid={`tone-${tone.id}`} aria-pressed={state.tone === tone.id}
              onClick={() => setRepurposeState({ tone: tone.id })}
              className={`rounded-xl px-3 py-2 text-left ring-1 ${state.tone === tone.id ? 'bg-indigo-50 ring-2 ring-indigo-500' : 'bg-white ring-slate-200 hover:bg-slate-50'}`}>
              <span className="block text-sm font-semibold text-slate-800">{tone.label}</span>
              <span className="block text-xs text-slate-500">{tone.description}</span>
            </button>
          ))}
        </div>
      </div>
      <RunButton testId="btn-do-semantic-rewrite" idle="✨ Bắt Đầu Biến Tấu Không Trùng Lặp"
        busyLabel="AI Đang Viết Lại Bài Viết..." busy={state.busy} onRun={() => void runRepurpose(article, 'rewrite')} />
      {state.rewrite && (
        <div data-testid="rewrite-result" className="flex flex-col gap-2">
          {state.applied && (
            <p data-testid="rewrite-applied" className="text-xs font-semibold text-emerald-700">
              ✓ Đã thay thế nội dung bài viết trong Workspace thành công!
            </p>
          )}
          <div className="flex items-center justify-between gap-2">
            <span className="text-xs font-semibold text-slate-700">Kết quả bài viết mới ({pieceCount(state.rewrite)} từ):</span>
            <div className="flex gap-2">
              <CopyButton label="Sao chép Markdown" text={state.rewrite} copied={state.copied} testId="btn-copy-rewrite" />
              <Button size="sm" variant="primary" data-testid="btn-apply-rewritten-content"
                onClick={() => void applyRewrite(article, state.rewrite)}>
                Áp dụng vào Workspace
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
