import { describe, expect, it } from 'vitest';
import { readingMinutes } from './wordCount';

describe('the footer’s reading time', () => {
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
