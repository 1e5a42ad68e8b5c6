// One collapsible section of the SEO column: a mark, a title, a count and a chevron, and its
// rows when open. Each section of the column is one of these, so a new one is one more.
import type { ReactNode } from 'react';
import { AlertTriangle, Check, ChevronDown, ChevronUp, Minus } from 'lucide-react';
import type { GroupMark } from './seoGroups';

const marks: Record<GroupMark, { tone: string; icon: ReactNode }> = {
  all: { tone: 'bg-emerald-500', icon: <Check size={12} /> },
  some: { tone: 'bg-amber-500', icon: <AlertTriangle size={11} /> },
  none: { tone: 'bg-slate-300', icon: <Minus size={12} /> },
};

export interface ColumnSectionProps {
  testId: string; // the header button's
  title: string;
  mark: GroupMark;
  count: string;
  open: boolean;
  onToggle: () => void;
  children: ReactNode;
}

export default function ColumnSection({ testId, title, mark, count, open, onToggle, children }: ColumnSectionProps) {
  return (
    <section className="rounded-lg ring-1 ring-slate-100">
      <button
        type="button"
        data-testid={testId}
        aria-expanded={open}
        onClick={onToggle}
        className="flex w-full items-center gap-2 px-3 py-2 text-left hover:bg-slate-50"
      >
        <span
          data-mark={mark}
          className={`flex h-5 w-5 items-center justify-center rounded-full text-white ${marks[mark].tone}`}
        >
          {marks[mark].icon}
        </span>
        <span className="flex-1 text-xs font-semibold text-slate-800">{title}</span>
        <span className="text-[11px] font-semibold text-slate-500">{count}</span>
        {open ? (
          <ChevronUp size={14} className="text-slate-400" />
        ) : (
          <ChevronDown size={14} className="text-slate-400" />
        )}
      </button>
      {open && <ul className="border-t border-slate-100 px-3 py-1.5 text-[11px]">{children}</ul>}
    </section>
  );
}
