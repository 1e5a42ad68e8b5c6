// What the publish panel keeps while an article is open in the workspace: the chosen tab and
// status, the last result and the action running. It outlives the dialog, so a result that
// arrives after the panel was closed shows at the next opening. Connection fields are not
// kept: each opening reloads them from the vault.
import { useSyncExternalStore } from 'react';
import type { PublishResult, PublishStatus } from '../bridge';
import type { PublishTarget } from './publishActions';

export interface PublishPanelState {
  tab: PublishTarget;
  status: PublishStatus;
  result: PublishResult | null;
  running: 'testing' | 'publishing' | null;
}

const initial: PublishPanelState = { tab: 'wordpress', status: 'draft', result: null, running: null };
let state = initial;
const listeners = new Set<() => void>();

export function setPublishState(changes: Partial<PublishPanelState>): void {
  state = { ...state, ...changes };
  for (const listener of [...listeners]) listener();
}

export function getPublishState(): PublishPanelState {
  return state;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function usePublishState(): PublishPanelState {
  return useSyncExternalStore(subscribe, () => state);
}

// A test's fresh start.
export function resetPublishState(): void {
  state = initial;
}
