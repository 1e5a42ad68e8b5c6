// The panel's two actions, step by step as the panel runs them: an empty required field or an
// article without text is a message box and nothing is saved or sent; a failure raised on the
// way (the vault refusing the save, a store not ready) becomes a failed result with the
// action's prefix. The host saves the tab's record before it tests or publishes.
import type { Article, PublishResult, PublishStatus, WordPressPublishChoices } from '../bridge';
import { showAlert } from '../components/messageBox';
import { currentTexts } from '../i18n';
import { publishArticle, testConnection, type PublishTarget, type TabRecords } from './publishActions';
import { getPublishState, rememberSiteTerms, setPublishState } from './publishState';

const REQUIRED: Record<PublishTarget, string[]> = {
  wordpress: ['siteUrl', 'username', 'applicationPassword'],
  haravan: ['shopDomain', 'accessToken'],
  webhook: ['webhookUrl'],
};

// What an action says about an empty required field of the tab.
function missingFieldMessage(target: PublishTarget, action: 'test' | 'publish'): string {
  const t = currentTexts().publish;
  const messages: Record<PublishTarget, Record<typeof action, string>> = {
    wordpress: { test: t.wordpressTestMissing, publish: t.wordpressPublishMissing },
    haravan: { test: t.haravanTestMissing, publish: t.haravanPublishMissing },
    webhook: { test: t.webhookTestMissing, publish: t.webhookPublishMissing },
  };
  return messages[target][action];
}

// Empty as typed: a field holding only spaces is not empty.
export function missingRequiredField(target: PublishTarget, records: TabRecords): boolean {
  const record = records[target] as unknown as Record<string, string>;
  return REQUIRED[target].some((name) => !record[name]);
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function failed(platform: PublishTarget, message: string): PublishResult {
  return { platform, success: false, message };
}

export async function runTest(records: TabRecords): Promise<void> {
  const target = getPublishState().tab;
  setPublishState({ result: null, running: 'testing' });
  try {
    if (missingRequiredField(target, records)) {
      await showAlert(missingFieldMessage(target, 'test'));
      return;
    }
    const result = await testConnection(target, records);
    setPublishState({ result });
  } catch (error) {
    setPublishState({ result: failed(target, currentTexts().publish.testFailed + messageOf(error)) });
  } finally {
    setPublishState({ running: null });
  }
}

export async function runPublish(
  article: Article,
  records: TabRecords,
  status: PublishStatus,
  choices: WordPressPublishChoices,
): Promise<void> {
  const target = getPublishState().tab;
  if (!article.content.trim()) {
    await showAlert(currentTexts().publish.emptyArticle);
    return;
  }
  setPublishState({ result: null, running: 'publishing' });
  try {
    if (missingRequiredField(target, records)) {
      await showAlert(missingFieldMessage(target, 'publish'));
      return;
    }
    const result = await publishArticle(target, records, article.id, status, choices);
    setPublishState({ result });
    if (target === 'wordpress' && result.success) {
      rememberSiteTerms(records.wordpress.siteUrl, { categories: choices.categories ?? [], tags: choices.tags ?? [] });
    }
  } catch (error) {
    setPublishState({ result: failed(target, currentTexts().publish.publishFailed + messageOf(error)) });
  } finally {
    setPublishState({ running: null });
  }
}
