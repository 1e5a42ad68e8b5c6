// What the publish panel keeps while an article is open in the workspace: the chosen tab and
// status, the last result and the action running, and the categories and tags last published
// with on each site. It outlives the dialog: closing the panel drops a result the user has
// seen, while one that arrives after the panel was closed shows at the next opening.
// Connection fields are not kept: each opening reloads them from the vault.
import type { PublishResult, PublishStatus, TermChoice } from '../bridge';
import { createStore } from '../lib/createStore';
import type { PublishTarget } from './publishActions';

export interface PublishPanelState {
  tab: PublishTarget;
  status: PublishStatus;
  result: PublishResult | null;
  running: 'testing' | 'publishing' | null;
}

const initial: PublishPanelState = { tab: 'wordpress', status: 'draft', result: null, running: null };
const panel = createStore(initial);

export function setPublishState(changes: Partial<PublishPanelState>): void {
  panel.update(changes);
}

export function getPublishState(): PublishPanelState {
  return panel.get();
}

export function usePublishState(): PublishPanelState {
  return panel.use();
}

// Closing the panel: the result shown goes, unless an action still runs (its result is news).
export function closePublishPanel(): void {
  if (panel.get().running === null) setPublishState({ result: null });
}

export interface SiteTermChoices {
  categories: TermChoice[];
  tags: TermChoice[];
}

// By site address as typed, without its scheme, letter case and trailing slashes; for as long
// as the program runs.
const lastTermsBySite = new Map<string, SiteTermChoices>();
const siteKey = (siteUrl: string) =>
  siteUrl
    .trim()
    .toLowerCase()
    .replace(/^https?:\/\//, '')
    .replace(/\/+$/, '');

export function rememberSiteTerms(siteUrl: string, choices: SiteTermChoices): void {
  lastTermsBySite.set(siteKey(siteUrl), choices);
}

export function lastSiteTerms(siteUrl: string): SiteTermChoices | undefined {
  return lastTermsBySite.get(siteKey(siteUrl));
}

// A test's fresh start.
export function resetPublishState(): void {
  panel.set(initial);
  lastTermsBySite.clear();
}
