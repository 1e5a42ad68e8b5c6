// The scheduled time as the publish panel keeps and shows it. The value is the user's local
// time written "YYYY-MM-DDTHH:mm" ("" when nothing is scheduled), which new Date() reads as
// local time. Shown day-first with a 24-hour clock in Vietnamese, in the US English order in
// English (as the library's dates are).
import type { Language } from '../i18n';

const pad = (n: number) => String(n).padStart(2, '0');

export function toScheduleValue(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

// null for "" or a value that is not a time.
export function fromScheduleValue(value: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(value);
  if (!match) return null;
  const [year, month, day, hours, minutes] = match.slice(1).map(Number);
  return new Date(year, month - 1, day, hours, minutes);
}

const formats: Record<Language, (date: Date) => string> = {
  vi: (date) => {
    const day = new Intl.DateTimeFormat('vi-VN', { day: '2-digit', month: '2-digit', year: 'numeric' }).format(date);
    return `${day} ${pad(date.getHours())}:${pad(date.getMinutes())}`;
  },
  en: (date) => new Intl.DateTimeFormat('en-US', { dateStyle: 'medium', timeStyle: 'short' }).format(date),
};

export function scheduleText(language: Language, date: Date): string {
  return formats[language](date);
}

export function monthTitle(language: Language, month: Date): string {
  return new Intl.DateTimeFormat(language === 'vi' ? 'vi-VN' : 'en-US', { month: 'long', year: 'numeric' }).format(
    month,
  );
}

// Weeks start on Monday in Vietnamese, on Sunday in US English.
const firstWeekday: Record<Language, number> = { vi: 1, en: 0 };

export function weekdayNames(language: Language): string[] {
  const format = new Intl.DateTimeFormat(language === 'vi' ? 'vi-VN' : 'en-US', { weekday: 'short' });
  // 4 January 2026 is a Sunday.
  return Array.from({ length: 7 }, (_, i) => format.format(new Date(2026, 0, 4 + firstWeekday[language] + i)));
}

// The month's days in weeks of seven, null where a week runs into the month before or after.
export function monthWeeks(language: Language, month: Date): (Date | null)[][] {
  const year = month.getFullYear();
  const index = month.getMonth();
  const lead = (new Date(year, index, 1).getDay() - firstWeekday[language] + 7) % 7;
  const days = new Date(year, index + 1, 0).getDate();
  const cells: (Date | null)[] = [
    ...Array.from({ length: lead }, () => null),
    ...Array.from({ length: days }, (_, i) => new Date(year, index, i + 1)),
  ];
  while (cells.length % 7 !== 0) cells.push(null);
  return Array.from({ length: cells.length / 7 }, (_, w) => cells.slice(w * 7, w * 7 + 7));
}

export function hourLabel(language: Language, hour: number): string {
  if (language === 'vi') return pad(hour);
  return new Intl.DateTimeFormat('en-US', { hour: 'numeric' }).format(new Date(2026, 0, 1, hour));
}

// The time a first chosen day gets: the next full hour from now.
export function nextFullHour(now: Date): { hours: number; minutes: number } {
  return { hours: (now.getHours() + 1) % 24, minutes: 0 };
}

export const sameDay = (a: Date, b: Date) =>
  a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
