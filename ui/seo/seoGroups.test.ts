import { describe, expect, it } from 'vitest';
import type { SeoCheck, SeoReport } from '../bridge';
import { bandOf, seoGroups, verdicts } from './seoGroups';

function check(id: string, group: SeoCheck['group'], passed: boolean): SeoCheck {
  return { id, group, passed, title: id, weight: 10, points: passed ? 10 : 0, feedback: '' };
}

const report: SeoReport = {
  totalScore: 0,
  wordCount: 0,
  checklist: [
    check('TITLE_KEYWORD', 'onpage', true),
    check('META_LENGTH', 'onpage', false),
    check('FIRST_100_WORDS', 'content', false),
    check('KEYWORD_DENSITY', 'density', true),
    check('HEADING_H1', 'onpage', true),
    check('HEADING_H2_KEYWORD', 'onpage', false),
    check('CONTENT_LENGTH', 'content', false),
    check('FAQ_SECTION', 'content', true),
    check('LSI_COVERAGE', 'density', false),
  ],
};

const counts = (r: SeoReport | null) => seoGroups(r).map((g) => [g.title, `${g.passed}/${g.total}`, g.members.map((m) => m.id)]);

describe('the auditor sections', () => {
  it('groups the checklist in checklist order and counts what passed', () => {
    expect(counts(report)).toEqual([
      ['On-Page SEO', '2/4', ['TITLE_KEYWORD', 'META_LENGTH', 'HEADING_H1', 'HEADING_H2_KEYWORD']],
      ['Content Quality', '1/3', ['FIRST_100_WORDS', 'CONTENT_LENGTH', 'FAQ_SECTION']],
      ['Readability', '1/1', []],
      ['Keyword Density', '1/2', ['KEYWORD_DENSITY', 'LSI_COVERAGE']],
    ]);
  });

  it('reads no report as empty sections of their usual sizes', () => {
    expect(counts(null).map(([title, count]) => [title, count])).toEqual([
      ['On-Page SEO', '0/4'],
      ['Content Quality', '0/3'],
      ['Readability', '0/1'],
      ['Keyword Density', '0/2'],
    ]);
  });

  it('follows the single-H1 rule for readability', () => {
    const twoH1 = { ...report, checklist: report.checklist.map((c) => (c.id === 'HEADING_H1' ? { ...c, passed: false } : c)) };
    expect(seoGroups(twoH1)[2]).toMatchObject({ passed: 0, total: 1 });
  });
});

describe('the verdict bands', () => {
  it.each([
    [100, 'Excellent!'],
    [80, 'Excellent!'],
    [79, 'Good Quality'],
    [60, 'Good Quality'],
    [59, 'Needs Work'],
    [0, 'Needs Work'],
  ])('%i reads %s', (score, verdict) => {
    expect(verdicts[bandOf(score)].verdict).toBe(verdict);
  });
});
