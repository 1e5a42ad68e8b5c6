import { describe, expect, it } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import BehindModals from './BehindModals';
import Dialog from './Dialog';
import { MessageBoxHost, showConfirm } from './messageBox';

function Panel() {
  const [open, setOpen] = useState(false);
  return (
    <>
      {/* As in the workspace: the panel is asked for from inside the frame. */}
      <BehindModals>
        <button type="button" onClick={() => setOpen(true)}>
          open
        </button>
        {open && (
          <Dialog label="panel" testId="panel" onClose={() => setOpen(false)}>
            <button type="button" onClick={() => void showConfirm('Chắc chưa?')}>
              ask
            </button>
          </Dialog>
        )}
      </BehindModals>
      <MessageBoxHost />
    </>
  );
}

const overlayOf = (testId: string) => screen.getByTestId(testId).parentElement!;

describe('modals', () => {
  it('leave only the newest one live: the frame, and a panel under a message box, are inert and blurred', async () => {
    render(<Panel />);
    const frame = screen.getByTestId('app-frame');
    expect(frame).not.toHaveAttribute('inert');

    await userEvent.click(screen.getByRole('button', { name: 'open' }));
    expect(frame).toHaveAttribute('inert');
    expect(frame).toHaveClass('behind-modal');
    expect(frame).not.toContainElement(screen.getByTestId('panel'));
    expect(overlayOf('panel')).not.toHaveAttribute('inert');

    await userEvent.click(screen.getByRole('button', { name: 'ask' }));
    expect(overlayOf('panel')).toHaveAttribute('inert');
    expect(overlayOf('panel')).toHaveClass('behind-modal');
    expect(overlayOf('message-box')).not.toHaveAttribute('inert');

    await userEvent.keyboard('{Enter}');
    expect(screen.queryByTestId('message-box')).toBeNull();
    expect(overlayOf('panel')).not.toHaveAttribute('inert');
    expect(frame).toHaveAttribute('inert');

    await act(async () => userEvent.keyboard('{Escape}'));
    expect(screen.queryByTestId('panel')).toBeNull();
    expect(frame).not.toHaveAttribute('inert');
    expect(frame).not.toHaveClass('behind-modal');
  });
});
