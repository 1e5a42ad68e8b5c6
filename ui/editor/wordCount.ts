// The footer's figures, read from the stored Markdown rather than the editor, so they match
// what is saved. Markup characters count as spaces; list markers and link targets are words.
// Counted in one pass without building strings: the body is counted again with every
// keystroke, and on a long article splitting it took a millisecond of the page's time.

// Below U+0080, the characters that part words: ASCII white space and the markup characters.
const PARTS_WORDS = new Uint8Array(128);
for (const c of ' \t\n\v\f\r#*`_~[]()') PARTS_WORDS[c.charCodeAt(0)] = 1;

// Above it, JavaScript's white space (what trim() and /\s/ take), written out: most letters of
// a Vietnamese text lie there, and asking a regular expression about each was slower.
function isWideSpace(code: number): boolean {
  return (
    code === 0xa0 || code === 0x1680 || (code >= 0x2000 && code <= 0x200a) || code === 0x2028 || code === 0x2029 ||
    code === 0x202f || code === 0x205f || code === 0x3000 || code === 0xfeff
  );
}

export function countWords(content: string | undefined): number {
  const text = content ?? '';
  let words = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    const parts = code < 128 ? PARTS_WORDS[code] === 1 : isWideSpace(code);
    if (!parts && !inWord) words++;
    inWord = !parts;
  }
  return words;
}

// Minutes at 200 words a minute, rounded up; an empty article still reads "~1 min".
export function readingMinutes(words: number): number {
  return Math.max(1, Math.ceil(words / 200));
}
