import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { getView, selectEditorTab } from '../state/viewStore';
import { NARROW_WINDOW, useNarrowWindowFolds } from './useNarrowWindowFolds';

// A window whose width the test sets, as matchMedia reports it.
function windowOf(narrow: boolean) {
  const listeners = new Set<(event: MediaQueryListEvent) => void>();
  const query = {
    matches: narrow,
    addEventListener: (_: string, listener: (event: MediaQueryListEvent) => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: (event: MediaQueryListEvent) => void) => listeners.delete(listener),
  };
  vi.stubGlobal('matchMedia', (media: string) => {
    expect(media).toBe(NARROW_WINDOW);
    return query;
  });
  return (toNarrow: boolean) =>
    act(() => {
      query.matches = toNarrow;
      for (const listener of [...listeners]) listener({ matches: toNarrow } as MediaQueryListEvent);
    });
}

const folds = () => [getView().outlineCollapsed, getView().seoCollapsed];

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('side columns in a narrow window', () => {
  it('fold in a window opened narrow, open when it grows, fold again when it shrinks', () => {
    const resize = windowOf(true);
    renderHook(() => useNarrowWindowFolds());
    expect(folds()).toEqual([true, true]);
    resize(false);
    expect(folds()).toEqual([false, false]);
    resize(true);
    expect(folds()).toEqual([true, true]);
  });

  it('leave a wide window as it is, and the focused editor folded when it grows', () => {
    const resize = windowOf(false);
    renderHook(() => useNarrowWindowFolds());
    expect(folds()).toEqual([false, false]);
    act(() => selectEditorTab('editor'));
    resize(true);
    resize(false);
    expect(folds()).toEqual([true, true]);
  });
});
