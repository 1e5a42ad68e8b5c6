import { describe, expect, it } from 'vitest';
import type { SeoCheck, SeoInsight, SeoReport } from '../bridge';
import { noInsights } from '../testing/seoReport';
import { bandOf, quickSuggestions, seoGroups, verdicts } from './seoGroups';

function check(id: string, group: SeoCheck['group'], passed: boolean, weight = 10): SeoCheck {
  return { id, group, passed, title: id, weight, points: passed ? weight : 0, feedback: `${id} feedback` };
}

function insight(id: SeoInsight['id'], group: SeoInsight['group'], passed: boolean): SeoInsight {
  return { id, group, passed, message: '', figures: { state: passed ? 'fits' : 'tooLong' } };
}

const report: SeoReport = {
  ...noInsights,
  totalScore: 0,
  wordCount: 0,
  checklist: [
    check('TITLE_KEYWORD', 'onpage', true, 15),
    check('META_LENGTH', 'onpage', false, 15),
    check('FIRST_100_WORDS', 'content', false),
    check('KEYWORD_DENSITY', 'density', true, 15),
    check('HEADING_H1', 'onpage', true),
    check('HEADING_H2_KEYWORD', 'onpage', false),
    check('CONTENT_LENGTH', 'content', false),
    check('FAQ_SECTION', 'content', true, 5),
    check('LSI_COVERAGE', 'density', true),
  ],
  insights: [
    insight('KEYWORD_WITHOUT_MARKS', 'density', false),
    insight('SENTENCE_LENGTH', 'readability', true),
    insight('PARAGRAPH_LENGTH', 'readability', false),
    insight('SUBHEADING_DISTRIBUTION', 'readability', true),
    insight('SERP_TITLE_WIDTH', 'onpage', true),
  ],
};

const sections = (r: SeoReport | null) =>
  seoGroups(r).map((g) => [g.title, `${g.passed}/${g.total}`, g.mark, [...g.checks, ...g.insights].map((m) => m.id)]);

describe('the auditor sections', () => {
  it('groups the checks and insights in their order, counts and marks the members that passed', () => {
    expect(sections(report)).toEqual([
      [
        'On-Page SEO',
        '2/4',
        'some',
        ['TITLE_KEYWORD', 'META_LENGTH', 'HEADING_H1', 'HEADING_H2_KEYWORD', 'SERP_TITLE_WIDTH'],
      ],
      ['Content Quality', '1/3', 'some', ['FIRST_100_WORDS', 'CONTENT_LENGTH', 'FAQ_SECTION']],
      ['Readability', '2/3', 'some', ['SENTENCE_LENGTH', 'PARAGRAPH_LENGTH', 'SUBHEADING_DISTRIBUTION']],
      // Green only when all pass: the unscored insight beside them does not count.
      ['Keyword Density', '2/2', 'all', ['KEYWORD_DENSITY', 'LSI_COVERAGE', 'KEYWORD_WITHOUT_MARKS']],
    ]);
  });

  it('marks a section with no member passed grey, whatever else it holds', () => {
    const failing = { ...report, checklist: report.checklist.map((c) => ({ ...c, passed: false })) };
    expect(seoGroups(failing).map((g) => g.mark)).toEqual(['none', 'none', 'some', 'none']);
  });

  it('reads no report as empty sections of their usual sizes', () => {
    expect(sections(null).map(([title, count, mark]) => [title, count, mark])).toEqual([
      ['On-Page SEO', '0/4', 'none'],
      ['Content Quality', '0/3', 'none'],
      ['Readability', '0/3', 'none'],
      ['Keyword Density', '0/2', 'none'],
    ]);
  });
});

describe('the quick suggestions', () => {
  it('are the feedback of the two failing checks worth the most, the earlier first between equals', () => {
    expect(quickSuggestions(report)).toEqual(['META_LENGTH feedback', 'FIRST_100_WORDS feedback']);
  });

  it('are none when every check passes, and nothing without a report', () => {
    expect(quickSuggestions({ ...report, checklist: report.checklist.map((c) => ({ ...c, passed: true })) })).toEqual(
      [],
    );
    expect(quickSuggestions(null)).toBeNull();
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
