// The workspace's own actions: the model picker's catalogue and choice, the Word export, the
// Markdown copy, and the flags they show in the top bar. Everything else the top bar offers
// belongs to another feature's actions (storage, AI writing, the article list).
import { callHost, messageOf, type Article, type ModelInfo } from '../bridge';
import { showAlert } from '../components/messageBox';
import { currentTexts } from '../i18n';
import { createStore } from '../lib/createStore';
import { createTimedNotice } from '../lib/timedNotice';
import { getProject, setSettings } from '../state/projectStore';
import { openMenu } from '../state/viewStore';

export interface WorkspaceFlags {
  exporting: ReadonlySet<string>; // the articles whose Word export runs; each runs on its own
  copied: boolean; // for 2 seconds after a Markdown copy
  models: ModelInfo[];
}

export const COPIED_MS = 2000;
export const NOTICE_MS = 5000;

const initial: WorkspaceFlags = { exporting: new Set(), copied: false, models: [] };
const flags = createStore(initial);
// The file name of the last export, for NOTICE_MS.
const exportNotice = createTimedNotice<string>(NOTICE_MS);
const timers = new Set<ReturnType<typeof setTimeout>>();

function setFlags(changes: Partial<WorkspaceFlags>): void {
  flags.update(changes);
}

function later(ms: number, run: () => void): void {
  const timer = setTimeout(() => {
    timers.delete(timer);
    run();
  }, ms);
  timers.add(timer);
}

export function useWorkspaceFlags(): WorkspaceFlags {
  return flags.use();
}

// A test's fresh start.
export function resetWorkspaceFlags(): void {
  for (const timer of timers) clearTimeout(timer);
  timers.clear();
  flags.set(initial);
  exportNotice.reset();
}

export async function loadModelCatalogue(): Promise<void> {
  if (flags.get().models.length > 0) return;
  try {
    setFlags({ models: await callHost('model_catalogue') });
  } catch {
    // The picker then offers no entries; its button still names the fallback model.
  }
}

export async function chooseModel(id: string): Promise<void> {
  openMenu(null);
  const { settings } = getProject();
  if (!settings || settings.geminiModel === id) return;
  try {
    await setSettings({ ...settings, geminiModel: id });
  } catch (error) {
    await showAlert(messageOf(error));
  }
}

function setExporting(articleId: string, running: boolean): void {
  const exporting = new Set(flags.get().exporting);
  if (running) exporting.add(articleId);
  else exporting.delete(articleId);
  setFlags({ exporting });
}

// Into Downloads under the next free name. Exports of different articles run side by side (the
// host takes each file name exclusively); an article already exporting starts no second one
// (its buttons show it busy). The host refuses an article without content; the menu then stays
// open, and closes once any other export has ended.
export async function exportWord(article: Article): Promise<void> {
  if (flags.get().exporting.has(article.id)) return;
  setExporting(article.id, true);
  try {
    const { fileName } = await callHost('export_docx', { articleId: article.id });
    openMenu(null);
    exportNotice.show(fileName);
  } catch (error) {
    if (article.content.trim() !== '') openMenu(null);
    const t = currentTexts();
    await showAlert(messageOf(error, t.topBar.exportFailed + t.frame.unknownError));
  } finally {
    setExporting(article.id, false);
  }
}

export function useExportedFile(): string | null {
  return exportNotice.use();
}

export function dismissExportNotice(): void {
  exportNotice.hide();
}

// The article's Markdown, unchanged, onto the system clipboard; nothing for an empty article.
let copies = 0;
export async function copyMarkdown(article: Article): Promise<void> {
  if (article.content.trim() === '') return;
  try {
    await callHost('clipboard_write_text', { text: article.content });
  } catch (error) {
    await showAlert(messageOf(error));
    return;
  }
  openMenu(null);
  const copy = ++copies;
  setFlags({ copied: true });
  later(COPIED_MS, () => {
    if (copy === copies) setFlags({ copied: false });
  });
}
