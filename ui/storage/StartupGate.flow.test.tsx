import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import StartupGate, { KEYRING_HINT_MS } from './StartupGate';
import { beginStartup } from './startup';
import { getProject, resetProject } from '../state/projectStore';
import { installFakeHost } from '../testing/fakeHost';
import type { StartupPayload } from '../bridge';

const payload: StartupPayload = {
  articles: [],
  settings: {
    geminiApiKey: '••••••••WXYZ',
    geminiApiKeys: [{ position: 0, masked: '••••••••WXYZ' }],
    activeKeyIndex: 0,
    geminiModel: 'gemini-2.5-pro',
    autoSave: true,
    language: 'vi',
  },
  recovered: false,
  saveStatus: { status: 'saved', error: '', change: 0 },
  localStorage: {
    rewrite: { vellora_settings: '{"geminiApiKey":"","geminiApiKeys":[]}' },
    remove: ['vellora_wp_config', 'vellora_haravan_config', 'vellora_webhook_config'],
  },
};

const windowCommands = { register_close_handler: () => null, unregister_close_handler: () => null };

beforeEach(() => window.localStorage.clear());
afterEach(() => resetProject());

it('hands the legacy texts to the host, then carries out its local-storage instructions', async () => {
  window.localStorage.setItem('vellora_settings', '{"geminiApiKey":"AIza-secret"}');
  window.localStorage.setItem('vellora_articles', '[]');
  window.localStorage.setItem('vellora_wp_config', '{"siteUrl":"https://a.example"}');
  window.localStorage.setItem('unrelated', 'kept');
  const host = installFakeHost({ ...windowCommands, startup_run: () => payload });

  render(
    <StartupGate>
      <main data-testid="workspace" />
    </StartupGate>,
  );
  expect(await screen.findByTestId('workspace')).toBeInTheDocument();

  expect(host.calls[0]).toEqual({
    name: 'startup_run',
    args: {
      legacy: {
        vellora_articles: '[]',
        vellora_settings: '{"geminiApiKey":"AIza-secret"}',
        vellora_wp_config: '{"siteUrl":"https://a.example"}',
      },
    },
  });
  expect(window.localStorage.getItem('vellora_settings')).toBe('{"geminiApiKey":"","geminiApiKeys":[]}');
  expect(window.localStorage.getItem('vellora_wp_config')).toBeNull();
  expect(window.localStorage.getItem('vellora_articles')).toBe('[]');
  expect(window.localStorage.getItem('unrelated')).toBe('kept');
  expect(getProject().settings?.geminiApiKeys).toEqual([{ position: 0, masked: '••••••••WXYZ' }]);
});

it.each([
  [
    'the host sentence',
    'Dữ liệu thuộc phiên bản Vellora mới hơn. Hãy cập nhật ứng dụng để mở dữ liệu.',
    'Dữ liệu thuộc phiên bản Vellora mới hơn. Hãy cập nhật ứng dụng để mở dữ liệu.',
  ],
  ['a failure without a message', '', 'Không thể đọc dữ liệu.'],
])('shows %s on failure, and "Thử lại" runs the whole start-up again', async (_name, thrown, shown) => {
  let runs = 0;
  installFakeHost({
    ...windowCommands,
    startup_run: () => {
      runs += 1;
      if (runs === 1) throw new Error(thrown);
      return payload;
    },
  });
  render(
    <StartupGate>
      <main data-testid="workspace" />
    </StartupGate>,
  );

  const alert = await screen.findByRole('alert');
  expect(screen.getByRole('heading', { name: 'Chưa thể mở dữ liệu Vellora' })).toBeInTheDocument();
  expect(screen.getByTestId('startup-gate-error')).toHaveTextContent(shown);
  expect(alert).toHaveTextContent('Ứng dụng chưa ghi đè dữ liệu bằng bài mẫu. Đừng xóa dữ liệu ứng dụng.');
  expect(screen.queryByTestId('workspace')).toBeNull();

  await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
  expect(await screen.findByTestId('workspace')).toBeInTheDocument();
  expect(runs).toBe(2);
});

it('uses the start-up begun before the first render, and a retry after its failure runs it again', async () => {
  let runs = 0;
  installFakeHost({
    ...windowCommands,
    startup_run: () => {
      runs += 1;
      if (runs === 1) throw new Error('Không thể đọc dữ liệu đã lưu.');
      return payload;
    },
  });
  beginStartup();
  render(
    <StartupGate>
      <main data-testid="workspace" />
    </StartupGate>,
  );

  expect(await screen.findByTestId('startup-gate-error')).toHaveTextContent('Không thể đọc dữ liệu đã lưu.');
  expect(runs).toBe(1);
  await userEvent.click(screen.getByRole('button', { name: 'Thử lại' }));
  expect(await screen.findByTestId('workspace')).toBeInTheDocument();
  expect(runs).toBe(2);
});

it('"Tải dữ liệu gốc" asks for the recovery dump with the raw legacy articles, and words its failure', async () => {
  window.localStorage.setItem('vellora_articles', '[{"id":"x"}]');
  const host = installFakeHost({
    startup_run: () => {
      throw new Error('Không thể đọc dữ liệu đã lưu.');
    },
    startup_recovery_dump: () => {
      throw new Error('disk');
    },
  });
  render(
    <StartupGate>
      <main data-testid="workspace" />
    </StartupGate>,
  );
  await userEvent.click(await screen.findByRole('button', { name: 'Tải dữ liệu gốc' }));

  await waitFor(() =>
    expect(screen.getByTestId('startup-gate-error')).toHaveTextContent(
      'Không thể truy cập dữ liệu gốc. Hãy kiểm tra quyền lưu trữ rồi bấm Thử lại.',
    ),
  );
  expect(host.calls).toContainEqual({ name: 'startup_recovery_dump', args: { legacyArticles: '[{"id":"x"}]' } });
});

it('says in both languages, once the opening has waited a few seconds, that the keyring may be asking', async () => {
  vi.useFakeTimers();
  try {
    let open: (value: StartupPayload) => void = () => undefined;
    installFakeHost({
      ...windowCommands,
      startup_run: () => new Promise<StartupPayload>((resolve) => (open = resolve)),
    });
    beginStartup();
    render(
      <StartupGate>
        <main data-testid="workspace" />
      </StartupGate>,
    );
    act(() => vi.advanceTimersByTime(KEYRING_HINT_MS - 100));
    expect(screen.queryByTestId('startup-keyring-hint')).toBeNull();
    act(() => vi.advanceTimersByTime(100));
    const hint = screen.getByTestId('startup-keyring-hint');
    expect(hint).toHaveTextContent('Nếu bấm Hủy, Vellora giữ khóa trong tệp khóa riêng của mình.');
    expect(hint).toHaveTextContent('If you press Cancel, Vellora keeps the key in its own key file.');
    await act(async () => open(payload));
    expect(screen.getByTestId('workspace')).toBeInTheDocument();
  } finally {
    vi.useRealTimers();
  }
});
