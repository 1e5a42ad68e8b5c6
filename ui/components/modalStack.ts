// The page's open modals, newest last. The newest takes the input; everything under it (the
// frame, and an older modal under a message box) is inert, blurred and draws no scroll bars.
import { useEffect, useState } from 'react';
import { createStore } from '../lib/createStore';

const stack = createStore<readonly number[]>([]);
let nextId = 0;

// For a modal: registers it while mounted; true while no newer one is open. (True from its
// first drawing on, before it has registered: inert then, it could not take the focus.)
export function useModalLayer(): boolean {
  const [id] = useState(() => nextId++);
  useEffect(() => {
    stack.set([...stack.get(), id]);
    return () => stack.set(stack.get().filter((open) => open !== id));
  }, [id]);
  return !stack.use().some((open) => open > id);
}

export function useAnyModalOpen(): boolean {
  return stack.use().length > 0;
}
