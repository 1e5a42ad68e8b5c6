// Stand-in for the view's page until it is built.
import { useTexts } from '../i18n';
import ViewPlaceholder from './ViewPlaceholder';

export default function AuditView() {
  const t = useTexts();
  return <ViewPlaceholder title={t.seoAudit.pageTitle} testId="page-seo-audit" />;
}
