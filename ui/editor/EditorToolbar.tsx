// The formatting bar above the body, in one row: what does not fit a narrow column moves into
// its last button's menu ("Thao tác khác"). Each formatting, undo and redo button gives the
// keyboard focus back to the editor first, then acts.
import { Fragment, memo, useCallback, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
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
  Sparkles,
  Square,
  Strikethrough,
  Table,
  Undo2,
} from 'lucide-react';
import { useTexts } from '../i18n';
import { showPrompt } from '../components/messageBox';
import { writingLabel, type WritingProgress } from '../components/writingLabel';
import { useOutsidePress } from '../components/useOutsidePress';
import { toolsInBar, type FitTool } from './toolbarFit';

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

function ToolButton({
  title,
  testId,
  active = false,
  activeClass = 'bg-indigo-50 text-indigo-700',
  disabled = false,
  onClick,
  children,
}: {
  title: string;
  testId?: string;
  active?: boolean;
  activeClass?: string;
  disabled?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active}
      data-testid={testId}
      disabled={disabled}
      onClick={onClick}
      className={`flex h-7 w-7 shrink-0 items-center justify-center rounded-md transition-colors disabled:cursor-not-allowed disabled:opacity-35 ${active ? activeClass : 'text-slate-600 hover:bg-slate-100 hover:text-slate-900'}`}
    >
      {children}
    </button>
  );
}

const Separator = () => <span aria-hidden="true" className="mx-0.5 h-5 w-px shrink-0 bg-slate-200" />;

type ToolId =
  | 'undo'
  | 'redo'
  | 'bold'
  | 'italic'
  | 'highlight'
  | 'strike'
  | 'alignLeft'
  | 'alignCenter'
  | 'bulletList'
  | 'orderedList'
  | 'link'
  | 'image'
  | 'quote'
  | 'table';

interface Tool extends FitTool<ToolId> {
  title: string;
  testId?: string;
  icon: ReactNode;
  active?: boolean;
  activeClass?: string;
  disabled?: boolean;
  run: () => void;
}

// First out of a narrow bar: the controls that do nothing yet, then the rarer ones.
const DROP_ORDER: ToolId[] = [
  'table',
  'alignCenter',
  'alignLeft',
  'link',
  'image',
  'quote',
  'orderedList',
  'bulletList',
  'strike',
  'highlight',
  'redo',
  'undo',
  'italic',
  'bold',
];

// The tools the bar has room for, measured again whenever the bar, the paragraph-format button
// or the writing buttons change size (not for a keystroke); all of them where nothing measures.
function useToolsInBar(tools: readonly FitTool<ToolId>[]) {
  const bar = useRef<HTMLDivElement>(null);
  const heading = useRef<HTMLDivElement>(null);
  const actions = useRef<HTMLDivElement>(null);
  const [room, setRoom] = useState(Number.POSITIVE_INFINITY);
  useLayoutEffect(() => {
    const parts = [bar.current, heading.current, actions.current];
    if (parts.some((part) => !part) || typeof ResizeObserver === 'undefined') return;
    const [whole, left, right] = parts as HTMLDivElement[];
    // In fractional pixels, rounded down: a rounded width can be the pixel that wraps the row.
    const width = (part: HTMLElement) => part.getBoundingClientRect().width;
    const measure = () => {
      const style = getComputedStyle(whole);
      const inner = width(whole) - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      // Each tool and separator comes with the gap after it; the gap after the paragraph
      // format is the one left over.
      setRoom(Math.floor(inner - width(left) - width(right) - parseFloat(style.columnGap)));
    };
    const resizes = new ResizeObserver(measure);
    for (const part of parts as HTMLDivElement[]) resizes.observe(part);
    return () => resizes.disconnect();
  }, []);
  return { bar, heading, actions, shown: toolsInBar(tools, DROP_ORDER, room) };
}

// Drawn again for its own props and the editor's state, not for each keystroke's article event.
export default memo(function EditorToolbar({
  editor,
  aiWriting,
  writingProgress,
  onAiWrite,
  onStopWriting,
  onFeaturedImage,
}: EditorToolbarProps) {
  const t = useTexts();
  const [menuOpen, setMenuOpen] = useState(false);
  const [moreOpen, setMoreOpen] = useState(false);
  const closeMenu = useCallback(() => setMenuOpen(false), []);
  const closeMore = useCallback(() => setMoreOpen(false), []);
  const more = useRef<HTMLDivElement>(null);
  const state = useEditorState({ editor, selector: toolbarState });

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
    {
      testId: 'btn-tiptap-format-paragraph',
      label: t.editor.formatParagraph,
      active: state.paragraph,
      apply: () => chain().setParagraph().run(),
    },
    {
      testId: 'btn-tiptap-format-h1',
      label: 'Heading 1 (H1)',
      active: state.h1,
      apply: () => chain().toggleHeading({ level: 1 }).run(),
    },
    {
      testId: 'btn-tiptap-format-h2',
      label: 'Heading 2 (H2)',
      active: state.h2,
      apply: () => chain().toggleHeading({ level: 2 }).run(),
    },
    {
      testId: 'btn-tiptap-format-h3',
      label: 'Heading 3 (H3)',
      active: state.h3,
      apply: () => chain().toggleHeading({ level: 3 }).run(),
    },
  ];

  // Separators stand before each group: after the paragraph format, redo, strike-through and
  // the numbered list. The stored Markdown has no alignment: those two only give the focus back.
  const tools: Tool[] = [
    {
      id: 'undo',
      group: 1,
      title: t.editor.undo,
      testId: 'btn-tiptap-undo',
      icon: <Undo2 size={16} />,
      disabled: !state.canUndo,
      run: () => chain().undo().run(),
    },
    {
      id: 'redo',
      group: 1,
      title: t.editor.redo,
      testId: 'btn-tiptap-redo',
      icon: <Redo2 size={16} />,
      disabled: !state.canRedo,
      run: () => chain().redo().run(),
    },
    {
      id: 'bold',
      group: 2,
      title: t.editor.bold,
      testId: 'btn-tiptap-bold',
      icon: <Bold size={16} />,
      active: state.bold,
      run: () => chain().toggleBold().run(),
    },
    {
      id: 'italic',
      group: 2,
      title: t.editor.italic,
      testId: 'btn-tiptap-italic',
      icon: <Italic size={16} />,
      active: state.italic,
      run: () => chain().toggleItalic().run(),
    },
    {
      id: 'highlight',
      group: 2,
      title: t.editor.highlight,
      testId: 'btn-tiptap-highlight',
      icon: <Highlighter size={16} />,
      active: state.highlight,
      activeClass: 'bg-amber-100 text-amber-700',
      run: () => chain().toggleHighlight().run(),
    },
    {
      id: 'strike',
      group: 2,
      title: t.editor.strike,
      testId: 'btn-tiptap-strike',
      icon: <Strikethrough size={16} />,
      active: state.strike,
      run: () => chain().toggleStrike().run(),
    },
    {
      id: 'alignLeft',
      group: 3,
      title: t.editor.alignLeft,
      icon: <AlignLeft size={16} />,
      run: () => editor.commands.focus(),
    },
    {
      id: 'alignCenter',
      group: 3,
      title: t.editor.alignCenter,
      icon: <AlignCenter size={16} />,
      run: () => editor.commands.focus(),
    },
    {
      id: 'bulletList',
      group: 3,
      title: t.editor.bulletList,
      testId: 'btn-tiptap-bullet-list',
      icon: <List size={16} />,
      active: state.bulletList,
      run: () => chain().toggleBulletList().run(),
    },
    {
      id: 'orderedList',
      group: 3,
      title: t.editor.orderedList,
      testId: 'btn-tiptap-ordered-list',
      icon: <ListOrdered size={16} />,
      active: state.orderedList,
      run: () => chain().toggleOrderedList().run(),
    },
    { id: 'link', group: 4, title: t.editor.link, icon: <Link size={16} />, run: () => void askLink() },
    { id: 'image', group: 4, title: t.editor.image, icon: <Image size={16} />, run: () => void askImage() },
    {
      id: 'quote',
      group: 4,
      title: t.editor.quote,
      testId: 'btn-tiptap-quote',
      icon: <Quote size={16} />,
      active: state.blockquote,
      run: () => chain().toggleBlockquote().run(),
    },
    { id: 'table', group: 4, title: t.editor.table, icon: <Table size={16} />, run: () => undefined },
  ];
  const { bar, heading, actions, shown } = useToolsInBar(tools);
  const overflow = tools.filter((tool) => !shown.has(tool.id));
  useOutsidePress(heading, menuOpen, closeMenu);
  useOutsidePress(more, moreOpen, closeMore);

  return (
    <div
      ref={bar}
      data-testid="editor-toolbar"
      className="sticky top-0 z-10 flex flex-nowrap items-center gap-0.5 border-b border-slate-100 bg-white/95 px-3 py-1.5 backdrop-blur"
    >
      <div ref={heading} className="relative shrink-0">
        <button
          type="button"
          title={t.editor.formatMenu}
          data-testid="btn-tiptap-heading-dropdown"
          aria-haspopup="menu"
          aria-expanded={menuOpen}
          onClick={() => setMenuOpen((open) => !open)}
          className="flex h-7 w-[6.5rem] items-center justify-between gap-1.5 rounded-md px-2 text-sm font-medium whitespace-nowrap text-slate-700 hover:bg-slate-100"
        >
          {state.label}
          <ChevronDown size={14} />
        </button>
        {menuOpen && (
          <div
            role="menu"
            className="absolute top-9 left-0 z-20 w-48 rounded-lg bg-white py-1 shadow-lg ring-1 ring-slate-200"
          >
            {menuItems.map((item) => (
              <button
                key={item.testId}
                type="button"
                role="menuitem"
                data-testid={item.testId}
                onClick={() => choose(item.apply)}
                className={`block w-full px-3 py-1.5 text-left text-sm ${item.active ? 'bg-indigo-50 font-semibold text-indigo-700' : 'text-slate-700 hover:bg-slate-50'}`}
              >
                {item.label}
              </button>
            ))}
          </div>
        )}
      </div>
      {/* Fragments, not wrappers with display: contents: this web view left a removed
          wrapper's room in the row. */}
      {tools.map(
        (tool, i) =>
          shown.has(tool.id) && (
            <Fragment key={tool.id}>
              {tools.slice(0, i).every((before) => before.group !== tool.group || !shown.has(before.id)) && (
                <Separator />
              )}
              <ToolButton
                title={tool.title}
                testId={tool.testId}
                active={tool.active}
                activeClass={tool.activeClass}
                disabled={tool.disabled}
                onClick={tool.run}
              >
                {tool.icon}
              </ToolButton>
            </Fragment>
          ),
      )}
      <div ref={actions} className="ml-auto flex shrink-0 items-center gap-1.5 pl-1">
        {onAiWrite && (
          <button
            type="button"
            data-testid="btn-tiptap-ai-write"
            title={t.editor.aiWriteTooltip}
            disabled={aiWriting}
            onClick={onAiWrite}
            className="flex h-8 items-center gap-1.5 rounded-lg bg-gradient-to-r from-indigo-600 to-violet-600 px-3 text-xs font-semibold whitespace-nowrap text-white hover:from-indigo-700 hover:to-violet-700 disabled:cursor-not-allowed disabled:opacity-70"
          >
            {aiWriting ? (
              <LoaderCircle size={14} className="animate-spin" />
            ) : (
              <Sparkles size={14} aria-hidden="true" />
            )}
            {aiWriting ? writingLabel(t, writingProgress, t.editor.aiWriting) : t.editor.aiWrite}
          </button>
        )}
        {aiWriting && onStopWriting && (
          // Only its icon: the bar's room is for the tools.
          <button
            type="button"
            data-testid="btn-tiptap-stop-writing"
            onClick={onStopWriting}
            title={t.frame.stopWriting}
            aria-label={t.frame.stopWriting}
            className="flex h-8 w-8 items-center justify-center rounded-lg text-rose-700 ring-1 ring-rose-200 hover:bg-rose-50"
          >
            <Square size={12} />
          </button>
        )}
        {/* With every tool in the bar, it has nothing to offer. */}
        <div ref={more} className="relative">
          <ToolButton
            title={t.editor.moreTools}
            testId="btn-tiptap-more"
            active={moreOpen}
            onClick={() => setMoreOpen((open) => overflow.length > 0 && !open)}
          >
            <Ellipsis size={16} />
          </ToolButton>
          {moreOpen && (
            <div
              role="menu"
              data-testid="editor-toolbar-overflow"
              className="absolute top-9 right-0 z-20 w-64 rounded-lg bg-white py-1 shadow-lg ring-1 ring-slate-200"
            >
              {overflow.map((tool) => (
                <button
                  key={tool.id}
                  type="button"
                  data-testid={tool.testId}
                  disabled={tool.disabled}
                  {...(tool.active === undefined
                    ? { role: 'menuitem' }
                    : { role: 'menuitemcheckbox', 'aria-checked': tool.active })}
                  onClick={() => {
                    setMoreOpen(false);
                    tool.run();
                  }}
                  className={`flex w-full items-center gap-2.5 px-3 py-1.5 text-left text-sm disabled:cursor-not-allowed disabled:opacity-40 ${tool.active ? 'bg-indigo-50 font-semibold text-indigo-700' : 'text-slate-700 hover:bg-slate-50'}`}
                >
                  {tool.icon}
                  {tool.title}
                </button>
              ))}
            </div>
          )}
        </div>
      </div>
    </div>
  );
});
