// The audit centre's one call to the host: the full checklist of the article on show, asked
// again whenever that article changes (the host scores; the page never does).
import { useEffect, useState } from 'react';
import { callHost, type Article, type SeoReport } from '../bridge';

export function useSeoReport(article: Article | null): SeoReport | null {
  const [answer, setAnswer] = useState<{ article: Article; report: SeoReport | null } | null>(null);

  useEffect(() => {
    if (!article) return;
    let current = true;
    callHost('article_seo_report', { articleId: article.id }).then(
      (report) => current && setAnswer({ article, report }),
      () => current && setAnswer({ article, report: null }),
    );
    return () => {
      current = false;
    };
  }, [article]);

  // Another article's answer is not shown; this article's last one stays until the next arrives.
  return answer && article && answer.article.id === article.id ? answer.report : null;
}
