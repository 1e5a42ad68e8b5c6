// The page's own message boxes, in place of the web view's JavaScript dialogs (which carry the
// page's address as their title and English buttons). Any module may ask; the one
// <MessageBoxHost/> mounted in the app draws them, one at a time, in the order asked.
import { useState } from 'react';
import { createStore } from '../lib/createStore';
import { useTexts } from '../i18n';
import Button from './Button';
import Dialog from './Dialog';
import FailureDetails from './FailureDetails';

type Request =
  | { kind: 'alert'; text: string; details: string; resolve: () => void }
  | { kind: 'confirm'; text: string; labels?: ConfirmLabels; resolve: (yes: boolean) => void }
  | { kind: 'prompt'; text: string; initial: string; resolve: (value: string | null) => void };

// Buttons that say what each answer does, in place of "Đồng ý" / "Hủy".
export interface ConfirmLabels {
  ok: string;
  cancel: string;
}

const queue = createStore<readonly Request[]>([]);

function ask(request: Request): void {
  queue.set([...queue.get(), request]);
}

// `details`: what a server said, shown folded under the text (a host failure's details).
export function showAlert(text: string, details = ''): Promise<void> {
  return new Promise((resolve) => ask({ kind: 'alert', text, details, resolve }));
}

export function showConfirm(text: string, labels?: ConfirmLabels): Promise<boolean> {
  return new Promise((resolve) => ask({ kind: 'confirm', text, labels, resolve }));
}

export function showPrompt(text: string, initial = ''): Promise<string | null> {
  return new Promise((resolve) => ask({ kind: 'prompt', text, initial, resolve }));
}

function MessageBox({ request }: { request: Request }) {
  const t = useTexts();
  const [value, setValue] = useState(request.kind === 'prompt' ? request.initial : '');
  const labels = request.kind === 'confirm' ? request.labels : undefined;

  const finish = (accepted: boolean) => {
    queue.set(queue.get().filter((r) => r !== request));
    if (request.kind === 'alert') request.resolve();
    else if (request.kind === 'confirm') request.resolve(accepted);
    else request.resolve(accepted ? value : null);
  };

  return (
    <Dialog
      role="alertdialog"
      labelledBy="message-box-text"
      describedBy="message-box-text"
      onClose={() => finish(false)}
      testId="message-box"
      className="max-w-md"
    >
      <form
        className="flex flex-col gap-5 p-6"
        onSubmit={(event) => {
          event.preventDefault();
          finish(true);
        }}
      >
        <p id="message-box-text" className="text-sm leading-relaxed whitespace-pre-line text-slate-700">
          {request.text}
        </p>
        {request.kind === 'alert' && <FailureDetails details={request.details} testId="message-box-details" />}
        {request.kind === 'prompt' && (
          <input
            data-autofocus
            data-testid="message-box-input"
            aria-labelledby="message-box-text"
            value={value}
            onChange={(event) => setValue(event.target.value)}
            className="h-9 rounded-lg px-3 text-sm ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
          />
        )}
        <div className="flex justify-end gap-2">
          {request.kind !== 'alert' && (
            <Button data-testid="message-box-cancel" onClick={() => finish(false)}>
              {labels?.cancel ?? t.frame.cancel}
            </Button>
          )}
          <Button
            type="submit"
            variant="primary"
            data-testid="message-box-ok"
            data-autofocus={request.kind === 'prompt' ? undefined : true}
          >
            {labels?.ok ?? t.frame.ok}
          </Button>
        </div>
      </form>
    </Dialog>
  );
}

export function MessageBoxHost() {
  const current = queue.use()[0];
  return current ? <MessageBox key={queueKey(current)} request={current} /> : null;
}

// Each request gets its own box (its own typed value and focus), even with equal texts.
const keys = new WeakMap<Request, number>();
let nextKey = 0;
function queueKey(request: Request): number {
  let key = keys.get(request);
  if (key === undefined) {
    key = nextKey++;
    keys.set(request, key);
  }
  return key;
}

// A test's fresh start: answers nothing, forgets everything asked.
export function resetMessageBoxes(): void {
  queue.set([]);
}
