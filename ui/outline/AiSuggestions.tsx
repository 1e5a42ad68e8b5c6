// The outline run's suggested titles and meta description, beside what the article holds: a
// run fills only empty fields, so a typed title or description stays, and one click here
// takes a suggestion instead.
import type { Article } from '../bridge';
import { useTexts } from '../i18n';
import { changeArticle } from './outlineActions';

function Suggestion({
  testId,
  text,
  inUse,
  onUse,
}: {
  testId: string;
  text: string;
  inUse: boolean;
  onUse: () => void;
}) {
  const t = useTexts();
  return (
    <li className="flex items-start gap-2">
      <span className="min-w-0 flex-1 text-xs leading-snug text-slate-700 [overflow-wrap:anywhere]">{text}</span>
      {inUse ? (
        <span className="shrink-0 text-[10px] font-semibold whitespace-nowrap text-emerald-600">
          {t.suggestions.inUse}
        </span>
      ) : (
        <button
          type="button"
          data-testid={testId}
          onClick={onUse}
          className="shrink-0 rounded-md px-2 py-0.5 text-[11px] font-semibold whitespace-nowrap text-indigo-700 ring-1 ring-indigo-200 hover:bg-indigo-50"
        >
          {t.suggestions.use}
        </button>
      )}
    </li>
  );
}

export default function AiSuggestions({ article }: { article: Article }) {
  const t = useTexts();
  const titles = article.outline?.titles.filter((title) => title.trim() !== '') ?? [];
  const meta = article.outline?.metaDescription ?? '';
  if (titles.length === 0 && !meta.trim()) return null;
  return (
    <section data-testid="outline-ai-suggestions" className="rounded-lg px-3 py-2.5 ring-1 ring-slate-200">
      <p className="mb-1.5 text-xs font-semibold text-slate-700">{t.suggestions.title}</p>
      {titles.length > 0 && (
        <>
          <p className="mb-1 text-[10px] font-semibold tracking-wide text-slate-400 uppercase">
            {t.suggestions.titles}
          </p>
          <ul className="mb-2 flex flex-col gap-1.5">
            {titles.map((title, i) => (
              <Suggestion
                key={i}
                testId={`btn-use-title-${i + 1}`}
                text={title}
                inUse={article.title === title}
                onUse={() => changeArticle(article.id, { title })}
              />
            ))}
          </ul>
        </>
      )}
      {meta.trim() && (
        <>
          <p className="mb-1 text-[10px] font-semibold tracking-wide text-slate-400 uppercase">{t.suggestions.meta}</p>
          <ul className="flex flex-col gap-1.5">
            <Suggestion
              testId="btn-use-meta"
              text={meta}
              inUse={article.metaDescription === meta}
              onUse={() => changeArticle(article.id, { metaDescription: meta })}
            />
          </ul>
        </>
      )}
    </section>
  );
}
