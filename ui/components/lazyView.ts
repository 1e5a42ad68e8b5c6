// Views and overlays the workspace does not show at start live in chunks of their own, so the
// first script is only what the workspace needs. Once the workspace is up and the browser is
// idle, their chunks are fetched anyway, so opening one is still instant.
import { lazy, type ComponentType } from 'react';

type Load<P> = () => Promise<{ default: ComponentType<P> }>;

const loads: Array<() => Promise<unknown>> = [];

export function lazyView<P extends object>(load: Load<P>) {
  loads.push(load);
  return lazy(load);
}

/** Loads every lazy view's chunk when the browser has nothing else to do; returns a canceller. */
export function preloadLazyViewsWhenIdle(): () => void {
  // The module map keeps each chunk, so a later render does not fetch it again. A failed fetch
  // is left to the render that needs it, which shows the error.
  const preload = () => loads.forEach((load) => void load().catch(() => undefined));
  if (typeof window.requestIdleCallback === 'function') {
    const id = window.requestIdleCallback(preload, { timeout: 3000 });
    return () => window.cancelIdleCallback(id);
  }
  const id = window.setTimeout(preload, 1500);
  return () => window.clearTimeout(id);
}
