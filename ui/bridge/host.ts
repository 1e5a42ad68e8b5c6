// Everything the page knows about the window it runs in. Only this folder touches
// window.webkit or the host's marker; the rest of the page imports from here.
import {
  COMMAND_CHANNEL,
  ERROR_WITH_DETAILS,
  HOST_EVENT_DOM_NAME,
  type CommandName,
  type EventName,
  type HostCommands,
  type HostEvents,
} from './protocol';

interface HostMarker {
  label: string;
}

interface ReplyingMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    __VELLORA_HOST__?: HostMarker;
    webkit?: { messageHandlers?: Record<string, ReplyingMessageHandler | undefined> };
  }
}

export type PlatformKind = 'browser' | 'macos' | 'windows' | 'linux';

const NOT_IN_HOST = 'Chức năng này chỉ có trong ứng dụng máy tính.';

// The host sets the marker before any page script runs; a plain browser has none.
export function isDesktopHost(): boolean {
  return Boolean(window.__VELLORA_HOST__);
}

export function platformKind(): PlatformKind {
  if (!isDesktopHost()) return 'browser';
  const text = (navigator.platform || navigator.userAgent || '').toLowerCase();
  if (text.includes('mac')) return 'macos';
  if (text.includes('win')) return 'windows';
  return 'linux';
}

export function windowLabel(): string | null {
  return window.__VELLORA_HOST__?.label ?? null;
}

// A host failure that says more than its sentence: what the server said, for "Chi tiết".
export class HostError extends Error {
  constructor(
    message: string,
    readonly details: string,
  ) {
    super(message);
  }
}

// The details a failure carries ('' for none).
export function detailsOf(error: unknown): string {
  return error instanceof HostError ? error.details : '';
}

function unwrapped(error: unknown): unknown {
  const message = error instanceof Error ? error.message : '';
  if (!message.startsWith(ERROR_WITH_DETAILS)) return error;
  try {
    const { message: sentence, details } = JSON.parse(message.slice(ERROR_WITH_DETAILS.length)) as {
      message: string;
      details: string;
    };
    return new HostError(sentence, details);
  } catch {
    return error;
  }
}

// Completes with the host's result, or fails with an Error whose message is the host's
// sentence (a HostError when it carries details). The arguments travel as JSON text: a value
// JSON cannot carry (a function) is dropped here, visibly, instead of the whole message
// vanishing on the way.
export function invokeCommand<T = unknown>(name: string, args: object = {}): Promise<T> {
  const channel = window.webkit?.messageHandlers?.[COMMAND_CHANNEL];
  if (!isDesktopHost() || !channel) return Promise.reject(new Error(NOT_IN_HOST));
  return (channel.postMessage(JSON.stringify({ name, args })) as Promise<T>).catch((error: unknown) => {
    throw unwrapped(error);
  });
}

// The typed form for commands listed in protocol.ts.
export function callHost<K extends CommandName>(
  name: K,
  args: HostCommands[K]['args'] = {} as HostCommands[K]['args'],
): Promise<HostCommands[K]['result']> {
  return invokeCommand<HostCommands[K]['result']>(name, args);
}

interface HostEventDetail {
  name: string;
  payload: unknown;
}

export function onHostEvent<K extends EventName>(name: K, handler: (payload: HostEvents[K]) => void): () => void {
  const listener = (event: Event) => {
    const detail = (event as CustomEvent<HostEventDetail>).detail;
    if (detail?.name === name) handler(detail.payload as HostEvents[K]);
  };
  window.addEventListener(HOST_EVENT_DOM_NAME, listener);
  return () => window.removeEventListener(HOST_EVENT_DOM_NAME, listener);
}

export interface CloseRequestEvent {
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

export type CloseRequestHandler = (event: CloseRequestEvent) => void | Promise<void>;

const closeHandlers = new Set<CloseRequestHandler>();
let stopListening: (() => void) | null = null;
let hostRegistration: Promise<void> | null = null;

async function deliverCloseRequest(): Promise<void> {
  let prevented = false;
  const event: CloseRequestEvent = {
    preventDefault: () => {
      prevented = true;
    },
    get defaultPrevented() {
      return prevented;
    },
  };
  for (const handler of [...closeHandlers]) {
    try {
      await handler(event);
    } catch {
      // A handler that fails must not leave the window impossible to close.
    }
  }
  if (!prevented) await destroyWindow();
}

// Once registered, the close button no longer closes the window: the host delivers the
// request here, and the window is destroyed after the handlers unless one prevents it.
// Completes with a function that removes the registration.
export async function onCloseRequested(handler: CloseRequestHandler): Promise<() => Promise<void>> {
  if (!isDesktopHost()) throw new Error(NOT_IN_HOST);
  // Listening, with the handler in place, before the host hears of the registration: the host
  // forwards close requests from the moment it has it, and its reply may reach this page only
  // after the first of them.
  closeHandlers.add(handler);
  if (!hostRegistration) {
    stopListening = onHostEvent('window-close-requested', () => void deliverCloseRequest());
    hostRegistration = callHost('register_close_handler').then(() => undefined);
    hostRegistration.catch(() => {
      stopListening?.();
      stopListening = null;
      hostRegistration = null;
    });
  }
  try {
    await hostRegistration;
  } catch (failure) {
    closeHandlers.delete(handler);
    throw failure;
  }
  let registered = true;
  return async () => {
    if (!registered) return;
    registered = false;
    closeHandlers.delete(handler);
    if (closeHandlers.size === 0) {
      const stop = stopListening;
      stopListening = null;
      hostRegistration = null;
      // Listening until the host has let go: a request on its way meanwhile finds no handler
      // and destroys the window, as the host would have.
      try {
        await callHost('unregister_close_handler');
      } finally {
        stop?.();
      }
    }
  };
}

// Destroys the window; the program ends with it.
export async function destroyWindow(): Promise<void> {
  await callHost('destroy_window');
}
