// The frame of a view whose page is not built yet: its title and the way back.
import Button from '../components/Button';
import { useTexts } from '../i18n';
import { showView } from './viewStore';

export default function ViewPlaceholder({ title, testId }: { title: string; testId: string }) {
  const t = useTexts();
  return (
    <section data-testid={testId} className="flex flex-1 flex-col items-start gap-4 overflow-auto p-8">
      <h1 className="text-2xl font-bold text-slate-800">{title}</h1>
      <Button onClick={() => showView('workspace')}>{t.common.backToWorkspace}</Button>
    </section>
  );
}
