// The repurposing panel's state and actions. The state outlives the dialog (and a change of
// article) for as long as the workspace is open: a run still going when the panel closes
// stores its result, which shows at the next opening. One busy flag covers the four kinds and
// is the panel's own, apart from the workspace's. The host runs the AI call (its key rotation
// reaches the workspace's notice as "gemini-key-rotated").
import {
  callHost,
  detailsOf,
  messageOf,
  type Article,
  type EmailNewsletter,
  type RepurposeTone,
  type SocialPost,
  type VideoScript,
} from '../bridge';
import { showAlert, showConfirm } from '../components/messageBox';
import { currentTexts, fillText } from '../i18n';
import { createStore } from '../lib/createStore';
import { getProject } from '../state/projectStore';
import { showReplacementNotice } from '../state/replacementNotice';

export type RepurposeTab = 'rewrite' | 'tiktok' | 'social' | 'email';
export type Duration = 30 | 60 | 90;
export type Platform = 'facebook' | 'linkedin';

export interface RepurposeState {
  tab: RepurposeTab;
  tone: RepurposeTone;
  duration: Duration;
  platform: Platform;
  rewrite: string;
  video: VideoScript | null;
  social: SocialPost | null;
  newsletter: EmailNewsletter | null;
  busy: boolean;
  copied: boolean;
  applied: boolean;
}

export const COPIED_MS = 2000;
export const APPLIED_MS = 3000;

function noContentMessage(tab: RepurposeTab): string {
  const t = currentTexts().repurpose;
  return { rewrite: t.noContentRewrite, tiktok: t.noContentVideo, social: t.noContentSocial, email: t.noContentEmail }[
    tab
  ];
}

const initial: RepurposeState = {
  tab: 'rewrite',
  tone: 'expert',
  duration: 60,
  platform: 'facebook',
  rewrite: '',
  video: null,
  social: null,
  newsletter: null,
  busy: false,
  copied: false,
  applied: false,
};
const panel = createStore(initial);
const timers = new Map<'copied' | 'applied', ReturnType<typeof setTimeout>>();

export function setRepurposeState(changes: Partial<RepurposeState>): void {
  panel.update(changes);
}

export function useRepurposeState(): RepurposeState {
  return panel.use();
}

// A test's fresh start.
export function resetRepurposeState(): void {
  for (const timer of timers.values()) clearTimeout(timer);
  timers.clear();
  panel.set(initial);
}

// Sets the flag now and clears it `ms` later; a new call restarts the wait.
function flash(flag: 'copied' | 'applied', ms: number): void {
  clearTimeout(timers.get(flag));
  setRepurposeState({ [flag]: true });
  timers.set(
    flag,
    setTimeout(() => {
      timers.delete(flag);
      setRepurposeState({ [flag]: false });
    }, ms),
  );
}

// One run of the kind of the tab given; its result replaces that kind's only.
export async function runRepurpose(article: Article, tab: RepurposeTab): Promise<void> {
  if (!article.content.trim()) {
    await showAlert(noContentMessage(tab));
    return;
  }
  setRepurposeState({ busy: true });
  try {
    switch (tab) {
      case 'rewrite': {
        const result = await callHost('repurpose_article', {
          articleId: article.id,
          kind: 'rewrite',
          tone: panel.get().tone,
        });
        setRepurposeState({ rewrite: (result as { markdown: string }).markdown });
        break;
      }
      case 'tiktok': {
        const result = await callHost('repurpose_article', {
          articleId: article.id,
          kind: 'video',
          durationSeconds: panel.get().duration,
        });
        setRepurposeState({ video: result as VideoScript });
        break;
      }
      case 'social': {
        const result = await callHost('repurpose_article', {
          articleId: article.id,
          kind: 'social',
          platform: panel.get().platform,
        });
        setRepurposeState({ social: result as SocialPost });
        break;
      }
      case 'email': {
        const result = await callHost('repurpose_article', { articleId: article.id, kind: 'newsletter' });
        setRepurposeState({ newsletter: result as EmailNewsletter });
        break;
      }
    }
  } catch (error) {
    // The host's sentence already carries the kind's prefix.
    await showAlert(messageOf(error, currentTexts().repurpose.runFailed), detailsOf(error));
  } finally {
    setRepurposeState({ busy: false });
  }
}

// The indicator shows at once; a clipboard that refuses the text says so in a message box.
export async function copyText(text: string): Promise<void> {
  flash('copied', COPIED_MS);
  try {
    await callHost('clipboard_write_text', { text });
  } catch (error) {
    await showAlert(messageOf(error, currentTexts().repurpose.copyFailed));
  }
}

// The rewrite replaces the article's text once the writer agrees, having seen what goes and
// what comes; the host checkpoints the text first, hands the rewrite to the editor as an
// outside change, and the notice offers to undo it.
export async function applyRewrite(article: Article, markdown: string): Promise<void> {
  const t = currentTexts();
  const locale = getProject().settings?.language === 'en' ? 'en-US' : 'vi-VN';
  try {
    const { title, words, newWords } = await callHost('repurpose_rewrite_preview', { articleId: article.id, markdown });
    const question = fillText(t.replacement.confirmRewrite, {
      title: title || t.storage.untitled,
      words: words.toLocaleString(locale),
      newWords: newWords.toLocaleString(locale),
    });
    if (!(await showConfirm(question))) return;
    const { undoId } = await callHost('repurpose_apply_rewrite', { articleId: article.id, markdown });
    flash('applied', APPLIED_MS);
    showReplacementNotice({ undoId, kind: 'rewrite', subject: title });
  } catch (error) {
    await showAlert(messageOf(error, t.repurpose.applyFailed));
  }
}
