// The left-hand column: the focus keyword, the search intent, the related keywords and the
// outline, with outline generation and the writing of the whole article.
import { memo, useState, type KeyboardEvent } from 'react';
import {
  Check,
  ListTree,
  LoaderCircle,
  PanelLeftClose,
  PanelLeftOpen,
  Plus,
  RefreshCw,
  Sparkles,
  Square,
  X,
} from 'lucide-react';
import type { Article } from '../bridge';
import { countText, fillText, useLanguage, useTexts } from '../i18n';
import { useSentField } from '../components/useSentField';
import { writingLabel, type WritingProgress } from '../components/writingLabel';
import { equalButBody } from '../state/articleMemo';
import AiSuggestions from './AiSuggestions';
import { changeArticle, generateOutline, useOutlineBusy } from './outlineActions';
import { headingText, searchIntentText, withKeyword, withoutKeyword, withSection } from './outlineRules';

export interface OutlinePanelProps {
  article: Article;
  collapsed: boolean;
  onToggleCollapsed: () => void;
  aiWriting: boolean;
  writingProgress: WritingProgress | null;
  onWriteArticle: () => void;
  onStopWriting: () => void;
}

// The hint's 🔄 stands for the reload button: drawn as that button's icon, which needs no emoji
// font.
function withReloadIcon(text: string) {
  return text
    .split('🔄')
    .flatMap((piece, i) =>
      i === 0
        ? [piece]
        : [<RefreshCw key={i} size={11} className="inline align-[-1px]" role="img" aria-label="🔄" />, piece],
    );
}

// Enter confirms, Escape closes: the panel's two inline fields behave alike.
function confirmKeys(confirm: () => void, close: () => void) {
  return (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      confirm();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  };
}

function FocusKeyword({ article }: { article: Article }) {
  const t = useTexts();
  const [keyword, setKeyword] = useSentField(article.focusKeyword, (value) =>
    changeArticle(article.id, { focusKeyword: value }),
  );
  return (
    <section>
      <div className="mb-1.5 flex flex-wrap items-center gap-x-2 gap-y-1">
        <label htmlFor="focus-keyword" className="text-xs font-semibold text-slate-700">
          {t.outline.focusKeyword}
        </label>
        <span className="rounded bg-indigo-50 px-1.5 py-0.5 text-[10px] font-bold whitespace-nowrap text-indigo-600">
          SEO Core
        </span>
        {article.focusKeyword && (
          <span className="ml-auto text-[10px] font-semibold whitespace-nowrap text-emerald-600">
            {t.outline.focusKeywordEntered}
          </span>
        )}
      </div>
      <input
        id="focus-keyword"
        data-testid="input-focus-keyword"
        value={keyword}
        onChange={(event) => setKeyword(event.target.value)}
        placeholder={t.outline.focusKeywordPlaceholder}
        className="h-9 w-full rounded-lg bg-white px-3 text-sm ring-1 ring-slate-200 outline-none focus:ring-2 focus:ring-indigo-500"
      />
    </section>
  );
}

function RelatedKeywords({ article }: { article: Article }) {
  const t = useTexts();
  const language = useLanguage();
  const [adding, setAdding] = useState(false);
  const [text, setText] = useState('');
  const close = () => {
    setText('');
    setAdding(false);
  };
  const confirm = () => {
    if (!text.trim()) return;
    const changes = withKeyword(article, text);
    if (changes) changeArticle(article.id, changes);
    close();
  };
  const keywords = article.lsiKeywords;
  return (
    <section>
      <div className="mb-1.5 flex items-center justify-between">
        <span className="text-xs font-semibold text-slate-700">Target Keywords</span>
        <span className="text-[10px] text-slate-400">
          {countText(language, keywords.length, { one: t.outline.keywordCountOne, other: t.outline.keywordCountOther })}
        </span>
      </div>
      <div className="flex flex-wrap gap-1.5">
        {keywords.length === 0 && <p className="text-xs text-slate-400">{t.outline.noKeywords}</p>}
        {keywords.map((keyword, i) => (
          <span
            key={`${i}-${keyword}`}
            data-testid={`keyword-tag-${keyword}`}
            className="flex items-center gap-1 rounded-full bg-slate-100 py-0.5 pr-1 pl-2.5 text-xs text-slate-700"
          >
            {keyword}
            <button
              type="button"
              data-testid={`btn-remove-keyword-${keyword}`}
              title={fillText(t.outline.removeKeyword, { keyword })}
              onClick={() => changeArticle(article.id, withoutKeyword(article, keyword))}
              className="rounded-full p-0.5 text-slate-400 hover:bg-slate-200 hover:text-slate-700"
            >
              <X size={11} />
            </button>
          </span>
        ))}
      </div>
      {adding ? (
        <div className="mt-2 flex items-center gap-1">
          <input
            autoFocus
            data-testid="input-new-keyword"
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={confirmKeys(confirm, close)}
            placeholder={t.outline.keywordPlaceholder}
            className="h-8 min-w-0 flex-1 rounded-lg px-2.5 text-xs ring-1 ring-slate-200 outline-none focus:ring-2 focus:ring-indigo-500"
          />
          <button
            type="button"
            data-testid="btn-confirm-keyword"
            title={t.outline.confirmKeyword}
            onClick={confirm}
            className="rounded-lg bg-indigo-600 p-2 text-white hover:bg-indigo-700"
          >
            <Check size={12} />
          </button>
          <button
            type="button"
            title={t.frame.cancel}
            onClick={close}
            className="rounded-lg px-2 py-1.5 text-xs text-slate-500 hover:bg-slate-100"
          >
            ✕
          </button>
        </div>
      ) : (
        <button
          type="button"
          data-testid="btn-add-keyword"
          onClick={() => setAdding(true)}
          className="mt-2 flex items-center gap-1 text-xs font-semibold text-indigo-600 hover:text-indigo-800"
        >
          <Plus size={12} />
          Add keyword
        </button>
      )}
    </section>
  );
}

export default memo(function OutlinePanel({
  article,
  collapsed,
  onToggleCollapsed,
  aiWriting,
  writingProgress,
  onWriteArticle,
  onStopWriting,
}: OutlinePanelProps) {
  const t = useTexts();
  const outlineBusy = useOutlineBusy();
  const [openItem, setOpenItem] = useState<number | null>(0);
  const [addingSection, setAddingSection] = useState(false);
  const [sectionText, setSectionText] = useState('');
  const items = article.outline?.outline ?? [];

  if (collapsed) {
    return (
      <div
        data-testid="outline-collapsed-strip"
        title={t.outline.expandColumnHint}
        onClick={onToggleCollapsed}
        className="flex h-full w-full cursor-pointer flex-col items-center gap-3 rounded-xl border border-slate-200 bg-white py-3 hover:bg-slate-50"
      >
        <button
          type="button"
          data-testid="btn-expand-outline"
          title={t.outline.expandColumn}
          aria-label={t.outline.expandColumn}
          onClick={(event) => {
            event.stopPropagation();
            onToggleCollapsed();
          }}
          className="rounded-lg p-1.5 text-slate-500 hover:bg-slate-100 hover:text-slate-800"
        >
          <PanelLeftOpen size={16} />
        </button>
        <span className="text-[10px] font-bold tracking-widest text-slate-500 [writing-mode:vertical-rl]">Outline</span>
        <span className="rounded-full bg-indigo-50 px-1.5 py-0.5 text-[10px] font-bold text-indigo-600">
          {items.length}
        </span>
      </div>
    );
  }

  const closeSection = () => {
    setSectionText('');
    setAddingSection(false);
  };
  const confirmSection = () => {
    changeArticle(article.id, { outline: withSection(article, sectionText) });
    setOpenItem(items.length);
    closeSection();
  };

  return (
    <aside
      data-testid="outline-workspace-panel"
      className="flex h-full w-full flex-col rounded-xl border border-slate-200 bg-white"
    >
      <header className="flex items-center justify-between border-b border-slate-100 px-4 py-3">
        <h2 className="flex items-center gap-2 text-sm font-bold text-slate-900">
          <ListTree size={16} className="text-indigo-600" />
          Outline & Intent
        </h2>
        <button
          type="button"
          data-testid="btn-collapse-outline"
          title={t.outline.collapseColumn}
          aria-label={t.outline.collapseColumn}
          onClick={onToggleCollapsed}
          className="rounded-lg p-1.5 text-slate-400 hover:bg-slate-100 hover:text-slate-700"
        >
          <PanelLeftClose size={16} />
        </button>
      </header>

      <div className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto px-4 py-4">
        <FocusKeyword key={article.id} article={article} />

        <section className="rounded-lg bg-slate-50 px-3 py-2.5">
          <div className="mb-1 flex items-center justify-between">
            <span className="text-xs font-semibold text-slate-700">Search Intent</span>
            <span className="rounded bg-sky-100 px-1.5 py-0.5 text-[10px] font-semibold text-sky-700">
              Informational
            </span>
          </div>
          <p className="text-xs leading-relaxed text-slate-600">{withReloadIcon(searchIntentText(t, article))}</p>
        </section>

        <AiSuggestions article={article} />

        <RelatedKeywords article={article} />

        <section>
          <div className="mb-2 flex items-center justify-between">
            <span className="text-xs font-semibold text-slate-700">Suggested Outline</span>
            <button
              type="button"
              data-testid="btn-reload-outline"
              title={t.outline.reloadOutline}
              aria-label={t.outline.reloadOutline}
              disabled={outlineBusy}
              onClick={() => void generateOutline(article.id)}
              className="rounded-lg p-1.5 text-indigo-600 hover:bg-indigo-50 disabled:cursor-not-allowed disabled:opacity-60"
            >
              <RefreshCw size={14} className={outlineBusy ? 'animate-spin' : ''} />
            </button>
          </div>
          {items.length === 0 ? (
            <div className="rounded-lg border border-dashed border-slate-200 px-3 py-4 text-center">
              <p className="text-xs font-semibold text-slate-600">{t.outline.noOutline}</p>
              <p className="mt-1 text-[11px] leading-relaxed text-slate-400">
                {t.outline.noOutlineHintBefore}
                <RefreshCw size={10} className="inline" aria-hidden="true" />
                {t.outline.noOutlineHintAfter}
              </p>
            </div>
          ) : (
            <ol className="flex flex-col gap-1.5">
              {items.map((item, i) => {
                const open = openItem === i;
                return (
                  <li key={i} data-testid={`outline-item-${i + 1}`}>
                    <button
                      type="button"
                      aria-expanded={open}
                      onClick={() => setOpenItem(open ? null : i)}
                      className={`flex w-full gap-2 rounded-lg px-2.5 py-2 text-left ${open ? 'bg-indigo-50 ring-1 ring-indigo-100' : 'hover:bg-slate-50'}`}
                    >
                      <span
                        className={`mt-0.5 flex h-5 w-5 shrink-0 items-center justify-center rounded-md text-[10px] font-bold ${open ? 'bg-indigo-600 text-white' : 'bg-slate-100 text-slate-500'}`}
                      >
                        {i + 1}
                      </span>
                      <span className="min-w-0 flex-1">
                        <span
                          className={`block text-xs font-semibold ${item.level === 3 ? 'pl-2 text-slate-600' : 'text-slate-800'}`}
                        >
                          {headingText(item.heading)}
                        </span>
                        {item.keyPoints.length > 0 && (
                          <span
                            className={`mt-1 flex flex-col gap-0.5 text-[11px] leading-snug ${open ? 'text-slate-600' : 'text-slate-400 opacity-70'}`}
                          >
                            {item.keyPoints.map((point, p) => (
                              <span key={p}>{`• ${point}`}</span>
                            ))}
                          </span>
                        )}
                      </span>
                    </button>
                  </li>
                );
              })}
            </ol>
          )}
        </section>

        {addingSection && (
          <section className="rounded-lg bg-slate-50 px-3 py-3 ring-1 ring-slate-200">
            <p className="mb-2 text-xs font-semibold text-slate-700">{t.outline.newSection}</p>
            <input
              autoFocus
              data-testid="input-new-section-title"
              value={sectionText}
              onChange={(event) => setSectionText(event.target.value)}
              onKeyDown={confirmKeys(confirmSection, closeSection)}
              placeholder={t.outline.newSectionPlaceholder}
              className="h-8 w-full rounded-lg bg-white px-2.5 text-xs ring-1 ring-slate-200 outline-none focus:ring-2 focus:ring-indigo-500"
            />
            <div className="mt-2 flex justify-end gap-1.5">
              <button
                type="button"
                onClick={closeSection}
                className="rounded-lg px-3 py-1.5 text-xs text-slate-500 hover:bg-slate-100"
              >
                {t.frame.cancel}
              </button>
              <button
                type="button"
                data-testid="btn-confirm-add-section"
                onClick={confirmSection}
                className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-indigo-700"
              >
                {t.outline.confirmSection}
              </button>
            </div>
          </section>
        )}
      </div>

      <footer className="flex flex-col gap-2 border-t border-slate-100 px-4 py-3">
        {items.length > 0 && (
          <div className="flex gap-1.5">
            <button
              type="button"
              data-testid="btn-outline-ai-write"
              disabled={aiWriting}
              onClick={onWriteArticle}
              className="flex h-9 min-w-0 flex-1 items-center justify-center gap-2 rounded-lg bg-gradient-to-r from-indigo-600 to-violet-600 px-3 text-xs font-semibold whitespace-nowrap text-white hover:from-indigo-700 hover:to-violet-700 disabled:cursor-not-allowed disabled:opacity-70"
            >
              {aiWriting ? (
                <LoaderCircle size={14} className="shrink-0 animate-spin" />
              ) : (
                <Sparkles size={14} className="shrink-0" aria-hidden="true" />
              )}
              <span className="truncate">
                {aiWriting ? writingLabel(t, writingProgress, t.outline.writingArticle) : t.outline.writeArticle}
              </span>
            </button>
            {aiWriting && (
              // Only its icon, so that the writing button keeps room for the section it writes.
              <button
                type="button"
                data-testid="btn-outline-stop-writing"
                onClick={onStopWriting}
                title={t.frame.stopWriting}
                aria-label={t.frame.stopWriting}
                className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-rose-700 ring-1 ring-rose-200 hover:bg-rose-50"
              >
                <Square size={11} />
              </button>
            )}
          </div>
        )}
        <button
          type="button"
          data-testid="btn-add-section"
          onClick={() => setAddingSection(true)}
          className={`flex h-9 items-center justify-center gap-1.5 rounded-lg text-xs font-semibold ${items.length === 0 ? 'bg-indigo-600 text-white hover:bg-indigo-700' : 'text-slate-600 ring-1 ring-slate-200 hover:bg-slate-50'}`}
        >
          <Plus size={13} />
          {t.outline.addSection}
        </button>
      </footer>
    </aside>
  );
}, equalButBody);
