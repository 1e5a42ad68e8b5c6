// The formatting bar above the body. Each formatting, undo and redo button gives the keyboard
// focus back to the editor first, then acts.
import { memo, useCallback, useRef, useState, type ReactNode } from 'react';
import { useEditorState, type Editor } from '@tiptap/react';
import { redoDepth, undoDepth } from '@tiptap/pm/history';
import {
  AlignCenter,
  AlignLeft,
  Bold,
  ChevronDown,
  Ellipsis,
  Highlighter,
  Image,
  Italic,
  Link,
  List,
  ListOrdered,
  LoaderCircle,
  Quote,
  Redo2,
  Square,
  Strikethrough,
  Table,
  Undo2,
} from 'lucide-react';
import { useTexts } from '../i18n';
import { showPrompt } from '../components/messageBox';
import { writingLabel, type WritingProgress } from '../components/writingLabel';
import { useOutsidePress } from '../workspace/useOutsidePress';

export interface EditorToolbarProps {
  editor: Editor;
  aiWriting: boolean;
  writingProgress: WritingProgress | null;
  onAiWrite?: () => void;
  onStopWriting?: () => void;
  onFeaturedImage: (url: string) => void;
}

// Headings of levels 4 to 6 read as "Normal": the menu offers only the first three.
function blockLabel(editor: Editor): string {
  for (const level of [1, 2, 3] as const) if (editor.isActive('heading', { level })) return `Heading ${level}`;
  return 'Normal';
}

// What the buttons show, read after every transaction. One function for the pane's life, so a
// re-render of the pane (one per keystroke, with the stored article) does not read it again.
// Undo and redo read the history's depth: editor.can() builds a whole chain of commands, twice
// a keystroke, and what it allocates brought the page's garbage collection round sooner.
function toolbarState({ editor: e }: { editor: Editor }) {
  return {
    label: blockLabel(e),
    paragraph: e.isActive('paragraph'),
    h1: e.isActive('heading', { level: 1 }),
    h2: e.isActive('heading', { level: 2 }),
    h3: e.isActive('heading', { level: 3 }),
    canUndo: undoDepth(e.state) > 0,
    canRedo: redoDepth(e.state) > 0,
    bold: e.isActive('bold'),
    italic: e.isActive('italic'),
    highlight: e.isActive('highlight'),
    strike: e.isActive('strike'),
    bulletList: e.isActive('bulletList'),
    orderedList: e.isActive('orderedList'),
    blockquote: e.isActive('blockquote'),
  };
}

function ToolButton({ title, testId, active = false, activeClass = 'bg-indigo-50 text-indigo-700', disabled = false, onClick, children }: {
  title: string;
  testId?: string;
  active?: boolean;
  activeClass?: string;
  disabled?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button type="button" title={title} aria-label={title} aria-pressed={active} data-testid={testId} disabled={disabled}
      onClick={onClick}
      className={`flex h-7 w-7 items-center justify-center rounded-md transition-colors disabled:cursor-not-allowed disabled:opacity-35 ${active ? activeClass : 'text-slate-600 hover:bg-slate-100 hover:text-slate-900'}`}>
      {children}
    </button>
  );
}

const Separator = () => <span aria-hidden="true" className="mx-0.5 h-5 w-px bg-slate-200" />;

// Drawn again for its own props and the editor's state, not for each keystroke's article event.
export default memo(function EditorToolbar({ editor, aiWriting, writingProgress, onAiWrite, onStopWriting, onFeaturedImage }: EditorToolbarProps) {
  const t = useTexts();
  const [menuOpen, setMenuOpen] = useState(false);
  const closeMenu = useCallback(() => setMenuOpen(false), []);
  const menu = useRef<HTMLDivElement>(null);
  const state = useEditorState({ editor, selector: toolbarState });

  useOutsidePress(menu, menuOpen, closeMenu);

  const chain = () => editor.chain().focus();
  const choose = (apply: () => void) => {
    apply();
    setMenuOpen(false);
  };
  const askLink = async () => {
    await showPrompt(t.editor.linkPrompt);
    editor.commands.focus();
  };
  const askImage = async () => {
    const answer = await showPrompt(t.editor.imagePrompt);
    const url = answer?.trim();
    if (url) onFeaturedImage(url);
  };

  const menuItems = [
    { testId: 'btn-tiptap-format-paragraph', label: t.editor.formatParagraph, active: state.paragraph, apply: () => chain().setParagraph().run() },
    { testId: 'btn-tiptap-format-h1', label: 'Heading 1 (H1)', active: state.h1, apply: () => chain().toggleHeading({ level: 1 }).run() },
    { testId: 'btn-tiptap-format-h2', label: 'Heading 2 (H2)', active: state.h2, apply: () => chain().toggleHeading({ level: 2 }).run() },
    { testId: 'btn-tiptap-format-h3', label: 'Heading 3 (H3)', active: state.h3, apply: () => chain().toggleHeading({ level: 3 }).run() },
  ];

  return (
    // One wrapping row: in a narrow column the writing button follows the last tool instead of
    // taking a line of its own.
    <div className="sticky top-0 z-10 flex flex-wrap items-center gap-0.5 border-b border-slate-100 bg-white/95 px-3 py-1.5 backdrop-blur">
      <div className="contents">
        <div ref={menu} className="relative">
          <button type="button" title={t.editor.formatMenu} data-testid="btn-tiptap-heading-dropdown"
            aria-haspopup="menu" aria-expanded={menuOpen} onClick={() => setMenuOpen((open) => !open)}
            className="flex h-7 min-w-24 items-center justify-between gap-1.5 rounded-md px-2 text-sm font-medium text-slate-700 hover:bg-slate-100">
            {state.label}
            <ChevronDown size={14} />
          </button>
          {menuOpen && (
            <div role="menu" className="absolute top-9 left-0 z-20 w-48 rounded-lg bg-white py-1 shadow-lg ring-1 ring-slate-200">
              {menuItems.map((item) => (
                <button key={item.testId} type="button" role="menuitem" data-testid={item.testId}
                  onClick={() => choose(item.apply)}
                  className={`block w-full px-3 py-1.5 text-left text-sm ${item.active ? 'bg-indigo-50 font-semibold text-indigo-700' : 'text-slate-700 hover:bg-slate-50'}`}>
                  {item.label}
                </button>
              ))}
            </div>
          )}
        </div>
        <Separator />
        <ToolButton title={t.editor.undo} testId="btn-tiptap-undo" disabled={!state.canUndo} onClick={() => chain().undo().run()}>
          <Undo2 size={16} />
        </ToolButton>
        <ToolButton title={t.editor.redo} testId="btn-tiptap-redo" disabled={!state.canRedo} onClick={() => chain().redo().run()}>
          <Redo2 size={16} />
        </ToolButton>
        <Separator />
        <ToolButton title={t.editor.bold} testId="btn-tiptap-bold" active={state.bold} onClick={() => chain().toggleBold().run()}>
          <Bold size={16} />
        </ToolButton>
        <ToolButton title={t.editor.italic} testId="btn-tiptap-italic" active={state.italic} onClick={() => chain().toggleItalic().run()}>
          <Italic size={16} />
        </ToolButton>
        <ToolButton title={t.editor.highlight} testId="btn-tiptap-highlight" active={state.highlight}
          activeClass="bg-amber-100 text-amber-700" onClick={() => chain().toggleHighlight().run()}>
          <Highlighter size={16} />
        </ToolButton>
        <ToolButton title={t.editor.strike} testId="btn-tiptap-strike" active={state.strike} onClick={() => chain().toggleStrike().run()}>
          <Strikethrough size={16} />
        </ToolButton>
        <Separator />
        {/* The stored Markdown has no alignment: these only give the focus back. */}
        <ToolButton title={t.editor.alignLeft} onClick={() => editor.commands.focus()}>
          <AlignLeft size={16} />
        </ToolButton>
        <ToolButton title={t.editor.alignCenter} onClick={() => editor.commands.focus()}>
          <AlignCenter size={16} />
        </ToolButton>
        <ToolButton title={t.editor.bulletList} testId="btn-tiptap-bullet-list" active={state.bulletList}
          onClick={() => chain().toggleBulletList().run()}>
          <List size={16} />
        </ToolButton>
        <ToolButton title={t.editor.orderedList} testId="btn-tiptap-ordered-list" active={state.orderedList}
          onClick={() => chain().toggleOrderedList().run()}>
          <ListOrdered size={16} />
        </ToolButton>
        <Separator />
        <ToolButton title={t.editor.link} onClick={() => void askLink()}>
          <Link size={16} />
        </ToolButton>
        <ToolButton title={t.editor.image} onClick={() => void askImage()}>
          <Image size={16} />
        </ToolButton>
        <ToolButton title={t.editor.quote} testId="btn-tiptap-quote" active={state.blockquote} onClick={() => chain().toggleBlockquote().run()}>
          <Quote size={16} />
        </ToolButton>
        <ToolButton title={t.editor.table} onClick={() => undefined}>
          <Table size={16} />
        </ToolButton>
      </div>
      <div className="ml-auto flex items-center gap-1.5 pl-1">
        {onAiWrite && (
          <button type="button" data-testid="btn-tiptap-ai-write" title={t.editor.aiWriteTooltip}
            disabled={aiWriting} onClick={onAiWrite}
            className="flex h-8 items-center gap-1.5 rounded-lg bg-gradient-to-r from-indigo-600 to-violet-600 px-3 text-xs font-semibold text-white hover:from-indigo-700 hover:to-violet-700 disabled:cursor-not-allowed disabled:opacity-70">
            {aiWriting && <LoaderCircle size={14} className="animate-spin" />}
            {aiWriting ? writingLabel(t, writingProgress, t.editor.aiWriting) : t.editor.aiWrite}
          </button>
        )}
        {aiWriting && onStopWriting && (
          <button type="button" data-testid="btn-tiptap-stop-writing" onClick={onStopWriting}
            className="flex h-8 items-center gap-1.5 rounded-lg px-3 text-xs font-semibold text-rose-700 ring-1 ring-rose-200 hover:bg-rose-50">
            <Square size={12} />
            {t.frame.stopWriting}
          </button>
        )}
        <ToolButton title={t.editor.moreTools} onClick={() => undefined}>
          <Ellipsis size={16} />
        </ToolButton>
      </div>
    </div>
  );
});
