import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { setSeoReport } from '../seo/seoReportStore';
import type { Article, PublishConnectionRecords, PublishResult, SiteTerm, Taxonomy } from '../bridge';
import { MessageBoxHost } from '../components/messageBox';
import { installFakeHost, type FakeHandlers } from '../testing/fakeHost';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';
import { noInsights } from '../testing/seoReport';
import PublishPanel from './PublishPanel';

const wordpress = { siteUrl: 'https://blog.example', username: 'admin', applicationPassword: 'abcd efgh' };
// The host's side of a site's categories and tags: the read, then its matches of a query.
function siteTerms(terms: Record<Taxonomy, SiteTerm[]>): FakeHandlers {
  return {
    wordpress_site_terms: () => ({ categories: terms.categories.length, tags: terms.tags.length }),
    wordpress_term_matches: ({ taxonomy, query }) =>
      terms[taxonomy].filter((term) => term.name.toLocaleLowerCase().includes(query.toLocaleLowerCase())).slice(0, 20),
  };
}

// A stored record whose secrets the test leaves out of the question: none flagged as stored.
const typed = <R extends object>(record: R) => ({ record, stored: {} });
const ok: PublishResult = {
  platform: 'wordpress',
  success: true,
  postId: 7,
  postUrl: 'https://blog.example/?p=7',
  message: 'Đã đẩy',
};

function setup(handlers: FakeHandlers = {}, article = makeArticle('a', { focusKeyword: 'trà xanh' })) {
  const host = installFakeHost({
    publish_connection_records: () => ({ wordpress: typed(wordpress), haravan: null, webhook: null }),
    publish_remembered_post: () => null,
    ...handlers,
  });
  openTestProject([article]);
  const view = render(
    <>
      <PublishPanel article={article} onClose={() => view.unmount()} />
      <MessageBoxHost />
    </>,
  );
  return { host, article, view };
}

// The panel opened again, as the workspace does after it was closed.
function reopen(article: Article) {
  render(<PublishPanel article={article} onClose={() => {}} />);
}

afterEach(() => {
  vi.useRealTimers();
});

const field = (id: string) => screen.getByTestId(id) as HTMLInputElement;
const alertText = () => screen.getByTestId('message-box').textContent;

describe('PublishPanel', () => {
  it('fills the fields from the vault and shows the article summary', async () => {
    // The length is the host's count of the stored body ("# Bài a\n\nNội dung." holds 4 words).
    setSeoReport('a', { ...noInsights, totalScore: 0, checklist: [], wordCount: 4 });
    setup();
    await waitFor(() => expect(field('input-wp-site-url').value).toBe('https://blog.example'));
    expect(field('input-wp-app-password').type).toBe('password');
    expect(screen.getByTestId('publish-article-summary')).toHaveTextContent('Từ khóa chính: #trà xanh • Độ dài: 4 từ');
    fireEvent.click(screen.getByTestId('tab-publish-haravan'));
    expect(field('input-haravan-shop-domain').value).toBe('');
  });

  it('shows each stored secret only masked, sends it back unchanged, and a typed one replaces it whole', async () => {
    const stored = {
      wordpress: {
        record: { ...wordpress, applicationPassword: '••••••••1234' },
        stored: { applicationPassword: true },
      },
      haravan: {
        record: { shopDomain: 'shop', accessToken: '••••••••n-77', blogId: '' },
        stored: { accessToken: true },
      },
      webhook: {
        record: { webhookUrl: '••••••••/in6', secretToken: '' },
        stored: { webhookUrl: true, secretToken: false },
      },
    };
    const cases = [
      { tab: 'wordpress', field: 'input-wp-app-password', mask: '••••••••1234', member: 'applicationPassword' },
      { tab: 'haravan', field: 'input-haravan-access-token', mask: '••••••••n-77', member: 'accessToken' },
      { tab: 'webhook', field: 'input-webhook-url', mask: '••••••••/in6', member: 'webhookUrl' },
    ] as const;
    const { host } = setup({
      publish_connection_records: () => stored,
      test_wordpress_connection: () => ok,
      test_haravan_connection: () => ({ ...ok, platform: 'haravan' }),
      test_webhook_connection: () => ({ ...ok, platform: 'webhook' }),
    });
    for (const c of cases) {
      fireEvent.click(screen.getByTestId(`tab-publish-${c.tab}`));
      await waitFor(() => expect(field(c.field).value).toBe(c.mask));
      expect(field(c.field)).toHaveAttribute('data-stored', 'true');
      expect(screen.getByTestId(`${c.field}-stored`)).toBeInTheDocument();
      fireEvent.click(screen.getByTestId('btn-test-connection'));
      await waitFor(() => expect(host.callsOf(`test_${c.tab}_connection`)).toHaveLength(1));
      expect(host.callsOf(`test_${c.tab}_connection`)[0]).toEqual({ record: stored[c.tab].record });

      // Typed after the mask, the new text alone is kept; cut into, the field empties.
      fireEvent.change(field(c.field), { target: { value: c.mask + 'x' } });
      expect(field(c.field).value).toBe('x');
      expect(field(c.field)).toHaveAttribute('data-stored', 'false');
      fireEvent.change(field(c.field), { target: { value: c.mask } });
      expect(field(c.field)).toHaveAttribute('data-stored', 'true');
      fireEvent.change(field(c.field), { target: { value: c.mask.slice(0, -1) } });
      expect(field(c.field).value).toBe('');
    }
    // A secret field with nothing stored shows no note.
    expect(field('input-webhook-token')).toHaveAttribute('data-stored', 'false');
    expect(screen.queryByTestId('input-webhook-token-stored')).toBeNull();
  });

  it('takes no typing until the vault has answered, then fills every field from it', async () => {
    let answer: (records: PublishConnectionRecords) => void = () => {};
    setup({ publish_connection_records: () => new Promise((resolve) => (answer = resolve)) });
    const fields = ['input-wp-site-url', 'input-wp-username', 'input-wp-app-password'];
    for (const id of fields) expect(field(id)).toBeDisabled();
    await act(async () =>
      answer({
        wordpress: {
          record: { ...wordpress, applicationPassword: '••••••••1234' },
          stored: { applicationPassword: true },
        },
        haravan: typed({ shopDomain: 'shop', accessToken: 'token', blogId: '' }),
        webhook: null,
      }),
    );
    for (const id of fields) expect(field(id)).toBeEnabled();
    expect(fields.map((id) => field(id).value)).toEqual(['https://blog.example', 'admin', '••••••••1234']);
    fireEvent.click(screen.getByTestId('tab-publish-haravan'));
    expect(field('input-haravan-shop-domain').value).toBe('shop');
  });

  it('takes typing once the vault fails to answer', async () => {
    setup({
      publish_connection_records: () => {
        throw new Error('Kho bí mật chưa mở được.');
      },
    });
    await waitFor(() => expect(field('input-wp-site-url')).toBeEnabled());
    expect(field('input-wp-site-url').value).toBe('');
  });

  it('switching tabs clears the result; tab and status outlive closing the panel, a result seen does not', async () => {
    const { host, article } = setup({ test_wordpress_connection: () => ok });
    await waitFor(() => expect(field('input-wp-username').value).toBe('admin'));
    fireEvent.click(screen.getByTestId('btn-publish-status-publish'));
    fireEvent.click(screen.getByTestId('btn-test-connection'));
    await screen.findByTestId('publish-result');
    expect(host.callsOf('test_wordpress_connection')).toEqual([{ record: wordpress }]);
    fireEvent.click(screen.getByTestId('tab-publish-webhook'));
    expect(screen.queryByTestId('publish-result')).toBeNull();
    fireEvent.click(screen.getByTestId('tab-publish-wordpress'));
    fireEvent.click(screen.getByTestId('btn-test-connection'));
    await screen.findByTestId('publish-result');

    fireEvent.click(screen.getByTestId('btn-close-publish-modal'));
    reopen(article);
    expect(screen.queryByTestId('publish-result')).toBeNull();
    expect(screen.getByTestId('tab-publish-wordpress')).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByTestId('btn-publish-status-publish')).toHaveAttribute('aria-pressed', 'true');
  });

  it('shows at the next opening a result that arrived after the panel was closed, and brings a result into view', async () => {
    const scrolled = vi.fn();
    Element.prototype.scrollIntoView = scrolled;
    let finish: (result: PublishResult) => void = () => {};
    const { article } = setup({ publish_wordpress: () => new Promise<PublishResult>((resolve) => (finish = resolve)) });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(screen.getByTestId('btn-publish-now')).toHaveTextContent('Đang đẩy bài viết...'));
    fireEvent.click(screen.getByTestId('btn-close-publish-modal'));
    await act(async () => finish(ok));

    reopen(article);
    expect(screen.getByTestId('publish-result')).toHaveTextContent('Thành công!');
    expect(scrolled.mock.contexts).toContain(screen.getByTestId('publish-result'));
    delete (Element.prototype as Partial<Element>).scrollIntoView;
  });

  it('keeps a result in view when the first publish brings the update choice in above it', async () => {
    const scrolled = vi.fn();
    Element.prototype.scrollIntoView = scrolled;
    let published = false;
    const { article, view } = setup({
      publish_remembered_post: () => (published ? { postId: 7 } : null),
      publish_wordpress: () => {
        published = true;
        return ok;
      },
    });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await screen.findByTestId('publish-result');
    const scrollsForResult = scrolled.mock.calls.length;

    // The host stores the post with the article; the panel then offers to update it.
    view.rerender(
      <>
        <PublishPanel
          article={{ ...article, publishedPosts: { 'https://blog.example': { postId: 7 } } } as Article}
          onClose={() => view.unmount()}
        />
        <MessageBoxHost />
      </>,
    );
    await screen.findByTestId('publish-update-choice');
    await waitFor(() => expect(scrolled.mock.calls.length).toBeGreaterThan(scrollsForResult));
    expect(scrolled.mock.contexts.at(-1)).toBe(screen.getByTestId('publish-result'));
    delete (Element.prototype as Partial<Element>).scrollIntoView;
  });

  it('an empty required field or an article without text is a message box and nothing is sent', async () => {
    const cases: { tab: string; clear: string; button: string; message: string }[] = [
      {
        tab: 'wordpress',
        clear: 'input-wp-username',
        button: 'btn-test-connection',
        message: 'Vui lòng điền đầy đủ URL trang web, tên người dùng và mật khẩu ứng dụng WordPress.',
      },
      {
        tab: 'wordpress',
        clear: 'input-wp-app-password',
        button: 'btn-publish-now',
        message: 'Vui lòng điền đầy đủ thông tin kết nối WordPress.',
      },
      {
        tab: 'haravan',
        clear: 'input-haravan-shop-domain',
        button: 'btn-test-connection',
        message: 'Vui lòng điền tên miền cửa hàng (Shop Domain) và Access Token của Haravan.',
      },
      {
        tab: 'haravan',
        clear: 'input-haravan-access-token',
        button: 'btn-publish-now',
        message: 'Vui lòng điền đầy đủ thông tin cửa hàng Haravan.',
      },
      {
        tab: 'webhook',
        clear: 'input-webhook-url',
        button: 'btn-test-connection',
        message: 'Vui lòng nhập URL Webhook (LadiPage, CRM, v.v.).',
      },
      { tab: 'webhook', clear: 'input-webhook-url', button: 'btn-publish-now', message: 'Vui lòng điền URL Webhook.' },
    ];
    for (const c of cases) {
      const { host, view } = setup({
        publish_connection_records: () => ({
          wordpress: typed(wordpress),
          haravan: typed({ shopDomain: 'shop', accessToken: 'tok', blogId: '' }),
          webhook: typed({ webhookUrl: 'https://hook.example', secretToken: '' }),
        }),
      });
      fireEvent.click(screen.getByTestId(`tab-publish-${c.tab}`));
      await waitFor(() => expect(field(c.clear).value).not.toBe(''));
      fireEvent.change(field(c.clear), { target: { value: '' } });
      fireEvent.click(screen.getByTestId(c.button));
      await screen.findByTestId('message-box');
      expect(alertText()).toContain(c.message);
      expect(host.calls.filter((call) => /^(test_|publish_(wordpress|haravan|webhook)$)/.test(call.name))).toEqual([]);
      fireEvent.click(screen.getByTestId('message-box-ok'));
      view.unmount();
    }

    // Spaces are not empty; an article of white space is refused before the fields are looked at.
    const { host } = setup({}, makeArticle('b', { content: ' \n\t ' }));
    fireEvent.click(screen.getByTestId('tab-publish-wordpress'));
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await screen.findByTestId('message-box');
    expect(alertText()).toContain('Bài viết chưa có nội dung văn bản để xuất bản.');
    expect(host.callsOf('publish_wordpress')).toEqual([]);
  });

  it('disables the actions while one runs and turns a refusal into a failed result with its prefix', async () => {
    let finish: (result: PublishResult) => void = () => {};
    setup({
      test_wordpress_connection: () => new Promise<PublishResult>((resolve) => (finish = resolve)),
      publish_wordpress: () => {
        throw new Error('Chưa thể lưu vào kho bảo mật.');
      },
    });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.click(screen.getByTestId('btn-test-connection'));
    expect(screen.getByTestId('btn-test-connection')).toHaveTextContent('Đang kiểm tra...');
    expect(screen.getByTestId('btn-test-connection')).toBeDisabled();
    expect(screen.getByTestId('btn-publish-now')).toBeDisabled();
    expect(screen.getByTestId('btn-cancel-publish')).toBeEnabled();
    await act(async () =>
      finish({ platform: 'wordpress', success: false, message: 'Lỗi xác thực WordPress (401): x' }),
    );
    expect(screen.getByTestId('publish-result')).toHaveTextContent('Thao tác không thành công');
    expect(screen.getByTestId('btn-publish-now')).toBeEnabled();

    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() =>
      expect(screen.getByTestId('publish-result-message')).toHaveTextContent(
        'Lỗi trong quá trình xuất bản: Chưa thể lưu vào kho bảo mật.',
      ),
    );
  });

  it('while publishing, Hủy is disabled too and the button says so; the link opens outside', async () => {
    let finish: (result: PublishResult) => void = () => {};
    const { host } = setup({
      publish_wordpress: () => new Promise<PublishResult>((resolve) => (finish = resolve)),
      open_external_url: () => ({}),
    });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(screen.getByTestId('btn-publish-now')).toHaveTextContent('Đang đẩy bài viết...'));
    expect(screen.getByTestId('btn-cancel-publish')).toBeDisabled();
    expect(screen.getByTestId('btn-test-connection')).toBeDisabled();
    expect(host.callsOf('publish_wordpress')).toEqual([{ record: wordpress, articleId: 'a', status: 'draft' }]);
    await act(async () => finish(ok));
    fireEvent.click(screen.getByTestId('link-view-post'));
    expect(host.callsOf('open_external_url')).toEqual([{ url: 'https://blog.example/?p=7' }]);
  });

  it('says, in the interface language, when the SEO title and description could not go with the post', async () => {
    const results: PublishResult[] = [
      { ...ok, seoMetaSent: false },
      { ...ok, seoMetaSent: true },
    ];
    const { host } = setup({ publish_wordpress: () => results.shift() ?? ok });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    expect(await screen.findByTestId('publish-seo-meta-note')).toHaveTextContent('Tiêu đề và mô tả SEO chưa được gửi');
    act(() => host.emit('project-settings', { settings: makeSettings({ language: 'en' }) }));
    expect(screen.getByTestId('publish-seo-meta-note')).toHaveTextContent(
      'The SEO title and description were not sent',
    );
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(screen.queryByTestId('publish-seo-meta-note')).toBeNull());
  });

  it('offers to update the remembered post, and a post gone from the site offers a new one', async () => {
    const { host } = setup({
      publish_remembered_post: () => ({ postId: 7 }),
      publish_wordpress: (args) =>
        args.update
          ? {
              platform: 'wordpress',
              success: false,
              postMissing: true,
              message: 'Bài viết đã đăng trước đó không còn trên trang WordPress.',
            }
          : ok,
    });
    await screen.findByTestId('publish-update-choice');
    expect(screen.getByTestId('publish-update-choice')).toHaveTextContent(
      'Bài viết này đã được đăng lên trang này (ID: 7).',
    );
    expect(field('choice-update-post').checked).toBe(true);
    expect(screen.getByTestId('btn-publish-now')).toHaveTextContent('Cập nhật bài');
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await screen.findByTestId('btn-publish-as-new');
    fireEvent.click(screen.getByTestId('btn-publish-as-new'));
    await waitFor(() => expect(screen.getByTestId('publish-result')).toHaveTextContent('Thành công!'));
    expect(host.callsOf('publish_wordpress').map((args) => args.update)).toEqual([true, undefined]);

    fireEvent.click(screen.getByTestId('choice-new-post'));
    expect(screen.getByTestId('btn-publish-now')).toHaveTextContent('Xuất bản ngay');
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(host.callsOf('publish_wordpress')).toHaveLength(3));
    expect(host.callsOf('publish_wordpress')[2].update).toBeUndefined();
  });

  it('sends categories and tags by id or as new names, reads the site once, and schedules in the future only', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2099, 4, 31, 10, 0));
    const { host } = setup(
      {
        ...siteTerms({ categories: [{ id: 3, name: 'Tin tức' }], tags: [{ id: 9, name: 'SEO' }] }),
        publish_wordpress: () => ok,
      },
      makeArticle('a', { featuredImage: 'https://img.example/a.png' }),
    );
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    const categories = field('input-wp-categories');
    fireEvent.focus(categories);
    await waitFor(() => expect(host.callsOf('wordpress_site_terms')).toHaveLength(1));
    fireEvent.change(categories, { target: { value: 'tin tức' } });
    await screen.findByTestId('input-wp-categories-match');
    fireEvent.keyDown(categories, { key: 'Enter' });
    fireEvent.change(categories, { target: { value: 'Mới toanh,' } });
    const tags = field('input-wp-tags');
    fireEvent.focus(tags);
    fireEvent.change(tags, { target: { value: 'seo' } });
    await screen.findByTestId('input-wp-tags-match');
    fireEvent.blur(tags);
    expect(host.callsOf('wordpress_site_terms')).toHaveLength(1);
    fireEvent.click(screen.getByTestId('checkbox-featured-image'));

    // Today at 08:00, two hours ago.
    fireEvent.click(screen.getByTestId('input-wp-schedule'));
    fireEvent.click(screen.getByTestId('schedule-day-2099-05-31'));
    fireEvent.change(screen.getByTestId('select-schedule-hour'), { target: { value: '8' } });
    expect(screen.getByTestId('btn-publish-status-draft')).toBeDisabled();
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await screen.findByTestId('message-box');
    expect(alertText()).toContain('Thời điểm hẹn giờ đăng phải ở sau thời điểm hiện tại.');
    expect(host.callsOf('publish_wordpress')).toEqual([]);
    fireEvent.click(screen.getByTestId('message-box-ok'));

    fireEvent.click(screen.getByTestId('btn-schedule-next-month'));
    fireEvent.click(screen.getByTestId('schedule-day-2099-06-01'));
    fireEvent.change(screen.getByTestId('select-schedule-minute'), { target: { value: '30' } });
    expect(screen.getByTestId('input-wp-schedule')).toHaveTextContent('01/06/2099 08:30');
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(host.callsOf('publish_wordpress')).toHaveLength(1));
    expect(host.callsOf('publish_wordpress')[0]).toEqual({
      record: wordpress,
      articleId: 'a',
      status: 'draft',
      scheduledAt: new Date('2099-06-01T08:30').getTime(),
      categories: [{ id: 3, name: 'Tin tức' }, { name: 'Mới toanh' }],
      tags: [{ id: 9, name: 'SEO' }],
      featuredImage: true,
    });
  });

  it('offers again the categories and tags last published with on the same site', async () => {
    const { host, article } = setup({
      ...siteTerms({ categories: [{ id: 3, name: 'Tin tức' }], tags: [] }),
      publish_wordpress: () => ok,
    });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    const categories = field('input-wp-categories');
    fireEvent.focus(categories);
    await waitFor(() => expect(host.callsOf('wordpress_site_terms')).toHaveLength(1));
    fireEvent.change(categories, { target: { value: 'Tin tức' } });
    await screen.findByTestId('input-wp-categories-match');
    fireEvent.keyDown(categories, { key: 'Enter' });
    fireEvent.change(field('input-wp-tags'), { target: { value: 'Mới,' } });
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await screen.findByTestId('publish-result');
    fireEvent.click(screen.getByTestId('btn-close-publish-modal'));

    reopen(article);
    await waitFor(() =>
      expect(screen.getAllByTestId('input-wp-categories-chip').map((chip) => chip.textContent)).toEqual(['Tin tức×']),
    );
    expect(screen.getAllByTestId('input-wp-tags-chip').map((chip) => chip.textContent)).toEqual(['Mới(mới)×']);
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(host.callsOf('publish_wordpress')).toHaveLength(2));
    expect(host.callsOf('publish_wordpress')[1]).toMatchObject({
      categories: [{ id: 3, name: 'Tin tức' }],
      tags: [{ name: 'Mới' }],
    });
  });

  it('offers none of one site’s categories and tags on another', async () => {
    const { host, article } = setup({ publish_wordpress: () => ok });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    fireEvent.change(field('input-wp-tags'), { target: { value: 'Mới,' } });
    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await screen.findByTestId('publish-result');
    fireEvent.click(screen.getByTestId('btn-close-publish-modal'));

    host.handlers.publish_connection_records = () => ({
      wordpress: typed({ ...wordpress, siteUrl: 'https://other.example' }),
      haravan: null,
      webhook: null,
    });
    reopen(article);
    await waitFor(() => expect(field('input-wp-site-url').value).toBe('https://other.example'));
    expect(screen.queryAllByTestId('input-wp-tags-chip')).toEqual([]);
    fireEvent.change(field('input-wp-site-url'), { target: { value: 'HTTPS://blog.example/' } });
    expect(screen.getAllByTestId('input-wp-tags-chip').map((chip) => chip.textContent)).toEqual(['Mới(mới)×']);
  });

  it('draws the matches the host gives for what is typed, picked by keys or a click; closing stops the read', async () => {
    const tags = Array.from({ length: 1000 }, (_, i) => ({ id: 100 + i, name: `Thẻ ${i}` }));
    const { host, view } = setup({ ...siteTerms({ categories: [], tags }), publish_wordpress: () => ok });
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    const input = field('input-wp-tags');
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: 'thẻ' } });
    await waitFor(() => expect(screen.getAllByTestId('input-wp-tags-match')).toHaveLength(20));
    expect(host.callsOf('wordpress_term_matches').at(-1)).toEqual({
      record: wordpress,
      taxonomy: 'tags',
      query: 'thẻ',
    });
    // The page draws the list itself: the web view's own suggestion list froze on thousands.
    expect(document.querySelector('datalist, input[list]')).toBeNull();

    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(screen.getAllByTestId('input-wp-tags-match')[1]).toHaveAttribute('aria-selected', 'true');
    fireEvent.keyDown(input, { key: 'Enter' });
    fireEvent.change(input, { target: { value: '999' } });
    await waitFor(() =>
      expect(screen.getAllByTestId('input-wp-tags-match').map((m) => m.textContent)).toEqual(['Thẻ 999']),
    );
    fireEvent.mouseDown(screen.getByTestId('input-wp-tags-match'));
    expect(screen.getAllByTestId('input-wp-tags-chip').map((chip) => chip.textContent)).toEqual(['Thẻ 1×', 'Thẻ 999×']);

    fireEvent.click(screen.getByTestId('btn-publish-now'));
    await waitFor(() => expect(host.callsOf('publish_wordpress')).toHaveLength(1));
    expect(host.callsOf('publish_wordpress')[0].tags).toEqual([
      { id: 101, name: 'Thẻ 1' },
      { id: 1099, name: 'Thẻ 999' },
    ]);
    view.unmount();
    expect(host.callsOf('wordpress_site_terms_cancel')).toHaveLength(1);
  });

  it('offers the featured image only for an article that has one', async () => {
    setup();
    await waitFor(() => expect(field('input-wp-site-url').value).not.toBe(''));
    expect(screen.queryByTestId('checkbox-featured-image')).toBeNull();
  });
});
