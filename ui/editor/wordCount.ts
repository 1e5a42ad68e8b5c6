// The footer's figures, read from the stored Markdown rather than the editor, so they match
// what is saved. Markup characters count as spaces; list markers and link targets are words.
const MARKUP = /[#*`_~[\]()]/g;

export function countWords(content: string | undefined): number {
  const text = (content ?? '').replace(MARKUP, ' ').trim();
  return text === '' ? 0 : text.split(/\s+/).length;
}

// Minutes at 200 words a minute, rounded up; an empty article still reads "~1 min".
export function readingMinutes(words: number): number {
  return Math.max(1, Math.ceil(words / 200));
}
