// What the library table lists: the articles that match the search and the score band, in the
// chosen order. Scores and word counts are the host's; this only filters and orders them.
import type { Article, ArticleFigures } from '../bridge';
import type { Language } from '../i18n';
import { scoreBand, type ScoreBand } from './scoreBands';

export type BandFilter = 'all' | ScoreBand;
export type SortKey = 'updated' | 'score' | 'words' | 'title';

export interface LibraryEntry {
  article: Article;
  figures: ArticleFigures | undefined; // undefined until the host has sent them
}

// The three searched members, lower-cased once per article version: a keystroke in a library
// of a thousand articles then costs a thousand substring tests, not three thousand lower-casings.
const haystacks = new WeakMap<Article, string[]>();

function haystackOf(article: Article): string[] {
  let found = haystacks.get(article);
  if (!found) {
    found = [article.title, article.focusKeyword, article.metaDescription].map((text) => (text ?? '').toLowerCase());
    haystacks.set(article, found);
  }
  return found;
}

export function matchesSearch(article: Article, search: string): boolean {
  if (search === '') return true;
  const needle = search.toLowerCase();
  return haystackOf(article).some((text) => text.includes(needle));
}

function inBand(score: number, band: BandFilter): boolean {
  return band === 'all' || scoreBand(score) === band;
}

const collators: Record<Language, Intl.Collator> = {
  vi: new Intl.Collator('vi'),
  en: new Intl.Collator('en-US'),
};

const scoreOf = (entry: LibraryEntry) => entry.figures?.seoScore ?? 0;
const wordsOf = (entry: LibraryEntry) => entry.figures?.wordCount ?? 0;

function comparator(sort: SortKey, language: Language): (a: LibraryEntry, b: LibraryEntry) => number {
  switch (sort) {
    case 'updated':
      return (a, b) => (b.article.updatedAt || 0) - (a.article.updatedAt || 0);
    case 'score':
      return (a, b) => scoreOf(b) - scoreOf(a);
    case 'words':
      return (a, b) => wordsOf(b) - wordsOf(a);
    case 'title': {
      const { compare } = collators[language];
      return (a, b) => compare(a.article.title ?? '', b.article.title ?? '');
    }
  }
}

// Equal keys keep the list's order (Array.prototype.sort is stable).
export function listEntries(
  entries: readonly LibraryEntry[],
  search: string,
  band: BandFilter,
  sort: SortKey,
  language: Language,
): LibraryEntry[] {
  const listed = entries.filter((entry) => inBand(scoreOf(entry), band) && matchesSearch(entry.article, search));
  return listed.sort(comparator(sort, language));
}

const dateFormats: Record<Language, Intl.DateTimeFormat> = {
  vi: new Intl.DateTimeFormat('vi-VN', { month: 'short', day: 'numeric', year: 'numeric' }),
  en: new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', year: 'numeric' }),
};

export function shownDate(article: Article, language: Language, now = Date.now()): string {
  return dateFormats[language].format(new Date(article.updatedAt || article.createdAt || now));
}

// The system's digit grouping (one formatter: toLocaleString makes a new one per call).
const numbers = new Intl.NumberFormat();

export function grouped(value: number): string {
  return numbers.format(value);
}
