// Stand-in for the panel until it is built: an overlay with its close button.
import type { Article } from '../bridge';
import Button from '../components/Button';
import Dialog from '../components/Dialog';

export interface RepurposePanelProps {
  article: Article;
  onClose: () => void;
}

export default function RepurposePanel({ article, onClose }: RepurposePanelProps) {
  return (
    <Dialog label="RepurposePanel" onClose={onClose} className="max-w-lg">
      <div className="flex flex-col gap-4 p-6">
        <p className="text-sm text-slate-700">{article.title}</p>
        <Button onClick={onClose}>×</Button>
      </div>
    </Dialog>
  );
}
