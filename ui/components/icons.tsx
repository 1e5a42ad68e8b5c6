// The frame's icons: lucide's line icons at the sizes the frame uses, and the brand mark. Icons,
// not emoji, wherever a picture is only decoration: a machine without an emoji font draws emoji
// as empty boxes.
import {
  AlignLeft,
  ChartLine,
  Check,
  ChevronDown,
  EllipsisVertical,
  FileText,
  History,
  Info,
  PenLine,
  Plus,
  Repeat2,
  Send,
  Settings,
  Sparkles,
} from 'lucide-react';

export function LogoMark() {
  return (
    <span className="flex h-9 w-9 items-center justify-center rounded-xl bg-gradient-to-br from-indigo-500 to-violet-600 text-white">
      <svg
        width={20}
        height={20}
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth="2.5"
        strokeLinecap="round"
        strokeLinejoin="round"
        aria-hidden="true"
      >
        <path d="M4 5l8 14 8-14" />
      </svg>
    </span>
  );
}

export const PenIcon = () => <PenLine size={18} aria-hidden="true" />;
export const LibraryIcon = () => <FileText size={18} aria-hidden="true" />;
export const AuditIcon = () => <ChartLine size={18} aria-hidden="true" />;
export const SettingsIcon = () => <Settings size={18} aria-hidden="true" />;
export const AboutIcon = () => <Info size={18} aria-hidden="true" />;
export const PlusIcon = () => <Plus size={16} aria-hidden="true" />;
export const MenuLinesIcon = () => <AlignLeft size={16} aria-hidden="true" />;
export const HistoryIcon = () => <History size={16} aria-hidden="true" />;
export const MoreIcon = () => <EllipsisVertical size={16} aria-hidden="true" />;
export const ChevronIcon = () => <ChevronDown size={14} aria-hidden="true" />;
export const CheckIcon = () => <Check size={14} aria-hidden="true" />;
export const RepurposeIcon = () => <Repeat2 size={16} aria-hidden="true" />;
export const PublishIcon = () => <Send size={16} aria-hidden="true" />;
// Leads the labels of the buttons that have the AI write.
export const SparkIcon = () => <Sparkles size={14} aria-hidden="true" />;
