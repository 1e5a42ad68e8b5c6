// Which rows of a long table are worth drawing: those inside the scrolling view, plus two on
// either side.
// A library of a thousand articles then draws a few dozen rows per keystroke instead of all.
import { useLayoutEffect, useState, type RefObject } from 'react';

export interface RowWindow {
  start: number;
  end: number; // one past the last row drawn
}

const MARGIN_ROWS = 2;
// Without a measured view (a test's document has no layout) the first rows are drawn.
const UNMEASURED_ROWS = 60;

// The scroller is passed as an element (kept in its owner's state): a parent's ref is not yet
// set when a child's layout effects run.
export function useVisibleRows(
  scroller: HTMLElement | null,
  body: RefObject<HTMLElement | null>,
  count: number,
  rowHeight: number,
): RowWindow {
  // Until measured, the view is taken to be the window at the top of the list.
  const [view, setView] = useState(() => ({ top: 0, height: window.innerHeight }));

  useLayoutEffect(() => {
    const outer = scroller;
    const inner = body.current;
    if (!outer || !inner) return;
    const measure = () => {
      const offset = inner.getBoundingClientRect().top - outer.getBoundingClientRect().top;
      setView((last) => {
        const next = { top: -offset, height: outer.clientHeight };
        return last.top === next.top && last.height === next.height ? last : next;
      });
    };
    outer.addEventListener('scroll', measure, { passive: true });
    // The first measure comes with the resize observer's first report, after the layout the
    // next frame does anyway: opening the view forces no layout of its own.
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    if (resizes) resizes.observe(outer);
    else measure();
    return () => {
      outer.removeEventListener('scroll', measure);
      resizes?.disconnect();
    };
  }, [scroller, body]);

  if (view.height === 0) return { start: 0, end: Math.min(count, UNMEASURED_ROWS) };
  const start = Math.max(0, Math.floor(view.top / rowHeight) - MARGIN_ROWS);
  const end = Math.min(count, Math.ceil((view.top + view.height) / rowHeight) + MARGIN_ROWS);
  return { start: Math.min(start, end), end };
}
