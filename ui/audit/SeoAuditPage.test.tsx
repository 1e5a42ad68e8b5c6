import { describe, expect, it } from 'vitest';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Article, LibraryTotals, SeoCheck, SeoReport } from '../bridge';
import { getView, selectArticle, showView } from '../state/viewStore';
import { installFrameHost } from '../testing/frameHost';
import { makeArticle, openTestProject } from '../testing/project';
import { noInsights } from '../testing/seoReport';
import SeoAuditPage from './SeoAuditPage';

function check(id: string, group: SeoCheck['group'], passed: boolean, weight: number, points: number): SeoCheck {
  return { id, title: `Tiêu chí ${id}`, passed, weight, points, feedback: `Nhận xét ${id}`, group };
}

const report = (totalScore: number): SeoReport => ({
  ...noInsights,
  totalScore,
  wordCount: 0,
  checklist: [
    check('TITLE_KEYWORD', 'onpage', false, 15, 8),
    check('META_LENGTH', 'onpage', true, 10, 10),
    check('WORD_COUNT', 'content', true, 15, 15),
    check('KEYWORD_DENSITY', 'density', false, 10, 0),
  ],
  insights: [
    {
      id: 'IMAGE_ALT',
      group: 'content',
      passed: false,
      message: 'host wording',
      figures: { state: 'altMissing', images: 3, withoutAlt: 1, withKeyword: 2 },
    },
  ],
});

const totals = (t: Partial<LibraryTotals>): LibraryTotals => ({
  articleCount: 0,
  averageScore: 0,
  totalWords: 0,
  excellentCount: 0,
  needsWorkCount: 0,
  ...t,
});

function setup(articles: Article[], scores: Record<string, number>, libraryTotals: LibraryTotals) {
  const host = installFrameHost({
    library_summary: () => ({ figures: [], totals: libraryTotals }),
    article_seo_report: ({ articleId }) => (String(articleId) in scores ? report(scores[String(articleId)]) : null),
  });
  openTestProject(articles);
  render(<SeoAuditPage />);
  return host;
}

const three = [
  makeArticle('a', { title: 'Cà phê', focusKeyword: 'cà phê' }),
  makeArticle('b', { title: 'Trà', focusKeyword: 'trà' }),
  makeArticle('c', { title: '', focusKeyword: '' }),
];

describe('the SEO audit centre', () => {
  it("shows the host's statistics: 80, 70 and 59 average 70 with one excellent and one needing work", async () => {
    setup(
      three,
      { a: 80, b: 70, c: 59 },
      totals({ articleCount: 3, averageScore: 70, excellentCount: 1, needsWorkCount: 1 }),
    );
    await waitFor(() => expect(screen.getByTestId('audit-stat-average')).toHaveTextContent('70/100'));
    expect(screen.getByTestId('audit-stat-total')).toHaveTextContent('3');
    expect(screen.getByTestId('audit-stat-excellent')).toHaveTextContent('1');
    expect(screen.getByTestId('audit-stat-needs-work')).toHaveTextContent('1');
  });

  it('with no articles reads 0, 0/100, 0 and 0 and shows no score, checklist or advice', async () => {
    const host = setup([], {}, totals({}));
    await waitFor(() => expect(host.callsOf('library_summary')).toHaveLength(1));
    expect(screen.getByTestId('audit-stat-total')).toHaveTextContent('0');
    expect(screen.getByTestId('audit-stat-average')).toHaveTextContent('0/100');
    expect(screen.getByTestId('select-audit-article').children).toHaveLength(0);
    expect(screen.queryByTestId('audit-score-card')).toBeNull();
    expect(screen.queryByTestId('audit-recommendations')).toBeNull();
    expect(host.callsOf('article_seo_report')).toEqual([]);
  });

  it('lists every article in the selector, an untitled one as "Chưa đặt tiêu đề (#chưa có từ khóa)"', () => {
    setup(three, {}, totals({}));
    const options = within(screen.getByTestId('select-audit-article')).getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual([
      'Cà phê (#cà phê)',
      'Trà (#trà)',
      'Chưa đặt tiêu đề (#chưa có từ khóa)',
    ]);
  });

  it('selects the first article when the active id matches none, and the selector changes the active article', async () => {
    const host = setup(three, { a: 80, b: 45 }, totals({}));
    act(() => selectArticle('gone'));
    expect(await screen.findByTestId('audit-score')).toHaveTextContent('80');
    expect(screen.getByTestId('audit-band')).toHaveTextContent('Chuẩn SEO Xuất Sắc (Top Tier)');
    await userEvent.selectOptions(screen.getByTestId('select-audit-article'), 'b');
    expect(getView().activeArticleId).toBe('b');
    await waitFor(() => expect(screen.getByTestId('audit-score')).toHaveTextContent('45'));
    expect(screen.getByTestId('audit-band')).toHaveTextContent('Cần Tối Ưu Thêm');
    expect(host.callsOf('article_seo_report')).toEqual([{ articleId: 'a' }, { articleId: 'b' }]);
  });

  it('groups the checks; a failed check shows 0 of its weight even with partial points', async () => {
    setup(three, { a: 70 }, totals({}));
    await screen.findByTestId('audit-score');
    expect(screen.getByTestId('audit-band')).toHaveTextContent('Nội Dung Khá Tốt');
    expect(screen.getByTestId('audit-passed-count')).toHaveTextContent('Đạt 2/4 tiêu chí');
    expect(screen.getByTestId('audit-check-points-TITLE_KEYWORD')).toHaveTextContent('0/15đ');
    expect(screen.getByTestId('audit-check-points-WORD_COUNT')).toHaveTextContent('+15đ');
    const onPage = screen.getByRole('heading', { name: '1. Cấu Trúc On-Page & Meta' }).parentElement!;
    expect(
      within(onPage)
        .getAllByTestId(/^audit-check-[A-Z_]+$/)
        .map((tile) => tile.dataset.testid),
    ).toEqual(['audit-check-TITLE_KEYWORD', 'audit-check-META_LENGTH']);
  });

  it.each([
    ['a', 'Đoạn mở bài cần nhắc đến từ khóa chính "cà phê" một cách tự nhiên'],
    ['c', 'Đoạn mở bài cần nhắc đến từ khóa chính "từ khóa" một cách tự nhiên'],
  ])('the first tip names the focus keyword of %s', async (id, tip) => {
    setup(three, { a: 80, c: 10 }, totals({}));
    act(() => selectArticle(id));
    await waitFor(() => expect(screen.getByTestId('audit-recommendations')).toHaveTextContent(tip));
  });

  it('both workspace buttons go to the workspace', async () => {
    setup(three, { a: 80 }, totals({}));
    await userEvent.click(screen.getByTestId('btn-jump-to-workspace'));
    expect(getView().view).toBe('workspace');
    act(() => showView('audit'));
    await userEvent.click(await screen.findByTestId('btn-audit-open-workspace'));
    expect(getView().view).toBe('workspace');
  });

  it('shows the insights of the article on show beside its checklist', async () => {
    setup(three, { a: 80 }, totals({ articleCount: 3 }));
    const row = await screen.findByTestId('insight-IMAGE_ALT');
    expect(within(screen.getByTestId('audit-insights')).getByTestId('insight-IMAGE_ALT')).toBe(row);
    expect(row).toHaveTextContent('Văn bản thay thế của hình1/3 hình chưa có văn bản thay thế (alt).');
  });
});
