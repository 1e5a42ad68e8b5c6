// A modal over the whole window: Escape closes it, Tab and Shift+Tab stay inside it, and the
// element that had the focus gets it back when it closes. It is drawn outside the frame (in
// document.body), so that the frame and any older modal behind it can be made inert and
// blurred (modalStack.ts) without it.
import { useEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useModalLayer } from './modalStack';

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

export interface DialogProps {
  role?: 'dialog' | 'alertdialog';
  labelledBy?: string;
  describedBy?: string;
  label?: string;
  onClose: () => void;
  testId?: string;
  className?: string;
  children: ReactNode;
}

function focusables(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)];
}

export default function Dialog({
  role = 'dialog',
  labelledBy,
  describedBy,
  label,
  onClose,
  testId,
  className = '',
  children,
}: DialogProps) {
  const panel = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  const onTop = useModalLayer();
  useEffect(() => {
    close.current = onClose;
  });

  useEffect(() => {
    const root = panel.current;
    if (!root) return;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const first = root.querySelector<HTMLElement>('[data-autofocus]') ?? focusables(root)[0] ?? root;
    first.focus();
    return () => {
      if (!before) return;
      before.focus();
      // The frame, still inert at this instant, takes the focus once it is live again.
      if (document.activeElement !== before) requestAnimationFrame(() => before.focus());
    };
  }, []);

  const onKeyDown = (event: React.KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      event.preventDefault();
      close.current();
      return;
    }
    if (event.key !== 'Tab' || !panel.current) return;
    const items = focusables(panel.current);
    if (items.length === 0) {
      event.preventDefault();
      return;
    }
    const first = items[0];
    const last = items[items.length - 1];
    const active = document.activeElement;
    if (event.shiftKey && (active === first || !panel.current.contains(active))) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (active === last || !panel.current.contains(active))) {
      event.preventDefault();
      first.focus();
    }
  };

  return createPortal(
    <div
      inert={!onTop}
      className={`fixed inset-0 z-50 flex items-center justify-center bg-slate-900/40 p-4 ${onTop ? '' : 'behind-modal'}`}
    >
      <div
        ref={panel}
        role={role}
        aria-modal="true"
        aria-labelledby={labelledBy}
        aria-describedby={describedBy}
        aria-label={label}
        tabIndex={-1}
        data-testid={testId}
        onKeyDown={onKeyDown}
        className={`flex max-h-[85vh] w-full flex-col rounded-2xl bg-white shadow-2xl ring-1 ring-slate-900/5 outline-none ${className}`}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
