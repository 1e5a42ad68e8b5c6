// The WordPress tab's scheduled time: a field that reads the chosen time in the interface
// language (empty when nothing is scheduled), opening a month calendar and an hour and minute
// choice below it. The web view's own date-time field showed a made-up date when empty, in
// month-first order whatever the language.
import { useState } from 'react';
import { CalendarClock, ChevronLeft, ChevronRight, X } from 'lucide-react';
import { useLanguage, useTexts } from '../i18n';
import {
  fromScheduleValue,
  hourLabel,
  monthTitle,
  monthWeeks,
  nextFullHour,
  sameDay,
  scheduleText,
  toScheduleValue,
  weekdayNames,
} from './scheduleTime';

interface ScheduleFieldProps {
  value: string; // "YYYY-MM-DDTHH:mm" local time, "" when not scheduled
  onChange: (value: string) => void;
  labelId: string; // the field's label
}

const MINUTES = Array.from({ length: 12 }, (_, i) => i * 5);
const HOURS = Array.from({ length: 24 }, (_, i) => i);

const selectClass =
  'h-8 rounded-lg bg-white px-2 text-sm text-slate-800 ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500';

export default function ScheduleField({ value, onChange, labelId }: ScheduleFieldProps) {
  const t = useTexts();
  const language = useLanguage();
  const chosen = fromScheduleValue(value);
  const [open, setOpen] = useState(false);
  const [month, setMonth] = useState(() => {
    const shown = chosen ?? new Date();
    return new Date(shown.getFullYear(), shown.getMonth(), 1);
  });
  const today = new Date();
  const startOfToday = new Date(today.getFullYear(), today.getMonth(), today.getDate());

  const choose = (day: Date, hours: number, minutes: number) =>
    onChange(toScheduleValue(new Date(day.getFullYear(), day.getMonth(), day.getDate(), hours, minutes)));
  const time = chosen ? { hours: chosen.getHours(), minutes: chosen.getMinutes() } : nextFullHour(today);
  const minutes = MINUTES.includes(time.minutes) ? MINUTES : [...MINUTES, time.minutes].sort((a, b) => a - b);
  const turnMonth = (by: number) => setMonth(new Date(month.getFullYear(), month.getMonth() + by, 1));

  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center gap-1.5">
        <button
          type="button"
          data-testid="input-wp-schedule"
          aria-labelledby={labelId}
          aria-expanded={open}
          onClick={() => setOpen(!open)}
          className="flex h-9 w-64 items-center gap-2 rounded-lg bg-white px-3 text-left text-sm font-normal ring-1 ring-slate-300 outline-none focus:ring-2 focus:ring-indigo-500"
        >
          <CalendarClock size={15} className="shrink-0 text-slate-400" aria-hidden="true" />
          {chosen ? (
            <span data-testid="schedule-text" className="text-slate-800">
              {scheduleText(language, chosen)}
            </span>
          ) : (
            <span className="text-slate-400">{t.publish.scheduleNone}</span>
          )}
        </button>
        {chosen && (
          <button
            type="button"
            data-testid="btn-clear-schedule"
            title={t.publish.scheduleClear}
            aria-label={t.publish.scheduleClear}
            onClick={() => {
              onChange('');
              setOpen(false);
            }}
            className="flex h-8 w-8 items-center justify-center rounded-lg text-slate-400 hover:bg-slate-100 hover:text-slate-700"
          >
            <X size={15} />
          </button>
        )}
      </div>
      {open && (
        <div
          role="group"
          aria-labelledby={labelId}
          data-testid="schedule-picker"
          className="w-80 rounded-xl bg-white p-3 font-normal ring-1 ring-slate-200"
        >
          <div className="flex items-center justify-between">
            <button
              type="button"
              aria-label={t.publish.schedulePreviousMonth}
              title={t.publish.schedulePreviousMonth}
              data-testid="btn-schedule-previous-month"
              onClick={() => turnMonth(-1)}
              className="rounded-lg p-1 text-slate-500 hover:bg-slate-100"
            >
              <ChevronLeft size={16} />
            </button>
            <span data-testid="schedule-month" className="text-sm font-semibold text-slate-800 first-letter:uppercase">
              {monthTitle(language, month)}
            </span>
            <button
              type="button"
              aria-label={t.publish.scheduleNextMonth}
              title={t.publish.scheduleNextMonth}
              data-testid="btn-schedule-next-month"
              onClick={() => turnMonth(1)}
              className="rounded-lg p-1 text-slate-500 hover:bg-slate-100"
            >
              <ChevronRight size={16} />
            </button>
          </div>
          <div className="mt-2 grid grid-cols-7 gap-0.5 text-center">
            {weekdayNames(language).map((name) => (
              <span key={name} className="py-1 text-[10px] font-semibold text-slate-400">
                {name}
              </span>
            ))}
            {monthWeeks(language, month)
              .flat()
              .map((day, i) =>
                day ? (
                  <button
                    key={i}
                    type="button"
                    data-testid={`schedule-day-${toScheduleValue(day).slice(0, 10)}`}
                    disabled={day < startOfToday}
                    aria-pressed={chosen ? sameDay(day, chosen) : false}
                    onClick={() => choose(day, time.hours, time.minutes)}
                    className={`h-8 rounded-lg text-xs disabled:cursor-not-allowed disabled:text-slate-300 ${
                      chosen && sameDay(day, chosen)
                        ? 'bg-indigo-600 font-semibold text-white'
                        : `text-slate-700 hover:bg-slate-100 ${sameDay(day, today) ? 'ring-1 ring-indigo-300' : ''}`
                    }`}
                  >
                    {day.getDate()}
                  </button>
                ) : (
                  <span key={i} />
                ),
              )}
          </div>
          <div className="mt-3 flex items-center gap-2 text-xs font-semibold text-slate-600">
            <span className="whitespace-nowrap">{t.publish.scheduleTime}</span>
            <select
              data-testid="select-schedule-hour"
              aria-label={t.publish.scheduleHour}
              value={time.hours}
              onChange={(event) => choose(chosen ?? today, Number(event.target.value), time.minutes)}
              className={selectClass}
            >
              {HOURS.map((hour) => (
                <option key={hour} value={hour}>
                  {hourLabel(language, hour)}
                </option>
              ))}
            </select>
            <span>:</span>
            <select
              data-testid="select-schedule-minute"
              aria-label={t.publish.scheduleMinute}
              value={time.minutes}
              onChange={(event) => choose(chosen ?? today, time.hours, Number(event.target.value))}
              className={selectClass}
            >
              {minutes.map((minute) => (
                <option key={minute} value={minute}>
                  {String(minute).padStart(2, '0')}
                </option>
              ))}
            </select>
            <button
              type="button"
              data-testid="btn-schedule-done"
              onClick={() => setOpen(false)}
              className="ml-auto rounded-lg px-3 py-1.5 text-xs font-semibold text-indigo-700 hover:bg-indigo-50"
            >
              {t.publish.scheduleDone}
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
