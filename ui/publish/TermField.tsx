// Categories or tags by name. As the user types, the site's terms that match come from the
// host, at most twenty, in a list the field draws itself (a site's thousands in one native
// suggestion list froze the window). Choosing one, by click or arrow keys and Enter, takes the
// site's term; Enter, a comma or leaving the field adds what was typed: the site's term of that
// name when one is listed, else a new name (the host creates it).
import { useEffect, useId, useRef, useState } from 'react';
import type { SiteTerm, TermChoice } from '../bridge';
import { useTexts } from '../i18n';

interface TermFieldProps {
  label: string;
  testId: string;
  // The site's terms matching a query; `ready` turns true once the host has read them.
  search: (query: string) => Promise<SiteTerm[]>;
  ready: boolean;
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

export default function TermField({ label, testId, search, ready, chosen, onChange, onFocus }: TermFieldProps) {
  const t = useTexts();
  const id = useId();
  const [typed, setTyped] = useState('');
  const [focused, setFocused] = useState(false);
  const [matches, setMatches] = useState<SiteTerm[]>([]);
  const [active, setActive] = useState(-1);
  // Only the answer to the newest query is shown.
  const asked = useRef(0);

  useEffect(() => {
    if (!focused || !ready) return;
    const query = ++asked.current;
    void search(typed).then((found) => {
      if (query !== asked.current) return;
      setMatches(found.filter((term) => !chosen.some((choice) => sameName(choice.name, term.name))));
      setActive(-1);
    });
    // `search` and `chosen` are new objects at every render of the panel: the query counts.
  }, [typed, focused, ready, chosen.length]);

  const add = (choice: TermChoice) => {
    setTyped('');
    if (!choice.name || chosen.some((c) => sameName(c.name, choice.name))) return;
    onChange([...chosen, choice]);
  };
  const addTyped = (text: string) => add(choiceFor(text.replace(/,/g, ''), matches));

  const open = focused && matches.length > 0;
  return (
    <div className="relative flex flex-col gap-1.5 text-xs font-semibold text-slate-600">
      <label htmlFor={`${id}-input`}>{label}</label>
      <div className="flex min-h-9 flex-wrap items-center gap-1.5 rounded-lg px-2 py-1 ring-1 ring-slate-300 focus-within:ring-2 focus-within:ring-indigo-500">
        {chosen.map((choice) => (
          <span
            key={choice.name}
            data-testid={`${testId}-chip`}
            className="inline-flex items-center gap-1 rounded-md bg-indigo-50 px-2 py-0.5 text-xs font-medium text-indigo-700"
          >
            {choice.name}
            {choice.id === undefined && <em className="text-[10px] text-indigo-400">({t.publish.newTerm})</em>}
            <button
              type="button"
              aria-label={`${t.publish.removeTerm} ${choice.name}`}
              className="text-indigo-400 hover:text-indigo-700"
              onClick={() => onChange(chosen.filter((c) => c !== choice))}
            >
              ×
            </button>
          </span>
        ))}
        <input
          id={`${id}-input`}
          data-testid={testId}
          role="combobox"
          aria-expanded={open}
          aria-controls={`${id}-matches`}
          aria-autocomplete="list"
          aria-activedescendant={open && active >= 0 ? `${id}-match-${active}` : undefined}
          autoComplete="off"
          value={typed}
          placeholder={chosen.length === 0 ? t.publish.termPlaceholder : ''}
          onFocus={() => {
            setFocused(true);
            onFocus();
          }}
          onChange={(event) =>
            event.target.value.includes(',') ? addTyped(event.target.value) : setTyped(event.target.value)
          }
          onKeyDown={(event) => {
            if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
              event.preventDefault();
              const step = event.key === 'ArrowDown' ? 1 : -1;
              setActive((current) => (matches.length === 0 ? -1 : (current + step + matches.length) % matches.length));
            } else if (event.key === 'Enter') {
              event.preventDefault();
              if (open && active >= 0) add({ id: matches[active].id, name: matches[active].name });
              else addTyped(typed);
            } else if (event.key === 'Escape' && open) {
              event.stopPropagation();
              setMatches([]);
            }
          }}
          onBlur={() => {
            setFocused(false);
            addTyped(typed);
          }}
          className="h-7 min-w-32 flex-1 text-sm font-normal text-slate-800 outline-none"
        />
      </div>
      {open && (
        <ul
          id={`${id}-matches`}
          role="listbox"
          data-testid={`${testId}-matches`}
          aria-label={label}
          className="absolute top-full right-0 left-0 z-10 mt-1 max-h-56 overflow-y-auto rounded-lg bg-white py-1 text-sm font-normal text-slate-800 shadow-lg ring-1 ring-slate-200"
        >
          {matches.map((term, index) => (
            <li
              key={term.id}
              id={`${id}-match-${index}`}
              role="option"
              aria-selected={index === active}
              data-testid={`${testId}-match`}
              // Chosen before the field loses the focus, so the click is not taken for leaving it.
              onMouseDown={(event) => {
                event.preventDefault();
                add({ id: term.id, name: term.name });
              }}
              className={`cursor-pointer truncate px-3 py-1.5 ${index === active ? 'bg-indigo-50 text-indigo-700' : 'hover:bg-slate-50'}`}
            >
              {term.name}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
