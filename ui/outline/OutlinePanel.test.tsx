import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Article } from '../bridge';
import { installFakeHost } from '../testing/fakeHost';
import * as messageBox from '../components/messageBox';
import { getView, resetView } from '../state/viewStore';
import OutlinePanel from './OutlinePanel';

afterEach(resetView);

const article: Article = {
  id: 'a1',
  title: '',
  content: '',
  focusKeyword: '',
  metaDescription: '',
  tone: '',
  targetAudience: '',
  lsiKeywords: ['lọc nước'],
  contentType: 'blog',
  createdAt: 0,
  updatedAt: 0,
  outline: {
    searchIntent: '',
    metaDescription: '',
    titles: [],
    faq: [],
    outline: [
      { heading: '## Một', level: 2, keyPoints: ['ý một'] },
      { heading: '### Hai', level: 3, keyPoints: ['ý hai'] },
    ],
  },
};

function show(
  handlers: Record<string, (args: Record<string, unknown>) => unknown> = {},
  props: Partial<Parameters<typeof OutlinePanel>[0]> = {},
) {
  const host = installFakeHost({ project_update_article: () => null, ...handlers });
  const actions = { onToggleCollapsed: vi.fn(), onWriteArticle: vi.fn(), onStopWriting: vi.fn() };
  render(
    <OutlinePanel
      article={article}
      collapsed={false}
      aiWriting={false}
      writingProgress={null}
      {...actions}
      {...props}
    />,
  );
  const updates = () => host.calls.filter((c) => c.name === 'project_update_article').map((c) => c.args.changes);
  return { host, updates, ...actions };
}

describe('the keyword fields', () => {
  it('writes every keystroke of the focus keyword unchanged', async () => {
    const { updates } = show();
    fireEvent.change(screen.getByTestId('input-focus-keyword'), { target: { value: ' máy ' } });
    await waitFor(() => expect(updates()).toEqual([{ focusKeyword: ' máy ' }]));
  });

  it('adds a related keyword with Enter, and closes the field with Escape', async () => {
    const { updates } = show();
    fireEvent.click(screen.getByTestId('btn-add-keyword'));
    const field = screen.getByTestId('input-new-keyword');
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: ' máy lọc ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(screen.queryByTestId('input-new-keyword')).toBeNull();
    await waitFor(() => expect(updates()).toEqual([{ lsiKeywords: ['lọc nước', 'máy lọc'], focusKeyword: 'máy lọc' }]));
    fireEvent.click(screen.getByTestId('btn-add-keyword'));
    fireEvent.keyDown(screen.getByTestId('input-new-keyword'), { key: 'Escape' });
    expect(screen.queryByTestId('input-new-keyword')).toBeNull();
  });

  it('removes a related keyword from its tag', async () => {
    const { updates } = show();
    fireEvent.click(screen.getByTestId('btn-remove-keyword-lọc nước'));
    await waitFor(() => expect(updates()).toEqual([{ lsiKeywords: [] }]));
  });
});

describe('the outline', () => {
  it('opens the first item, then one item at a time', () => {
    show();
    const first = screen.getByTestId('outline-item-1').querySelector('button')!;
    const second = screen.getByTestId('outline-item-2').querySelector('button')!;
    expect(first).toHaveAttribute('aria-expanded', 'true');
    expect(first).toHaveTextContent('Một');
    expect(first).not.toHaveTextContent('#');
    fireEvent.click(second);
    expect(first).toHaveAttribute('aria-expanded', 'false');
    expect(second).toHaveAttribute('aria-expanded', 'true');
    fireEvent.click(second);
    expect(second).toHaveAttribute('aria-expanded', 'false');
  });

  it('adds a section by hand and opens it', async () => {
    const { updates } = show();
    fireEvent.click(screen.getByTestId('btn-add-section'));
    fireEvent.change(screen.getByTestId('input-new-section-title'), { target: { value: 'Ba' } });
    fireEvent.click(screen.getByTestId('btn-confirm-add-section'));
    await waitFor(() => expect(updates()).toHaveLength(1));
    expect((updates()[0] as Article).outline?.outline.map((i) => i.heading)).toEqual(['## Một', '### Hai', 'Ba']);
    expect(screen.queryByTestId('input-new-section-title')).toBeNull();
  });

  it('shows the empty outline with the add button as the main one', () => {
    show({}, { article: { ...article, outline: undefined } });
    expect(screen.getByText('Chưa có dàn ý bài viết')).toBeInTheDocument();
    expect(screen.queryByTestId('btn-outline-ai-write')).toBeNull();
  });

  it.each([
    [null, 'Đang viết bài tự động...'],
    [{ section: 3, total: 6 }, 'Đang viết mục 3/6…'],
  ])('reads the writing run (%j) and stops it', (progress, label) => {
    const { onStopWriting } = show({}, { aiWriting: true, writingProgress: progress });
    expect(screen.getByTestId('btn-outline-ai-write')).toHaveTextContent(label);
    expect(screen.getByTestId('btn-outline-ai-write')).toBeDisabled();
    fireEvent.click(screen.getByTestId('btn-outline-stop-writing'));
    expect(onStopWriting).toHaveBeenCalledOnce();
  });
});

describe('outline generation', () => {
  it('disables the reload button while the outline is being generated', async () => {
    let finish: (value: unknown) => void = () => undefined;
    show({ generate_outline: () => new Promise((resolve) => (finish = resolve)) });
    fireEvent.click(screen.getByTestId('btn-reload-outline'));
    await waitFor(() => expect(screen.getByTestId('btn-reload-outline')).toBeDisabled());
    await act(async () => finish({ status: 'done', article: null }));
    expect(screen.getByTestId('btn-reload-outline')).toBeEnabled();
  });

  it.each([
    [true, 'settings'],
    [false, 'workspace'],
  ])('asks for a key when there is none (answer %s opens %s)', async (answer, view) => {
    const confirm = vi.spyOn(messageBox, 'showConfirm').mockResolvedValue(answer);
    show({ generate_outline: () => ({ status: 'needsApiKey' }) });
    fireEvent.click(screen.getByTestId('btn-reload-outline'));
    await waitFor(() =>
      expect(confirm).toHaveBeenCalledWith(
        'Bạn chưa cài đặt Google Gemini API Key. Bạn có muốn mở Cài đặt để nhập Key không?',
      ),
    );
    await waitFor(() => expect(getView().view).toBe(view));
  });

  it('shows the host’s sentence when generation fails', async () => {
    const alert = vi.spyOn(messageBox, 'showAlert').mockResolvedValue();
    show({
      generate_outline: () => {
        throw new Error('Lỗi tạo dàn ý AI: Hết hạn ngạch');
      },
    });
    fireEvent.click(screen.getByTestId('btn-reload-outline'));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Lỗi tạo dàn ý AI: Hết hạn ngạch', ''));
    expect(screen.getByTestId('btn-reload-outline')).toBeEnabled();
  });
});

describe('the AI suggestions', () => {
  const suggested: Article = {
    ...article,
    title: 'Tiêu đề tôi gõ',
    metaDescription: 'Mô tả AI',
    outline: { ...article.outline!, titles: ['Tiêu đề AI 1', 'Tiêu đề AI 2'], metaDescription: 'Mô tả AI' },
  };

  it('offers each suggested title beside the typed one, and marks the meta already in use', () => {
    const { updates } = show({}, { article: suggested });
    const box = screen.getByTestId('outline-ai-suggestions');
    expect(box).toHaveTextContent('Tiêu đề AI 1');
    expect(box).toHaveTextContent('Đang dùng');
    expect(screen.queryByTestId('btn-use-meta')).toBeNull();
    fireEvent.click(screen.getByTestId('btn-use-title-2'));
    expect(updates()).toEqual([{ title: 'Tiêu đề AI 2' }]);
  });

  it('shows nothing when the outline suggests nothing', () => {
    show();
    expect(screen.queryByTestId('outline-ai-suggestions')).toBeNull();
  });
});

describe('the collapsed strip', () => {
  it('expands once from its button and shows the number of sections', () => {
    const { onToggleCollapsed } = show({}, { collapsed: true });
    expect(screen.getByTestId('outline-collapsed-strip')).toHaveTextContent('Outline2');
    fireEvent.click(screen.getByTestId('btn-expand-outline'));
    expect(onToggleCollapsed).toHaveBeenCalledTimes(1);
  });
});
