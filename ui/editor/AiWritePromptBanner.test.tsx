import { afterEach, expect, it } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import { setLanguage, type Language } from '../i18n';
import { makeArticle } from '../testing/project';
import AiWritePromptBanner from './AiWritePromptBanner';

afterEach(() => act(() => setLanguage('vi')));

const outline = (sections: number) => ({
  searchIntent: '',
  metaDescription: '',
  titles: [],
  faq: [],
  outline: Array.from({ length: sections }, (_, i) => ({ heading: `Mục ${i + 1}`, level: 2, keyPoints: [] })),
});

it.each<[Language, number, string, string, string]>([
  ['vi', 1, 'cây cảnh', 'Dàn ý đã sẵn sàng (1 đề mục H2/H3)', 'Chủ đề: cây cảnh. Bấm nút bên phải'],
  ['en', 1, 'cây cảnh', 'The outline is ready (1 H2/H3 section)', 'Topic: cây cảnh. Click the button'],
  ['en', 3, 'cây cảnh', 'The outline is ready (3 H2/H3 sections)', 'Topic: cây cảnh.'],
  // A manual outline in a new article: no keyword, no title, so no topic to name.
  ['vi', 2, '', 'Dàn ý đã sẵn sàng (2 đề mục H2/H3)', 'Bấm nút bên phải để AI tự động hoàn thiện toàn bộ bài viết!'],
  [
    'en',
    2,
    '',
    'The outline is ready (2 H2/H3 sections)',
    'Click the button on the right and the AI writes the whole article!',
  ],
])('reads the outline in %s (%i sections, keyword "%s")', (language, sections, keyword, title, text) => {
  act(() => setLanguage(language));
  const article = makeArticle('a1', { title: '', focusKeyword: keyword, content: '', outline: outline(sections) });
  render(
    <AiWritePromptBanner article={article} aiWriting={false} writingProgress={null} onAiWrite={() => undefined} />,
  );
  const banner = screen.getByTestId('banner-ai-write-prompt');
  expect(banner).toHaveTextContent(title);
  expect(banner).toHaveTextContent(text);
  if (!keyword) expect(banner.textContent).not.toMatch(/Chủ đề|Topic/);
});
