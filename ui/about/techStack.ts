// What the program is made of, as the about page tells it.
import type { Texts } from '../i18n';

export interface TechEntry {
  name: string;
  role: string;
  description: string;
}

export function techStack(t: Texts): TechEntry[] {
  const a = t.aboutPage;
  return [
    { name: 'GTK 3 + WebKitGTK', role: a.techDesktopRole, description: a.techDesktopDesc },
    { name: 'React 19 + TypeScript', role: a.techInterfaceRole, description: a.techInterfaceDesc },
    { name: 'TipTap 3', role: a.techEditorRole, description: a.techEditorDesc },
    { name: 'Google Gemini', role: a.techAiRole, description: a.techAiDesc },
    { name: 'Tailwind CSS 4', role: a.techStylingRole, description: a.techStylingDesc },
    { name: 'Vitest + GoogleTest + WebDriver', role: a.techTestsRole, description: a.techTestsDesc },
  ];
}
