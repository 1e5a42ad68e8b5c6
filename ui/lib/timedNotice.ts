// A notice that shows for a while: a newer one takes the place and the time of the one shown.
import { createStore } from './createStore';

export interface TimedNotice<T> {
  get(): T | null;
  use(): T | null;
  show(next: T): void; // hidden again after the notice's time
  hide(): void;
  reset(): void; // a test's fresh start: hidden, its timer stopped
}

export function createTimedNotice<T>(ms: number): TimedNotice<T> {
  const notice = createStore<T | null>(null);
  let timer: ReturnType<typeof setTimeout> | undefined;
  const hide = () => notice.set(null);
  return {
    get: notice.get,
    use: notice.use,
    show(next) {
      clearTimeout(timer);
      notice.set(next);
      timer = setTimeout(hide, ms);
    },
    hide,
    reset() {
      clearTimeout(timer);
      hide();
    },
  };
}
