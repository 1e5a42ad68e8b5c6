import { describe, expect, it } from 'vitest';
import type { Article } from '../bridge';
import { makeArticle } from '../testing/project';
import { scoreBand } from './scoreBands';
import {
  listEntries,
  shownDate,
  type BandFilter,
  type LibraryEntry,
  type SearchMatches,
  type SortKey,
} from './listing';

// A blank article: the listing's rules read only what a case gives.
function article(id: string, members: Partial<Article> = {}): Article {
  return makeArticle(id, { title: '', content: '', createdAt: 0, updatedAt: 0, ...members });
}

function entry(id: string, seoScore: number, wordCount: number, members: Partial<Article> = {}): LibraryEntry {
  return { article: article(id, members), figures: { id, seoScore, wordCount } };
}

// In store order.
const library: LibraryEntry[] = [
  entry('a', 85, 1200, { title: 'Cà phê Đà Lạt', focusKeyword: 'cà phê', updatedAt: 300 }),
  entry('b', 70, 800, { title: 'Trà sữa', metaDescription: 'Hướng dẫn pha TRÂN CHÂU', updatedAt: 100 }),
  entry('c', 59, 1500, { title: 'Bánh mì', focusKeyword: 'bánh mì Sài Gòn', updatedAt: 200 }),
  entry('d', 80, 800, { title: '', updatedAt: 0 }),
  entry('e', 60, 0, { title: 'ăn vặt', updatedAt: 100 }),
];

const ids = (entries: LibraryEntry[]) => entries.map((e) => e.article.id);

describe('listEntries', () => {
  // What the host's search found: id → whether exactly.
  const found = (entries: [string, boolean][]): SearchMatches => new Map(entries);

  it.each<[string, SearchMatches | null, BandFilter, SortKey, string[]]>([
    [
      'everything, newest first (missing time last, ties in store order)',
      null,
      'all',
      'updated',
      ['a', 'c', 'b', 'e', 'd'],
    ],
    [
      'only what the search found',
      found([
        ['c', true],
        ['b', true],
      ]),
      'all',
      'updated',
      ['c', 'b'],
    ],
    [
      'exact finds before those found without marks',
      found([
        ['a', false],
        ['b', true],
        ['c', false],
      ]),
      'all',
      'updated',
      ['b', 'a', 'c'],
    ],
    ['nothing found', found([]), 'all', 'updated', []],
    ['band high is 80 and above', null, 'high', 'updated', ['a', 'd']],
    ['band med is 60 to 79', null, 'med', 'updated', ['b', 'e']],
    ['band low is under 60', null, 'low', 'updated', ['c']],
    [
      'search and band together',
      found([
        ['a', true],
        ['b', true],
      ]),
      'med',
      'updated',
      ['b'],
    ],
    ['by score, highest first', null, 'all', 'score', ['a', 'd', 'b', 'e', 'c']],
    [
      'a search keeps the sort within exact and marked finds',
      found([
        ['a', false],
        ['c', false],
        ['e', true],
      ]),
      'all',
      'score',
      ['e', 'a', 'c'],
    ],
    ['by words, equal counts in store order', null, 'all', 'words', ['c', 'a', 'b', 'd', 'e']],
    [
      'by title: the untitled first, Vietnamese letters in their places',
      null,
      'all',
      'title',
      ['d', 'e', 'c', 'a', 'b'],
    ],
  ])('%s', (_name, matches, band, sort, expected) => {
    expect(ids(listEntries(library, matches, band, sort, 'vi'))).toEqual(expected);
  });

  it('orders titles by the Vietnamese alphabet: A, Ă, Â, then D before Đ', () => {
    const titles = ['Đa', 'Dz', 'Âa', 'Ăz', 'Ab', 'Ba'];
    const entries = titles.map((title, i) => entry(String(i), 0, 0, { title }));
    const sorted = listEntries(entries, null, 'all', 'title', 'vi').map((e) => e.article.title);
    // A plain accent-folding order would give Âa, Ab, Ăz and Đa before Dz.
    expect(sorted).toEqual(['Ab', 'Ăz', 'Âa', 'Ba', 'Dz', 'Đa']);
  });

  it('keeps the article list unchanged', () => {
    const before = ids(library);
    listEntries(library, null, 'all', 'score', 'vi');
    expect(ids(library)).toEqual(before);
  });

  it('counts an article whose figures have not arrived as scoring 0', () => {
    const waiting: LibraryEntry = { article: article('x', { title: 'x' }), figures: undefined };
    expect(ids(listEntries([waiting, ...library], null, 'low', 'updated', 'vi'))).toEqual(['c', 'x']);
  });
});

describe('scoreBand', () => {
  it.each([
    [100, 'high'],
    [80, 'high'],
    [79, 'med'],
    [60, 'med'],
    [59, 'low'],
    [0, 'low'],
  ])('%i is %s', (score, band) => {
    expect(scoreBand(score)).toBe(band);
  });
});

describe('shownDate', () => {
  const day = Date.UTC(2025, 2, 14, 12);
  it.each<[string, Partial<Article>, 'vi' | 'en', string]>([
    ['the update time, in Vietnamese', { updatedAt: day, createdAt: 1 }, 'vi', '14 thg 3, 2025'],
    ['the update time, in English', { updatedAt: day }, 'en', 'Mar 14, 2025'],
    ['the creation time when never updated', { createdAt: day }, 'en', 'Mar 14, 2025'],
    ['now when neither is known', {}, 'en', 'Mar 14, 2025'],
  ])('%s', (_name, members, language, expected) => {
    expect(shownDate(article('x', members), language, day)).toBe(expected);
  });
});
