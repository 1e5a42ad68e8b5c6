import { describe, expect, it } from 'vitest';
import { countWords, readingMinutes } from './wordCount';

describe('the footer figures', () => {
  it.each([
    ['', 0],
    [undefined, 0],
    ['  \n\t ', 0],
    ['# Tiêu đề\n\nMột hai ba', 5],
    ['[link](url)', 2],
    ['- một\n- hai\n1. ba', 6],
    ['**đậm** _nghiêng_ ~gạch~ `mã`', 4],
    ['a#b*c', 3],
    ['chữ\u00a0cách\u3000rộng', 3],
    // JavaScript's white space: line and paragraph separators and the BOM are, a zero-width
    // space, U+180E and NEL are not.
    ['\u2028một\u2029hai\ufeffba\u200bbốn\u180e', 3],
    ['\u0085\u00a0\u1680', 1],
    ['a\u000bb\u000cc', 3],
  ])('counts %j as %i words', (content, words) => {
    expect(countWords(content)).toBe(words);
  });

  it('counts as splitting the text with markup made spaces does', () => {
    const split = (text: string) => {
      const spaced = text.replace(/[#*`_~[\]()]/g, ' ').trim();
      return spaced === '' ? 0 : spaced.split(/\s+/).length;
    };
    const alphabet = ['a', 'ư', ' ', '\n', '\t', '#', '*', '[', ')', '`', '_', '~', '\u00a0', '\u3000', '\u200b', '\ufeff', '\u2028',
      '\u000b', '\u000c', '\r', '\u0085', '\u1680', '\u180e', '\u2000', '\u200a', '\u2029', '\u202f', '\u205f'];
    let seed = 7;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) % alphabet.length;
    for (let n = 0; n < 500; n++) {
      const text = Array.from({ length: n % 40 }, () => alphabet[next()]).join('');
      expect(countWords(text), JSON.stringify(text)).toBe(split(text));
    }
  });

  it.each([
    [0, 1],
    [1, 1],
    [200, 1],
    [201, 2],
    [10_000, 50],
  ])('reads %i words in ~%i min', (words, minutes) => {
    expect(readingMinutes(words)).toBe(minutes);
  });
});
