// What a writing button reads while a run is going on: the section being written once the host
// has said which, else the button's own busy text.
import { fillText, type Texts } from '../i18n';

export interface WritingProgress {
  section: number;
  total: number;
}

export function writingLabel(t: Texts, progress: WritingProgress | null, busyLabel: string): string {
  return progress ? fillText(t.frame.writingSection, { section: progress.section, total: progress.total }) : busyLabel;
}
