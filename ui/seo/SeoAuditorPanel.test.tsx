import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import type { SeoReport } from '../bridge';
import { installFakeHost } from '../testing/fakeHost';
import SeoAuditorPanel from './SeoAuditorPanel';
import { resetSeoReports } from './seoReportStore';

afterEach(resetSeoReports);

const density: SeoReport = {
  totalScore: 0,
  wordCount: 0,
  checklist: [
    { id: 'HEADING_H1', group: 'onpage', title: 'Có duy nhất 1 thẻ Heading 1 (H1)', passed: true, weight: 10, points: 10, feedback: 'Đạt chuẩn cấu trúc phân cấp H1.' },
    { id: 'KEYWORD_DENSITY', group: 'density', title: 'Mật độ từ khóa', passed: false, weight: 15, points: 8, feedback: 'Mật độ từ khóa hơi thấp (0.5%).' },
    { id: 'LSI_COVERAGE', group: 'density', title: 'Độ phủ LSI', passed: true, weight: 10, points: 10, feedback: 'Độ phủ LSI đạt 100%.' },
  ],
};

function show(props: Partial<Parameters<typeof SeoAuditorPanel>[0]> = {}) {
  const host = installFakeHost();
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

  it('opens one section at a time, and a density miss with its advice', () => {
    const { report } = show();
    report(density);
    fireEvent.click(screen.getByTestId('btn-toggle-seo-readability'));
    expect(screen.getByText('Cấu trúc đề mục H2/H3:')).toBeInTheDocument();
    fireEvent.click(screen.getByTestId('btn-toggle-seo-density'));
    expect(screen.queryByText('Cấu trúc đề mục H2/H3:')).toBeNull();
    expect(screen.getByText('Cần tối ưu')).toBeInTheDocument();
    expect(screen.getByText('Mật độ từ khóa hơi thấp (0.5%).')).toBeInTheDocument();
    fireEvent.click(screen.getByTestId('btn-toggle-seo-density'));
    expect(screen.queryByText('Cần tối ưu')).toBeNull();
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
