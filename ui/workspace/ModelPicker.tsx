// The top bar's model choice: the catalogue's models (not "custom"), the selected one ticked,
// and the way to the settings.
import { useEffect, useRef } from 'react';
import { CheckIcon, ChevronIcon } from '../components/icons';
import { useTexts } from '../i18n';
import { useProjectSelector } from '../state/projectStore';
import { openMenu, showView, useViewSelector } from '../state/viewStore';
import { chooseModel, loadModelCatalogue, useWorkspaceFlags } from './actions';
import { catalogueModel } from './modelTexts';
import { useOutsidePress } from '../components/useOutsidePress';

const FALLBACK_NAME = 'Gemini 2.5 Pro';

export default function ModelPicker() {
  const t = useTexts();
  const settings = useProjectSelector((s) => s.settings);
  const { models } = useWorkspaceFlags();
  const open = useViewSelector((s) => s.menu === 'model');
  const root = useRef<HTMLDivElement>(null);
  useOutsidePress(root, open, () => openMenu(null));
  useEffect(() => {
    void loadModelCatalogue();
  }, []);

  const selectedId = settings?.geminiModel ?? '';
  const name = models.find((m) => m.id === selectedId)?.name ?? FALLBACK_NAME;

  return (
    <div ref={root} className="relative">
      <button
        type="button"
        data-testid="btn-model-picker"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => openMenu(open ? null : 'model')}
        className="flex h-9 items-center gap-2 rounded-lg bg-white px-3 text-sm font-semibold whitespace-nowrap text-slate-700 ring-1 ring-slate-200 hover:bg-slate-50"
      >
        {/* A narrow top bar keeps the name, not the dot (see TopBar). */}
        <span
          className="hidden h-2 w-2 rounded-full bg-gradient-to-br from-sky-400 to-indigo-500 min-[1624px]:block"
          aria-hidden="true"
        />
        <span className="max-w-32 truncate">{name}</span>
        <ChevronIcon />
      </button>
      {open && (
        <div className="absolute right-0 z-30 mt-2 w-80 rounded-xl bg-white p-2 shadow-xl ring-1 ring-slate-200">
          <p className="px-3 pt-1 pb-2 text-[11px] font-bold tracking-wider text-slate-400 uppercase">
            {t.workspace.selectAiModel}
          </p>
          <ul role="listbox" aria-label={t.workspace.selectAiModel}>
            {models
              .filter((m) => m.id !== 'custom')
              .map((entry) => {
                const model = catalogueModel(t, entry);
                const selected = model.id === selectedId;
                return (
                  <li key={model.id}>
                    <button
                      type="button"
                      role="option"
                      aria-selected={selected}
                      data-testid={`model-option-${model.id}`}
                      onClick={() => void chooseModel(model.id)}
                      className={`flex w-full items-start gap-3 rounded-lg px-3 py-2 text-left ${selected ? 'bg-indigo-50' : 'hover:bg-slate-50'}`}
                    >
                      <span className="min-w-0 flex-1">
                        <span className="flex items-center gap-2">
                          <span className={`text-sm font-semibold ${selected ? 'text-indigo-700' : 'text-slate-800'}`}>
                            {model.name}
                          </span>
                          {model.badge && (
                            <span className="rounded bg-slate-100 px-1.5 py-0.5 text-[10px] font-bold text-slate-500">
                              {model.badge}
                            </span>
                          )}
                        </span>
                        <span className="mt-0.5 block text-xs text-slate-500">{model.description}</span>
                      </span>
                      <span
                        className="mt-0.5 w-3.5 text-indigo-600"
                        data-testid={selected ? 'model-option-tick' : undefined}
                      >
                        {selected && <CheckIcon />}
                      </span>
                    </button>
                  </li>
                );
              })}
          </ul>
          <div className="my-1 border-t border-slate-100" />
          <button
            type="button"
            onClick={() => showView('settings')}
            className="w-full rounded-lg px-3 py-2 text-left text-sm font-medium text-slate-600 hover:bg-slate-50"
          >
            {t.workspace.manageApi}
          </button>
        </div>
      )}
    </div>
  );
}
