// The figures the library follows: every article's SEO score and word count with the totals
// over the whole list, as the host computes them. The audit centre shows the same totals.
import { useEffect, useSyncExternalStore } from 'react';
import { callHost, onHostEvent, type ArticleFigures, type LibraryTotals } from '../bridge';

export interface LibraryFigures {
  byId: ReadonlyMap<string, ArticleFigures>;
  totals: LibraryTotals | null; // null until the host has answered
}

const empty: LibraryFigures = { byId: new Map(), totals: null };
let figures = empty;
const listeners = new Set<() => void>();
let stopFollowing: (() => void) | null = null;
let asked = false;

function setFigures(next: LibraryFigures): void {
  figures = next;
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function follow(): void {
  if (stopFollowing) return;
  const stops = [
    onHostEvent('article-figures', ({ figures: one, totals }) => {
      const byId = new Map(figures.byId);
      byId.set(one.id, one);
      setFigures({ byId, totals });
    }),
    onHostEvent('library-summary', ({ figures: all, totals }) =>
      setFigures({ byId: new Map(all.map((f) => [f.id, f])), totals }),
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
    setFigures({ byId: new Map(all.map((f) => [f.id, f])), totals });
  } catch {
    asked = false; // the next page to mount asks again
  }
}

// A page showing figures starts following them when it mounts.
export function useLibraryFigures(): LibraryFigures {
  useEffect(() => {
    void loadSummary();
  }, []);
  return useSyncExternalStore(subscribe, () => figures);
}

// A test's fresh start.
export function resetLibraryFigures(): void {
  stopFollowing?.();
  stopFollowing = null;
  asked = false;
  figures = empty;
}
