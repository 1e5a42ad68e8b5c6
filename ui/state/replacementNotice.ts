// The notice after a replacement from outside the editor (an applied rewrite, an outline run,
// a restored version): what was replaced, with "Hoàn tác" / "Undo", for NOTICE_MS. The host
// undoes only its latest replacement, so a newer notice takes the place of an older one.
import { createStore } from '../lib/createStore';

export type ReplacementKind = 'rewrite' | 'outline' | 'version';

export interface ReplacementNotice {
  undoId: number;
  kind: ReplacementKind;
  subject: string; // the article's title, or the version's number
}

export const REPLACEMENT_NOTICE_MS = 15000;

const notice = createStore<ReplacementNotice | null>(null);
let timer: ReturnType<typeof setTimeout> | undefined;

export function useReplacementNotice(): ReplacementNotice | null {
  return notice.use();
}

export function showReplacementNotice(next: ReplacementNotice): void {
  clearTimeout(timer);
  notice.set(next);
  timer = setTimeout(() => dismissReplacementNotice(next.undoId), REPLACEMENT_NOTICE_MS);
}

// Only the notice of that replacement: a newer one stays.
export function dismissReplacementNotice(undoId: number): void {
  if (notice.get()?.undoId === undoId) notice.set(null);
}

// A test's fresh start.
export function resetReplacementNotice(): void {
  clearTimeout(timer);
  notice.set(null);
}
