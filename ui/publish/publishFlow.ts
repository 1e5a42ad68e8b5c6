// The panel's two actions, step by step as the panel runs them: an empty required field or an
// article without text is a message box and nothing is saved or sent; a failure raised on the
// way (the vault refusing the save, a store not ready) becomes a failed result with the
// action's prefix. The host saves the tab's record before it tests or publishes.
import type { Article, PublishResult, PublishStatus, WordPressPublishChoices } from '../bridge';
import { showAlert } from '../components/messageBox';
import { publishArticle, testConnection, type PublishTarget, type TabRecords } from './publishActions';
import { getPublishState, setPublishState } from './publishState';

const REQUIRED: Record<PublishTarget, { fields: string[]; test: string; publish: string }> = {
  wordpress: {
    fields: ['siteUrl', 'username', 'applicationPassword'],
    test: 'Vui lòng điền đầy đủ URL trang web, tên người dùng và mật khẩu ứng dụng WordPress.',
    publish: 'Vui lòng điền đầy đủ thông tin kết nối WordPress.',
  },
  haravan: {
    fields: ['shopDomain', 'accessToken'],
    test: 'Vui lòng điền tên miền cửa hàng (Shop Domain) và Access Token của Haravan.',
    publish: 'Vui lòng điền đầy đủ thông tin cửa hàng Haravan.',
  },
  webhook: {
    fields: ['webhookUrl'],
    test: 'Vui lòng nhập URL Webhook (LadiPage, CRM, v.v.).',
    publish: 'Vui lòng điền URL Webhook.',
  },
};

export const EMPTY_ARTICLE_MESSAGE =
  'Bài viết chưa có nội dung văn bản để xuất bản. Hãy cho AI viết bài hoặc soạn thảo trước.';

// Empty as typed: a field holding only spaces is not empty.
export function missingRequiredField(target: PublishTarget, records: TabRecords): boolean {
  const record = records[target] as unknown as Record<string, string>;
  return REQUIRED[target].fields.some((name) => !record[name]);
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
      await showAlert(REQUIRED[target].test);
      return;
    }
    const result = await testConnection(target, records);
    setPublishState({ result });
  } catch (error) {
    setPublishState({ result: failed(target, 'Lỗi kiểm tra kết nối: ' + messageOf(error)) });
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
    await showAlert(EMPTY_ARTICLE_MESSAGE);
    return;
  }
  setPublishState({ result: null, running: 'publishing' });
  try {
    if (missingRequiredField(target, records)) {
      await showAlert(REQUIRED[target].publish);
      return;
    }
    const result = await publishArticle(target, records, article.id, status, choices);
    setPublishState({ result });
  } catch (error) {
    setPublishState({ result: failed(target, 'Lỗi trong quá trình xuất bản: ' + messageOf(error)) });
  } finally {
    setPublishState({ running: null });
  }
}
