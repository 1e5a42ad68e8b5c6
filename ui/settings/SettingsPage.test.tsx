import { describe, expect, it } from 'vitest';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { KeyPoolChange, ModelInfo, PageSettings } from '../bridge';
import { MessageBoxHost } from '../components/messageBox';
import { getView, showView } from '../state/viewStore';
import { getProject } from '../state/projectStore';
import { catalogue, installFrameHost } from '../testing/frameHost';
import type { FakeHost } from '../testing/fakeHost';
import { makeArticle, makeSettings, openTestProject } from '../testing/project';
import { settingsWithModel } from './actions';
import SettingsPage from './SettingsPage';

const mask = (key: string) => '••••••••' + (key.length > 4 ? key.slice(-4) : '');

// A host holding a real key pool: it answers with masked keys only, as the real one does.
function installPoolHost(keys: string[], active = 0, handlers = {}, settings: Partial<PageSettings> = {}) {
  const pool = { keys: [...keys], active };
  const view = (): PageSettings => ({
    ...makeSettings(settings),
    ...getProject().settings,
    geminiApiKey: pool.keys.length ? mask(pool.keys[pool.active]) : '',
    geminiApiKeys: pool.keys.map((key, position) => ({ position, masked: mask(key) })),
    activeKeyIndex: pool.active,
  });
  const publish = () => {
    const next = view();
    host.emit('project-settings', { settings: next });
    return next;
  };
  const host: FakeHost = installFrameHost({
    storage_mode_note: ({ language }) => ({ note: language === 'en' ? 'Kept in the keyring.' : 'Lưu trong kho khóa.' }),
    project_data_size: () => ({ bytes: 2048 }),
    wordpress_record: () => null,
    wordpress_seo_plugin_status: () => ({ installed: null }),
    key_pool_add: ({ key }): KeyPoolChange => {
      const trimmed = String(key).trim();
      if (pool.keys.includes(trimmed)) throw new Error('Key này đã có trong danh sách!');
      if (trimmed) pool.keys.push(trimmed);
      return { settings: publish(), added: trimmed ? 1 : 0, lines: trimmed ? 1 : 0 };
    },
    key_pool_add_bulk: ({ text }): KeyPoolChange => {
      const lines = String(text)
        .split('\n')
        .map((l) => l.trim())
        .filter(Boolean);
      const fresh = [...new Set(lines)].filter((k) => !pool.keys.includes(k));
      pool.keys.push(...fresh);
      return { settings: publish(), added: fresh.length, lines: lines.length };
    },
    key_pool_set_active: ({ position }) => {
      pool.active = Number(position);
      return publish();
    },
    key_pool_delete: ({ position }) => {
      pool.keys.splice(Number(position), 1);
      if (pool.active >= pool.keys.length) pool.active = Math.max(0, pool.keys.length - 1);
      return publish();
    },
    project_set_settings: ({ settings: next }) => {
      host.emit('project-settings', { settings: next });
      return next;
    },
    ...handlers,
  });
  openTestProject([makeArticle('a'), makeArticle('b')], view());
  return { host, pool };
}

function renderPage() {
  render(
    <>
      <SettingsPage />
      <MessageBoxHost />
    </>,
  );
}

const maskedRows = () => screen.queryAllByTestId(/^key-masked-/).map((cell) => cell.textContent);

describe('the key pool', () => {
  it('adds a key trimmed and empties the field; the same key again is refused in a message box', async () => {
    const { host, pool } = installPoolHost([]);
    renderPage();
    expect(screen.getByTestId('key-list-empty')).toBeInTheDocument();
    const field = screen.getByTestId('input-new-api-key');
    expect(field).toHaveAttribute('type', 'password');
    expect(field).toHaveAttribute('autocomplete', 'off');
    await userEvent.type(field, '  AIzaFirstKey0001  ');
    await userEvent.click(screen.getByTestId('btn-add-api-key'));
    await waitFor(() => expect(maskedRows()).toEqual(['••••••••0001']));
    expect(field).toHaveValue('');
    expect(pool.keys).toEqual(['AIzaFirstKey0001']);
    await userEvent.type(field, 'AIzaFirstKey0001{Enter}');
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Key này đã có trong danh sách!');
    expect(field).toHaveValue('AIzaFirstKey0001');
    expect(host.callsOf('key_pool_add')).toHaveLength(2);
  });

  it('adds in bulk and leaves bulk mode; a text of blank lines changes nothing and stays', async () => {
    const { pool } = installPoolHost(['AIzaOld00001']);
    renderPage();
    await userEvent.click(screen.getByTestId('btn-toggle-bulk-keys'));
    expect(screen.getByTestId('btn-toggle-bulk-keys')).toHaveTextContent('Nhập từng key');
    const area = screen.getByTestId('input-bulk-api-keys');
    await userEvent.type(area, '   {Enter}{Enter}');
    await userEvent.click(screen.getByTestId('btn-bulk-add-keys'));
    expect(screen.getByTestId('input-bulk-api-keys')).toBeInTheDocument();
    await userEvent.clear(area);
    await userEvent.type(area, '\n AIzaOld00001\nAIzaNew00002\nAIzaNew00002');
    await userEvent.click(screen.getByTestId('btn-bulk-add-keys'));
    await waitFor(() => expect(maskedRows()).toEqual(['••••••••0001', '••••••••0002']));
    expect(pool.keys).toEqual(['AIzaOld00001', 'AIzaNew00002']);
    expect(screen.queryByTestId('input-bulk-api-keys')).toBeNull();
    expect(screen.getByTestId('btn-toggle-bulk-keys')).toHaveTextContent('Nhập hàng loạt (Bulk)');
  });

  it('marks the active row, offers "set active" on the others, and deleting the active last key moves to the one before', async () => {
    installPoolHost(['AIzaKey00001', 'AIzaKey00002', 'AIzaKey00003'], 2);
    renderPage();
    expect(screen.getByTestId('key-row-2')).toHaveAttribute('aria-current', 'true');
    expect(within(screen.getByTestId('key-row-2')).getByText('Đang Sử Dụng')).toBeInTheDocument();
    expect(screen.queryByTestId('btn-set-active-key-2')).toBeNull();
    await userEvent.click(screen.getByTestId('btn-delete-key-2'));
    await waitFor(() => expect(maskedRows()).toEqual(['••••••••0001', '••••••••0002']));
    expect(screen.getByTestId('key-row-1')).toHaveAttribute('aria-current', 'true');
    await userEvent.click(screen.getByTestId('btn-set-active-key-0'));
    await waitFor(() => expect(screen.getByTestId('key-row-0')).toHaveAttribute('aria-current', 'true'));
  });

  it('tests one row with the model chosen on the page; the result stays with its key after a delete above it', async () => {
    let finish: (r: { success: boolean; message: string }) => void = () => {};
    const { host } = installPoolHost(
      ['AIzaKey00001', 'AIzaKey00002'],
      0,
      {
        test_api_key: () => new Promise((resolve) => (finish = resolve)),
      },
      { geminiModel: 'custom', customModelId: 'my-model' },
    );
    renderPage();
    await userEvent.click(screen.getByTestId('btn-test-key-1'));
    expect(screen.getByTestId('btn-test-key-1')).toBeDisabled();
    expect(host.callsOf('test_api_key')).toEqual([{ position: 1, model: 'custom', customModelId: 'my-model' }]);
    await act(async () => finish({ success: false, message: 'Lỗi (400): API key not valid' }));
    expect(screen.getByTestId('key-test-result-1')).toHaveTextContent('Lỗi (400): API key not valid');
    expect(screen.getByTestId('key-test-result-1')).toHaveClass('text-red-600');
    await userEvent.click(screen.getByTestId('btn-delete-key-0'));
    await waitFor(() => expect(maskedRows()).toEqual(['••••••••0002']));
    expect(screen.getByTestId('key-test-result-0')).toHaveTextContent('Lỗi (400)');
  });

  it('shows a key resting on its daily quota, in the interface language', () => {
    const { host } = installPoolHost(['AIzaKey00001'], 0, {}, { language: 'en' });
    act(() => {
      const settings = getProject().settings!;
      host.emit('project-settings', {
        settings: {
          ...settings,
          geminiApiKeys: [{ position: 0, masked: '••••••••0001', restingUntil: Date.now() + 60_000 }],
        },
      });
    });
    renderPage();
    expect(screen.getByTestId('key-resting-0')).toHaveTextContent('Daily quota used up');
  });

  it("shows the host's storage sentence for the interface language", async () => {
    installPoolHost([]);
    renderPage();
    await waitFor(() => expect(screen.getByTestId('secret-storage-note')).toHaveTextContent('Lưu trong kho khóa.'));
  });
});

describe('models', () => {
  it.each<[string, Partial<PageSettings>, string, Partial<PageSettings>]>([
    [
      'a catalogue card drops the stored custom id',
      { customModelId: 'mine' },
      'gemini-2.5-flash',
      { geminiModel: 'gemini-2.5-flash' },
    ],
    [
      '"custom" keeps the stored id, trimmed',
      { customModelId: '  mine ' },
      'custom',
      { geminiModel: 'custom', customModelId: 'mine' },
    ],
    ['"custom" with none stored keeps an empty id', {}, 'custom', { geminiModel: 'custom', customModelId: '' }],
  ])('%s', (_name, before, model, after) => {
    const next = settingsWithModel(makeSettings(before), model);
    expect(next).toEqual({ ...makeSettings(), ...after });
  });

  it('selects a card and saves it', async () => {
    const { host } = installPoolHost(['AIzaKey00001']);
    renderPage();
    await userEvent.click(await screen.findByTestId('model-card-gemini-2.5-flash'));
    expect(host.callsOf('project_set_settings')[0]).toMatchObject({ settings: { geminiModel: 'gemini-2.5-flash' } });
    await waitFor(() =>
      expect(screen.getByTestId('model-card-gemini-2.5-flash')).toHaveAttribute('aria-pressed', 'true'),
    );
  });

  it('cannot scan without a key', async () => {
    installPoolHost([]);
    renderPage();
    expect(await screen.findByTestId('model-card-gemini-2.5-pro')).toBeInTheDocument();
    expect(screen.getByTestId('btn-scan-models')).toBeDisabled();
  });

  const listed: ModelInfo[] = [
    { id: 'gemini-exp-1', name: 'Exp (gemini-exp-1)', badge: 'Gemini', description: 'x' },
    { id: 'gemini-2.5-flash', name: 'Flash', badge: 'Flash', description: 'y' },
  ];

  it('replaces the cards with the listed models and "custom", and selects the first when the chosen one is not listed', async () => {
    const { host } = installPoolHost(['AIzaKey00001'], 0, { list_models: () => listed });
    renderPage();
    await screen.findByTestId('model-card-gemini-2.5-pro');
    await userEvent.click(screen.getByTestId('btn-scan-models'));
    expect(await screen.findByTestId('scan-models-result')).toHaveTextContent(
      'Tìm thấy 2 mô hình được cấp phép cho API Key này!',
    );
    expect(screen.getAllByTestId(/^model-card-/).map((card) => card.dataset.testid)).toEqual([
      'model-card-gemini-exp-1',
      'model-card-gemini-2.5-flash',
      'model-card-custom',
    ]);
    await waitFor(() => expect(host.callsOf('project_set_settings')).toHaveLength(1));
    expect(host.callsOf('project_set_settings')[0]).toMatchObject({ settings: { geminiModel: 'gemini-exp-1' } });
    expect(host.callsOf('list_models')).toEqual([{}]);
  });

  it.each([
    ['an empty listing', () => [], 'Không tìm thấy mô hình nào sinh nội dung được cấp phép.'],
    [
      'a refused listing',
      () => {
        throw new Error('Không thể lấy danh sách model (403): [ẩn]');
      },
      'Không thể lấy danh sách model (403): [ẩn]',
    ],
  ])('reports %s in red and keeps the catalogue', async (_name, answer, line) => {
    installPoolHost(['AIzaKey00001'], 0, { list_models: answer });
    renderPage();
    await screen.findByTestId('model-card-gemini-2.5-pro');
    await userEvent.click(screen.getByTestId('btn-scan-models'));
    expect(await screen.findByTestId('scan-models-result')).toHaveTextContent(line);
    expect(screen.getByTestId('scan-models-result')).toHaveClass('text-red-600');
    expect(screen.getAllByTestId(/^model-card-/)).toHaveLength(catalogue.length);
  });
});

describe('tabs, language, WordPress and data', () => {
  it('opens on the tab the caller asks for, and again when asked while shown', async () => {
    installPoolHost([]);
    act(() => showView('settings', 'data'));
    renderPage();
    expect(screen.getByTestId('tab-data-config')).toHaveAttribute('aria-selected', 'true');
    await userEvent.click(screen.getByTestId('tab-language-config'));
    expect(screen.getByTestId('lang-option-vi')).toBeVisible();
    act(() => showView('settings'));
    expect(screen.getByTestId('tab-gemini-config')).toHaveAttribute('aria-selected', 'true');
  });

  it('switches the interface to English at once and stores it', async () => {
    const { host } = installPoolHost([]);
    act(() => showView('settings', 'language'));
    renderPage();
    await userEvent.click(screen.getByTestId('lang-option-en'));
    expect(host.callsOf('project_set_settings')[0]).toMatchObject({ settings: { language: 'en' } });
    expect(await screen.findByRole('heading', { name: 'System Settings' })).toBeInTheDocument();
    expect(screen.getByTestId('tab-gemini-config')).toHaveTextContent('Gemini AI Config');
    expect(screen.getByTestId('lang-option-en')).toHaveAttribute('aria-pressed', 'true');
  });

  it('fills the WordPress fields from the store, the password masked, shows a test result, and saves', async () => {
    const record = { siteUrl: 'https://blog.example', username: 'admin', applicationPassword: '••••••••efgh' };
    const { host } = installPoolHost([], 0, {
      wordpress_record: () => ({ record, stored: { applicationPassword: true } }),
      settings_test_wordpress: () => ({
        platform: 'wordpress',
        success: true,
        message: 'Kết nối WordPress thành công!',
      }),
      wordpress_save: () => null,
    });
    act(() => showView('settings', 'wordpress'));
    renderPage();
    await waitFor(() => expect(screen.getByTestId('input-wp-url')).toHaveValue('https://blog.example'));
    const password = screen.getByTestId('input-wp-app-pass');
    expect(password).toHaveAttribute('type', 'text');
    expect(password).toHaveValue('••••••••efgh');
    expect(password).toHaveAttribute('data-stored', 'true');
    expect(screen.getByTestId('input-wp-app-pass-stored')).toHaveTextContent('Đã lưu trong kho bảo mật.');
    // Left masked, the test goes with the masked form, which the host takes for the stored password.
    await userEvent.click(screen.getByTestId('btn-test-wordpress'));
    expect(await screen.findByTestId('wp-test-result')).toHaveTextContent('Kết nối WordPress thành công!');
    expect(host.callsOf('settings_test_wordpress')).toEqual([{ record }]);
    await userEvent.type(screen.getByTestId('input-wp-user'), '2');
    await userEvent.click(screen.getByTestId('btn-save-wordpress'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent('Đã lưu cấu hình WordPress thành công!');
    expect(host.callsOf('wordpress_save')).toEqual([{ record: { ...record, username: 'admin2' } }]);
    await userEvent.click(screen.getByTestId('message-box-ok'));

    // Typed over, the stored password is replaced whole: nothing of the masked form is kept.
    await userEvent.type(password, 'n3w');
    expect(password).toHaveValue('n3w');
    expect(password).toHaveAttribute('type', 'password');
    expect(password).toHaveAttribute('data-stored', 'false');
    expect(screen.queryByTestId('input-wp-app-pass-stored')).toBeNull();
  });

  it('takes no typing in the WordPress fields until the stored record is read', async () => {
    const record = { siteUrl: 'https://blog.example', username: 'admin', applicationPassword: '••••••••efgh' };
    let answer: (stored: { record: typeof record; stored: { applicationPassword: boolean } }) => void = () => {};
    installPoolHost([], 0, { wordpress_record: () => new Promise((resolve) => (answer = resolve)) });
    act(() => showView('settings', 'wordpress'));
    renderPage();
    const fields = ['input-wp-url', 'input-wp-user', 'input-wp-app-pass'].map((id) => screen.getByTestId(id));
    for (const field of fields) expect(field).toBeDisabled();
    await act(async () => answer({ record, stored: { applicationPassword: true } }));
    for (const field of fields) expect(field).toBeEnabled();
    expect(screen.getByTestId('input-wp-url')).toHaveValue('https://blog.example');
    expect(screen.getByTestId('input-wp-app-pass')).toHaveAttribute('data-stored', 'true');
  });

  it("shows the host's refusals as failed results", async () => {
    installPoolHost([], 0, {
      settings_test_wordpress: () => {
        throw new Error('Vui lòng điền đầy đủ URL, Username và Application Password.');
      },
      wordpress_save: () => {
        throw new Error('Địa chỉ có thông tin đăng nhập phải dùng HTTPS.');
      },
    });
    act(() => showView('settings', 'wordpress'));
    renderPage();
    await userEvent.click(screen.getByTestId('btn-test-wordpress'));
    expect(await screen.findByTestId('wp-test-result')).toHaveTextContent(
      'Vui lòng điền đầy đủ URL, Username và Application Password.',
    );
    expect(screen.getByTestId('wp-test-result')).toHaveClass('text-red-800');
    await userEvent.click(screen.getByTestId('btn-save-wordpress'));
    await waitFor(() =>
      expect(screen.getByTestId('wp-test-result')).toHaveTextContent('Địa chỉ có thông tin đăng nhập phải dùng HTTPS.'),
    );
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('tells whether the saved site has the SEO plugin, checks again after a save, and saves the zip', async () => {
    const answers = [{ installed: false }, { installed: true }];
    const { host } = installPoolHost([], 0, {
      wordpress_record: () => ({
        record: { siteUrl: 'https://blog.example', username: 'admin', applicationPassword: '••••••••abcd' },
        stored: { applicationPassword: true },
      }),
      wordpress_save: () => null,
      wordpress_seo_plugin_status: () => answers.shift() ?? { installed: true },
      export_wordpress_plugin: () => ({ fileName: 'vellora-seo-meta (1).zip' }),
    });
    act(() => showView('settings', 'wordpress'));
    renderPage();
    await waitFor(() => expect(screen.getByTestId('wp-plugin-status')).toHaveAttribute('data-installed', 'false'));
    expect(screen.getByTestId('wp-plugin-status')).toHaveTextContent('Trang đã kết nối chưa có plugin');

    await userEvent.click(screen.getByTestId('btn-save-wordpress'));
    await userEvent.click(await screen.findByTestId('message-box-ok'));
    await waitFor(() => expect(screen.getByTestId('wp-plugin-status')).toHaveAttribute('data-installed', 'true'));
    expect(host.callsOf('wordpress_seo_plugin_status')).toHaveLength(2);

    await userEvent.click(screen.getByTestId('btn-download-wp-plugin'));
    expect(await screen.findByTestId('wp-plugin-saved')).toHaveTextContent(
      'Đã lưu "vellora-seo-meta (1).zip" vào thư mục Tải xuống.',
    );
  });

  it('asks the site about the plugin only once its tab is shown', async () => {
    const { host } = installPoolHost([]);
    act(() => showView('settings'));
    renderPage();
    await userEvent.click(screen.getByTestId('tab-language-config'));
    expect(host.callsOf('wordpress_seo_plugin_status')).toEqual([]);
    await userEvent.click(screen.getByTestId('tab-wordpress-config'));
    await waitFor(() => expect(host.callsOf('wordpress_seo_plugin_status')).toHaveLength(1));
  });

  it('shows why the site could not be checked, and checks again on request', async () => {
    let reachable = false;
    installPoolHost([], 0, {
      wordpress_seo_plugin_status: () => {
        if (!reachable) throw new Error('Không đọc được cấu trúc bài viết của trang WordPress: Lỗi HTTP 500 ()');
        return { installed: true };
      },
    });
    act(() => showView('settings', 'wordpress'));
    renderPage();
    expect(
      await screen.findByText('Không đọc được cấu trúc bài viết của trang WordPress: Lỗi HTTP 500 ()'),
    ).toBeInTheDocument();
    reachable = true;
    await userEvent.click(screen.getByTestId('btn-recheck-wp-plugin'));
    await waitFor(() => expect(screen.getByTestId('wp-plugin-status')).toHaveAttribute('data-installed', 'true'));
  });

  it.each([
    [2048, '2.00 KB'],
    [null, 'N/A'],
  ])('shows the article count and a size of %s bytes as %s', async (bytes, shown) => {
    installPoolHost([], 0, { project_data_size: () => ({ bytes }) });
    act(() => showView('settings', 'data'));
    renderPage();
    expect(screen.getByTestId('data-article-count')).toHaveTextContent('2 bài viết');
    await waitFor(() => expect(screen.getByTestId('data-size')).toHaveTextContent(shown));
    expect(screen.getByText('Dữ liệu hiện tại (ước tính)')).toBeInTheDocument();
  });

  it('resets to the sample only after the confirmation, and makes it active', async () => {
    const { host } = installPoolHost([], 0, { project_reset_sample: () => ({ activeArticleId: 'sample' }) });
    act(() => showView('settings', 'data'));
    renderPage();
    await userEvent.click(screen.getByTestId('btn-reset-demo'));
    expect(await screen.findByRole('alertdialog')).toHaveTextContent(
      'Bạn có chắc chắn muốn đặt lại dữ liệu về bài viết mẫu hướng dẫn không?',
    );
    await userEvent.click(screen.getByTestId('message-box-cancel'));
    expect(host.callsOf('project_reset_sample')).toEqual([]);
    await userEvent.click(screen.getByTestId('btn-reset-demo'));
    await userEvent.click(await screen.findByTestId('message-box-ok'));
    expect(await screen.findByText('Đã khôi phục dữ liệu mẫu hướng dẫn ban đầu thành công!')).toBeInTheDocument();
    expect(getView().activeArticleId).toBe('sample');
  });

  it("shows the host's refusal when the checkpoint before a reset fails", async () => {
    installPoolHost([], 0, {
      project_reset_sample: () => {
        throw new Error('Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.');
      },
    });
    act(() => showView('settings', 'data'));
    renderPage();
    await userEvent.click(screen.getByTestId('btn-reset-demo'));
    await userEvent.click(await screen.findByTestId('message-box-ok'));
    expect(
      await screen.findByText('Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.'),
    ).toBeInTheDocument();
  });
});
