// The one list of what the page may ask the host and what the host tells the page.
// Command names are the host's (snake case); each entry gives the argument object and the
// result. Events are kebab case with their payloads. Add your entries to both maps.

export interface AppInfo {
  name: string;
  version: string;
}

// The stored project as the page mirrors it (core/project). Members the page does not know
// travel along unchanged.
export interface OutlineItem {
  heading: string;
  level: number;
  keyPoints: string[];
}
export interface FaqItem {
  question: string;
  answer: string;
}
export interface ArticleOutline {
  searchIntent: string;
  metaDescription: string;
  titles: string[];
  outline: OutlineItem[];
  faq: FaqItem[];
}
export interface Article {
  id: string;
  title: string;
  content: string;
  focusKeyword: string;
  metaDescription: string;
  tone: string;
  targetAudience: string;
  lsiKeywords: string[];
  contentType: 'blog' | 'tiktok' | 'youtube' | 'pr';
  createdAt: number;
  updatedAt: number;
  outline?: ArticleOutline;
  searchIntent?: string;
  featuredImage?: string;
  [member: string]: unknown;
}
// Gemini keys never reach the page: the key in use and the pool come masked.
export interface MaskedApiKey {
  position: number;
  masked: string;
  // Set while the key rests after Gemini answered that its per-day quota is used up: the
  // moment (ms since the epoch) of the next midnight US Pacific time. The row shows
  // "Hết hạn ngạch hôm nay" / "Daily quota used up" while Date.now() is before it; rotation
  // skips the key meanwhile unless every key rests.
  restingUntil?: number;
}
export interface PageSettings {
  geminiApiKey: string; // masked, "" when no key is set
  geminiApiKeys: MaskedApiKey[];
  activeKeyIndex: number;
  geminiModel: string;
  customModelId?: string;
  autoSave: boolean;
  language: 'vi' | 'en';
  [member: string]: unknown;
}
export interface SaveStatus {
  status: 'saved' | 'saving' | 'error';
  error: string;
}
// A status as the host reports it, with the number of the latest change of the project when it
// was reported (it only grows): a report covers every change whose number is at most that.
export interface SaveStatusReport extends SaveStatus {
  change: number;
}
export interface StartupPayload {
  articles: Article[];
  settings: PageSettings;
  recovered: boolean;
  saveStatus: SaveStatusReport;
  // What the page does to its local storage now that start-up has succeeded.
  localStorage: { rewrite: Record<string, string>; remove: string[] };
}
// An article that changed in a stored version, against the version before it; its words as
// the SEO audit counts the stored Markdown.
export interface VersionChange {
  id: string;
  title: string;
  words: number;
  previousWords: number | null; // null: the article was added in this version
  removed: boolean;
}
export interface SavedVersion {
  revision: number;
  savedAt: number;
  articleCount: number;
  checkpoint: boolean;
  changedCount: number;
  changes: VersionChange[] | null; // at most three named; null for the oldest version
}

// The open article's on-page audit, computed by the host (core/seo) whenever the title, lead,
// focus keyword, related keywords or body change.
export interface SeoCheck {
  id: string;
  title: string;
  passed: boolean;
  weight: number;
  points: number;
  feedback: string;
  group: 'onpage' | 'content' | 'density';
}
// A finding beside the checks, which earns no points. `figures.state` names which of its
// messages applies; the page words it in the interface language from the figures, and
// `message` is the host's Vietnamese wording.
export type SeoInsightId =
  | 'KEYWORD_WITHOUT_MARKS'
  | 'KEYWORD_SPELLING_VARIANT'
  | 'SENTENCE_LENGTH'
  | 'PARAGRAPH_LENGTH'
  | 'SUBHEADING_DISTRIBUTION'
  | 'IMAGE_ALT'
  | 'SERP_TITLE_WIDTH'
  | 'SERP_DESCRIPTION_WIDTH';
export interface SeoInsight {
  id: SeoInsightId;
  passed: boolean;
  message: string;
  figures: { state: string } & Record<string, string | number | null>;
  group: 'onpage' | 'content' | 'readability' | 'density';
}
// One line of a search result: shown is cut at the last whole word that fits, "…" included;
// widthPx is the whole text's width in Arial's metrics, null when the host has no font to
// measure with.
export interface SerpLine {
  shown: string;
  widthPx: number | null;
  limitPx: number;
  cut: boolean;
}
export interface SerpPreview {
  desktop: { title: SerpLine; description: SerpLine };
  mobile: { description: SerpLine };
  slug: string; // the title as the end of an address
}
export interface SeoReport {
  totalScore: number;
  checklist: SeoCheck[];
  // The body's words as the checks count them: the one word count the editor's footer, the
  // library, the publish panel and the checks' own feedback show.
  wordCount: number;
  insights: SeoInsight[];
  serp: SerpPreview;
}

// The editor's body as the host mirrors it (host/commands/editor_commands.cc). The host keeps,
// for the open article, the editor's top-level blocks as HTML and a document version. The page
// sends only the blocks a transaction touched; the host splices them in, converts the whole
// body to Markdown, stores it and scores it. A body change that did not come from the editor
// (AI writing, an applied rewrite, a restored version) bumps the version and arrives as
// "editor-document"; a change based on an older version is ignored.
export interface EditorOpened {
  version: number;
  html: string; // MarkdownToHtml of the stored content
  report: SeoReport;
}
export interface ArticleChanges {
  id: string;
  base: { updatedAt: number; length: number };
  changes: { [K in keyof Article]?: Article[K] | null };
  content?: { at: number; remove: number; insert: string };
}

export interface EditorSplice {
  articleId: string;
  version: number;
  from: number; // first top-level block replaced
  to: number; // one past the last block replaced (from === to inserts)
  blocks: string[]; // the new blocks' HTML
}
// `change`: the number a save status must have reached to cover the stored splice.
export type EditorChangeResult = { applied: true; report: SeoReport; change: number } | { applied: false };

// Channel outputs of one article (core/repurpose). A scene is the object the AI wrote, its
// members as it gave them.
export type RepurposeKind = 'rewrite' | 'video' | 'social' | 'newsletter';
export type RepurposeTone = 'expert' | 'conversational' | 'comparison' | 'action_driven';
export interface VideoScene {
  sceneNumber?: number;
  timeRange?: string;
  visualCue?: string;
  voiceover?: string;
  soundEffect?: string;
  [member: string]: unknown;
}
export interface VideoScript {
  title: string;
  hook: string;
  targetDuration: string;
  scenes: VideoScene[];
  callToAction: string;
  hashtags: string[];
}
export interface SocialPost {
  platform: string;
  hook: string;
  body: string;
  callToAction: string;
  hashtags: string[];
}
export interface EmailNewsletter {
  subjectLines: string[];
  previewText: string;
  greeting: string;
  body: string;
  callToAction: { buttonText: string; targetUrlHint: string };
  signOff: string;
}
export type RepurposeResult = { markdown: string } | VideoScript | SocialPost | EmailNewsletter;

// The Gemini side (host/commands/ai_commands.cc). Keys never reach the page: a key is named
// by its pool position.
export interface ModelInfo {
  id: string;
  name: string;
  badge: string;
  description: string;
}
export interface KeyTestResult {
  success: boolean;
  message: string; // one line
  details?: string; // what the server said, for "Chi tiết"
}
export type OutlineRunResult =
  { status: 'done'; article: Article | null; undoId?: number } | { status: 'needsApiKey' } | { status: 'missing' };
export type WriteRunResult =
  | { status: 'written'; article: Article | null }
  | { status: 'needsApiKey' }
  | { status: 'busy' }
  | { status: 'stopped' } // stop_writing ended the run; the article is as it was
  | { status: 'missing' };
export interface KeyRotationNotice {
  previousIndex: number;
  nextIndex: number;
  reason: 'Quota Exceeded' | 'Quota or Network Failover';
}

// Publishing (host/commands/publish_commands.cc). Records are the tab's fields as typed; the
// host saves them into the vault (over what is stored there) before it tests or publishes.
// Stored secrets never reach the page: a stored record comes with each secret masked (eight
// "•" and the last four characters). Sent back unchanged, a masked secret stands for the
// stored one, as long as the record names the address it was stored for (else the host
// refuses and asks for it again); any other text holding the eight "•" is refused; a text
// without them is a new secret.
export interface WordPressRecord {
  siteUrl: string;
  username: string;
  applicationPassword: string;
}
export interface HaravanRecord {
  shopDomain: string;
  accessToken: string;
  blogId?: string;
}
export interface WebhookRecord {
  webhookUrl: string;
  secretToken?: string;
}
export type PublishStatus = 'draft' | 'publish';
export interface PublishResult {
  platform: 'wordpress' | 'haravan' | 'webhook';
  success: boolean;
  postId?: number | string;
  postUrl?: string;
  message: string;
  details?: string; // what the server or the network said, for "Chi tiết"
  // An update found the post it was to update gone from the site: offer a new post.
  postMissing?: true;
  // WordPress, on success: whether the SEO title, description and focus keyword went with
  // the post (false: the site lacks the companion plugin that registers their meta keys).
  seoMetaSent?: boolean;
}
// A stored record for a tab's fields: the fields with every secret masked, and for each secret
// field whether a secret is stored.
export interface StoredConnection<R> {
  record: R;
  stored: Partial<Record<keyof R, boolean>>;
}
// Each tab's stored record, null for a section the vault does not have.
export interface PublishConnectionRecords {
  wordpress: StoredConnection<WordPressRecord> | null;
  haravan: StoredConnection<Required<HaravanRecord>> | null;
  webhook: StoredConnection<Required<WebhookRecord>> | null;
}
// The post an article was published as on the site a record names (kept with the article as
// its "publishedPosts" member, so backups carry it).
export interface RememberedPost {
  postId: number | string;
  postUrl?: string;
}
// A category or tag of the site (names with their HTML entities decoded); a choice without
// id is a name the host creates on the site.
export interface SiteTerm {
  id: number;
  name: string;
}
export type Taxonomy = 'categories' | 'tags';
// How many of each the host read of the site (at most 1,000 each).
export type SiteTermCounts = Record<Taxonomy, number>;
export interface TermChoice {
  id?: number;
  name: string;
}
// What a WordPress publish carries beyond the fields, each optional (absent: as before).
export interface WordPressPublishChoices {
  update?: boolean; // update the remembered post instead of creating one
  categories?: TermChoice[];
  tags?: TermChoice[];
  featuredImage?: boolean; // upload the stored article's featuredImage and set it on the post
  scheduledAt?: number; // ms since the epoch, in the future: sent as a scheduled post
}

// A post of the writer's WordPress site to link to from an article (core/publish/internal_links.h):
// at most 10, best first, never the post the article was published as.
export interface InternalLinkSuggestion {
  postId: number;
  title: string; // plain text
  link: string; // an http(s) address
  phrase: string; // the article's phrase it matched (focus keyword, related keyword or H2)
  anchor?: string; // the phrase's first plain occurrence in the body, as written there
}

// The other views: library, audit centre, settings (host/commands/library_commands.cc and
// host/commands/settings_commands.cc).
//
// Library figures: the host keeps each article's SEO score (ScoreArticleSeo of title, meta
// description, focus keyword, related keywords and body) and word count, and the totals over
// the whole list. The page asks once with library_summary when it mounts, then follows two
// events: "article-figures" after one article's scored fields changed (its figures and the new
// totals, so a keystroke costs one article), "library-summary" after the list changed as a
// whole (new, duplicate, delete, restore, reset, a restored version). The page never scores.
// The audit centre's four statistics are the same totals.
// The vault commands (read_secret_vault, write_secret_vault) hand the page the `gemini`
// section with masked keys only (geminiApiKey and each geminiApiKeys entry as eight "•" and
// the last four characters); a write whose gemini section would replace stored keys with
// masked ones is refused (a section equal to the masked view of the stored one keeps the
// stored keys). Keys go in through the key_pool_* commands below.
// A 1,000-article backup for the library benchmark: bench/make_library_backup.py (see its
// header); restore it with project_restore_backup.
export interface ArticleFigures {
  id: string;
  seoScore: number;
  wordCount: number;
}
export interface LibraryTotals {
  articleCount: number;
  averageScore: number; // mean seoScore rounded to the nearest integer, 0 with no articles
  totalWords: number;
  excellentCount: number; // seoScore >= 80
  needsWorkCount: number; // seoScore < 60
}
export interface LibrarySummary {
  figures: ArticleFigures[]; // in store order
  totals: LibraryTotals;
}
// The key pool after an add: how many keys went in. A bulk add also tells how many non-empty
// lines the text held (0: nothing happens, the page stays in bulk mode).
export interface KeyPoolChange {
  settings: PageSettings;
  added: number;
  lines: number;
}

// The protected vault file (host/commands/vault_commands.cc), every secret in `data` masked.
// The host's own stores reach the vault directly; the page keeps these two for its shape.
export interface VaultDocument {
  revision: number;
  data: Partial<Record<'gemini' | 'wordpress' | 'haravan' | 'webhook', Record<string, unknown>>>;
  mode: 'protected' | 'session';
}

export interface HostCommands {
  app_info: { args: Record<string, never>; result: AppInfo };
  read_secret_vault: { args: Record<string, never>; result: VaultDocument };
  write_secret_vault: { args: { data: VaultDocument['data']; expectedRevision: number }; result: VaultDocument };
  // Window facilities behind onCloseRequested / destroyWindow.
  register_close_handler: { args: Record<string, never>; result: null };
  unregister_close_handler: { args: Record<string, never>; result: null };
  destroy_window: { args: Record<string, never>; result: null };
  // The stored project (host/commands/project_commands.cc).
  startup_run: { args: { legacy: Record<string, string> }; result: StartupPayload };
  startup_recovery_dump: { args: { legacyArticles: string | null }; result: { fileName: string } };
  project_update_article: { args: { id: string; changes: Partial<Article> }; result: Article | null };
  project_article: { args: { id: string }; result: { article: Article | null } };
  project_set_settings: { args: { settings: PageSettings }; result: PageSettings };
  project_checkpoint: { args: Record<string, never>; result: SaveStatus };
  project_retry: { args: Record<string, never>; result: SaveStatus };
  project_history: { args: Record<string, never>; result: SavedVersion[] };
  // Replacements from outside the editor (a restored version, an applied rewrite, an outline
  // run) save a checkpoint first and answer an undoId; the latest one can be undone once.
  project_restore_version: { args: { revision: number }; result: { activeArticleId: string | null; undoId: number } };
  project_undo_replacement: { args: { undoId: number }; result: { articleId: string | null } };
  project_export_backup: { args: Record<string, never>; result: { fileName: string } };
  // A file written to Downloads, selected in the file manager (else the folder opened).
  open_downloads_folder: { args: { fileName: string }; result: { shown: 'file' | 'folder' } };
  project_read_backup: { args: { text: string }; result: { count: number } };
  project_restore_backup: { args: { text: string }; result: { count: number } };
  // While the AI writes, a close asks first (askStopWriting); {stopWriting: true} is the
  // user's answer: the run ends storing nothing, everything else is saved, then destroy.
  project_close_request: { args: { stopWriting?: boolean }; result: { destroy: boolean; askStopWriting: boolean } };
  // One repurposing run on a stored article (host/commands/repurpose_commands.cc): a rewrite
  // answers { markdown }, the other kinds their record.
  repurpose_article: {
    args: {
      articleId: string;
      kind: RepurposeKind;
      tone?: RepurposeTone;
      durationSeconds?: number;
      platform?: 'facebook' | 'linkedin';
    };
    result: RepurposeResult;
  };
  repurpose_rewrite_preview: {
    args: { articleId: string; markdown: string };
    result: { title: string; words: number; newWords: number };
  };
  repurpose_apply_rewrite: { args: { articleId: string; markdown: string }; result: { undoId: number } };
  // AI actions and key tools (host/commands/ai_commands.cc). Alerts and failures reject with
  // the sentence to show.
  generate_outline: { args: { articleId: string }; result: OutlineRunResult };
  write_article: { args: { articleId: string }; result: WriteRunResult };
  ai_writing_state: { args: Record<string, never>; result: { writing: boolean } };
  model_catalogue: { args: Record<string, never>; result: ModelInfo[] };
  list_models: { args: { position?: number }; result: ModelInfo[] };
  test_api_key: { args: { position: number; model: string; customModelId?: string }; result: KeyTestResult };
  // The publish panel's actions. An alert (a required field empty, an article without text)
  // rejects with the sentence to show; every other outcome, failures included, is the result.
  test_wordpress_connection: { args: { record: WordPressRecord }; result: PublishResult };
  test_haravan_connection: { args: { record: HaravanRecord }; result: PublishResult };
  test_webhook_connection: { args: { record: WebhookRecord }; result: PublishResult };
  // A publish that created or updated a post remembers it with the article; one that found
  // its post gone (postMissing) forgets it. The change arrives as "project-article". A
  // scheduledAt not in the future rejects with "Thời điểm hẹn giờ đăng phải ở sau thời điểm
  // hiện tại.". A featured image that cannot be set leaves the post published and the result
  // says why.
  publish_wordpress: {
    args: { record: WordPressRecord; articleId: string; status: PublishStatus } & WordPressPublishChoices;
    result: PublishResult;
  };
  publish_haravan: {
    args: { record: HaravanRecord; articleId: string; status: PublishStatus; update?: boolean };
    result: PublishResult;
  };
  publish_webhook: { args: { record: WebhookRecord; articleId: string; status: PublishStatus }; result: PublishResult };
  // What the publish panel loads when it opens: the stored records, the post it may offer to
  // update for the site as typed (no network), and the site's categories and tags (read with
  // the record as typed, not saved; an empty field rejects with "Vui lòng điền đầy đủ thông
  // tin kết nối WordPress.", a failure with its redacted sentence; see below).
  publish_connection_records: { args: Record<string, never>; result: PublishConnectionRecords };
  publish_remembered_post: {
    args: { platform: 'wordpress' | 'haravan'; record: WordPressRecord | HaravanRecord; articleId: string };
    result: RememberedPost | null;
  };
  // The site's categories and tags (host/commands/wordpress_terms_commands.cc): read by the
  // host, one read at a time (a newer one, or wordpress_site_terms_cancel when the panel
  // closes, stops it: it rejects with "Đã dừng đọc chuyên mục và thẻ của trang WordPress.");
  // then, as the user types, at most twenty matches of the site the record names.
  wordpress_site_terms: { args: { record: WordPressRecord }; result: SiteTermCounts };
  wordpress_term_matches: {
    args: { record: WordPressRecord; taxonomy: Taxonomy; query: string };
    result: SiteTerm[];
  };
  wordpress_site_terms_cancel: { args: Record<string, never>; result: null };
  // The editor's body (host/commands/editor_commands.cc): open the pane on an article, hand
  // over the editor's blocks once it has loaded a version (not an edit), then one splice per
  // transaction that changed the document.
  editor_open: { args: { articleId: string }; result: EditorOpened };
  editor_sync: { args: { articleId: string; version: number; blocks: string[] }; result: null };
  editor_change: { args: EditorSplice; result: EditorChangeResult };
  // Ends a writing run after the request in flight; the article stays as it was.
  stop_writing: { args: Record<string, never>; result: { stopping: boolean } };
  // Word export of one article into Downloads under the next free name; rejects with the
  // refusal for an article without content.
  export_docx: { args: { articleId: string }; result: { fileName: string } };
  // The system clipboard.
  clipboard_write_text: { args: { text: string }; result: null };
  // Checkpoint, then the library becomes the one sample article; rejects with the sentence
  // when the checkpoint fails.
  project_reset_sample: { args: Record<string, never>; result: { activeArticleId: string } };
  // The library's article operations. A new article and a copy go to the front of the list;
  // a delete takes a checkpoint first and rejects with the refusal sentence when it fails.
  project_new_article: { args: Record<string, never>; result: { article: Article } };
  project_duplicate_article: { args: { id: string }; result: { article: Article } };
  project_delete_article: { args: { id: string }; result: null };
  // New ids are "art-" + milliseconds, unique even for two articles made in one millisecond.
  // Selection stays the page's: after a delete the page makes the first remaining article
  // active. The list change reaches the page as "project-articles" and "library-summary".
  library_summary: { args: Record<string, never>; result: LibrarySummary };
  // The articles a library search finds, in store order: exact when the query (tone placement
  // and composition aside) is in the title, focus keyword or meta description as written, else
  // found with marks dropped on both sides (đ as d) in the title or focus keyword.
  library_search: { args: { query: string }; result: { matches: { id: string; exact: boolean }[] } };
  // The audit centre's checklist of any stored article (null: no such article).
  article_seo_report: { args: { articleId: string }; result: SeoReport | null };
  // The key pool (Gemini tab). Keys go in and never come out: every answer carries the
  // settings with masked keys. An add trims the key; an empty one changes nothing
  // (added 0); one already in the list rejects with "Key này đã có trong danh sách!". A bulk
  // add takes the text area as typed: lines trimmed, blanks dropped, keys already listed or
  // repeated skipped. Delete and set active take a pool position; a delete keeps the active
  // position unless it is now past the end (then the last, 0 when empty). Each change saves.
  key_pool_add: { args: { key: string }; result: KeyPoolChange };
  key_pool_add_bulk: { args: { text: string }; result: KeyPoolChange };
  key_pool_delete: { args: { position: number }; result: PageSettings };
  key_pool_set_active: { args: { position: number }; result: PageSettings };
  // list_models without a position scans with the active key (else the first); with no key
  // it rejects with "Vui lòng thêm ít nhất một API Key trước khi quét mô hình.".
  // test_api_key and every AI call mark a key resting on a per-day quota answer (see
  // MaskedApiKey.restingUntil); a successful test ends the rest.
  // The Settings page's WordPress tab: the stored record (null when none, the password masked) to fill the fields;
  // a test that saves the record only after it succeeded (an empty field rejects with
  // "Vui lòng điền đầy đủ URL, Username và Application Password.", shown as a failed result);
  // a save that rejects with the store's sentence. Unlike test_wordpress_connection (the
  // publish panel's, which saves first).
  wordpress_record: { args: Record<string, never>; result: StoredConnection<WordPressRecord> | null };
  settings_test_wordpress: { args: { record: WordPressRecord }; result: PublishResult };
  wordpress_save: { args: { record: WordPressRecord }; result: null };
  // Where the secrets live, in the interface language (storageModeNote of the vault's mode).
  storage_mode_note: { args: { language: 'vi' | 'en' }; result: { note: string } };
  // The data tab's size figure: UTF-8 bytes of the JSON of the article list and the settings
  // (null when it cannot be computed; the page shows bytes / 1024 with two decimals, or "N/A").
  project_data_size: { args: Record<string, never>; result: { bytes: number | null } };
  // The companion WordPress plugin (host/commands/wordpress_site_commands.cc): whether the
  // stored site has it (null: no site stored; a failure rejects with its sentence), and the
  // plugin as a zip written into Downloads under the next free name.
  wordpress_seo_plugin_status: { args: Record<string, never>; result: { installed: boolean | null } };
  export_wordpress_plugin: { args: Record<string, never>; result: { fileName: string } };
  // Internal links from the stored WordPress site (same file): whether a site is stored, and
  // the article's suggestions. The site's posts are read the first time and on refresh, and
  // kept while the program runs; a failed read rejects with the publisher's sentence.
  internal_links_site: { args: Record<string, never>; result: { connected: boolean } };
  internal_link_suggestions: {
    args: { articleId: string; refresh?: boolean };
    result: { suggestions: InternalLinkSuggestion[]; postCount: number };
  };
  // Opens a result's link in the system browser; only http(s) addresses.
  open_external_url: { args: { url: string }; result: Record<string, never> };
}

export type CommandName = keyof HostCommands;

export interface HostEvents {
  // The user asked to close the window while a close handler is registered.
  'window-close-requested': Record<string, never>;
  // What changed in the stored project: one article, the whole list, the settings, the save status.
  'project-article': { article: Article };
  // A change of the article the page was last sent, from the copy it holds (its time stamp and
  // the body's length in UTF-16 units): the members that changed (null: removed) and, when the
  // body changed, the splice that makes the new body (UTF-16 offsets).
  'project-article-changes': ArticleChanges;
  'project-articles': { articles: Article[] };
  'project-settings': { settings: PageSettings };
  'save-status': SaveStatusReport;
  // A key ran out of quota and the next one of the pool is being tried (positions only).
  'gemini-key-rotated': KeyRotationNotice;
  // The open article's body changed outside the editor: replace the document, don't report it.
  'editor-document': { articleId: string; version: number; html: string };
  // The open article's audit after any change of its five inputs.
  'seo-report': { articleId: string; report: SeoReport };
  // While writing runs, as each request starts: the section being written (1-based) of how
  // many; section 1 is the opening, so total is the outline's items + 1.
  'ai-writing-progress': { articleId: string; section: number; total: number };
  // The AI-writing flag changed.
  'ai-writing': { writing: boolean };
  // Library figures (see LibrarySummary): one article's after its scored fields changed, or
  // the whole summary after the list changed.
  'article-figures': { figures: ArticleFigures; totals: LibraryTotals };
  'library-summary': LibrarySummary;
}

export type EventName = keyof HostEvents;

// The DOM event on window through which the host delivers its events.
export const HOST_EVENT_DOM_NAME = 'vellora-host-event';
// The message handler that carries commands.
export const COMMAND_CHANNEL = 'vellora';
// A failure that carries details arrives as an Error whose message is this marker followed by
// the JSON text {message, details}; invokeCommand unwraps it into a HostError.
export const ERROR_WITH_DETAILS = '\u0001vellora-error:';
