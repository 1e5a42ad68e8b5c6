import { expect, it, vi } from 'vitest';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import SaveHistoryDialog from './SaveHistoryDialog';
import { MessageBoxHost } from '../components/messageBox';
import { installFakeHost } from '../testing/fakeHost';
import type { SavedVersion } from '../bridge';

const versions: SavedVersion[] = [
  {
    revision: 12,
    savedAt: Date.UTC(2026, 11, 19, 3, 0),
    articleCount: 3,
    checkpoint: true,
    changedCount: 5,
    changes: [
      { id: 'a', title: 'Cà phê sạch', words: 294, previousWords: 2323, removed: false },
      { id: 'b', title: '', words: 10, previousWords: null, removed: false },
      { id: 'c', title: 'Trà', words: 40, previousWords: null, removed: true },
    ],
  },
  {
    revision: 10,
    savedAt: Date.UTC(2026, 11, 19, 1, 0),
    articleCount: 3,
    checkpoint: false,
    changedCount: 1,
    changes: [{ id: 'a', title: 'Cà phê sạch', words: 2323, previousWords: 2323, removed: false }],
  },
  {
    revision: 9,
    savedAt: Date.UTC(2026, 11, 18, 22, 30),
    articleCount: 1,
    checkpoint: false,
    changedCount: 0,
    changes: null,
  },
];

function renderDialog(props: Partial<Parameters<typeof SaveHistoryDialog>[0]> = {}) {
  const onClose = vi.fn();
  const onRestore = vi.fn(async () => {});
  render(
    <>
      <SaveHistoryDialog open onClose={onClose} language="vi" onRestore={onRestore} {...props} />
      <MessageBoxHost />
    </>,
  );
  return { onClose, onRestore };
}

it.each([
  ['vi', 'Lịch sử lưu bài viết', '3 bài viết · Bản 12', '1 bài viết · Bản 9', 'vi-VN'],
  ['en', 'Article save history', '3 articles · Version 12', '1 article · Version 9', 'en-US'],
])('lists the stored versions newest first in %s', async (language, title, row, single, locale) => {
  installFakeHost({ project_history: () => versions });
  renderDialog({ language });
  expect(screen.getByRole('dialog', { name: title })).toBeInTheDocument();
  const first = await screen.findByTestId('save-history-row-12');
  expect(first).toHaveTextContent(row);
  expect(first).toHaveTextContent(new Date(versions[0].savedAt).toLocaleString(locale));
  expect(screen.getByTestId('save-history-row-9')).toHaveTextContent(single);
  expect(screen.getAllByRole('listitem').map((li) => li.dataset.testid)).toEqual([
    'save-history-row-12',
    'save-history-row-10',
    'save-history-row-9',
  ]);
});

it.each([
  [
    'vi',
    ['Cà phê sạch: 2.323 → 294 từ', 'Chưa đặt tiêu đề (mới): 10 từ', 'Trà (đã xóa)', '+2 bài khác'],
    'Bản dự phòng',
  ],
  ['en', ['Cà phê sạch: 2,323 → 294 words', 'Untitled (new): 10 words', 'Trà (deleted)', '+2 more'], 'Checkpoint'],
])('names the articles that changed in each version with their word counts, in %s', async (language, lines, badge) => {
  installFakeHost({ project_history: () => versions });
  renderDialog({ language });
  await screen.findByTestId('save-history-row-12');
  expect(screen.getAllByTestId('save-history-change-12').map((p) => p.textContent)).toEqual(lines);
  expect(screen.getByTestId('save-history-row-12')).toHaveTextContent(badge);
  expect(screen.getByTestId('save-history-change-10')).toHaveTextContent(/^Cà phê sạch: 2[.,]323 (từ|words)$/);
  expect(screen.queryAllByTestId('save-history-change-9')).toEqual([]);
});

it.each([
  ['no versions', () => [], 'Chưa có bản lưu.', null],
  [
    'an unreadable history',
    () => {
      throw new Error('x');
    },
    null,
    'Không thể đọc lịch sử lưu.',
  ],
])('with %s it says so', async (_name, history, empty, alert) => {
  installFakeHost({ project_history: history });
  renderDialog();
  await waitFor(() => expect(screen.queryByRole('status')).toBeNull());
  if (empty) expect(screen.getByText(empty)).toBeInTheDocument();
  if (alert) expect(screen.getByRole('alert')).toHaveTextContent(alert);
});

it('restores a version after asking, then closes', async () => {
  installFakeHost({ project_history: () => versions });
  const { onClose, onRestore } = renderDialog();
  await userEvent.click((await screen.findAllByRole('button', { name: 'Khôi phục' }))[2]);
  expect(screen.getByRole('alertdialog')).toHaveTextContent(
    'Khôi phục toàn bộ thư viện bài viết? Bản hiện tại sẽ được giữ trong lịch sử.',
  );
  await userEvent.click(screen.getByRole('button', { name: 'Đồng ý' }));
  expect(onRestore).toHaveBeenCalledWith(9);
  await waitFor(() => expect(onClose).toHaveBeenCalled());
});

it('keeps the dialog open with the backup sentence when the checkpoint before a restore fails', async () => {
  installFakeHost({ project_history: () => versions });
  const { onClose } = renderDialog({
    language: 'en',
    onRestore: async () => {
      throw new Error('disk full');
    },
  });
  await userEvent.click((await screen.findAllByRole('button', { name: 'Restore' }))[0]);
  await userEvent.keyboard('{Enter}');
  expect(await screen.findByRole('alert')).toHaveTextContent(
    'Could not back up the current version. Download a backup and try again.',
  );
  expect(onClose).not.toHaveBeenCalled();
});

it('does nothing when the restore question is declined, and Escape closes', async () => {
  installFakeHost({ project_history: () => versions });
  const { onClose, onRestore } = renderDialog();
  await userEvent.click((await screen.findAllByRole('button', { name: 'Khôi phục' }))[0]);
  await userEvent.keyboard('{Escape}'); // answers the question, not the dialog under it
  expect(screen.queryByRole('alertdialog')).toBeNull();
  expect(onRestore).not.toHaveBeenCalled();
  expect(onClose).not.toHaveBeenCalled();
  await userEvent.keyboard('{Escape}');
  expect(onClose).toHaveBeenCalled();
});
