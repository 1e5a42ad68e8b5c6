import { afterEach, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MessageBoxHost } from '../components/messageBox';
import { useSaveGuards } from './useSaveGuards';
import { bodyEditAnswered, bodyEditMade, openProject, resetProject } from '../state/projectStore';
import { installFakeHost } from '../testing/fakeHost';
import type { SaveStatusReport, StartupPayload } from '../bridge';

function Guarded() {
  useSaveGuards();
  return null;
}

function open(saveStatus: SaveStatusReport) {
  const payload: StartupPayload = {
    articles: [],
    settings: null as unknown as StartupPayload['settings'],
    recovered: false,
    saveStatus,
    localStorage: { rewrite: {}, remove: [] },
  };
  openProject(payload);
}

type CloseReply = { destroy: boolean; askStopWriting: boolean };

function fakeHost(closeReply: CloseReply = { destroy: true, askStopWriting: false }) {
  return installFakeHost({
    register_close_handler: () => null,
    unregister_close_handler: () => null,
    destroy_window: () => null,
    project_checkpoint: () => ({ status: 'saved', error: '' }),
    project_retry: () => ({ status: 'saved', error: '' }),
    project_close_request: ({ stopWriting }) => (stopWriting ? { destroy: true, askStopWriting: false } : closeReply),
  });
}

afterEach(() => resetProject());

it.each([
  ['Ctrl+S', { ctrlKey: true, key: 's' }, true],
  ['Cmd+S', { metaKey: true, key: 's' }, true],
  ['Ctrl+S with caps lock', { ctrlKey: true, key: 'S' }, true],
  ['Ctrl+Shift+S', { ctrlKey: true, shiftKey: true, key: 'S' }, false],
  ['Ctrl+Alt+S', { ctrlKey: true, altKey: true, key: 's' }, false],
  ['plain s', { key: 's' }, false],
])('%s takes a checkpoint: %s', async (_name, keys, checkpoints) => {
  const host = fakeHost();
  render(<Guarded />);
  const notPrevented = fireEvent.keyDown(window, keys);
  expect(notPrevented).toBe(!checkpoints);
  await waitFor(() => expect(host.calls.some((c) => c.name === 'project_checkpoint')).toBe(checkpoints));
});

it('retries the save when the page becomes hidden', async () => {
  const host = fakeHost();
  render(<Guarded />);
  Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
  fireEvent(document, new Event('visibilitychange'));
  await waitFor(() => expect(host.calls.map((c) => c.name)).toContain('project_retry'));
  Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
});

it.each([
  ['saving', true],
  ['error', true],
  ['saved', false],
] as const)('holds back leaving the page while the status is %s: %s', (status, held) => {
  fakeHost();
  open({ status, error: '', change: 0 });
  render(<Guarded />);
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  expect(event.defaultPrevented).toBe(held);
});

it.each([
  [{ destroy: true, askStopWriting: false }, true],
  [{ destroy: false, askStopWriting: false }, false],
])('a close request asks the host first (%j), and destroys the window only when told', async (reply, destroyed) => {
  const host = fakeHost(reply);
  render(<Guarded />);
  await waitFor(() => expect(host.calls.map((c) => c.name)).toContain('register_close_handler'));
  host.emit('window-close-requested', {});
  await waitFor(() => expect(host.calls.map((c) => c.name)).toContain('project_close_request'));
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(host.calls.map((c) => c.name).includes('destroy_window')).toBe(destroyed);
});

it.each([
  ['Dừng và đóng', true],
  ['Tiếp tục viết', false],
])('a close while the AI writes asks first; "%s" closes: %s', async (answer, closes) => {
  const host = fakeHost({ destroy: false, askStopWriting: true });
  render(
    <>
      <Guarded />
      <MessageBoxHost />
    </>,
  );
  await waitFor(() => expect(host.calls.map((c) => c.name)).toContain('register_close_handler'));
  host.emit('window-close-requested', {});
  expect(await screen.findByText('AI đang viết bài. Dừng viết và đóng?')).toBeInTheDocument();
  fireEvent.click(screen.getByRole('button', { name: answer }));
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(host.callsOf('project_close_request')).toEqual(closes ? [{}, { stopWriting: true }] : [{}]);
  await waitFor(() => expect(host.calls.map((c) => c.name).includes('destroy_window')).toBe(closes));
  expect(screen.queryByText(/Chưa lưu được/)).not.toBeInTheDocument();
});

it('a close right after typing waits until the host has taken every edit made', async () => {
  const host = fakeHost();
  render(<Guarded />);
  await waitFor(() => expect(host.calls.map((c) => c.name)).toContain('register_close_handler'));
  bodyEditMade();
  bodyEditMade();
  host.emit('window-close-requested', {});
  await new Promise((resolve) => setTimeout(resolve, 0));
  bodyEditAnswered(4);
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(host.callsOf('project_close_request')).toEqual([]);
  bodyEditAnswered(null);
  await waitFor(() => expect(host.calls.map((c) => c.name)).toContain('destroy_window'));
  expect(host.callsOf('project_close_request')).toEqual([{}]);
});
