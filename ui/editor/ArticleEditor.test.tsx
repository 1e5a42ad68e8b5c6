import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Editor } from '@tiptap/react';
import type { EditorChangeResult, EditorOpened, PageSettings, SeoReport } from '../bridge';
import { installFakeHost, type FakeHost } from '../testing/fakeHost';
import * as messageBox from '../components/messageBox';
import ArticleEditor from './ArticleEditor';
import { openProject, resetProject } from '../state/projectStore';
import { setSeoReport } from '../seo/seoReportStore';
import { noInsights } from '../testing/seoReport';
import { makeArticle } from '../testing/project';

const report: SeoReport = { ...noInsights, totalScore: 28, checklist: [], wordCount: 3 };

const article = makeArticle('a1', { title: 'Tiêu đề', content: '# Tiêu đề\n\nMột hai ba', createdAt: 0, updatedAt: 0 });

function openEditor(
  html = '<h1>Tiêu đề</h1><p>Một hai ba</p>',
  props: Partial<Parameters<typeof ArticleEditor>[0]> = {},
) {
  const host = installFakeHost({
    editor_open: () => ({ version: 1, html, report }),
    editor_sync: () => null,
    editor_change: () => ({ applied: true, report, change: 1 }),
    project_update_article: () => null,
  });
  render(<ArticleEditor article={article} aiWriting={false} writingProgress={null} {...props} />);
  return host;
}

afterEach(() => resetProject());

function editorOf(): Editor {
  return (document.querySelector('.ProseMirror') as unknown as { editor: Editor }).editor;
}

const callsOf = (host: FakeHost, name: string) =>
  host.calls.filter((call) => call.name === name).map((call) => call.args);

async function opened(host: FakeHost) {
  await waitFor(() => expect(callsOf(host, 'editor_sync')).toHaveLength(1));
}

describe('the body kept in step with the host', () => {
  it('hands over the loaded blocks once, without reporting them as an edit', async () => {
    const host = openEditor();
    await opened(host);
    expect(callsOf(host, 'editor_open')).toEqual([{ articleId: 'a1' }]);
    expect(callsOf(host, 'editor_sync')).toEqual([
      { articleId: 'a1', version: 1, blocks: ['<h1>Tiêu đề</h1>', '<p>Một hai ba</p>'] },
    ]);
    expect(callsOf(host, 'editor_change')).toEqual([]);
    expect(editorOf().isEditable).toBe(true);
    expect(editorOf().can().undo()).toBe(false);
  });

  it('sends a keystroke as the one block it changed, once its frame is drawn', async () => {
    const host = openEditor();
    await opened(host);
    act(() => {
      editorOf().chain().focus('end').insertContent('n').run();
    });
    expect(callsOf(host, 'editor_change')).toEqual([]);
    await waitFor(() =>
      expect(callsOf(host, 'editor_change')).toEqual([
        { articleId: 'a1', version: 1, from: 1, to: 2, blocks: ['<p>Một hai ban</p>'] },
      ]),
    );
  });

  it('sends the changes made before the frame as one splice, and one still waiting when the pane goes', async () => {
    const host = openEditor('<p>a</p><p>b</p><p>c</p>');
    await opened(host);
    act(() => {
      editorOf().chain().focus().setTextSelection(2).insertContent('1').run();
      editorOf().chain().focus('end').insertContent('3').run();
    });
    await waitFor(() =>
      expect(callsOf(host, 'editor_change')).toEqual([
        { articleId: 'a1', version: 1, from: 0, to: 3, blocks: ['<p>a1</p>', '<p>b</p>', '<p>c3</p>'] },
      ]),
    );
    act(() => {
      editorOf().chain().focus('end').insertContent('!').run();
    });
    cleanup();
    expect(callsOf(host, 'editor_change').at(-1)).toEqual({
      articleId: 'a1',
      version: 1,
      from: 2,
      to: 3,
      blocks: ['<p>c3!</p>'],
    });
  });

  it('sends Enter at the end of a paragraph as one new block', async () => {
    const host = openEditor();
    await opened(host);
    act(() => {
      editorOf().chain().focus('end').splitBlock().run();
    });
    await waitFor(() =>
      expect(callsOf(host, 'editor_change')).toEqual([
        { articleId: 'a1', version: 1, from: 2, to: 2, blocks: ['<p></p>'] },
      ]),
    );
  });

  it('shows a body replaced outside the editor without sending it back, and edits on the new version', async () => {
    const host = openEditor();
    await opened(host);
    act(() =>
      host.emit('editor-document', { articleId: 'a1', version: 2, html: '<h1>Bài mới</h1><p>Nội dung AI</p>' }),
    );
    expect(editorOf().getText()).toContain('Nội dung AI');
    expect(callsOf(host, 'editor_change')).toEqual([]);
    expect(callsOf(host, 'editor_sync')[1]).toEqual({
      articleId: 'a1',
      version: 2,
      blocks: ['<h1>Bài mới</h1>', '<p>Nội dung AI</p>'],
    });
    // The replacement is no step of the writer's own: undo cannot bring the old body back.
    expect(editorOf().can().undo()).toBe(false);

    act(() => {
      editorOf().chain().focus('end').insertContent('!').run();
    });
    await waitFor(() =>
      expect(callsOf(host, 'editor_change')).toEqual([
        { articleId: 'a1', version: 2, from: 1, to: 2, blocks: ['<p>Nội dung AI!</p>'] },
      ]),
    );
  });

  it.each([
    ['an older version', { articleId: 'a1', version: 0, html: '<p>cũ</p>' }],
    ['the version it already holds', { articleId: 'a1', version: 1, html: '<p>cũ</p>' }],
    ['another article', { articleId: 'a2', version: 9, html: '<p>khác</p>' }],
  ])('ignores a body for %s', async (_, document) => {
    const host = openEditor();
    await opened(host);
    act(() => host.emit('editor-document', document));
    expect(editorOf().getText()).toContain('Một hai ba');
    expect(callsOf(host, 'editor_sync')).toHaveLength(1);
  });

  it('keeps the cursor where the writer types when the host answers', async () => {
    const host = openEditor('<p>abc</p><p>def</p>');
    await opened(host);
    act(() => {
      editorOf().chain().focus().setTextSelection(3).insertContent('X').run();
    });
    await waitFor(() => expect(callsOf(host, 'editor_change')).toHaveLength(1));
    expect(editorOf().state.selection.from).toBe(4);
    expect(editorOf().getText()).toBe('abXc\n\ndef');
  });

  it('keeps a stored link as a bare <a href>; another scheme stays text', async () => {
    const host = openEditor(
      '<p>Xem <a href="https://blog.example/a">bài A</a> và <a href="javascript:alert(1)">x</a></p>',
    );
    await opened(host);
    expect(callsOf(host, 'editor_sync')[0]).toMatchObject({
      blocks: ['<p>Xem <a href="https://blog.example/a">bài A</a> và x</p>'],
    });
  });

  it('takes a newer body that overtook the open’s reply', async () => {
    let answer: (opened: EditorOpened) => void = () => undefined;
    const host = installFakeHost({
      editor_open: () => new Promise((resolve) => (answer = resolve)),
      editor_sync: () => null,
    });
    render(<ArticleEditor article={article} aiWriting={false} writingProgress={null} />);
    await waitFor(() => expect(callsOf(host, 'editor_open')).toHaveLength(1));
    act(() => host.emit('editor-document', { articleId: 'a1', version: 3, html: '<p>mới hơn</p>' }));
    await act(async () => answer({ version: 2, html: '<p>cũ</p>', report }));
    expect(editorOf().getText()).toBe('mới hơn');
    expect(callsOf(host, 'editor_sync')).toEqual([{ articleId: 'a1', version: 3, blocks: ['<p>mới hơn</p>'] }]);
  });

  it('stays read-only until the stored body is in', async () => {
    installFakeHost({ editor_open: () => new Promise(() => undefined) });
    render(<ArticleEditor article={article} aiWriting={false} writingProgress={null} />);
    await act(async () => undefined);
    expect(editorOf().isEditable).toBe(false);
  });
});

describe('the fields beside the body', () => {
  it('sends the title and the lead, one field at a time', async () => {
    const host = openEditor();
    fireEvent.change(screen.getByTestId('input-article-title'), { target: { value: 'Mới' } });
    fireEvent.change(screen.getByTestId('input-article-subtitle'), { target: { value: 'Lời dẫn' } });
    await waitFor(() =>
      expect(callsOf(host, 'project_update_article')).toEqual([
        { id: 'a1', changes: { title: 'Mới' } },
        { id: 'a1', changes: { metaDescription: 'Lời dẫn' } },
      ]),
    );
  });

  it.each([
    [
      'an address',
      '  https://example.test/a.jpg ',
      [{ id: 'a1', changes: { featuredImage: 'https://example.test/a.jpg' } }],
    ],
    ['an empty answer', '   ', []],
    ['a cancelled prompt', null, []],
  ])('takes %s from the image prompt', async (_, answer, updates) => {
    const prompt = vi.spyOn(messageBox, 'showPrompt').mockResolvedValue(answer);
    const host = openEditor();
    fireEvent.click(screen.getByTitle('Chèn hình ảnh đại diện'));
    expect(prompt).toHaveBeenCalledWith('Nhập URL hình ảnh:');
    await act(async () => undefined);
    expect(callsOf(host, 'project_update_article')).toEqual(updates);
  });

  it('shows the fallback photo when the featured image does not load', () => {
    openEditor('<p></p>', { article: { ...article, featuredImage: 'https://example.test/x.jpg' } });
    const image = screen.getByAltText('Tiêu đề') as HTMLImageElement;
    // Asked of our own origin: the host fetches the image (the page's policy admits no other).
    expect(image.src).toBe(`${location.origin}/featured-image?url=${encodeURIComponent('https://example.test/x.jpg')}`);
    fireEvent.error(image);
    expect(image.src).not.toContain('example.test');
  });

  it.each([
    [0, 'Words: 0 | Read time: ~1 min'],
    [201, 'Words: 201 | Read time: ~2 min'],
    [2294, 'Words: 2,294 | Read time: ~12 min'],
  ])('shows the host’s count of the stored body, %i words', async (wordCount, text) => {
    const host = openEditor('<p></p>');
    await opened(host);
    expect(screen.getByTestId('editor-footer-stats')).toHaveTextContent('Words: 3 | Read time: ~1 min');
    act(() => setSeoReport('a1', { ...report, wordCount }));
    expect(screen.getByTestId('editor-footer-stats')).toHaveTextContent(text);
  });

  // A large body's edit took a minute to reach the store while the status read "Đã lưu".
  it('says saved only once the host has stored the edit and reported a save that covers it', async () => {
    openProject({
      articles: [article],
      settings: null as unknown as PageSettings,
      recovered: false,
      saveStatus: { status: 'saved', error: '', change: 4 },
      localStorage: { rewrite: {}, remove: [] },
    });
    let answer: (result: EditorChangeResult) => void = () => {};
    const host = openEditor();
    host.handlers.editor_change = () => new Promise<EditorChangeResult>((resolve) => (answer = resolve));
    await opened(host);
    const shown = () => screen.getByTestId('editor-save-status').textContent;
    act(() => {
      editorOf().chain().focus('end').insertContent('n').run();
    });
    await waitFor(() => expect(shown()).toBe('Đang lưu…'));
    await waitFor(() => expect(callsOf(host, 'editor_change')).toHaveLength(1));

    // The host's reports and its answer, in either order.
    act(() => host.emit('save-status', { status: 'saved', error: '', change: 4 }));
    act(() => answer({ applied: true, report, change: 5 }));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(shown()).toBe('Đang lưu…');
    act(() => host.emit('save-status', { status: 'saved', error: '', change: 5 }));
    await waitFor(() => expect(shown()).toBe('Đã lưu'));
  });

  it.each([
    ['saved', 'Đã lưu'],
    ['error', 'Chưa lưu được'],
    ['saving', 'Đang lưu…'],
  ] as const)('shows the save status %s', (status, text) => {
    openProject({
      articles: [article],
      settings: null as unknown as PageSettings,
      recovered: false,
      saveStatus: { status, error: '', change: 0 },
      localStorage: { rewrite: {}, remove: [] },
    });
    openEditor('<p></p>');
    expect(screen.getByTestId('editor-save-status')).toHaveTextContent(text);
  });
});

// A 50 MB body held the page for minutes before it could be edited.
describe('a body longer than the editor handles well', () => {
  const long = { ...article, content: `# Rất dài\n\n${'Một đoạn văn dài. '.repeat(60_000)}` };

  it.each([
    ['vi', 'Nội dung dài 1.080.011 ký tự, vượt giới hạn 1.000.000 ký tự'],
    ['en', 'Its body has 1,080,011 characters, more than the 1,000,000 the editor handles well'],
  ] as const)('opens read-only with a notice and its audit, in %s', async (language, text) => {
    expect(long.content.length).toBe(1_080_011);
    const host = installFakeHost({ article_seo_report: () => ({ ...report, wordCount: 240_002 }) });
    openProject({
      articles: [long],
      settings: { language } as unknown as PageSettings,
      recovered: false,
      saveStatus: { status: 'saved', error: '', change: 0 },
      localStorage: { rewrite: {}, remove: [] },
    });
    render(<ArticleEditor article={long} aiWriting={false} writingProgress={null} />);
    expect(screen.getByTestId('editor-read-only-notice')).toHaveTextContent(text);
    expect(screen.getByTestId('editor-read-only-preview').textContent!.startsWith('# Rất dài')).toBe(true);
    expect(document.querySelector('.ProseMirror')).toBeNull();
    await waitFor(() => expect(screen.getByTestId('editor-footer-stats')).toHaveTextContent('Words: 240,002'));
    expect(host.calls.map((call) => call.name)).toEqual(['article_seo_report']);
  });
});

describe('the toolbar', () => {
  it('names the block under the cursor, with levels 4 to 6 as Normal', async () => {
    const host = openEditor('<h2>Hai</h2><h4>Bốn</h4><p>p</p>');
    await opened(host);
    const label = screen.getByTestId('btn-tiptap-heading-dropdown');
    act(() => {
      editorOf().commands.setTextSelection(2);
    });
    expect(label).toHaveTextContent('Heading 2');
    act(() => {
      editorOf().commands.setTextSelection(7);
    });
    expect(label).toHaveTextContent('Normal');
  });

  it('applies a menu choice, then closes the menu; a press outside closes it too', async () => {
    const host = openEditor('<p>abc</p>');
    await opened(host);
    fireEvent.click(screen.getByTestId('btn-tiptap-heading-dropdown'));
    fireEvent.click(screen.getByTestId('btn-tiptap-format-h2'));
    expect(screen.queryByTestId('btn-tiptap-format-h2')).toBeNull();
    await waitFor(() =>
      expect(callsOf(host, 'editor_change').at(-1)).toMatchObject({
        from: 0,
        to: 1,
        blocks: ['<h2>abc</h2>', '<p></p>'],
      }),
    ); // the trailing paragraph
    fireEvent.click(screen.getByTestId('btn-tiptap-heading-dropdown'));
    fireEvent.mouseDown(document.body);
    expect(screen.queryByTestId('btn-tiptap-format-h1')).toBeNull();
  });

  it('turns ==text== into a highlight', async () => {
    const host = openEditor('<p></p>');
    await opened(host);
    const editor = editorOf();
    act(() => {
      editor.commands.focus('end');
      // Input rules run on typed text: go through the view as a keystroke does.
      for (const ch of '==sáng==') {
        const { from, to } = editor.state.selection;
        const handled = editor.view.someProp('handleTextInput', (f) =>
          f(editor.view, from, to, ch, () => editor.state.tr.insertText(ch, from, to)),
        );
        if (!handled) editor.view.dispatch(editor.state.tr.insertText(ch, from, to));
      }
    });
    await waitFor(() =>
      expect(callsOf(host, 'editor_change').at(-1)).toMatchObject({ blocks: ['<p><mark>sáng</mark></p>'] }),
    );
  });

  it.each([
    [null, 'Đang viết bài...'],
    [{ section: 3, total: 6 }, 'Đang viết mục 3/6…'],
  ])('reads the writing run (%j) and offers to stop it', async (progress, label) => {
    const stop = vi.fn();
    openEditor('<p></p>', {
      aiWriting: true,
      writingProgress: progress,
      onAiWrite: () => undefined,
      onStopWriting: stop,
    });
    expect(screen.getByTestId('btn-tiptap-ai-write')).toHaveTextContent(label);
    expect(screen.getByTestId('btn-tiptap-ai-write')).toBeDisabled();
    fireEvent.click(screen.getByTestId('btn-tiptap-stop-writing'));
    expect(stop).toHaveBeenCalledOnce();
  });

  it('hides the writing button and the banner without a writing action', () => {
    const outline = {
      searchIntent: '',
      metaDescription: '',
      titles: [],
      faq: [],
      outline: [{ heading: 'A', level: 2, keyPoints: [] }],
    };
    openEditor('<p></p>', { article: { ...article, content: '', outline } });
    expect(screen.queryByTestId('btn-tiptap-ai-write')).toBeNull();
    expect(screen.queryByTestId('banner-ai-write-prompt')).toBeNull();
  });
});
