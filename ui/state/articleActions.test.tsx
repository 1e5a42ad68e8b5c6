import { describe, expect, it } from 'vitest';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { duplicateArticle, resetToSample } from './articleActions';
import { getView, selectArticle } from './viewStore';
import { MessageBoxHost } from '../components/messageBox';
import { installFakeHost } from '../testing/fakeHost';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';

describe('library operations offered to the other views', () => {
  it.each([
    ['vi', 'Đã nhân bản bài viết thành công!'],
    ['en', 'Article duplicated successfully!'],
  ] as const)('a duplicate becomes active and is announced (%s)', async (language, sentence) => {
    installFakeHost({ project_duplicate_article: ({ id }) => ({ article: makeArticle(`${id}-copy`) }) });
    openTestProject([makeArticle('a')], makeSettings({ language }));
    render(<MessageBoxHost />);
    const done = duplicateArticle('a');
    expect(await screen.findByRole('alertdialog')).toHaveTextContent(sentence);
    await userEvent.keyboard('{Enter}');
    await done;
    expect(getView().activeArticleId).toBe('a-copy');
  });

  it.each([
    [
      'succeeds',
      () => ({ activeArticleId: 'sample' }),
      'Đã khôi phục dữ liệu mẫu hướng dẫn ban đầu thành công!',
      'sample',
    ],
    [
      'cannot checkpoint',
      () => {
        throw new Error('Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.');
      },
      'Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.',
      'a',
    ],
  ])('a reset to the sample that %s says so', async (_name, reset, sentence, active) => {
    installFakeHost({ project_reset_sample: reset });
    openTestProject([makeArticle('a')]);
    selectArticle('a');
    render(<MessageBoxHost />);
    void resetToSample();
    expect(await screen.findByRole('alertdialog')).toHaveTextContent(sentence);
    await waitFor(() => expect(getView().activeArticleId).toBe(active));
  });
});
