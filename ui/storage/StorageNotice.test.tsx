import { expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import StorageNotice from './StorageNotice';

const full = 'Không đủ dung lượng để lưu bài viết.';

it.each([
  [
    'vi',
    'Chưa lưu được thay đổi',
    `${full} Hãy tải bản sao lưu trước khi đóng ứng dụng.`,
    'Tải bản sao lưu',
    'Thử lưu lại',
  ],
  ['en', 'Changes have not been saved', `${full} Download a backup before closing.`, 'Download backup', 'Retry save'],
])(
  'error form in %s: an alert with the error, a backup download and a retry',
  async (language, title, text, download, retry) => {
    const onDownloadBackup = vi.fn();
    const onRetry = vi.fn();
    render(
      <StorageNotice
        status="error"
        error={full}
        recovered
        language={language}
        onDownloadBackup={onDownloadBackup}
        onRetry={onRetry}
      />,
    );

    const notice = screen.getByRole('alert');
    expect(notice).toHaveTextContent(title);
    expect(notice).toHaveTextContent(text);
    expect(screen.queryByRole('status')).toBeNull(); // the error form wins over the recovered one
    await userEvent.click(screen.getByRole('button', { name: download }));
    await userEvent.click(screen.getByRole('button', { name: retry }));
    expect(onDownloadBackup).toHaveBeenCalledOnce();
    expect(onRetry).toHaveBeenCalledOnce();
  },
);

it.each([
  [
    'vi',
    'Đã phục hồi từ bản lưu dự phòng',
    'Bản lưu mới nhất bị lỗi. Hãy kiểm tra nội dung bài viết và tải bản sao lưu.',
    'Đóng thông báo phục hồi',
  ],
  [
    'en',
    'Recovered a backup version',
    'The latest saved version was damaged. Please review your articles and download a backup.',
    'Dismiss recovery notice',
  ],
])('recovered form in %s: a status notice the user can dismiss', async (language, title, text, dismiss) => {
  render(
    <StorageNotice
      status="saving"
      error=""
      recovered
      language={language}
      onDownloadBackup={() => {}}
      onRetry={() => {}}
    />,
  );
  const notice = screen.getByRole('status');
  expect(notice).toHaveTextContent(title);
  expect(notice).toHaveTextContent(text);
  await userEvent.click(screen.getByRole('button', { name: dismiss }));
  expect(screen.queryByRole('status')).toBeNull();
});

it('shows nothing while saves succeed and nothing was recovered', () => {
  const { container } = render(
    <StorageNotice
      status="saved"
      error=""
      recovered={false}
      language="vi"
      onDownloadBackup={() => {}}
      onRetry={() => {}}
    />,
  );
  expect(container).toBeEmptyDOMElement();
});
