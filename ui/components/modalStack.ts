// The page's open modals, newest last. The newest takes the input; everything under it (the
// frame, and an older modal under a message box) is inert, blurred and draws no scroll bars.
import { useEffect, useState, useSyncExternalStore } from 'react';

let stack: readonly number[] = [];
let nextId = 0;
const listeners = new Set<() => void>();

function setStack(next: readonly number[]): void {
  stack = next;
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

const getStack = () => stack;

// For a modal: registers it while mounted; true while no newer one is open. (True from its
// first drawing on, before it has registered: inert then, it could not take the focus.)
export function useModalLayer(): boolean {
  const [id] = useState(() => nextId++);
  useEffect(() => {
    setStack([...stack, id]);
    return () => setStack(stack.filter((open) => open !== id));
  }, [id]);
  return !useSyncExternalStore(subscribe, getStack).some((open) => open > id);
}

export function useAnyModalOpen(): boolean {
  return useSyncExternalStore(subscribe, getStack).length > 0;
}
