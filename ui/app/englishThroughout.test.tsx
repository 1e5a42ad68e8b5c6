import { describe, expect, it } from 'vitest';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import type { SeoReport } from '../bridge';
import { installFrameHost } from '../testing/frameHost';
import { renderFrame } from '../testing/renderFrame';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';
import { vietnameseTextsOf } from '../testing/vietnameseText';
import { noInsights } from '../testing/seoReport';
// The lazily loaded panels, loaded up front so that opening them waits for no module.
import '../publish/PublishPanel';
import '../repurpose/RepurposePanel';

// The checks' titles and feedback are the host's and stay Vietnamese in both languages.
const report: SeoReport = {
  ...noInsights,
  totalScore: 35,
  wordCount: 6,
  checklist: [
    {
      id: 'TITLE_KEYWORD',
      title: 'Tiêu đề (Title) chứa từ khóa chính',
      passed: true,
      weight: 15,
      points: 15,
      feedback: 'Tuyệt vời!',
      group: 'onpage',
    },
    {
      id: 'CONTENT_LENGTH',
      title: 'Độ dài bài viết chuyên sâu (> 600 từ)',
      passed: false,
      weight: 10,
      points: 0,
      feedback: 'Bài viết hiện tại (6 từ) còn ngắn.',
      group: 'content',
    },
    {
      id: 'KEYWORD_DENSITY',
      title: 'Mật độ từ khóa On-page',
      passed: false,
      weight: 20,
      points: 0,
      feedback: 'Mật độ từ khóa hơi thấp.',
      group: 'density',
    },
  ],
};
const hostTexts = new Set(report.checklist.flatMap((check) => [check.title, check.feedback]));

// An article written in English, so that whatever Vietnamese shows is the page's own.
const article = makeArticle('a', {
  title: 'Air purifier guide',
  content: '# Air purifier guide\n\nClean air at home.',
  focusKeyword: 'air purifier',
  lsiKeywords: ['hepa filter'],
  outline: {
    searchIntent: 'Choosing a purifier',
    metaDescription: '',
    titles: [],
    faq: [],
    outline: [{ heading: 'Why filters matter', level: 2, keyPoints: ['HEPA grades'] }],
  },
});

function renderEnglishWorkspace() {
  installFrameHost({
    editor_open: () => ({ version: 1, html: '<h1>Air purifier guide</h1><p>Clean air at home.</p>', report }),
    editor_sync: () => null,
    publish_connection_records: () => ({ wordpress: null, haravan: null, webhook: null }),
    publish_remembered_post: () => null,
    project_history: () => [],
  });
  openTestProject([article], makeSettings({ language: 'en' }));
  renderFrame();
}

const vietnamese = () => vietnameseTextsOf(document.body, hostTexts);
// Clicks that let the page settle (lazily shown panels, the host's replies) before going on.
const click = (testId: string) => act(async () => void fireEvent.click(screen.getByTestId(testId)));

describe('the workspace in English', () => {
  it('shows no Vietnamese of its own in the columns, the SEO details, the menus and the save history', async () => {
    renderEnglishWorkspace();
    await waitFor(() => expect(screen.getByTestId('btn-toggle-seo-onpage')).toBeInTheDocument());
    const seen: string[] = [...vietnamese()];

    for (const group of ['onpage', 'content', 'readability', 'density']) await click(`btn-toggle-seo-${group}`);
    seen.push(...vietnamese());
    await click('btn-view-seo-details');
    seen.push(...vietnamese());
    await click('btn-close-seo-details');

    await click('btn-topbar-more');
    seen.push(...vietnamese());
    await click('btn-topbar-more');
    await click('btn-model-picker');
    seen.push(...vietnamese());
    await click('btn-model-picker');

    await click('btn-open-history');
    await screen.findByText('No saved versions yet.');
    seen.push(...vietnamese());
    await click('btn-open-history');

    await click('btn-collapse-outline');
    await click('btn-collapse-seo');
    seen.push(...vietnamese());
    expect(seen).toEqual([]);
  });

  it('shows no Vietnamese of its own in the publish panel and its message box', async () => {
    renderEnglishWorkspace();
    await click('btn-topbar-publish');
    await screen.findByTestId('modal-publish-cms');
    const seen: string[] = [];
    for (const tab of ['wordpress', 'haravan', 'webhook']) {
      await click(`tab-publish-${tab}`);
      seen.push(...vietnamese());
    }
    // The status "public" and the button that sends (a draft, too) must not read alike.
    expect(screen.getByTestId('btn-publish-status-publish').textContent).not.toBe(
      screen.getByTestId('btn-publish-now').textContent,
    );
    await click('btn-publish-now');
    await screen.findByTestId('message-box');
    seen.push(...vietnamese());
    expect(seen).toEqual([]);
  });

  it('shows no Vietnamese of its own in the repurposing panel', async () => {
    renderEnglishWorkspace();
    await click('btn-topbar-repurpose');
    await screen.findByTestId('modal-multi-channel-repurposing');
    const seen: string[] = [];
    for (const tab of ['rewrite', 'tiktok', 'social', 'email']) {
      await click(`tab-repurpose-${tab}`);
      seen.push(...vietnamese());
    }
    expect(seen).toEqual([]);
  });

  it('counts one related keyword in the singular', () => {
    renderEnglishWorkspace();
    expect(screen.getByTestId('outline-workspace-panel')).toHaveTextContent('1 keyword');
    expect(screen.getByTestId('outline-workspace-panel')).not.toHaveTextContent('1 keywords');
  });
});
