import { afterEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { makeSettings, openTestProject } from '../testing/project';
import ScheduleField from './ScheduleField';

let lastValue = '';
function Harness({ initial = '' }: { initial?: string }) {
  const [value, setValue] = useState(initial);
  lastValue = value;
  return (
    <>
      <span id="label">Hẹn giờ</span>
      <ScheduleField value={value} onChange={setValue} labelId="label" />
    </>
  );
}

function show(language: 'vi' | 'en', initial = '') {
  openTestProject([], makeSettings({ language }));
  render(<Harness initial={initial} />);
  return screen.getByTestId('input-wp-schedule');
}

afterEach(() => {
  vi.useRealTimers();
});

describe('the schedule field', () => {
  it.each([
    ['vi', 'Chưa hẹn giờ'],
    ['en', 'Not scheduled'],
  ] as const)('reads empty, with no date in it, while nothing is scheduled (%s)', (language, text) => {
    const field = show(language);
    expect(field).toHaveTextContent(text);
    expect(field.textContent).not.toMatch(/\d/);
    expect(screen.queryByTestId('btn-clear-schedule')).toBeNull();
  });

  it.each([
    ['vi', '2099-06-01T08:30', '01/06/2099 08:30'],
    ['vi', '2099-12-24T14:05', '24/12/2099 14:05'],
    ['en', '2099-06-01T08:30', 'Jun 1, 2099, 8:30 AM'],
    ['en', '2099-12-24T14:05', 'Dec 24, 2099, 2:05 PM'],
  ] as const)('reads %s %s as %s', (language, value, text) => {
    expect(show(language, value)).toHaveTextContent(text);
  });

  it('takes a day, then an hour and minute, and clears back to empty', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2099, 4, 30, 13, 20));
    fireEvent.click(show('vi'));
    expect(screen.getByTestId('schedule-month')).toHaveTextContent('tháng 5 năm 2099');
    expect(screen.getByTestId('schedule-day-2099-05-29')).toBeDisabled();
    // A first day takes the next full hour.
    fireEvent.click(screen.getByTestId('schedule-day-2099-05-31'));
    expect(lastValue).toBe('2099-05-31T14:00');
    fireEvent.change(screen.getByTestId('select-schedule-hour'), { target: { value: '21' } });
    fireEvent.change(screen.getByTestId('select-schedule-minute'), { target: { value: '45' } });
    expect(lastValue).toBe('2099-05-31T21:45');
    expect(screen.getByTestId('input-wp-schedule')).toHaveTextContent('31/05/2099 21:45');

    fireEvent.click(screen.getByTestId('btn-clear-schedule'));
    expect(lastValue).toBe('');
    expect(screen.getByTestId('input-wp-schedule')).toHaveTextContent('Chưa hẹn giờ');
  });

  it.each([
    ['vi', 'Thứ 2'],
    ['en', 'Sun'],
  ] as const)('starts its weeks on the locale’s first day (%s)', (language, first) => {
    fireEvent.click(show(language, '2099-06-01T08:30'));
    expect(screen.getByTestId('schedule-picker').querySelector('.grid > span')?.textContent).toBe(first);
  });
});
