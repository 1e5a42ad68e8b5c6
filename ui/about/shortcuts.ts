// The keyboard shortcuts the about page lists, written for the platform the page runs on.
import type { PlatformKind } from '../bridge';
import { fillText, type Texts } from '../i18n';

export interface Shortcut {
  keys: string;
  action: string;
}

export function shortcutsFor(t: Texts, platform: PlatformKind): Shortcut[] {
  const a = t.aboutPage;
  const mod = platform === 'macos' ? 'Cmd' : 'Ctrl';
  const keys = (...parts: string[]) => parts.join(' + ');
  return [
    { keys: keys(mod, 'B'), action: a.shortcutBold },
    { keys: keys(mod, 'I'), action: a.shortcutItalic },
    { keys: keys(mod, 'Alt', '1'), action: fillText(a.shortcutHeading, { level: 1 }) },
    { keys: keys(mod, 'Alt', '2'), action: fillText(a.shortcutHeading, { level: 2 }) },
    { keys: keys(mod, 'Alt', '3'), action: fillText(a.shortcutHeading, { level: 3 }) },
    { keys: keys(mod, 'Z'), action: a.shortcutUndo },
    { keys: platform === 'macos' ? keys('Cmd', 'Shift', 'Z') : keys('Ctrl', 'Y'), action: a.shortcutRedo },
    { keys: keys(mod, 'S'), action: a.shortcutSave },
  ];
}
