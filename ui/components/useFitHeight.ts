// A text area as tall as its text, at least its `rows`: it grows and shrinks with what is typed
// and with its width (a narrower column wraps the text onto more lines), so nothing is cut.
import { useEffect, useLayoutEffect, useRef } from 'react';

function fit(area: HTMLTextAreaElement): void {
  area.style.height = 'auto';
  area.style.height = `${area.scrollHeight}px`;
}

export function useFitHeight<T extends HTMLTextAreaElement>(value: string) {
  const ref = useRef<T>(null);
  useLayoutEffect(() => {
    if (ref.current) fit(ref.current);
  }, [value]);
  useEffect(() => {
    const area = ref.current;
    if (!area || typeof ResizeObserver === 'undefined') return;
    let width = area.clientWidth;
    // Only a change of width re-wraps the text; the height changes are fit's own.
    const resizes = new ResizeObserver(() => {
      if (area.clientWidth === width) return;
      width = area.clientWidth;
      fit(area);
    });
    resizes.observe(area);
    return () => resizes.disconnect();
  }, []);
  return ref;
}
