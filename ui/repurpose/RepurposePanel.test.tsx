import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { EmailNewsletter, RepurposeResult, SocialPost, VideoScript } from '../bridge';
import { MessageBoxHost } from '../components/messageBox';
import { installFakeHost, type FakeHandlers } from '../testing/fakeHost';
import { makeArticle, openTestProject } from '../testing/project';
import RepurposePanel from './RepurposePanel';

const video: VideoScript = {
  title: 'Trà xanh 60s',
  hook: 'Bạn có biết?',
  targetDuration: '60 giây',
  scenes: [
    { sceneNumber: 1, timeRange: '0:00 - 0:05', visualCue: 'Cận cảnh', voiceover: 'Xin chào', soundEffect: 'nhạc' },
  ],
  callToAction: 'Theo dõi nhé',
  hashtags: ['#tra', '#xanh'],
};
const social: SocialPost = {
  platform: 'linkedin',
  hook: 'Mở đầu',
  body: 'Thân\nbài',
  callToAction: 'Bình luận nhé',
  hashtags: ['#a', '#b'],
};
const mail: EmailNewsletter = {
  subjectLines: ['Một', 'Hai', 'Ba'],
  previewText: 'Xem trước',
  greeting: 'Chào bạn,',
  body: 'Nội dung thư',
  callToAction: { buttonText: 'Đọc ngay', targetUrlHint: '#' },
  signOff: 'Thân ái',
};

function setup(handlers: FakeHandlers = {}, article = makeArticle('a')) {
  const host = installFakeHost({
    repurpose_article: (args): RepurposeResult =>
      args.kind === 'rewrite'
        ? { markdown: '# Bài mới\n\nHai ba bốn' }
        : args.kind === 'video'
          ? video
          : args.kind === 'social'
            ? social
            : mail,
    clipboard_write_text: () => null,
    repurpose_rewrite_preview: () => ({ title: 'Bài a', words: 2323, newWords: 294 }),
    repurpose_apply_rewrite: () => ({ undoId: 7 }),
    project_undo_replacement: () => ({ articleId: 'a' }),
    ...handlers,
  });
  openTestProject([article]);
  const view = render(
    <>
      <RepurposePanel article={article} onClose={() => {}} />
      <MessageBoxHost />
    </>,
  );
  return { host, article, view };
}

afterEach(() => {
  vi.useRealTimers();
});

describe('RepurposePanel', () => {
  it('runs each kind with its choices and keeps each kind its own latest result', async () => {
    const { host } = setup();
    fireEvent.click(screen.getByTestId('tone-comparison'));
    fireEvent.click(screen.getByTestId('btn-do-semantic-rewrite'));
    await screen.findByTestId('rewrite-result');
    expect(screen.getByTestId('rewrite-result')).toHaveTextContent('Kết quả bài viết mới (6 từ):');

    fireEvent.click(screen.getByTestId('tab-repurpose-tiktok'));
    fireEvent.click(screen.getByTestId('duration-30'));
    fireEvent.click(screen.getByTestId('btn-do-video-script'));
    await screen.findByTestId('video-result');
    expect(screen.getByTestId('video-scene')).toHaveTextContent('Cảnh 1');
    expect(screen.getByTestId('video-result')).not.toHaveTextContent('nhạc');

    fireEvent.click(screen.getByTestId('tab-repurpose-social'));
    fireEvent.click(screen.getByTestId('platform-linkedin'));
    fireEvent.click(screen.getByTestId('btn-do-social-post'));
    await screen.findByTestId('social-result');

    fireEvent.click(screen.getByTestId('tab-repurpose-email'));
    fireEvent.click(screen.getByTestId('btn-do-email-newsletter'));
    await screen.findByTestId('email-result');
    expect(screen.getByTestId('email-result')).toHaveTextContent('Pre-header: Xem trước');

    expect(host.callsOf('repurpose_article')).toEqual([
      { articleId: 'a', kind: 'rewrite', tone: 'comparison' },
      { articleId: 'a', kind: 'video', durationSeconds: 30 },
      { articleId: 'a', kind: 'social', platform: 'linkedin' },
      { articleId: 'a', kind: 'newsletter' },
    ]);
    fireEvent.click(screen.getByTestId('tab-repurpose-tiktok'));
    expect(screen.getByTestId('video-result')).toHaveTextContent('Trà xanh 60s');
  });

  it('one run at a time: busy disables every run button, and the result lands in its own kind', async () => {
    let finish: (result: RepurposeResult) => void = () => {};
    setup({ repurpose_article: () => new Promise<RepurposeResult>((resolve) => (finish = resolve)) });
    fireEvent.click(screen.getByTestId('tab-repurpose-tiktok'));
    fireEvent.click(screen.getByTestId('btn-do-video-script'));
    await waitFor(() =>
      expect(screen.getByTestId('btn-do-video-script')).toHaveTextContent('Đang Lên Kịch Bản Phân Cảnh...'),
    );
    fireEvent.click(screen.getByTestId('tab-repurpose-social'));
    expect(screen.getByTestId('btn-do-social-post')).toBeDisabled();
    expect(screen.getByTestId('btn-do-social-post')).toHaveTextContent('Đang Soạn Bài Đăng...');
    await act(async () => finish(video));
    expect(screen.queryByTestId('social-result')).toBeNull();
    expect(screen.getByTestId('btn-do-social-post')).toBeEnabled();
    fireEvent.click(screen.getByTestId('tab-repurpose-tiktok'));
    expect(screen.getByTestId('video-result')).toBeInTheDocument();
  });

  it('an article without text gets the kind’s message; a failure its host sentence, the old result kept', async () => {
    const empty = setup({}, makeArticle('a', { content: '  \n ' }));
    fireEvent.click(screen.getByTestId('tab-repurpose-email'));
    fireEvent.click(screen.getByTestId('btn-do-email-newsletter'));
    expect(await screen.findByTestId('message-box')).toHaveTextContent(
      'Bài viết chưa có nội dung để tạo email newsletter.',
    );
    expect(empty.host.callsOf('repurpose_article')).toEqual([]);
    fireEvent.click(screen.getByTestId('message-box-ok'));
    empty.view.unmount();

    const { host } = setup();
    fireEvent.click(screen.getByTestId('tab-repurpose-social'));
    fireEvent.click(screen.getByTestId('btn-do-social-post'));
    await screen.findByTestId('social-result');
    host.handlers.repurpose_article = () => {
      throw new Error('Lỗi tạo bài đăng: AI chưa trả về nội dung. Vui lòng thử lại.');
    };
    fireEvent.click(screen.getByTestId('btn-do-social-post'));
    expect(await screen.findByTestId('message-box')).toHaveTextContent('Lỗi tạo bài đăng: AI chưa trả về nội dung.');
    expect(screen.getByTestId('social-result')).toHaveTextContent('Mở đầu');
  });

  it('copies each kind’s text, and every copy button says so for 2 seconds', async () => {
    const { host } = setup();
    for (const [tab, run, result] of [
      ['social', 'btn-do-social-post', 'social-result'],
      ['email', 'btn-do-email-newsletter', 'email-result'],
      ['tiktok', 'btn-do-video-script', 'video-result'],
    ] as const) {
      fireEvent.click(screen.getByTestId(`tab-repurpose-${tab}`));
      fireEvent.click(screen.getByTestId(run));
      await screen.findByTestId(result);
    }
    vi.useFakeTimers();
    fireEvent.click(screen.getByTestId('btn-copy-video'));
    expect(screen.getByTestId('btn-copy-video')).toHaveTextContent('Đã sao chép');
    fireEvent.click(screen.getByTestId('tab-repurpose-social'));
    expect(screen.getByTestId('btn-copy-social')).toHaveTextContent('Đã sao chép');
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.getByTestId('btn-copy-social')).toHaveTextContent('Sao chép bài đăng');
    fireEvent.click(screen.getByTestId('btn-copy-social'));
    fireEvent.click(screen.getByTestId('tab-repurpose-email'));
    fireEvent.click(screen.getByTestId('btn-copy-email'));
    await act(async () => {});

    expect(host.callsOf('clipboard_write_text').map((args) => args.text)).toEqual([
      JSON.stringify(video, null, 2),
      'Mở đầu\n\nThân\nbài\n\n👉 Bình luận nhé\n\n#a #b',
      'Chào bạn,\n\nNội dung thư\n\n👉 Đọc ngay\n\nThân ái',
    ]);
  });

  it('applies the rewrite once the writer agrees, says so for 3 seconds and offers the undo; the state outlives the dialog', async () => {
    const { host, article, view } = setup();
    fireEvent.click(screen.getByTestId('btn-do-semantic-rewrite'));
    await screen.findByTestId('rewrite-result');
    fireEvent.click(screen.getByTestId('btn-apply-rewritten-content'));
    expect(
      await screen.findByText(
        'Thay toàn bộ nội dung bài "Bài a" (2.323 từ) bằng bản viết lại (294 từ)? Bản hiện tại được lưu vào lịch sử và có thể hoàn tác ngay sau đó.',
      ),
    ).toBeInTheDocument();
    vi.useFakeTimers();
    fireEvent.click(screen.getByTestId('message-box-ok'));
    await act(async () => {});
    expect(screen.getByTestId('rewrite-applied')).toHaveTextContent(
      '✓ Đã thay thế nội dung bài viết trong Workspace thành công!',
    );
    expect(host.callsOf('repurpose_apply_rewrite')).toEqual([{ articleId: 'a', markdown: '# Bài mới\n\nHai ba bốn' }]);
    act(() => vi.advanceTimersByTime(3000));
    expect(screen.queryByTestId('rewrite-applied')).toBeNull();

    fireEvent.click(screen.getByTestId('btn-undo-rewrite'));
    await act(async () => {});
    expect(host.callsOf('project_undo_replacement')).toEqual([{ undoId: 7 }]);
    expect(screen.queryByTestId('rewrite-undo')).toBeNull();

    view.unmount();
    render(<RepurposePanel article={article} onClose={() => {}} />);
    expect(screen.getByTestId('rewrite-result')).toHaveTextContent('Hai ba bốn');
  });

  it('replaces nothing when the writer declines', async () => {
    const { host } = setup();
    fireEvent.click(screen.getByTestId('btn-do-semantic-rewrite'));
    await screen.findByTestId('rewrite-result');
    fireEvent.click(screen.getByTestId('btn-apply-rewritten-content'));
    fireEvent.click(await screen.findByTestId('message-box-cancel'));
    await act(async () => {});
    expect(host.callsOf('repurpose_apply_rewrite')).toEqual([]);
    expect(screen.queryByTestId('rewrite-applied')).toBeNull();
  });
});
