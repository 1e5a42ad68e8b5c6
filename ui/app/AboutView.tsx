// Stand-in for the view's page until it is built.
import { useTexts } from '../i18n';
import ViewPlaceholder from './ViewPlaceholder';

export default function AboutView() {
  const t = useTexts();
  return <ViewPlaceholder title={t.about.pageTitle} testId="page-about" />;
}
