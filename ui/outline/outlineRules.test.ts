import { describe, expect, it } from 'vitest';
import type { Article, ArticleOutline } from '../bridge';
import { textsFor } from '../i18n';
import { makeArticle } from '../testing/project';
import { headingText, searchIntentText, withKeyword, withoutKeyword, withSection } from './outlineRules';

const base: Article = makeArticle('a1', { title: '', content: '', createdAt: 0, updatedAt: 0 });
const outline = (items: number, extra: Partial<ArticleOutline> = {}): ArticleOutline => ({
  searchIntent: '',
  metaDescription: '',
  titles: [],
  faq: [],
  outline: Array.from({ length: items }, (_, i) => ({ heading: `## Mục ${i + 1}`, level: 2, keyPoints: [] })),
  ...extra,
});

describe('related keywords', () => {
  it.each([
    [
      'a keyword typed with blanks, stored trimmed and taken as the empty focus keyword',
      { ...base },
      '  lọc nước  ',
      { lsiKeywords: ['lọc nước'], focusKeyword: 'lọc nước' },
    ],
    [
      'a second keyword, leaving the focus keyword alone',
      { ...base, focusKeyword: 'máy', lsiKeywords: ['a'] },
      'b',
      { lsiKeywords: ['a', 'b'] },
    ],
    ['a keyword already in the list', { ...base, lsiKeywords: ['a'] }, ' a ', null],
    ['blank text', { ...base }, '   ', null],
  ])('adds %s', (_, article, typed, changes) => {
    expect(withKeyword(article, typed)).toEqual(changes);
  });

  it('removes every entry equal to the keyword and keeps the focus keyword', () => {
    expect(withoutKeyword({ ...base, focusKeyword: 'a', lsiKeywords: ['a', 'b', 'a'] }, 'a')).toEqual({
      lsiKeywords: ['b'],
    });
  });
});

describe('a section added by hand', () => {
  it('numbers an unnamed section after the four there are', () => {
    const next = withSection({ ...base, outline: outline(4) }, '  ');
    expect(next.outline).toHaveLength(5);
    expect(next.outline[4]).toEqual({
      heading: 'Đề mục mới 5',
      level: 2,
      keyPoints: ['Luận điểm phân tích chi tiết cho đề mục'],
    });
  });

  it('builds a first outline from the article', () => {
    const article = { ...base, title: 'Tiêu đề', focusKeyword: 'máy lọc', metaDescription: 'Mô tả' };
    expect(withSection(article, ' Chiến lược ')).toEqual({
      searchIntent: 'Ý định tìm kiếm về máy lọc',
      titles: ['Tiêu đề'],
      metaDescription: 'Mô tả',
      outline: [{ heading: 'Chiến lược', level: 2, keyPoints: ['Luận điểm phân tích chi tiết cho đề mục'] }],
      faq: [],
    });
  });

  it('keeps what the outline already has over the article', () => {
    const faq = [{ question: 'Q', answer: 'A' }];
    const article = {
      ...base,
      title: 'T',
      searchIntent: 'bài',
      metaDescription: 'bài',
      outline: outline(1, { searchIntent: 'dàn ý', titles: ['X'], metaDescription: 'dàn ý', faq }),
    };
    expect(withSection(article, 'B')).toMatchObject({
      searchIntent: 'dàn ý',
      titles: ['X'],
      metaDescription: 'dàn ý',
      faq,
    });
  });

  it('takes the article’s search intent when the outline has none, and nothing without a keyword', () => {
    expect(withSection({ ...base, searchIntent: 'bài' }, 'B').searchIntent).toBe('bài');
    expect(withSection({ ...base }, 'B')).toMatchObject({ searchIntent: '', titles: [], metaDescription: '' });
  });
});

describe('what the panel reads', () => {
  it.each([
    [{ ...base, searchIntent: 'của bài', outline: outline(0, { searchIntent: 'của dàn ý' }) }, 'của bài'],
    [{ ...base, outline: outline(0, { searchIntent: 'của dàn ý' }) }, 'của dàn ý'],
    [{ ...base, focusKeyword: 'máy lọc' }, 'Ý định tìm kiếm thông tin về "máy lọc".'],
    [{ ...base }, 'Nhập từ khóa chính và bấm 🔄 để AI phân tích ý định tìm kiếm.'],
  ])('search intent %#', (article, text) => {
    expect(searchIntentText(textsFor('vi'), article)).toBe(text);
  });

  it.each([
    ['## Mục', 'Mục'],
    ['###   Mục con', 'Mục con'],
    ['Mục #1', 'Mục #1'],
  ])('heading %j reads %j', (heading, text) => {
    expect(headingText(heading)).toBe(text);
  });
});
