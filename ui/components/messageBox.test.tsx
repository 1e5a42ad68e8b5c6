import { describe, expect, it } from 'vitest';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MessageBoxHost, showAlert, showConfirm, showPrompt } from './messageBox';
import { makeSettings, openTestProject } from '../testing/project';

function renderHost() {
  render(
    <>
      <button type="button">outside</button>
      <MessageBoxHost />
    </>,
  );
}

describe('message boxes', () => {
  it('fold what the server said under "Chi tiết", and show nothing of it until asked', async () => {
    renderHost();
    act(() => {
      void showAlert('Lỗi tạo dàn ý AI: Gemini không chấp nhận API Key này.', '{"error":{"code":400}}');
    });
    const details = screen.getByTestId('message-box-details');
    expect(details).not.toHaveAttribute('open');
    expect(screen.getByText('{"error":{"code":400}}')).not.toBeVisible();
    await userEvent.click(screen.getByText('Chi tiết'));
    expect(screen.getByText('{"error":{"code":400}}')).toBeVisible();
  });

  it.each([
    ['vi', 'Đồng ý', 'Hủy'],
    ['en', 'OK', 'Cancel'],
  ] as const)('speak the interface language (%s)', async (language, ok, cancel) => {
    openTestProject([], makeSettings({ language }));
    renderHost();
    let answer: Promise<boolean> = Promise.resolve(false);
    act(() => {
      answer = showConfirm('Xóa?');
    });
    const box = screen.getByRole('alertdialog');
    expect(box).toHaveAccessibleDescription('Xóa?');
    expect(screen.getByRole('button', { name: ok })).toHaveFocus();
    await userEvent.click(screen.getByRole('button', { name: cancel }));
    await expect(answer).resolves.toBe(false);
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it.each([
    ['Enter', '{Enter}', true],
    ['Escape', '{Escape}', false],
  ])('a confirmation answers %s', async (_key, keys, expected) => {
    renderHost();
    let answer: Promise<boolean> = Promise.resolve(!expected);
    act(() => {
      answer = showConfirm('Tiếp tục?');
    });
    await userEvent.keyboard(keys);
    await expect(answer).resolves.toBe(expected);
  });

  it('a prompt starts from the given text, answers what was typed, and null when cancelled', async () => {
    renderHost();
    let answer: Promise<string | null> = Promise.resolve(null);
    act(() => {
      answer = showPrompt('Tên mới:', 'cũ');
    });
    const input = screen.getByRole('textbox', { name: 'Tên mới:' });
    expect(input).toHaveFocus();
    await userEvent.clear(input);
    await userEvent.type(input, 'mới{Enter}');
    await expect(answer).resolves.toBe('mới');

    act(() => {
      answer = showPrompt('Tên mới:');
    });
    await userEvent.keyboard('{Escape}');
    await expect(answer).resolves.toBeNull();
  });

  it('keeps the focus inside the box and gives it back afterwards', async () => {
    renderHost();
    const outside = screen.getByRole('button', { name: 'outside' });
    outside.focus();
    let answer: Promise<string | null> = Promise.resolve(null);
    act(() => {
      answer = showPrompt('Tên:');
    });
    const input = screen.getByRole('textbox');
    for (let i = 0; i < 4; i++) await userEvent.tab();
    expect(screen.getByRole('alertdialog')).toContainElement(document.activeElement as HTMLElement);
    await userEvent.tab({ shift: true });
    expect(screen.getByRole('alertdialog')).toContainElement(document.activeElement as HTMLElement);
    input.focus();
    await userEvent.keyboard('{Enter}');
    await expect(answer).resolves.toBe('');
    expect(outside).toHaveFocus();
  });

  it('shows boxes one at a time, in the order asked', async () => {
    renderHost();
    const seen: string[] = [];
    act(() => {
      void showAlert('một').then(() => seen.push('một'));
      void showAlert('hai').then(() => seen.push('hai'));
    });
    expect(screen.getAllByRole('alertdialog')).toHaveLength(1);
    expect(screen.getByRole('alertdialog')).toHaveTextContent('một');
    expect(screen.queryByRole('button', { name: 'Hủy' })).toBeNull();
    await userEvent.keyboard('{Enter}');
    expect(screen.getByRole('alertdialog')).toHaveTextContent('hai');
    await userEvent.keyboard('{Escape}');
    expect(seen).toEqual(['một', 'hai']);
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });
});
