import { expect, it } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import { useRef, useState } from 'react';
import { useVisibleRows } from './useVisibleRows';

// A scroller 720 pixels high whose table body starts 300 pixels down, scrolled by `scrolled`.
let scrolled = 0;
function place(element: HTMLElement, top: () => number, height = 0) {
  Object.defineProperty(element, 'clientHeight', { configurable: true, value: height });
  element.getBoundingClientRect = () => ({ top: top() }) as DOMRect;
}

function Table({ count }: { count: number }) {
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const body = useRef<HTMLDivElement>(null);
  const { start, end } = useVisibleRows(scroller, body, count, 72);
  return (
    <div
      ref={(element) => {
        if (element && !scroller) {
          place(element, () => 0, 720);
          setScroller(element);
        }
      }}
    >
      <div
        ref={(element) => {
          body.current = element;
          if (element) place(element, () => 300 - scrolled);
        }}
      />
      <output data-testid="window">{`${start}-${end}`}</output>
    </div>
  );
}

it('draws the rows in view and a margin, following the scroll, within the list', () => {
  scrolled = 0;
  render(<Table count={1000} />);
  // 420 pixels of rows in view: 6 rows, plus 2 below.
  expect(screen.getByTestId('window')).toHaveTextContent('0-8');
  scrolled = 72 * 500;
  act(() => {
    screen.getByTestId('window').parentElement!.dispatchEvent(new Event('scroll'));
  });
  // Rows 495 to 505 are in view.
  expect(screen.getByTestId('window')).toHaveTextContent('493-508');
});

it('never runs past the end of a short list', () => {
  scrolled = 0;
  render(<Table count={3} />);
  expect(screen.getByTestId('window')).toHaveTextContent('0-3');
});
