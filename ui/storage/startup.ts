// The page's part of start-up: hand the host what earlier versions left in local storage,
// then carry out what the host says to do with it (rewrite the settings with their secrets
// blanked, remove the connection records). The host runs the sequence itself.
import { callHost, type StartupPayload } from '../bridge';
import { openProject } from '../state/projectStore';

export const LEGACY_KEYS = [
  'vellora_articles',
  'vellora_settings',
  'vellora_wp_config',
  'vellora_haravan_config',
  'vellora_webhook_config',
] as const;

function readLegacyStorage(): Record<string, string> {
  const legacy: Record<string, string> = {};
  for (const key of LEGACY_KEYS) {
    const text = window.localStorage.getItem(key);
    if (text !== null) legacy[key] = text;
  }
  return legacy;
}

let begun: Promise<StartupPayload> | null = null;

// Asks the host to open the data before the page's first render, so that the host's work
// overlaps the page drawing itself; the first runStartup takes this call's answer.
export function beginStartup(): void {
  begun = callHost('startup_run', { legacy: readLegacyStorage() });
  // Its failure reaches the gate through runStartup, not as an unhandled rejection.
  begun.catch(() => undefined);
}

export async function runStartup(): Promise<void> {
  const pending = begun ?? callHost('startup_run', { legacy: readLegacyStorage() });
  begun = null;
  const payload = await pending;
  for (const [key, text] of Object.entries(payload.localStorage.rewrite)) {
    window.localStorage.setItem(key, text);
  }
  for (const key of payload.localStorage.remove) window.localStorage.removeItem(key);
  openProject(payload);
}

// Writes "vellora-recovery-data.json" into Downloads: every stored version's articles and the
// raw legacy article text.
export async function downloadRecoveryDump(): Promise<void> {
  await callHost('startup_recovery_dump', { legacyArticles: window.localStorage.getItem('vellora_articles') });
}
