import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { WriteRunResult } from '../bridge';
import { installFrameHost } from '../testing/frameHost';
import { renderFrame } from '../testing/renderFrame';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';
import { COPIED_MS } from './actions';
// The settings view is loaded lazily: loaded up front, so that opening it waits for no module.
import '../settings/SettingsPage';

vi.mock('../editor/ArticleEditor', async () => ({ default: (await import('../testing/panelStubs')).EditorStub }));
vi.mock('../outline/OutlinePanel', async () => ({ default: (await import('../testing/panelStubs')).OutlineStub }));
vi.mock('../seo/SeoAuditorPanel', async () => ({ default: (await import('../testing/panelStubs')).SeoStub }));

const withOutline = makeArticle('a', {
  outline: {
    searchIntent: '',
    metaDescription: '',
    titles: [],
    faq: [],
    outline: [{ heading: 'Một', level: 2, keyPoints: [] }],
  },
});
const keyed = makeSettings({ geminiApiKey: '••••WXYZ', geminiApiKeys: [{ position: 0, masked: '••••WXYZ' }] });

afterEach(() => {
  vi.useRealTimers();
});

describe('key rotation notice', () => {
  it('shows the newest sentence and goes 5 seconds after the first rotation; × hides it at once', () => {
    vi.useFakeTimers();
    const host = installFrameHost();
    openTestProject([makeArticle('a')]);
    renderFrame();
    act(() => host.emit('gemini-key-rotated', { previousIndex: 0, nextIndex: 1, reason: 'Quota Exceeded' }));
    const notice = screen.getByTestId('toast-key-rotated');
    expect(notice).toHaveTextContent('Tự Động Đổi Key Dự Phòng Thành Công');
    expect(notice).toHaveTextContent('Đã tự động chuyển sang API Key #2 dự phòng do Key #1 hết hạn ngạch.');
    act(() => vi.advanceTimersByTime(3000));
    act(() => host.emit('gemini-key-rotated', { previousIndex: 1, nextIndex: 2, reason: 'Quota or Network Failover' }));
    expect(screen.getByTestId('toast-key-rotated')).toHaveTextContent('API Key #3 dự phòng do Key #2');
    act(() => vi.advanceTimersByTime(1999));
    expect(screen.getByTestId('toast-key-rotated')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('toast-key-rotated')).toBeNull();

    act(() => host.emit('gemini-key-rotated', { previousIndex: 2, nextIndex: 0, reason: 'Quota Exceeded' }));
    fireEvent.click(screen.getByRole('button', { name: '×' }));
    expect(screen.queryByTestId('toast-key-rotated')).toBeNull();
  });
});

describe('AI writing from the top bar', () => {
  it('shows the section being written, stops on request, and ends idle', async () => {
    let finish: (result: WriteRunResult) => void = () => {};
    const host = installFrameHost({
      write_article: () => new Promise<WriteRunResult>((resolve) => (finish = resolve)),
      stop_writing: () => ({ stopping: true }),
    });
    openTestProject([{ ...withOutline, content: '' }], keyed);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-topbar-ai-write'));
    expect(host.callsOf('write_article')).toEqual([{ articleId: 'a' }]);
    expect(screen.getByTestId('btn-topbar-ai-write')).toBeDisabled();
    expect(screen.getByTestId('btn-topbar-ai-write')).toHaveTextContent('Đang Viết Bài...');
    act(() => host.emit('ai-writing-progress', { articleId: 'a', section: 2, total: 3 }));
    expect(screen.getByTestId('btn-topbar-ai-write')).toHaveTextContent('Đang viết mục 2/3…');
    expect(screen.getByTestId('editor-stub')).toHaveAttribute('data-progress', '2/3');
    await userEvent.click(screen.getByTestId('btn-topbar-stop-writing'));
    expect(host.callsOf('stop_writing')).toHaveLength(1);
    await act(async () => finish({ status: 'stopped' }));
    expect(screen.getByTestId('btn-topbar-ai-write')).toHaveTextContent('AI Viết Bài Tự Động');
    expect(screen.queryByTestId('btn-topbar-stop-writing')).toBeNull();
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('asks before the page is left while a run writes, and not once it has ended', async () => {
    let finish: (result: WriteRunResult) => void = () => {};
    installFrameHost({ write_article: () => new Promise<WriteRunResult>((resolve) => (finish = resolve)) });
    openTestProject([{ ...withOutline, content: '' }], keyed);
    renderFrame();
    const leave = () => {
      const event = new Event('beforeunload', { cancelable: true }) as BeforeUnloadEvent;
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    await userEvent.click(screen.getByTestId('btn-topbar-ai-write'));
    expect(leave()).toBe(true);
    await act(async () => finish({ status: 'written', article: null }));
    expect(leave()).toBe(false);
  });

  it.each([
    ['declined', 'message-box-cancel', 0],
    ['accepted', 'message-box-ok', 1],
  ])('asks before replacing a text, and writes only when %s', async (_name, answer, runs) => {
    const host = installFrameHost({ write_article: () => ({ status: 'written', article: null }) });
    openTestProject([withOutline], keyed);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-topbar-ai-write'));
    expect(screen.getByRole('alertdialog')).toHaveTextContent(
      'AI sẽ viết lại nội dung bài này. Bản hiện tại sẽ được lưu trong lịch sử. Bạn có muốn tiếp tục?',
    );
    await userEvent.click(screen.getByTestId(answer));
    await waitFor(() => expect(screen.getByTestId('btn-topbar-ai-write')).toBeEnabled());
    expect(host.callsOf('write_article')).toHaveLength(runs);
  });

  it("goes to the settings without a key, and shows the host's sentence when the run fails", async () => {
    const host = installFrameHost({
      write_article: () => {
        throw new Error('Lỗi quá trình AI viết bài: AI chưa trả về nội dung. Vui lòng thử lại.');
      },
    });
    openTestProject([{ ...withOutline, content: '' }]);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-topbar-ai-write'));
    expect(await screen.findByTestId('page-settings')).toBeInTheDocument();
    expect(host.callsOf('write_article')).toEqual([]);

    act(() => host.emit('project-settings', { settings: keyed }));
    await userEvent.click(screen.getByTestId('nav-item-workspace'));
    await userEvent.click(screen.getByTestId('btn-topbar-ai-write'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent(
      'Lỗi quá trình AI viết bài: AI chưa trả về nội dung.',
    );
  });
});

describe('the "more" menu', () => {
  it('copies the Markdown unchanged, closes, and reads "copied" for 2 seconds; an empty article copies nothing', async () => {
    // Fake timers while the 2 seconds are counted, so they are counted exactly (user-event's
    // clicks wait on real ones, hence plain events in act until then).
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const click = (testId: string) => act(async () => void fireEvent.click(screen.getByTestId(testId)));
    const host = installFrameHost({ clipboard_write_text: () => null });
    openTestProject([makeArticle('a', { content: '# T\n\n**đậm**' }), makeArticle('b', { content: '  ' })]);
    renderFrame();
    await click('btn-topbar-more');
    await click('menu-item-copy-markdown');
    expect(host.callsOf('clipboard_write_text')).toEqual([{ text: '# T\n\n**đậm**' }]);
    expect(screen.queryByTestId('menu-item-copy-markdown')).toBeNull();
    await click('btn-topbar-more');
    expect(screen.getByTestId('menu-item-copy-markdown')).toHaveTextContent('Đã sao chép vào bộ nhớ tạm!');
    act(() => vi.advanceTimersByTime(COPIED_MS - 1));
    expect(screen.getByTestId('menu-item-copy-markdown')).toHaveTextContent('Đã sao chép vào bộ nhớ tạm!');
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByTestId('menu-item-copy-markdown')).toHaveTextContent('Sao Chép Markdown');
    vi.useRealTimers();

    await userEvent.click(screen.getByTestId('btn-tab-close-article'));
    await userEvent.click(screen.getByTestId('btn-topbar-more'));
    await userEvent.click(screen.getByTestId('menu-item-copy-markdown'));
    expect(host.callsOf('clipboard_write_text')).toHaveLength(1);
    expect(screen.getByTestId('menu-item-copy-markdown')).toBeInTheDocument();
  });

  it('acts on the body as typed since the bar was drawn: copying, and the question before a rewrite', async () => {
    const host = installFrameHost({
      clipboard_write_text: () => null,
      write_article: () => ({ status: 'written', article: null }),
    });
    const empty = { ...withOutline, content: '' };
    openTestProject([empty], keyed);
    renderFrame();
    // A keystroke's event: the body and the time stamp change, nothing the top bar draws.
    act(() => host.emit('project-article', { article: { ...empty, content: 'Đoạn vừa gõ.', updatedAt: 2 } }));
    await userEvent.click(screen.getByTestId('btn-topbar-more'));
    await userEvent.click(screen.getByTestId('menu-item-copy-markdown'));
    expect(host.callsOf('clipboard_write_text')).toEqual([{ text: 'Đoạn vừa gõ.' }]);
    await userEvent.click(screen.getByTestId('btn-topbar-ai-write'));
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();
    await userEvent.click(screen.getByTestId('message-box-cancel'));
    expect(host.callsOf('write_article')).toEqual([]);
  });

  it('exports to Word, disabled while it runs, then shows where the file went', async () => {
    let done: (value: { fileName: string }) => void = () => {};
    const host = installFrameHost({ export_docx: () => new Promise((resolve) => (done = resolve)) });
    openTestProject([makeArticle('a')]);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-topbar-more'));
    await userEvent.click(screen.getByTestId('menu-item-export-docx'));
    expect(host.callsOf('export_docx')).toEqual([{ articleId: 'a' }]);
    expect(screen.getByTestId('menu-item-export-docx')).toBeDisabled();
    expect(screen.getByTestId('menu-item-export-docx')).toHaveTextContent('Đang xuất...');
    await act(async () => done({ fileName: 'Bài_a.docx' }));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(screen.getByTestId('toast-export-word-success')).toHaveTextContent(
      'Đã xuất file Word "Bài_a.docx" thành công! Vui lòng kiểm tra thư mục Downloads trên máy tính của bạn.',
    );
  });

  it('closes when its item opens a message box: the refusal of an article without content', async () => {
    const refusal =
      'Bài viết chưa có nội dung để xuất file Word.\n\nBạn hãy cho AI viết bài hoặc soạn thảo nội dung trước nhé.';
    installFrameHost({
      export_docx: () => {
        throw new Error(refusal);
      },
    });
    openTestProject([makeArticle('a', { content: '' })]);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-topbar-more'));
    await userEvent.click(screen.getByTestId('menu-item-export-docx'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Bài viết chưa có nội dung để xuất file Word.');
    expect(screen.queryByRole('menu')).toBeNull();
    await userEvent.keyboard('{Enter}');
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('a press outside closes it', async () => {
    installFrameHost();
    openTestProject([makeArticle('a')]);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-topbar-more'));
    expect(screen.getByRole('menu')).toBeInTheDocument();
    await userEvent.click(screen.getByTestId('editor-stub'));
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('model picker', () => {
  it.each([
    ['a catalogue model', 'gemini-2.5-flash', 'Gemini 2.5 Flash', 'model-option-gemini-2.5-flash'],
    ['an id outside the catalogue', 'gemini-exp-0409', 'Gemini 2.5 Pro', null],
  ])('with %s names it and ticks it', async (_name, model, label, ticked) => {
    const host = installFrameHost({ project_set_settings: ({ settings }) => settings });
    openTestProject([makeArticle('a')], makeSettings({ geminiModel: model }));
    renderFrame();
    await waitFor(() => expect(screen.getByTestId('btn-model-picker')).toHaveTextContent(label));
    await userEvent.click(screen.getByTestId('btn-model-picker'));
    expect(screen.getAllByRole('option').map((o) => o.dataset.testid)).toEqual([
      'model-option-gemini-2.5-pro',
      'model-option-gemini-2.5-flash',
    ]);
    const tick = screen.queryByTestId('model-option-tick');
    expect(tick?.closest('button')?.dataset.testid ?? null).toBe(ticked);
    await userEvent.click(screen.getByTestId('model-option-gemini-2.5-pro'));
    expect(host.callsOf('project_set_settings').map((a) => a.settings.geminiModel)).toEqual(
      model === 'gemini-2.5-pro' ? [] : ['gemini-2.5-pro'],
    );
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});
