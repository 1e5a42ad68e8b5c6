import { describe, expect, it, vi } from 'vitest';
import { createStore } from './createStore';

describe('createStore', () => {
  it('tells each listener of a change once, at once or when the schedule runs', () => {
    const store = createStore({ count: 0, name: 'a' });
    const heard = vi.fn();
    const stop = store.subscribe(heard);
    store.update({ count: 1 });
    expect(store.get()).toEqual({ count: 1, name: 'a' });
    expect(heard).toHaveBeenCalledTimes(1);

    let later: (() => void) | undefined;
    store.set({ count: 2, name: 'b' }, (notify) => (later = notify));
    expect(store.get().count).toBe(2);
    expect(heard).toHaveBeenCalledTimes(1);
    later?.();
    expect(heard).toHaveBeenCalledTimes(2);

    stop();
    store.update({ count: 3 });
    expect(heard).toHaveBeenCalledTimes(2);
  });

  it('lets a listener unsubscribe another during a change without skipping the rest', () => {
    const store = createStore(0);
    const calls: string[] = [];
    let stopSecond = () => {};
    store.subscribe(() => {
      calls.push('first');
      stopSecond();
    });
    stopSecond = store.subscribe(() => calls.push('second'));
    store.subscribe(() => calls.push('third'));
    store.set(1);
    expect(calls).toEqual(['first', 'second', 'third']);
  });
});
