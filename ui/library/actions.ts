// The figures the library follows: every article's SEO score and word count with the totals
// over the whole list, as the host computes them (the audit centre shows the same totals), and
// the library's search, which the host answers.
import { useEffect, useState } from 'react';
import { callHost, onHostEvent, type Article, type ArticleFigures, type LibraryTotals } from '../bridge';
import { createStore } from '../lib/createStore';
import type { SearchMatches } from './listing';

export interface LibraryFigures {
  byId: ReadonlyMap<string, ArticleFigures>;
  totals: LibraryTotals | null; // null until the host has answered
}

const empty: LibraryFigures = { byId: new Map(), totals: null };
const figures = createStore(empty);
let stopFollowing: (() => void) | null = null;
let asked = false;

function follow(): void {
  if (stopFollowing) return;
  const stops = [
    onHostEvent('article-figures', ({ figures: one, totals }) => {
      const byId = new Map(figures.get().byId);
      byId.set(one.id, one);
      figures.set({ byId, totals });
    }),
    onHostEvent('library-summary', ({ figures: all, totals }) =>
      figures.set({ byId: new Map(all.map((f) => [f.id, f])), totals }),
    ),
  ];
  stopFollowing = () => stops.forEach((stop) => stop());
}

// Asked once; from then on the events keep the figures current, so opening a page again
// redraws nothing when the answer comes.
async function loadSummary(): Promise<void> {
  if (asked) return;
  asked = true;
  follow();
  try {
    const { figures: all, totals } = await callHost('library_summary');
    figures.set({ byId: new Map(all.map((f) => [f.id, f])), totals });
  } catch {
    asked = false; // the next page to mount asks again
  }
}

// A page showing figures starts following them when it mounts.
export function useLibraryFigures(): LibraryFigures {
  useEffect(() => {
    void loadSummary();
  }, []);
  return figures.use();
}

// What the host finds for the search text (null for an empty one: everything), asked again
// when the text or the articles change. Until the newest answer arrives the last one stays; a
// refused search finds nothing.
export function useLibrarySearch(query: string, articles: readonly Article[]): SearchMatches | null {
  const [answer, setAnswer] = useState<{ query: string; matches: SearchMatches } | null>(null);
  useEffect(() => {
    if (query === '') return;
    let current = true;
    callHost('library_search', { query }).then(
      ({ matches }) => current && setAnswer({ query, matches: new Map(matches.map((m) => [m.id, m.exact])) }),
      () => current && setAnswer({ query, matches: new Map() }),
    );
    return () => {
      current = false;
    };
  }, [query, articles]);
  if (query === '') return null;
  return answer?.matches ?? null;
}

// A test's fresh start.
export function resetLibraryFigures(): void {
  stopFollowing?.();
  stopFollowing = null;
  asked = false;
  figures.set(empty);
}
