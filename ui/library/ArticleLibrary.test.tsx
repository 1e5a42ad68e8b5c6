import { describe, expect, it } from 'vitest';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Article, ArticleFigures, LibrarySummary } from '../bridge';
import { MessageBoxHost } from '../components/messageBox';
import { getView, selectArticle } from '../state/viewStore';
import { getProject } from '../state/projectStore';
import { installFrameHost } from '../testing/frameHost';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';
import Toasts from '../workspace/Toasts';
import ArticleLibrary from './ArticleLibrary';

function summaryOf(figures: ArticleFigures[]): LibrarySummary {
  const total = figures.reduce((sum, f) => sum + f.seoScore, 0);
  return {
    figures,
    totals: {
      articleCount: figures.length,
      averageScore: figures.length ? Math.round(total / figures.length) : 0,
      totalWords: figures.reduce((sum, f) => sum + f.wordCount, 0),
      excellentCount: figures.filter((f) => f.seoScore >= 80).length,
      needsWorkCount: figures.filter((f) => f.seoScore < 60).length,
    },
  };
}

const articles: Article[] = [
  makeArticle('a', { title: 'Cà phê Đà Lạt', focusKeyword: 'cà phê', updatedAt: 300 }),
  makeArticle('b', { title: 'Trà sữa', metaDescription: 'Pha trân châu', updatedAt: 200 }),
  makeArticle('c', { title: '', content: '  \n ', updatedAt: 100 }),
];
const figures: ArticleFigures[] = [
  { id: 'a', seoScore: 85, wordCount: 1200 },
  { id: 'b', seoScore: 70, wordCount: 800 },
  { id: 'c', seoScore: 20, wordCount: 0 },
];

// The host's search in the small: what holds the query, all found exactly.
function searchOf(list: Article[]) {
  return ({ query }: { query: string }) => ({
    matches: list
      .filter((a) =>
        [a.title, a.focusKeyword, a.metaDescription].some((text) =>
          (text ?? '').toLowerCase().includes(query.toLowerCase()),
        ),
      )
      .map((a) => ({ id: a.id, exact: true })),
  });
}

function setup(handlers = {}, list = articles, settings = makeSettings()) {
  const host = installFrameHost({
    library_summary: () => summaryOf(figures.filter((f) => list.some((a) => a.id === f.id))),
    library_search: searchOf(list),
    ...handlers,
  });
  openTestProject(list, settings);
  render(
    <>
      <ArticleLibrary />
      <MessageBoxHost />
      <Toasts />
    </>,
  );
  return host;
}

const rowIds = () =>
  screen.queryAllByTestId(/^article-row-/).map((row) => row.dataset.testid!.slice('article-row-'.length));
const answerBox = async (button: 'message-box-ok' | 'message-box-cancel') =>
  userEvent.click(await screen.findByTestId(button));

describe('the library page', () => {
  it("shows the host's figures over the whole list and each row's score and words", async () => {
    setup();
    await waitFor(() => expect(screen.getByTestId('stat-avg-score')).toHaveTextContent('58/100'));
    expect(screen.getByTestId('stat-total-articles')).toHaveTextContent('3');
    expect(screen.getByTestId('stat-total-words')).toHaveTextContent((2000).toLocaleString());
    expect(rowIds()).toEqual(['a', 'b', 'c']);
    const row = screen.getByTestId('article-row-c');
    expect(row).toHaveTextContent('Chưa đặt tiêu đề bài viết');
    expect(row).toHaveTextContent('Chưa có thẻ meta description.');
    expect(row).toHaveTextContent('#chưa có từ khóa');
    expect(screen.getByTestId('article-score-a')).toHaveTextContent('85/100');
    expect(screen.getByTestId('article-words-a')).toHaveTextContent(`${(1200).toLocaleString()} từ`);
  });

  it('with no articles reads 0, 0/100 and 0 and shows the empty-search text', async () => {
    setup({}, []);
    await waitFor(() => expect(screen.getByTestId('stat-avg-score')).toHaveTextContent('0/100'));
    expect(screen.getByTestId('stat-total-articles')).toHaveTextContent('0');
    expect(screen.getByTestId('stat-total-words')).toHaveTextContent('0');
    expect(screen.getByText('Không tìm thấy bài viết nào phù hợp với bộ lọc tìm kiếm.')).toBeInTheDocument();
  });

  it('follows the host: one article re-scored, then the list replaced', async () => {
    const host = setup();
    await screen.findByTestId('article-score-b');
    act(() =>
      host.emit('article-figures', {
        figures: { id: 'b', seoScore: 91, wordCount: 950 },
        totals: summaryOf(figures).totals,
      }),
    );
    expect(screen.getByTestId('article-score-b')).toHaveTextContent('91/100');
    const fresh = [makeArticle('z', { title: 'Mới' })];
    act(() => {
      host.emit('project-articles', { articles: fresh });
      host.emit('library-summary', summaryOf([{ id: 'z', seoScore: 64, wordCount: 5 }]));
    });
    expect(rowIds()).toEqual(['z']);
    expect(screen.getByTestId('stat-avg-score')).toHaveTextContent('64/100');
  });

  it('searches, filters by band and sorts; the reset empties search and band but keeps the sort', async () => {
    const host = setup();
    await screen.findByTestId('article-score-c');
    const search = screen.getByTestId('input-articles-search');
    await userEvent.type(search, 'TRÂN');
    await waitFor(() => expect(rowIds()).toEqual(['b']));
    expect(host.callsOf('library_search').at(-1)).toEqual({ query: 'TRÂN' });
    await userEvent.clear(search);
    await userEvent.click(screen.getByTestId('btn-filter-high'));
    expect(rowIds()).toEqual(['a']);
    await userEvent.click(screen.getByTestId('btn-filter-all'));
    await userEvent.selectOptions(screen.getByTestId('select-articles-sort'), 'title');
    expect(rowIds()).toEqual(['c', 'a', 'b']);
    await userEvent.type(search, 'phở');
    await userEvent.click(screen.getByTestId('btn-filter-low'));
    await waitFor(() => expect(rowIds()).toEqual([]));
    await userEvent.click(screen.getByTestId('btn-reset-filters'));
    expect(search).toHaveValue('');
    expect(screen.getByTestId('btn-filter-all')).toHaveAttribute('aria-pressed', 'true');
    expect(rowIds()).toEqual(['c', 'a', 'b']);
  });

  it('lists what the search finds exactly before what it finds only without marks', async () => {
    setup({
      library_search: () => ({
        matches: [
          { id: 'a', exact: false },
          { id: 'c', exact: true },
        ],
      }),
    });
    await screen.findByTestId('article-score-c');
    await userEvent.type(screen.getByTestId('input-articles-search'), 'ca phe');
    await waitFor(() => expect(rowIds()).toEqual(['c', 'a']));
  });

  it('reads its bands and headings in English, with the same thresholds', async () => {
    setup({}, articles, makeSettings({ language: 'en' }));
    expect(screen.getByTestId('btn-filter-high')).toHaveTextContent('Excellent SEO (≥80)');
    expect(screen.getByRole('columnheader', { name: 'SEO Score' })).toBeInTheDocument();
    await userEvent.click(screen.getByTestId('btn-filter-med'));
    expect(rowIds()).toEqual(['b']);
  });

  it('highlights the active article, and opening one selects it and shows the workspace', async () => {
    setup();
    act(() => selectArticle('b'));
    expect(screen.getByTestId('article-row-b')).toHaveAttribute('aria-current', 'true');
    await userEvent.click(screen.getByTestId('article-title-a'));
    expect(getView()).toMatchObject({ view: 'workspace', activeArticleId: 'a' });
    act(() => selectArticle('b'));
    await userEvent.click(screen.getByTestId('btn-edit-article-c'));
    expect(getView()).toMatchObject({ view: 'workspace', activeArticleId: 'c' });
  });

  it('duplicates a row: the copy becomes active and the success box shows', async () => {
    const host = setup({
      project_duplicate_article: ({ id }: Record<string, unknown>) => {
        const copy = makeArticle('a-copy', { title: 'Cà phê Đà Lạt (Bản sao)', updatedAt: 400 });
        host.emit('project-articles', { articles: [copy, ...getProject().articles] });
        expect(id).toBe('a');
        return { article: copy };
      },
    });
    await userEvent.click(screen.getByTestId('btn-duplicate-article-a'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Đã nhân bản bài viết thành công!');
    expect(getView().activeArticleId).toBe('a-copy');
    expect(rowIds()[0]).toBe('a-copy');
  });

  it('deletes a row only after the confirmation; deleting the active one makes the first remaining active', async () => {
    const host = setup();
    act(() => selectArticle('a'));
    await userEvent.click(screen.getByTestId('btn-delete-article-a'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent(
      'Bạn có chắc chắn muốn xóa bài viết "Cà phê Đà Lạt" không? Bài vẫn còn trong lịch sử lưu.',
    );
    await answerBox('message-box-cancel');
    expect(host.callsOf('project_delete_article')).toEqual([]);
    await userEvent.click(screen.getByTestId('btn-delete-article-a'));
    await answerBox('message-box-ok');
    await waitFor(() => expect(rowIds()).toEqual(['b', 'c']));
    expect(host.callsOf('project_delete_article')).toEqual([{ id: 'a' }]);
    expect(getView().activeArticleId).toBe('b');
  });

  it('names an untitled article as such in the question', async () => {
    setup();
    await userEvent.click(screen.getByTestId('btn-delete-article-c'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('xóa bài viết "Chưa đặt tiêu đề" không?');
  });

  it("shows the host's refusal when the checkpoint before a delete fails", async () => {
    setup({
      project_delete_article: () => {
        throw new Error('Chưa thể lưu bản dự phòng. Chưa xóa bài viết; hãy tải bản sao lưu và thử lại.');
      },
    });
    await userEvent.click(screen.getByTestId('btn-delete-article-b'));
    await answerBox('message-box-ok');
    await waitFor(() =>
      expect(screen.getByRole('alertdialog')).toHaveTextContent('Chưa thể lưu bản dự phòng. Chưa xóa bài viết'),
    );
    expect(rowIds()).toEqual(['a', 'b', 'c']);
  });
});

describe('Word export from a row', () => {
  it('refuses an article without text, naming it, and writes nothing', async () => {
    const host = setup();
    await userEvent.click(screen.getByTestId('btn-export-word-c'));
    const box = await screen.findByRole('alertdialog');
    expect(within(box).getByText(/hiện chưa có nội dung/).textContent).toBe(
      'Bài viết "Chưa đặt tiêu đề" hiện chưa có nội dung văn bản.\n\n' +
        'Bạn hãy bấm vào biểu tượng cây bút để mở bài viết và cho AI viết bài trước nhé.',
    );
    expect(host.callsOf('export_docx')).toEqual([]);
  });

  it('marks the row while the host writes the file, then shows the notice with its name', async () => {
    let finish: (value: { fileName: string }) => void = () => {};
    const host = setup({ export_docx: () => new Promise((resolve) => (finish = resolve)) });
    const button = screen.getByTestId('btn-export-word-a');
    expect(button).toHaveAttribute('title', 'Thao Tác Word (.docx)');
    await userEvent.click(button);
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute('title', 'Đang xuất file Word...');
    await act(async () => finish({ fileName: 'Cà_phê_Đà_Lạt.docx' }));
    expect(host.callsOf('export_docx')).toEqual([{ articleId: 'a' }]);
    expect(button).toBeEnabled();
    expect(screen.getByTestId('toast-export-word-success')).toHaveTextContent(
      'Đã xuất file Word "Cà_phê_Đà_Lạt.docx" thành công! Vui lòng kiểm tra thư mục Downloads trên máy tính của bạn.',
    );
    host.handlers.open_downloads_folder = () => ({ shown: 'file' });
    await userEvent.click(screen.getByRole('button', { name: 'Mở thư mục' }));
    expect(host.callsOf('open_downloads_folder')).toEqual([{ fileName: 'Cà_phê_Đà_Lạt.docx' }]);
  });

  it('runs two rows’ exports side by side, each row busy until its own file is written', async () => {
    const finish = new Map<string, (value: { fileName: string }) => void>();
    const host = setup({
      export_docx: ({ articleId }: { articleId: string }) => new Promise((resolve) => finish.set(articleId, resolve)),
    });
    const first = screen.getByTestId('btn-export-word-a');
    const second = screen.getByTestId('btn-export-word-b');
    await userEvent.click(first);
    await userEvent.click(second);
    expect(host.callsOf('export_docx')).toEqual([{ articleId: 'a' }, { articleId: 'b' }]);
    expect(first).toBeDisabled();
    expect(second).toBeDisabled();

    await act(async () => finish.get('b')!({ fileName: 'Trà_sữa.docx' }));
    expect(second).toBeEnabled();
    expect(first).toBeDisabled();
    expect(first).toHaveAttribute('title', 'Đang xuất file Word...');
    expect(screen.getByTestId('toast-export-word-success')).toHaveTextContent('"Trà_sữa.docx"');

    await act(async () => finish.get('a')!({ fileName: 'Cà_phê_Đà_Lạt.docx' }));
    expect(first).toBeEnabled();
    expect(screen.getByTestId('toast-export-word-success')).toHaveTextContent('"Cà_phê_Đà_Lạt.docx"');
    expect(host.callsOf('export_docx')).toHaveLength(2);
  });

  it('shows a failure in a message box and leaves the row usable', async () => {
    setup({
      export_docx: () => {
        throw new Error('Lỗi xuất file Word: đĩa đầy');
      },
    });
    await userEvent.click(screen.getByTestId('btn-export-word-b'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Lỗi xuất file Word: đĩa đầy');
    await answerBox('message-box-ok');
    await waitFor(() => expect(screen.getByTestId('btn-export-word-b')).toBeEnabled());
    expect(screen.queryByTestId('toast-export-word-success')).toBeNull();
  });
});

describe('backup, restore and new', () => {
  it('backs up, restores a chosen file after asking, and a new article opens the workspace', async () => {
    const text = '{"articles":[]}';
    const host = setup({
      project_export_backup: () => ({ fileName: 'vellora-backup-2026-12-19.json' }),
      project_read_backup: () => ({ count: 2 }),
      project_restore_backup: () => ({ count: 2 }),
      project_new_article: () => ({ article: makeArticle('new') }),
    });
    await userEvent.click(screen.getByTestId('btn-articles-export-json'));
    expect(host.callsOf('project_export_backup')).toHaveLength(1);
    // Where it went, and the way there.
    expect(await screen.findByTestId('toast-backup-saved')).toHaveTextContent(
      'Đã lưu bản sao lưu "vellora-backup-2026-12-19.json" vào thư mục Downloads.',
    );
    host.handlers.open_downloads_folder = () => {
      throw new Error('Không mở được thư mục Downloads.');
    };
    await userEvent.click(screen.getByTestId('btn-open-downloads-backup'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Không mở được thư mục Downloads.');
    await answerBox('message-box-ok');
    expect(host.callsOf('open_downloads_folder')).toEqual([{ fileName: 'vellora-backup-2026-12-19.json' }]);
    await userEvent.upload(
      screen.getByTestId('btn-articles-import-json-file'),
      new File([text], 'b.json', { type: 'application/json' }),
    );
    await answerBox('message-box-ok');
    await waitFor(() => expect(host.callsOf('project_restore_backup')).toEqual([{ text }]));
    await answerBox('message-box-ok');
    await userEvent.click(screen.getByTestId('btn-articles-new'));
    await waitFor(() => expect(getView()).toMatchObject({ view: 'workspace', activeArticleId: 'new' }));
  });
});
