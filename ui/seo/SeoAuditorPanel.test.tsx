import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SeoInsight, SeoReport } from '../bridge';
import { installFakeHost, type FakeHandlers } from '../testing/fakeHost';
import { makeSettings, openTestProject } from '../testing/project';
import { noInsights } from '../testing/seoReport';
import SeoAuditorPanel from './SeoAuditorPanel';
import { resetSeoReports } from './seoReportStore';

afterEach(resetSeoReports);

const insights: SeoInsight[] = [
  {
    id: 'KEYWORD_WITHOUT_MARKS',
    group: 'density',
    passed: false,
    message: 'host wording',
    figures: {
      state: 'markedInText',
      keyword: 'loc khong khi',
      markedForm: 'lọc không khí',
      markedCount: 3,
      markedTotal: 3,
    },
  },
  {
    id: 'SENTENCE_LENGTH',
    group: 'readability',
    passed: true,
    message: 'host wording',
    figures: { state: 'fits', sentences: 12, longSentences: 2, limitSyllables: 40, maxSharePercent: 25 },
  },
  {
    id: 'PARAGRAPH_LENGTH',
    group: 'readability',
    passed: false,
    message: 'host wording',
    figures: { state: 'tooLong', paragraphs: 5, longParagraphs: 1, longestSyllables: 182, limitSyllables: 150 },
  },
  {
    id: 'SUBHEADING_DISTRIBUTION',
    group: 'readability',
    passed: true,
    message: 'host wording',
    figures: { state: 'fits', longestStretch: 120, limitSyllables: 300 },
  },
];

const density: SeoReport = {
  ...noInsights,
  insights,
  serp: {
    desktop: {
      title: { shown: 'Máy lọc không khí cho phòng ngủ: cách chọn…', widthPx: 612.3, limitPx: 580, cut: true },
      description: { shown: 'Cách chọn máy lọc không khí.', widthPx: 190.4, limitPx: 920, cut: false },
    },
    mobile: { description: { shown: 'Cách chọn máy lọc không khí.', widthPx: 190.4, limitPx: 680, cut: false } },
    slug: 'may-loc-khong-khi-cho-phong-ngu',
  },
  totalScore: 0,
  wordCount: 0,
  checklist: [
    {
      id: 'HEADING_H1',
      group: 'onpage',
      title: 'Có duy nhất 1 thẻ Heading 1 (H1)',
      passed: true,
      weight: 10,
      points: 10,
      feedback: 'Đạt chuẩn cấu trúc phân cấp H1.',
    },
    {
      id: 'KEYWORD_DENSITY',
      group: 'density',
      title: 'Mật độ từ khóa',
      passed: false,
      weight: 15,
      points: 8,
      feedback: 'Mật độ từ khóa hơi thấp (0.5%).',
    },
    {
      id: 'LSI_COVERAGE',
      group: 'density',
      title: 'Độ phủ LSI',
      passed: true,
      weight: 10,
      points: 10,
      feedback: 'Độ phủ LSI đạt 100%.',
    },
  ],
};

function show(props: Partial<Parameters<typeof SeoAuditorPanel>[0]> = {}, handlers_: FakeHandlers = {}) {
  const host = installFakeHost(handlers_);
  const handlers = { onToggleCollapsed: vi.fn(), onOpenPublish: vi.fn() };
  render(<SeoAuditorPanel articleId="a1" collapsed={false} {...handlers} {...props} />);
  const report = (r: SeoReport, articleId = 'a1') => act(() => host.emit('seo-report', { articleId, report: r }));
  return { ...handlers, report };
}

describe('the auditor panel', () => {
  it('shows 0 and "Needs Work" until a report arrives, then the report of its own article', () => {
    const { report } = show();
    const gauge = screen.getByTestId('seo-donut-score');
    expect(gauge).toHaveTextContent('0/100');
    expect(screen.getByText('Needs Work')).toBeInTheDocument();
    report({ ...density, totalScore: 91 }, 'other');
    expect(gauge).toHaveTextContent('0/100');
    report({ ...density, totalScore: 80 });
    expect(gauge).toHaveTextContent('80/100');
    expect(screen.getByText('Excellent!')).toBeInTheDocument();
  });

  it('marks every report drawn, an equal score too', () => {
    const { report } = show();
    report(density);
    const first = screen.getByTestId('seo-donut-score').dataset.revision;
    report(density);
    expect(screen.getByTestId('seo-donut-score').dataset.revision).not.toBe(first);
  });

  it('opens one section at a time: readability its insights, density its misses with their advice', () => {
    const { report } = show();
    report(density);
    fireEvent.click(screen.getByTestId('btn-toggle-seo-readability'));
    expect(screen.getByTestId('insight-SENTENCE_LENGTH')).toHaveTextContent(
      '2/12 câu dài quá 40 âm tiết, trong mức cho phép 25%.',
    );
    expect(screen.getByTestId('insight-PARAGRAPH_LENGTH')).toHaveTextContent(
      '1/5 đoạn dài quá 150 âm tiết (dài nhất 182): hãy chia nhỏ.',
    );
    expect(screen.getByTestId('insight-PARAGRAPH_LENGTH')).toHaveAttribute('data-passed', 'false');
    fireEvent.click(screen.getByTestId('btn-toggle-seo-density'));
    expect(screen.queryByTestId('insight-SENTENCE_LENGTH')).toBeNull();
    const section = within(screen.getByTestId('btn-toggle-seo-density').closest('section')!);
    expect(section.getByText('Cần tối ưu')).toBeInTheDocument();
    expect(section.getByText('Mật độ từ khóa hơi thấp (0.5%).')).toBeInTheDocument();
    expect(screen.getByTestId('insight-KEYWORD_WITHOUT_MARKS')).toHaveTextContent(
      'Từ khóa “loc khong khi” không có dấu, nhưng bài viết viết “lọc không khí” (3 lần).',
    );
    fireEvent.click(screen.getByTestId('btn-toggle-seo-density'));
    expect(screen.queryByText('Cần tối ưu')).toBeNull();
  });

  it('marks a section green only when all its members pass, amber when some do, grey when none', () => {
    const { report } = show();
    report(density);
    const mark = (key: string) =>
      screen.getByTestId(`btn-toggle-seo-${key}`).querySelector('[data-mark]')?.getAttribute('data-mark');
    expect([mark('onpage'), mark('content'), mark('readability'), mark('density')]).toEqual([
      'all',
      'none',
      'some',
      'some',
    ]);
    expect(screen.getByTestId('btn-toggle-seo-readability')).toHaveTextContent('2/3');
  });

  it('words the insights in English when the interface is English', () => {
    openTestProject([], makeSettings({ language: 'en' }));
    const { report } = show();
    report(density);
    fireEvent.click(screen.getByTestId('btn-toggle-seo-density'));
    expect(screen.getByTestId('insight-KEYWORD_WITHOUT_MARKS')).toHaveTextContent(
      'Keyword typed with its marksThe keyword “loc khong khi” has no marks, but the article writes “lọc không khí” (3 times).',
    );
  });

  it('suggests what the failing checks worth the most say, or that everything passes', () => {
    const { report } = show();
    report(density);
    const suggestions = screen.getByTestId('seo-quick-suggestions');
    expect(
      within(suggestions)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual(['Mật độ từ khóa hơi thấp (0.5%).']);
    report({ ...density, checklist: density.checklist.map((c) => ({ ...c, passed: true })) });
    expect(suggestions).toHaveTextContent('Mọi tiêu chí đều đạt');
  });

  it('previews the result on desktop and mobile, its address on the connected site', async () => {
    const { report } = show(
      {},
      {
        publish_connection_records: () => ({
          wordpress: {
            record: { siteUrl: 'https://blog.example.vn/', username: 'an', applicationPassword: '••••••••' },
            stored: { applicationPassword: true },
          },
          haravan: null,
          webhook: null,
        }),
      },
    );
    report(density);
    const desktop = screen.getByTestId('serp-preview-desktop');
    await waitFor(() =>
      expect(within(desktop).getByTestId('serp-address')).toHaveTextContent(
        'https://blog.example.vn/may-loc-khong-khi-cho-phong-ngu',
      ),
    );
    expect(within(desktop).getByTestId('serp-title')).toHaveTextContent('Máy lọc không khí cho phòng ngủ: cách chọn…');
    expect(screen.getByTestId('serp-title-width')).toHaveTextContent('Tiêu đề: 612/580 px');
    expect(screen.getByTestId('serp-description-width')).toHaveTextContent('Mô tả: 190/920 px');
    fireEvent.click(screen.getByTestId('btn-serp-mobile'));
    expect(screen.queryByTestId('serp-preview-desktop')).toBeNull();
    expect(screen.getByTestId('serp-preview-mobile')).toHaveTextContent('Cách chọn máy lọc không khí.');
    expect(screen.getByTestId('serp-description-width')).toHaveTextContent('Mô tả: 190/680 px');
  });

  it('shows the slug alone without a site, and says when the widths could not be measured', () => {
    const { report } = show();
    const unmeasured = { shown: 'Cách chọn.', widthPx: null, limitPx: 920, cut: false };
    report({
      ...density,
      serp: { ...density.serp, desktop: { title: { ...unmeasured, limitPx: 580 }, description: unmeasured } },
    });
    expect(screen.getByTestId('serp-address')).toHaveTextContent(/^may-loc-khong-khi-cho-phong-ngu$/);
    expect(screen.getByTestId('serp-unmeasured')).toHaveTextContent('Liberation Sans');
    expect(screen.queryByTestId('serp-title-width')).toBeNull();
  });

  it.each([
    [80, 'Chuẩn SEO Xuất Sắc'],
    [79, 'Khá Tốt'],
    [59, 'Khá Tốt'],
  ])('opens the details of a score of %i with the badge %s, and closes them', (score, badge) => {
    const { report } = show();
    report({ ...density, totalScore: score });
    fireEvent.click(screen.getByTestId('btn-view-seo-details'));
    const dialog = screen.getByTestId('modal-seo-details');
    expect(within(dialog).getByText(badge)).toBeInTheDocument();
    expect(within(dialog).getByText(`${score}/100`)).toBeInTheDocument();
    expect(within(dialog).getAllByText('+10đ')).toHaveLength(2);
    expect(within(dialog).getByText('0/15đ')).toBeInTheDocument(); // partial points are not shown
    expect(within(within(dialog).getByTestId('seo-details-insights')).getAllByRole('listitem')).toHaveLength(4);
    fireEvent.click(screen.getByTestId('btn-close-seo-details-bottom'));
    expect(screen.queryByTestId('modal-seo-details')).toBeNull();
  });

  it('expands once from the strip’s button, and from anywhere on the strip', () => {
    const { onToggleCollapsed } = show({ collapsed: true });
    fireEvent.click(screen.getByTestId('btn-expand-seo'));
    expect(onToggleCollapsed).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByTestId('seo-collapsed-strip'));
    expect(onToggleCollapsed).toHaveBeenCalledTimes(2);
  });

  it('hands publishing to the workspace', () => {
    const { onOpenPublish } = show();
    fireEvent.click(screen.getByTestId('btn-wordpress-publish'));
    expect(onOpenPublish).toHaveBeenCalledOnce();
  });
});
