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
import {
  HOST_EVENT_DOM_NAME,
  type CommandName,
  type EventName,
  type HostCommands,
  type HostEvents,
} from '../bridge/protocol';

// Each handler takes its command's arguments and answers its result, as protocol.ts has them.
export type FakeHandlers = {
  [K in CommandName]?: (
    args: HostCommands[K]['args'],
  ) => HostCommands[K]['result'] | Promise<HostCommands[K]['result']>;
};

export interface FakeCall {
  name: CommandName;
  args: Record<string, unknown>;
}

export interface FakeHost {
  calls: FakeCall[];
  handlers: FakeHandlers;
  emit<K extends EventName>(name: K, payload: HostEvents[K]): void;
  // The calls of one command, their arguments typed.
  callsOf<K extends CommandName>(name: K): HostCommands[K]['args'][];
}

export function installFakeHost(handlers: FakeHandlers = {}, label = 'main'): FakeHost {
  const host: FakeHost = {
    calls: [],
    handlers: { ...handlers },
    emit(name, payload) {
      window.dispatchEvent(new CustomEvent(HOST_EVENT_DOM_NAME, { detail: { name, payload } }));
    },
    callsOf(name) {
      return host.calls
        .filter((call) => call.name === name)
        .map((call) => call.args as HostCommands[typeof name]['args']);
    },
  };
  window.__VELLORA_HOST__ = { label };
  window.webkit = {
    messageHandlers: {
      vellora: {
        async postMessage(message: string) {
          const { name, args } = JSON.parse(message) as FakeCall;
          host.calls.push({ name, args });
          const handler = host.handlers[name] as ((args: unknown) => unknown) | undefined;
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
