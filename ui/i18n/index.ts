// The interface's screen texts in the current language (settings.language, Vietnamese when it
// is missing; the project's mirror, state/projectStore.ts, hands each new setting to
// setLanguage). Screens read them with useTexts() at draw time, so a change of language redraws
// every keyed text at once.
import { createStore } from '../lib/createStore';
import { en } from './en';
import type { Language, Texts } from './types';
import { vi } from './vi';

export type { Language, Texts } from './types';

const tables: Record<Language, Texts> = { vi, en };

export function languageOf(setting: unknown): Language {
  return setting === 'en' ? 'en' : 'vi';
}

export function textsFor(language: unknown): Texts {
  return tables[languageOf(language)];
}

const language = createStore<Language>('vi');

export function setLanguage(setting: unknown): void {
  const next = languageOf(setting);
  if (next !== language.get()) language.set(next);
}

export function useLanguage(): Language {
  return language.use();
}

export function useTexts(): Texts {
  return tables[useLanguage()];
}

// For code outside components (actions, message boxes shown from them).
export function currentTexts(): Texts {
  return tables[language.get()];
}

// Fills the {{name}} places of a text.
export function fillText(text: string, values: Record<string, string | number>): string {
  return text.replace(/\{\{(\w+)\}\}/g, (place, name: string) => (name in values ? String(values[name]) : place));
}

// A count in the form its language's plural rules ask for: `one` where the language has a
// singular (English "1 keyword"), `other` elsewhere; {{count}} is filled in with `shown` (the
// count written out, digit grouping and all).
const pluralRules: Record<Language, Intl.PluralRules> = {
  vi: new Intl.PluralRules('vi'),
  en: new Intl.PluralRules('en'),
};

export function countText(
  language: Language,
  count: number,
  forms: { one: string; other: string },
  shown = String(count),
): string {
  const form = pluralRules[language].select(count) === 'one' ? forms.one : forms.other;
  return fillText(form, { count: shown });
}
