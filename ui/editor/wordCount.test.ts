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
  ])('counts %j as %i words', (content, words) => {
    expect(countWords(content)).toBe(words);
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
