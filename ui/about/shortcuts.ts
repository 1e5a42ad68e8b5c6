// The keyboard shortcuts the about page lists, written for the platform the page runs on.
import type { PlatformKind } from '../bridge';

export interface Shortcut {
  keys: string;
  action: string;
}

export function shortcutsFor(platform: PlatformKind): Shortcut[] {
  const mod = platform === 'macos' ? 'Cmd' : 'Ctrl';
  const keys = (...parts: string[]) => parts.join(' + ');
  return [
    { keys: keys(mod, 'B'), action: 'In đậm văn bản (Bold)' },
    { keys: keys(mod, 'I'), action: 'In nghiêng văn bản (Italic)' },
    { keys: keys(mod, 'Alt', '1'), action: 'Định dạng Heading 1' },
    { keys: keys(mod, 'Alt', '2'), action: 'Định dạng Heading 2' },
    { keys: keys(mod, 'Alt', '3'), action: 'Định dạng Heading 3' },
    { keys: keys(mod, 'Z'), action: 'Hoàn tác thao tác (Undo)' },
    { keys: platform === 'macos' ? keys('Cmd', 'Shift', 'Z') : keys('Ctrl', 'Y'), action: 'Làm lại thao tác (Redo)' },
    { keys: keys(mod, 'S'), action: 'Lưu bài viết vào bộ nhớ' },
  ];
}
