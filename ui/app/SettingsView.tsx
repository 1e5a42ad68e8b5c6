// Stand-in for the view's page until it is built.
import { useTexts } from '../i18n';
import ViewPlaceholder from './ViewPlaceholder';

export default function SettingsView() {
  const t = useTexts();
  return <ViewPlaceholder title={t.settings.pageTitle} testId="page-settings" />;
}
