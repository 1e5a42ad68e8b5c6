// Categories or tags by name: the site's own are suggested, a name the site lacks is kept as a
// new one (the host creates it). Enter, a comma or leaving the field adds what was typed.
import { useId, useState } from 'react';
import type { SiteTerm, TermChoice } from '../bridge';
import { useTexts } from '../i18n';

interface TermFieldProps {
  label: string;
  testId: string;
  suggestions: SiteTerm[];
  chosen: TermChoice[];
  onChange: (chosen: TermChoice[]) => void;
  onFocus: () => void;
}

const sameName = (a: string, b: string) => a.trim().toLocaleLowerCase() === b.trim().toLocaleLowerCase();

// The typed name as one of the site's terms when it has one by that name, else a new name.
export function choiceFor(name: string, suggestions: SiteTerm[]): TermChoice {
  const known = suggestions.find((term) => sameName(term.name, name));
  return known ? { id: known.id, name: known.name } : { name: name.trim() };
}

export default function TermField({ label, testId, suggestions, chosen, onChange, onFocus }: TermFieldProps) {
  const t = useTexts();
  const listId = useId();
  const [typed, setTyped] = useState('');

  const add = (text: string) => {
    const name = text.replace(/,/g, '').trim();
    setTyped('');
    if (!name || chosen.some((choice) => sameName(choice.name, name))) return;
    onChange([...chosen, choiceFor(name, suggestions)]);
  };

  return (
    <div className="flex flex-col gap-1.5 text-xs font-semibold text-slate-600">
      <label htmlFor={`${listId}-input`}>{label}</label>
      <div className="flex min-h-9 flex-wrap items-center gap-1.5 rounded-lg px-2 py-1 ring-1 ring-slate-300 focus-within:ring-2 focus-within:ring-indigo-500">
        {chosen.map((choice) => (
          <span key={choice.name} data-testid={`${testId}-chip`}
            className="inline-flex items-center gap-1 rounded-md bg-indigo-50 px-2 py-0.5 text-xs font-medium text-indigo-700">
            {choice.name}
            {choice.id === undefined && <em className="text-[10px] text-indigo-400">({t.publish.newTerm})</em>}
            <button type="button" aria-label={`${t.publish.removeTerm} ${choice.name}`} className="text-indigo-400 hover:text-indigo-700"
              onClick={() => onChange(chosen.filter((c) => c !== choice))}>
              ×
            </button>
          </span>
        ))}
        <input
          id={`${listId}-input`}
          data-testid={testId}
          list={listId}
          value={typed}
          placeholder={chosen.length === 0 ? t.publish.termPlaceholder : ''}
          onFocus={onFocus}
          onChange={(event) => (event.target.value.includes(',') ? add(event.target.value) : setTyped(event.target.value))}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              add(typed);
            }
          }}
          onBlur={() => add(typed)}
          className="h-7 min-w-32 flex-1 text-sm font-normal text-slate-800 outline-none"
        />
        <datalist id={listId}>
          {suggestions.map((term) => (
            <option key={term.id} value={term.name} />
          ))}
        </datalist>
      </div>
    </div>
  );
}
