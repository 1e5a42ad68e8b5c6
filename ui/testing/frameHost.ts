// A fake host able to carry the whole frame: the close guard, the model catalogue, and the
// article list's delete, which answers like the host (the new list arrives as an event).
import type { Article } from '../bridge/protocol';
import { getProject } from '../state/projectStore';
import { installFakeHost, type FakeHandlers, type FakeHost } from './fakeHost';

export const catalogue = [
  { id: 'gemini-2.5-pro', name: 'Gemini 2.5 Pro', badge: 'Pro', description: 'Sâu sắc' },
  { id: 'gemini-2.5-flash', name: 'Gemini 2.5 Flash', badge: 'Nhanh', description: 'Nhanh' },
  { id: 'custom', name: 'Tùy chỉnh', badge: '', description: 'Mã riêng' },
];

export function installFrameHost(handlers: FakeHandlers = {}): FakeHost {
  const host: FakeHost = installFakeHost({
    register_close_handler: () => null,
    unregister_close_handler: () => null,
    model_catalogue: () => catalogue,
    project_delete_article: ({ id }) => {
      const articles: Article[] = getProject().articles.filter((a) => a.id !== id);
      host.emit('project-articles', { articles });
      return null;
    },
    ...handlers,
  });
  return host;
}
