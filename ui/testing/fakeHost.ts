// A stand-in for the desktop host in page tests: the marker, the command channel and host
// events, with commands answered by the handlers a test gives.
//
//   const host = installFakeHost({ app_info: () => ({ name: 'vellora', version: '0.1.7' }) });
//   ... render, act ...
//   expect(host.calls).toContainEqual({ name: 'app_info', args: {} });
//   host.emit('window-close-requested', {});
//
// A handler's return value resolves the call; a throw (or a rejected promise) rejects it with
// the thrown Error's message, as the host's sentence would. A name with no handler is refused
// as the host refuses it. setup.ts removes the fake after every test.
import { HOST_EVENT_DOM_NAME } from '../bridge/protocol';

export type FakeCommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  calls: { name: string; args: Record<string, unknown> }[];
  handlers: Record<string, FakeCommandHandler>;
  emit(name: string, payload: unknown): void;
}

export function installFakeHost(handlers: Record<string, FakeCommandHandler> = {}, label = 'main'): FakeHost {
  const host: FakeHost = {
    calls: [],
    handlers: { ...handlers },
    emit(name, payload) {
      window.dispatchEvent(new CustomEvent(HOST_EVENT_DOM_NAME, { detail: { name, payload } }));
    },
  };
  window.__VELLORA_HOST__ = { label };
  window.webkit = {
    messageHandlers: {
      vellora: {
        async postMessage(message: string) {
          const { name, args } = JSON.parse(message) as { name: string; args: Record<string, unknown> };
          host.calls.push({ name, args });
          const handler = host.handlers[name];
          if (!handler) throw new Error('Lệnh không tồn tại.');
          return await handler(args);
        },
      },
    },
  };
  return host;
}

export function removeFakeHost(): void {
  delete window.__VELLORA_HOST__;
  delete window.webkit;
}
