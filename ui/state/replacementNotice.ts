// The notice after a replacement from outside the editor (an applied rewrite, an outline run,
// a restored version): what was replaced, with "Hoàn tác" / "Undo", for NOTICE_MS. The host
// undoes only its latest replacement, so a newer notice takes the place of an older one.
import { createTimedNotice } from '../lib/timedNotice';

export type ReplacementKind = 'rewrite' | 'outline' | 'version';

export interface ReplacementNotice {
  undoId: number;
  kind: ReplacementKind;
  subject: string; // the article's title, or the version's number
}

export const REPLACEMENT_NOTICE_MS = 15000;

const notice = createTimedNotice<ReplacementNotice>(REPLACEMENT_NOTICE_MS);

export function useReplacementNotice(): ReplacementNotice | null {
  return notice.use();
}

export function showReplacementNotice(next: ReplacementNotice): void {
  notice.show(next);
}

// Only the notice of that replacement: a newer one stays.
export function dismissReplacementNotice(undoId: number): void {
  if (notice.get()?.undoId === undoId) notice.hide();
}

// A test's fresh start.
export function resetReplacementNotice(): void {
  notice.reset();
}
