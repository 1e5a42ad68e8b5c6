import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, render, screen, waitFor } from '@testing-library/react';
import {
  bodyEditMade,
  getProject,
  resetProject,
  updateArticle,
  useProjectSelector,
  useSaveStatus,
} from './projectStore';
import { installFakeHost } from '../testing/fakeHost';
import { makeArticle, openTestProject } from '../testing/project';

function Titles() {
  const articles = useProjectSelector((s) => s.articles);
  const saveStatus = useSaveStatus();
  return <p data-testid="titles">{`${articles.map((a) => a.title).join(',')}|${saveStatus.status}`}</p>;
}

afterEach(() => resetProject());

it('follows the host: one article, the whole list, the save status', async () => {
  const host = installFakeHost();
  const untouched = makeArticle('b', { title: 'B' });
  openTestProject([makeArticle('a', { title: 'A' }), untouched]);
  render(<Titles />);

  // A keystroke's events: current at once, drawn together with the next frame.
  act(() => host.emit('project-article', { article: makeArticle('a', { title: 'A2' }) }));
  act(() => host.emit('save-status', { status: 'saving', error: '', change: 1 }));
  expect(getProject().articles[0].title).toBe('A2');
  expect(screen.getByTestId('titles')).toHaveTextContent('A,B|saved');
  await waitFor(() => expect(screen.getByTestId('titles')).toHaveTextContent('A2,B|saving'));

  act(() => host.emit('project-articles', { articles: [makeArticle('c', { title: 'C' })] }));
  expect(screen.getByTestId('titles')).toHaveTextContent('C|saving');
});

// The keystroke's own frame draws the typed letter alone; its "saving" comes with the next.
it('draws a keystroke\'s "saving" with the frame after the keystroke\'s', async () => {
  installFakeHost();
  openTestProject([makeArticle('a', { title: 'A' })]);
  render(<Titles />);
  const frames: FrameRequestCallback[] = [];
  const frame = vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
  try {
    act(() => bodyEditMade());
    expect(getProject().saveStatus.status).toBe('saving');
    act(() => frames.shift()!(0)); // the keystroke's frame
    expect(screen.getByTestId('titles')).toHaveTextContent('A|saved');
    await waitFor(() => expect(frames).toHaveLength(1)); // asked for once that frame is painted
    act(() => frames.shift()!(0));
    expect(screen.getByTestId('titles')).toHaveTextContent('A|saving');
  } finally {
    frame.mockRestore();
  }
});

describe('the changes of the article last sent', () => {
  const held = makeArticle('a', { title: 'A', content: 'Tiếng Việt 😀 rồi', updatedAt: 5, featuredImage: 'x.png' });
  const open = (handlers = {}) => {
    const host = installFakeHost(handlers);
    openTestProject([held, makeArticle('b', { title: 'B' })]);
    return host;
  };

  it('splices the body in UTF-16 units and applies the members, a null one removed', () => {
    const host = open();
    // "😀" is two units: the splice after it starts at 14.
    act(() =>
      host.emit('project-article-changes', {
        id: 'a',
        base: { updatedAt: 5, length: held.content.length },
        changes: { updatedAt: 6, title: 'A2', featuredImage: null },
        content: { at: 14, remove: 4, insert: 'nhé' },
      }),
    );
    const [a, b] = getProject().articles;
    expect(a).toEqual({ ...held, title: 'A2', updatedAt: 6, content: 'Tiếng Việt 😀 nhé', featuredImage: undefined });
    expect('featuredImage' in a).toBe(false);
    expect(a.lsiKeywords).toBe(held.lsiKeywords);
    expect(b.title).toBe('B');
  });

  it.each([
    ['another time stamp', { updatedAt: 4, length: held.content.length }],
    ['another body length', { updatedAt: 5, length: 3 }],
  ])('takes the article whole when its copy has %s', async (_, base) => {
    const fresh = { ...held, content: 'Bản của máy', updatedAt: 9 };
    const host = open({ project_article: () => ({ article: fresh }) });
    act(() =>
      host.emit('project-article-changes', {
        id: 'a',
        base,
        changes: { updatedAt: 9 },
        content: { at: 0, remove: 1, insert: 'x' },
      }),
    );
    expect(getProject().articles[0]).toEqual(held); // nothing applied to the wrong copy
    await waitFor(() => expect(getProject().articles[0]).toEqual(fresh));
    expect(host.callsOf('project_article')).toEqual([{ id: 'a' }]);
  });
});

it('sends only the members an edit changed', async () => {
  const host = installFakeHost({ project_update_article: () => null });
  await updateArticle('a', { content: '## Mở đầu' });
  expect(host.calls).toEqual([
    { name: 'project_update_article', args: { id: 'a', changes: { content: '## Mở đầu' } } },
  ]);
});
