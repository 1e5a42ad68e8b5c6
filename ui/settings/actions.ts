// The Settings page's calls to the host. Keys go in through the key-pool commands and never
// come back: every answer carries the settings with masked keys, and the host's
// "project-settings" event brings them to the page's mirror.
import {
  callHost,
  detailsOf,
  messageOf,
  type KeyPoolChange,
  type KeyTestResult,
  type ModelInfo,
  type PageSettings,
  type PublishResult,
  type StoredConnection,
  type WordPressRecord,
} from '../bridge';
import { showAlert } from '../components/messageBox';
import type { Language } from '../i18n';
import { getProject, setSettings } from '../state/projectStore';

// A refused key (already listed) is shown in a message box; null then.
async function changePool(change: Promise<KeyPoolChange>): Promise<KeyPoolChange | null> {
  try {
    return await change;
  } catch (error) {
    await showAlert(messageOf(error));
    return null;
  }
}

export function addKey(key: string): Promise<KeyPoolChange | null> {
  return changePool(callHost('key_pool_add', { key }));
}

export function addKeysInBulk(text: string): Promise<KeyPoolChange | null> {
  return changePool(callHost('key_pool_add_bulk', { text }));
}

// False after showing the host's refusal.
async function changeSettings(change: () => Promise<unknown>): Promise<boolean> {
  try {
    await change();
    return true;
  } catch (error) {
    await showAlert(messageOf(error));
    return false;
  }
}

export function deleteKey(position: number): Promise<boolean> {
  return changeSettings(() => callHost('key_pool_delete', { position }));
}

export function setActiveKey(position: number): Promise<boolean> {
  return changeSettings(() => callHost('key_pool_set_active', { position }));
}

// The model the page sends: a catalogue card's id; "custom" stands for the stored custom id,
// which is kept (trimmed) only while "custom" is chosen.
export function settingsWithModel(settings: PageSettings, model: string): PageSettings {
  const { customModelId, ...rest } = settings;
  return model === 'custom'
    ? { ...rest, geminiModel: model, customModelId: (customModelId ?? '').trim() }
    : { ...rest, geminiModel: model };
}

export function chooseModel(model: string): Promise<boolean> {
  const { settings } = getProject();
  if (!settings) return Promise.resolve(false);
  return changeSettings(() => setSettings(settingsWithModel(settings, model)));
}

export function chooseLanguage(language: Language): Promise<boolean> {
  const { settings } = getProject();
  if (!settings) return Promise.resolve(false);
  return changeSettings(() => setSettings({ ...settings, language }));
}

// Never raises: a failure is the test's result.
export async function testKey(position: number, settings: PageSettings): Promise<KeyTestResult> {
  const model = settings.geminiModel || 'gemini-2.5-pro';
  try {
    return await callHost('test_api_key', { position, model, customModelId: settings.customModelId });
  } catch (error) {
    return { success: false, message: messageOf(error), details: detailsOf(error) };
  }
}

export type ScanOutcome = { models: ModelInfo[] } | { error: string; details: string };

// With the active key, else the first.
export async function scanModels(): Promise<ScanOutcome> {
  try {
    return { models: await callHost('list_models', {}) };
  } catch (error) {
    return { error: messageOf(error), details: detailsOf(error) };
  }
}

// The stored record with its password masked, or null.
export async function loadWordPressRecord(): Promise<StoredConnection<WordPressRecord> | null> {
  try {
    return await callHost('wordpress_record');
  } catch {
    return null;
  }
}

// The host saves the record only once the test succeeded; a refusal is a failed result.
export async function testWordPress(record: WordPressRecord): Promise<PublishResult> {
  try {
    return await callHost('settings_test_wordpress', { record });
  } catch (error) {
    return { platform: 'wordpress', success: false, message: messageOf(error) };
  }
}

// Completes with the store's refusal, or null once saved.
export async function saveWordPress(record: WordPressRecord): Promise<string | null> {
  try {
    await callHost('wordpress_save', { record });
    return null;
  } catch (error) {
    return messageOf(error);
  }
}

export async function storageNote(language: Language): Promise<string> {
  try {
    return (await callHost('storage_mode_note', { language })).note;
  } catch {
    return '';
  }
}

export async function projectDataBytes(): Promise<number | null> {
  try {
    return (await callHost('project_data_size')).bytes;
  } catch {
    return null;
  }
}

export type SeoPluginStatus = { installed: boolean | null } | { error: string };

// Never raises: a failure to read the site is the status.
export async function seoPluginStatus(): Promise<SeoPluginStatus> {
  try {
    return await callHost('wordpress_seo_plugin_status', {});
  } catch (error) {
    return { error: messageOf(error) };
  }
}

// The zip's name in Downloads, or the sentence why it could not be written.
export async function exportSeoPlugin(): Promise<{ fileName: string } | { error: string }> {
  try {
    return await callHost('export_wordpress_plugin', {});
  } catch (error) {
    return { error: messageOf(error) };
  }
}
