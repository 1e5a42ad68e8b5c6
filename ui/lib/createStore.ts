// One value that React components follow: get() and set() from anywhere, use() or useSelector()
// in a component (useSyncExternalStore), subscribe() outside React. Every page store is one of
// these; what it holds and how it may change is its own module's business.
import { useSyncExternalStore } from 'react';

export interface Store<T> {
  get(): T;
  // Listeners hear of the new value at once, or, given `schedule`, when it calls them back
  // (withNextFrame: drawn with the next frame).
  set(next: T, schedule?: (notify: () => void) => void): void;
  // Shallow-merges `changes` into an object value.
  update(changes: Partial<T>): void;
  subscribe(listener: () => void): () => void;
  use(): T;
  // The slice must keep its identity while it is unchanged: a part of the value or a plain value.
  useSelector<S>(select: (value: T) => S): S;
}

export function createStore<T>(initial: T): Store<T> {
  let value = initial;
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  };
  const get = () => value;
  const set = (next: T, schedule?: (notify: () => void) => void) => {
    value = next;
    if (schedule) schedule(notify);
    else notify();
  };
  return {
    get,
    set,
    update: (changes) => set({ ...value, ...changes }),
    subscribe,
    use: () => useSyncExternalStore(subscribe, get),
    useSelector: (select) => useSyncExternalStore(subscribe, () => select(value)),
  };
}
