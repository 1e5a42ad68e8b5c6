import { describe, expect, it, vi } from 'vitest';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { installFrameHost } from '../testing/frameHost';
import { renderFrame } from '../testing/renderFrame';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';

vi.mock('../editor/ArticleEditor', async () => ({ default: (await import('../testing/panelStubs')).EditorStub }));
vi.mock('../outline/OutlinePanel', async () => ({ default: (await import('../testing/panelStubs')).OutlineStub }));
vi.mock('../seo/SeoAuditorPanel', async () => ({ default: (await import('../testing/panelStubs')).SeoStub }));

const shownTitle = () => screen.getByTestId('editor-stub').textContent;

describe('the "✕" of the all-columns tab', () => {
  it('deletes the current article at once when there are others, and the first remaining becomes current', async () => {
    const host = installFrameHost();
    openTestProject([makeArticle('a'), makeArticle('b'), makeArticle('c')]);
    renderFrame();
    expect(shownTitle()).toBe('Bài a');
    await userEvent.click(screen.getByTestId('btn-tab-close-article'));
    expect(host.callsOf('project_delete_article')).toEqual([{ id: 'a' }]);
    await waitFor(() => expect(shownTitle()).toBe('Bài b'));
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('does nothing with a single article, and does not select its tab', async () => {
    const host = installFrameHost();
    openTestProject([makeArticle('only')]);
    renderFrame();
    await userEvent.click(screen.getByTestId('tab-editor'));
    await userEvent.click(screen.getByTestId('btn-tab-close-article'));
    expect(host.callsOf('project_delete_article')).toEqual([]);
    expect(screen.getByTestId('tab-editor')).toHaveAttribute('aria-selected', 'true');
    expect(shownTitle()).toBe('Bài only');
  });

  it("shows the host's refusal when the checkpoint before the delete fails, and keeps the article", async () => {
    installFrameHost({
      project_delete_article: () => {
        throw new Error('Chưa thể lưu bản dự phòng. Chưa xóa bài viết; hãy tải bản sao lưu và thử lại.');
      },
    });
    openTestProject([makeArticle('a'), makeArticle('b')]);
    renderFrame();
    await userEvent.click(screen.getByTestId('btn-tab-close-article'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Chưa thể lưu bản dự phòng.');
    expect(shownTitle()).toBe('Bài a');
  });
});

describe('tabs and columns', () => {
  it('the editor tab collapses both side columns, the all tab opens both; each can be opened by hand', async () => {
    installFrameHost();
    openTestProject([makeArticle('a')]);
    renderFrame();
    const outline = screen.getByTestId('outline-column');
    expect(outline).toHaveClass('w-72', 'min-[1366px]:w-80');
    await userEvent.click(screen.getByTestId('tab-editor'));
    expect(outline).toHaveClass('w-12');
    expect(screen.getByTestId('seo-column').firstElementChild).toHaveAttribute('data-testid', 'seo-collapsed-strip');
    await userEvent.click(screen.getByTestId('btn-topbar-toggle-outline'));
    expect(outline).toHaveClass('w-72');
    expect(screen.getByTestId('tab-editor')).toHaveAttribute('aria-selected', 'true');
    await userEvent.click(screen.getByTestId('tab-all'));
    expect(screen.getByTestId('seo-column').firstElementChild).toHaveAttribute('data-testid', 'seo-auditor-panel');
  });

  it('without articles shows the empty card, whose button creates one', async () => {
    const host = installFrameHost({
      project_new_article: () => {
        const article = makeArticle('art-1', { title: 'Mới' });
        host.emit('project-articles', { articles: [article] });
        return { article };
      },
    });
    openTestProject([]);
    renderFrame();
    expect(screen.getByTestId('workspace-empty')).toHaveTextContent('Chưa chọn bài viết');
    await userEvent.click(screen.getByTestId('btn-create-first-article'));
    await waitFor(() => expect(shownTitle()).toBe('Mới'));
  });
});

describe('interface language', () => {
  it('is Vietnamese without a stored language and redraws every keyed text when it changes', async () => {
    const host = installFrameHost();
    const settings = makeSettings();
    delete (settings as Partial<typeof settings>).language;
    openTestProject([makeArticle('a')], settings);
    renderFrame();
    const nav = () =>
      within(screen.getByRole('navigation'))
        .getAllByRole('button')
        .map((b) => b.textContent);
    expect(nav()).toEqual([
      'VelloraAI SEO Content',
      'Tạo Bài Mới',
      'Workspace Viết Bài',
      'Quản Lý Bài Viết1',
      'Kiểm Toán SEO',
      'Cài Đặt Hệ Thống',
      'Giới Thiệu Vellora',
    ]);
    expect(screen.getByTestId('save-status')).toHaveTextContent('Đã lưu');
    expect(screen.getByTestId('btn-topbar-repurpose')).toHaveTextContent('Biến Tấu Đa Kênh');

    act(() => host.emit('project-settings', { settings: makeSettings({ language: 'en' }) }));
    expect(nav()).toEqual([
      'VelloraAI SEO Content',
      'New Project',
      'Editor Workspace',
      'My Articles1',
      'SEO Audit',
      'Settings',
      'About Vellora',
    ]);
    expect(screen.getByTestId('tab-editor')).toHaveTextContent('Editor Canvas');
    expect(screen.getByTestId('btn-topbar-toggle-outline')).toHaveAttribute('title', 'Collapse Outline column');
    expect(screen.getByTestId('save-status')).toHaveTextContent('Saved');
    expect(screen.getByTestId('btn-topbar-repurpose')).toHaveTextContent('Repurpose');
    await userEvent.click(screen.getByTestId('btn-topbar-more'));
    expect(screen.getByTestId('menu-item-export-docx')).toHaveTextContent('Export Word Document (.docx)');
  });
});
