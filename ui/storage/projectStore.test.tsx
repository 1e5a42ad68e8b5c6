import { afterEach, expect, it } from 'vitest';
import { act, render, screen, waitFor } from '@testing-library/react';
import { getProject, openProject, resetProject, updateArticle, useProjectSelector, useSaveStatus } from './projectStore';
import { installFakeHost } from '../testing/fakeHost';
import type { Article, StartupPayload } from '../bridge';

function article(id: string, title: string): Article {
  return {
    id, title, content: '', focusKeyword: '', metaDescription: '', tone: '', targetAudience: '',
    lsiKeywords: [], contentType: 'blog', createdAt: 1, updatedAt: 1,
  };
}

function Titles() {
  const articles = useProjectSelector((s) => s.articles);
  const saveStatus = useSaveStatus();
  return <p data-testid="titles">{`${articles.map((a) => a.title).join(',')}|${saveStatus.status}`}</p>;
}

afterEach(() => resetProject());

it('follows the host: one article, the whole list, the save status', async () => {
  const host = installFakeHost();
  const untouched = article('b', 'B');
  openProject({
    articles: [article('a', 'A'), untouched],
    settings: null as unknown as StartupPayload['settings'],
    recovered: false,
    saveStatus: { status: 'saved', error: '' },
    localStorage: { rewrite: {}, remove: [] },
  } as StartupPayload);
  render(<Titles />);

  // A keystroke's events: current at once, drawn together with the next frame.
  act(() => host.emit('project-article', { article: article('a', 'A2') }));
  act(() => host.emit('save-status', { status: 'saving', error: '' }));
  expect(getProject().articles[0].title).toBe('A2');
  expect(screen.getByTestId('titles')).toHaveTextContent('A,B|saved');
  await waitFor(() => expect(screen.getByTestId('titles')).toHaveTextContent('A2,B|saving'));

  act(() => host.emit('project-articles', { articles: [article('c', 'C')] }));
  expect(screen.getByTestId('titles')).toHaveTextContent('C|saving');
});

it('sends only the members an edit changed', async () => {
  const host = installFakeHost({ project_update_article: () => null });
  await updateArticle('a', { content: '## Mở đầu' });
  expect(host.calls).toEqual([{ name: 'project_update_article', args: { id: 'a', changes: { content: '## Mở đầu' } } }]);
});
