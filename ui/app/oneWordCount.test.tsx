import { describe, expect, it } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { LibrarySummary, SeoReport } from '../bridge';
import { installFrameHost } from '../testing/frameHost';
import { renderFrame } from '../testing/renderFrame';
import { makeArticle, openTestProject } from '../testing/project';
import ArticleLibrary from '../library/ArticleLibrary';
import { noInsights } from '../testing/seoReport';
// The lazily loaded panel, loaded up front so that opening it waits for no module.
import '../publish/PublishPanel';

// The host's count of the stored body, as its audit and the library's figures carry it. The
// body itself holds three pieces, so a screen that counted on its own would show another number.
const article = makeArticle('a', { content: '## a b c' });
const reportOf = (wordCount: number): SeoReport => ({
  ...noInsights,
  totalScore: 10,
  wordCount,
  checklist: [
    {
      id: 'CONTENT_LENGTH',
      title: 'Độ dài bài viết chuyên sâu (> 600 từ)',
      passed: true,
      weight: 10,
      points: 10,
      feedback: `Bài viết có dung lượng tốt (${wordCount} từ).`,
      group: 'content',
    },
  ],
});
const summaryOf = (wordCount: number): LibrarySummary => ({
  figures: [{ id: 'a', seoScore: 10, wordCount }],
  totals: { articleCount: 1, averageScore: 10, totalWords: wordCount, excellentCount: 0, needsWorkCount: 1 },
});

const click = (element: HTMLElement) => act(async () => void fireEvent.click(element));

describe('one word count', () => {
  it('shows the host’s count in the editor footer, the SEO report, the publish panel and the library', async () => {
    const host = installFrameHost({
      editor_open: () => ({ version: 1, html: '<h2>a b c</h2>', report: reportOf(2294) }),
      editor_sync: () => null,
      publish_connection_records: () => ({ wordpress: null, haravan: null, webhook: null }),
      publish_remembered_post: () => null,
      library_summary: () => summaryOf(2294),
    });
    openTestProject([article]);
    renderFrame();
    // The library beside the workspace (its own view is loaded lazily, which only slows this).
    render(<ArticleLibrary />);

    const shown = async () => {
      const footer = screen.getByTestId('editor-footer-stats').textContent;
      await click(screen.getByTestId('btn-view-seo-details'));
      const report = screen.getByTestId('seo-detail-CONTENT_LENGTH').textContent;
      await click(screen.getByTestId('btn-close-seo-details'));
      await click(screen.getByTestId('btn-topbar-publish'));
      const publish = (await screen.findByTestId('publish-article-summary')).textContent;
      await click(screen.getByTestId('btn-close-publish-modal'));
      const library = screen.getByTestId('article-words-a').textContent;
      return { footer, report, publish, library };
    };

    await waitFor(() => expect(screen.getByTestId('editor-footer-stats')).toHaveTextContent('Words: 2,294'));
    expect(await shown()).toEqual({
      footer: 'Words: 2,294 | Read time: ~12 min',
      report: expect.stringContaining('(2294 từ)'),
      publish: expect.stringContaining('Độ dài: 2,294 từ'),
      library: '2,294 từ',
    });

    // An edit's new count reaches every place at once.
    const edited = summaryOf(2301);
    act(() => {
      host.emit('seo-report', { articleId: 'a', report: reportOf(2301) });
      host.emit('article-figures', { figures: edited.figures[0], totals: edited.totals });
    });
    expect(await shown()).toEqual({
      footer: 'Words: 2,301 | Read time: ~12 min',
      report: expect.stringContaining('(2301 từ)'),
      publish: expect.stringContaining('Độ dài: 2,301 từ'),
      library: '2,301 từ',
    });
  });
});
