// Stand-in for the view's page until it is built.
import { useTexts } from '../i18n';
import ViewPlaceholder from './ViewPlaceholder';

export default function ArticlesView() {
  const t = useTexts();
  return <ViewPlaceholder title={t.articles.pageTitle} testId="page-my-articles" />;
}
