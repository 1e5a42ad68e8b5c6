import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../testing/fakeHost';
import * as bridge from './host';
import { ERROR_WITH_DETAILS } from './protocol';

const { invokeCommand, isDesktopHost, onHostEvent, platformKind, windowLabel } = bridge;

function setPlatform(platform: string, userAgent = 'Mozilla/5.0') {
  vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(userAgent);
}

describe('outside the desktop host', () => {
  it('reports a browser and makes no host call', async () => {
    expect(isDesktopHost()).toBe(false);
    expect(platformKind()).toBe('browser');
    expect(windowLabel()).toBeNull();
    await expect(invokeCommand('app_info')).rejects.toThrow(Error);
    await expect(bridge.onCloseRequested(() => {})).rejects.toThrow(Error);
  });
});

describe('platformKind in the host', () => {
  it.each([
    ['MacIntel', '', 'macos'],
    ['Win32', '', 'windows'],
    ['Linux x86_64', '', 'linux'],
    ['', 'Mozilla/5.0 (Macintosh; Intel Mac OS X)', 'macos'],
    ['', 'Mozilla/5.0 (Windows NT 10.0)', 'windows'],
    ['', 'Mozilla/5.0 (X11; Linux x86_64)', 'linux'],
  ])('platform %j, user agent %j → %s', (platform, userAgent, kind) => {
    installFakeHost();
    setPlatform(platform, userAgent);
    expect(platformKind()).toBe(kind);
  });
});

describe('invokeCommand', () => {
  it('turns a failure that carries details into a HostError, and leaves a plain one as it is', async () => {
    installFakeHost({
      list_models: () => {
        throw new Error(
          ERROR_WITH_DETAILS +
            JSON.stringify({ message: 'Gemini không chấp nhận API Key này.', details: '{"error":400}' }),
        );
      },
      test_api_key: () => {
        throw new Error('Lệnh không tồn tại.');
      },
    });
    const detailed = await invokeCommand('list_models').catch((error: unknown) => error);
    expect(detailed).toBeInstanceOf(bridge.HostError);
    expect((detailed as Error).message).toBe('Gemini không chấp nhận API Key này.');
    expect(bridge.detailsOf(detailed)).toBe('{"error":400}');
    const plain = await invokeCommand('test_api_key').catch((error: unknown) => error);
    expect((plain as Error).message).toBe('Lệnh không tồn tại.');
    expect(bridge.detailsOf(plain)).toBe('');
  });

  it('sends the name and arguments, an empty object when none are given, and returns the result', async () => {
    const host = installFakeHost({
      test_api_key: ({ position, model }) => ({ success: true, message: `${position} ${model}` }),
      app_info: () => ({ name: 'vellora', version: '0.1.7' }),
    });
    await expect(invokeCommand('test_api_key', { position: 1, model: 'm' })).resolves.toEqual({
      success: true,
      message: '1 m',
    });
    await expect(invokeCommand('app_info')).resolves.toEqual({ name: 'vellora', version: '0.1.7' });
    expect(host.calls.map((c) => c.args)).toEqual([{ position: 1, model: 'm' }, {}]);
  });

  it("fails with the host's sentence as the message", async () => {
    installFakeHost({
      project_set_settings: () => {
        throw new Error('Cấu hình bảo mật quá lớn.');
      },
    });
    await expect(invokeCommand('project_set_settings')).rejects.toThrow('Cấu hình bảo mật quá lớn.');
    await expect(invokeCommand('missing')).rejects.toThrow('Lệnh không tồn tại.');
  });

  it('reads the window label the host gave', () => {
    installFakeHost({}, 'main');
    expect(windowLabel()).toBe('main');
  });
});

describe('host events', () => {
  it('reach only the handlers of that name, until unsubscribed', () => {
    const host = installFakeHost();
    const seen: unknown[] = [];
    const stop = onHostEvent('window-close-requested', (p) => seen.push(p));
    host.emit('ai-writing', { writing: true });
    host.emit('window-close-requested', {});
    stop();
    host.emit('window-close-requested', {});
    expect(seen).toEqual([{}]);
  });
});

describe('close requests', () => {
  // The registration lives in the module: every test gets a fresh copy of it.
  let onCloseRequested: typeof import('./host').onCloseRequested;
  let destroyWindow: typeof import('./host').destroyWindow;
  let registrations: (() => Promise<void>)[] = [];
  beforeEach(async () => {
    vi.resetModules();
    const fresh = await import('./host');
    destroyWindow = fresh.destroyWindow;
    onCloseRequested = async (handler) => {
      const unregister = await fresh.onCloseRequested(handler);
      registrations.push(unregister);
      return unregister;
    };
  });
  afterEach(async () => {
    for (const unregister of registrations) await unregister();
    registrations = [];
  });
  function closeHost() {
    return installFakeHost({
      register_close_handler: () => null,
      unregister_close_handler: () => null,
      destroy_window: () => null,
    });
  }
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  const names = (host: ReturnType<typeof closeHost>) => host.calls.map((c) => c.name);

  it('registers with the host once and destroys the window after a handler that lets go', async () => {
    const host = closeHost();
    const order: string[] = [];
    await Promise.all([
      onCloseRequested(async () => {
        await settle();
        order.push('first');
      }),
      onCloseRequested(() => {
        order.push('second');
      }),
    ]);
    host.emit('window-close-requested', {});
    await settle();
    await settle();
    expect(order).toEqual(['first', 'second']);
    expect(names(host)).toEqual(['register_close_handler', 'destroy_window']);
  });

  it('keeps the window when a handler prevents the close', async () => {
    const host = closeHost();
    await onCloseRequested((event) => event.preventDefault());
    host.emit('window-close-requested', {});
    await settle();
    expect(names(host)).not.toContain('destroy_window');
  });

  it('still destroys the window when a handler throws', async () => {
    const host = closeHost();
    await onCloseRequested(() => {
      throw new Error('boom');
    });
    host.emit('window-close-requested', {});
    await settle();
    expect(names(host)).toContain('destroy_window');
  });

  it('unregisters with the host when the last handler is removed, and only once', async () => {
    const host = closeHost();
    const unregister = await onCloseRequested(() => {});
    await unregister();
    await unregister();
    host.emit('window-close-requested', {});
    await settle();
    expect(names(host)).toEqual(['register_close_handler', 'unregister_close_handler']);
  });

  // The host forwards close requests from the moment it has the registration; its reply may
  // reach the page after the first of them, and so may its answer to the unregistration.
  it('hears a close request the host sends before its reply to the registration', async () => {
    const host = closeHost();
    host.handlers.register_close_handler = () => {
      host.emit('window-close-requested', {});
      return null;
    };
    const heard: string[] = [];
    await onCloseRequested((event) => {
      heard.push('handler');
      event.preventDefault();
    });
    await settle();
    expect(heard).toEqual(['handler']);
  });

  it('lets a close request on its way while unregistering destroy the window', async () => {
    const host = closeHost();
    host.handlers.unregister_close_handler = () => {
      host.emit('window-close-requested', {});
      return null;
    };
    const unregister = await onCloseRequested((event) => event.preventDefault());
    await unregister();
    await settle();
    expect(names(host)).toEqual(['register_close_handler', 'unregister_close_handler', 'destroy_window']);
  });

  it('fails when the host refuses the registration, and can register later', async () => {
    const host = installFakeHost({
      register_close_handler: () => {
        throw new Error('Không cho phép truy cập kho bảo mật từ trang này.');
      },
    });
    await expect(onCloseRequested(() => {})).rejects.toThrow('Không cho phép');
    host.handlers.register_close_handler = () => null;
    host.handlers.unregister_close_handler = () => null;
    const unregister = await onCloseRequested(() => {});
    await unregister();
  });

  it('destroyWindow asks the host', async () => {
    const host = closeHost();
    await destroyWindow();
    expect(names(host)).toEqual(['destroy_window']);
  });
});
