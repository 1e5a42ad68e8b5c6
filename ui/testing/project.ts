// Small project fixtures for page tests, and a frame opened on them without the start-up gate.
import type { Article, PageSettings } from '../bridge/protocol';
import { openProject } from '../state/projectStore';

export function makeArticle(id: string, changes: Partial<Article> = {}): Article {
  return {
    id,
    title: `Bài ${id}`,
    content: `# Bài ${id}\n\nNội dung.`,
    focusKeyword: '',
    metaDescription: '',
    tone: '',
    targetAudience: '',
    lsiKeywords: [],
    contentType: 'blog',
    createdAt: 1,
    updatedAt: 1,
    ...changes,
  };
}

export function makeSettings(changes: Partial<PageSettings> = {}): PageSettings {
  return {
    geminiApiKey: '',
    geminiApiKeys: [],
    activeKeyIndex: 0,
    geminiModel: 'gemini-2.5-pro',
    autoSave: true,
    language: 'vi',
    ...changes,
  };
}

export function openTestProject(articles: Article[], settings: PageSettings = makeSettings()): void {
  openProject({
    articles,
    settings,
    recovered: false,
    saveStatus: { status: 'saved', error: '', change: 0 },
    localStorage: { rewrite: {}, remove: [] },
  });
}
