// What the library table lists: the articles the search found and in the score band, in the
// chosen order. Scores, word counts and the search are the host's; this only filters and
// orders them.
import type { Article, ArticleFigures } from '../bridge';
import type { Language } from '../i18n';
import { scoreBand, type ScoreBand } from './scoreBands';

export type BandFilter = 'all' | ScoreBand;
export type SortKey = 'updated' | 'score' | 'words' | 'title';

export interface LibraryEntry {
  article: Article;
  figures: ArticleFigures | undefined; // undefined until the host has sent them
}

// What a search of the library found, as the host answers it (library_search): each found
// article's id, with whether the query is in it as typed rather than only without marks.
export type SearchMatches = ReadonlyMap<string, boolean>;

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

// Equal keys keep the list's order (Array.prototype.sort is stable). With a search (matches not
// null), only what it found is listed, exact matches first, each part in the chosen order.
export function listEntries(
  entries: readonly LibraryEntry[],
  matches: SearchMatches | null,
  band: BandFilter,
  sort: SortKey,
  language: Language,
): LibraryEntry[] {
  const found = (entry: LibraryEntry) => !matches || matches.has(entry.article.id);
  const listed = entries
    .filter((entry) => inBand(scoreOf(entry), band) && found(entry))
    .sort(comparator(sort, language));
  if (!matches) return listed;
  const exact = (entry: LibraryEntry) => matches.get(entry.article.id) === true;
  return [...listed.filter(exact), ...listed.filter((entry) => !exact(entry))];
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
