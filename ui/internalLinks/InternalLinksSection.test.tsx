import { describe, expect, it } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Editor } from '@tiptap/react';
import type { InternalLinkSuggestion, SeoReport } from '../bridge';
import type { Language } from '../i18n';
import { openOverlay } from '../state/viewStore';
import { MessageBoxHost } from '../components/messageBox';
import ArticleEditor from '../editor/ArticleEditor';
import { findPlainText } from '../editor/bodyLinks';
import { installFakeHost, type FakeHandlers } from '../testing/fakeHost';
import { noInsights } from '../testing/seoReport';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';
import InternalLinksSection from './InternalLinksSection';

const report: SeoReport = { ...noInsights, totalScore: 30, checklist: [], wordCount: 12 };
const body =
  '<h2>Máy lọc không khí là gì</h2><p>Xem <a href="https://blog.example/cu">máy lọc không khí</a> cũ, ' +
  'máy lọc không khíxyz, rồi chọn <strong>Máy lọc</strong> không khí cho nhà.</p>';
const suggestion: InternalLinkSuggestion = {
  postId: 7,
  title: 'Top 5 máy lọc không khí',
  link: 'https://blog.example/top-5/',
  phrase: 'máy lọc không khí',
  anchor: 'Máy lọc không khí',
};

function setup(handlers: FakeHandlers = {}, language: Language = 'vi') {
  const article = makeArticle('a1', { focusKeyword: 'máy lọc không khí' });
  const host = installFakeHost({
    internal_links_site: () => ({ connected: true }),
    internal_link_suggestions: () => ({ suggestions: [suggestion], postCount: 42 }),
    editor_open: () => ({ version: 1, html: body, report }),
    editor_sync: () => null,
    editor_change: () => ({ applied: true, report, change: 1 }),
    ...handlers,
  });
  openTestProject([article], makeSettings({ language }));
  const view = render(
    <>
      <ArticleEditor article={article} aiWriting={false} writingProgress={null} />
      <InternalLinksSection articleId="a1" />
      <MessageBoxHost />
    </>,
  );
  return { host, view };
}

const editorOf = () => (document.querySelector('.ProseMirror') as unknown as { editor: Editor }).editor;
const changedHtml = (host: ReturnType<typeof setup>['host']) =>
  host.callsOf('editor_change').map((change) => change.blocks.join(''));

async function loaded(host: ReturnType<typeof setup>['host']) {
  await waitFor(() => expect(host.callsOf('editor_sync')).toHaveLength(1));
  fireEvent.click(await screen.findByTestId('btn-load-internal-links'));
  await screen.findByTestId('internal-link-suggestion-7');
}

describe('InternalLinksSection', () => {
  it('is shown only while a site is stored, asked again when a dialog closes', async () => {
    let connected = false;
    setup({ internal_links_site: () => ({ connected }) });
    await waitFor(() => expect(screen.queryByTestId('internal-links')).toBeNull());
    connected = true;
    act(() => openOverlay('publish'));
    act(() => openOverlay(null));
    expect(await screen.findByTestId('internal-links')).toHaveTextContent('Liên kết nội bộ');
  });

  it('puts the link on the first plain occurrence as one edit the writer can undo', async () => {
    const { host } = setup();
    await loaded(host);
    expect(screen.getByTestId('internal-link-suggestion-7')).toHaveTextContent('Khớp: “máy lọc không khí”');
    expect(screen.getByTestId('internal-links-count')).toHaveTextContent('Đã đọc 42 bài viết từ trang.');
    expect(host.callsOf('internal_link_suggestions')).toEqual([{ articleId: 'a1', refresh: false }]);

    fireEvent.click(screen.getByTestId('btn-insert-internal-link-7'));
    // Past the heading, the linked text and the longer word: the bold phrase in the last sentence.
    expect(editorOf().getHTML()).toContain(
      'rồi chọn <a href="https://blog.example/top-5/"><strong>Máy lọc</strong> không khí</a> cho nhà.',
    );
    await waitFor(() => expect(changedHtml(host).at(-1)).toContain('<a href="https://blog.example/top-5/">'));
    expect(screen.getByTestId('btn-insert-internal-link-7')).toHaveTextContent('Đã chèn');

    act(() => void editorOf().commands.undo());
    expect(editorOf().getHTML()).not.toContain('top-5');
    await waitFor(() => expect(changedHtml(host).at(-1)).not.toContain('top-5'));
  });

  it.each<[Language, number, string]>([
    ['vi', 1, 'Đã đọc 1 bài viết từ trang.'],
    ['en', 1, 'Read 1 post from the site.'],
    ['en', 42, 'Read 42 posts from the site.'],
  ])('counts the posts read in %s (%i)', async (language, postCount, text) => {
    const { host } = setup({ internal_link_suggestions: () => ({ suggestions: [suggestion], postCount }) }, language);
    await loaded(host);
    expect(screen.getByTestId('internal-links-count')).toHaveTextContent(text);
  });

  it('puts the link on the selected text when the caret is in the body', async () => {
    const { host } = setup();
    await loaded(host);
    const editor = editorOf();
    // jsdom focuses only elements it counts as focusable.
    editor.view.dom.tabIndex = 0;
    const range = findPlainText(editor.state.doc, 'cho nhà');
    expect(range).not.toBeNull();
    act(() => {
      editor.view.dom.focus();
      editor.commands.setTextSelection(range!);
    });
    expect(editor.isFocused).toBe(true);
    fireEvent.mouseDown(screen.getByTestId('btn-insert-internal-link-7'));
    fireEvent.click(screen.getByTestId('btn-insert-internal-link-7'));
    expect(editor.getHTML()).toContain('không khí <a href="https://blog.example/top-5/">cho nhà</a>.');
  });

  it('says so, inserting nothing, when the phrase is not in the body', async () => {
    const { host } = setup({
      internal_link_suggestions: () => ({ suggestions: [{ ...suggestion, anchor: undefined }], postCount: 1 }),
    });
    await loaded(host);
    fireEvent.click(screen.getByTestId('btn-insert-internal-link-7'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent(
      'Không tìm thấy “máy lọc không khí” trong thân bài',
    );
    expect(editorOf().getHTML()).not.toContain('top-5');
    expect(host.callsOf('editor_change')).toEqual([]);
  });

  it('keeps the suggestions shown when a refresh fails, and says why', async () => {
    let fail = false;
    const { host } = setup({
      internal_link_suggestions: () => {
        if (fail) throw new Error('Lỗi xác thực WordPress (401): Sai mật khẩu.');
        return { suggestions: [suggestion], postCount: 42 };
      },
    });
    await loaded(host);
    fail = true;
    fireEvent.click(screen.getByTestId('btn-refresh-internal-links'));
    expect(await screen.findByTestId('internal-links-error')).toHaveTextContent(
      'Lỗi xác thực WordPress (401): Sai mật khẩu.',
    );
    expect(screen.getByTestId('internal-link-suggestion-7')).toBeInTheDocument();
    expect(host.callsOf('internal_link_suggestions').at(-1)).toEqual({ articleId: 'a1', refresh: true });
  });
});
