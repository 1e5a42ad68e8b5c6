import { useEffect } from 'react';
import { getView, updateView } from '../state/viewStore';

// Below a 1280 px window the editor between two open side columns would be under 560 px wide:
// there both columns fold to their strips (each still opens by hand), and they open again when
// the window grows past it, unless the writer chose the focused editor tab. For the frame,
// which lives as long as the window.
export const NARROW_WINDOW = '(max-width: 1279px)';

export function useNarrowWindowFolds(): void {
  useEffect(() => {
    const narrow = window.matchMedia?.(NARROW_WINDOW);
    if (!narrow) return;
    const fold = (folded: boolean) => {
      if (!folded && getView().editorTab === 'editor') return;
      updateView({ outlineCollapsed: folded, seoCollapsed: folded });
    };
    if (narrow.matches) fold(true);
    const onChange = (event: MediaQueryListEvent) => fold(event.matches);
    narrow.addEventListener('change', onChange);
    return () => narrow.removeEventListener('change', onChange);
  }, []);
}
