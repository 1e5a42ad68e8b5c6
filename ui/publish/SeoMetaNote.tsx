// Under a WordPress result whose post went without the SEO title and description: why, and
// how to add the plugin that lets them through.
import { TriangleAlert } from 'lucide-react';
import { useTexts } from '../i18n';

export default function SeoMetaNote() {
  const t = useTexts();
  return (
    <p
      data-testid="publish-seo-meta-note"
      className="mt-2 flex items-start gap-1.5 rounded-lg bg-amber-50 px-3 py-2 text-xs text-amber-800 ring-1 ring-amber-200"
    >
      <TriangleAlert size={14} className="mt-0.5 shrink-0" />
      <span>{t.seoPlugin.notSent}</span>
    </p>
  );
}
