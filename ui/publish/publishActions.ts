// The publish panel's only road to the host: the stored records, the two actions of each
// target, what the panel loads for its WordPress choices, and opening a post in the browser.
import {
  callHost,
  type HaravanRecord,
  type PublishConnectionRecords,
  type PublishResult,
  type PublishStatus,
  type RememberedPost,
  type SiteTerm,
  type SiteTermCounts,
  type StoredConnection,
  type Taxonomy,
  type WebhookRecord,
  type WordPressPublishChoices,
  type WordPressRecord,
} from '../bridge';

export type PublishTarget = 'wordpress' | 'haravan' | 'webhook';

export interface TabRecords {
  wordpress: WordPressRecord;
  haravan: Required<HaravanRecord>;
  webhook: Required<WebhookRecord>;
}

export const emptyRecords: TabRecords = {
  wordpress: { siteUrl: '', username: '', applicationPassword: '' },
  haravan: { shopDomain: '', accessToken: '', blogId: '' },
  webhook: { webhookUrl: '', secretToken: '' },
};

// Of each tab, the masked form the host sent for each secret field that holds a stored
// secret; a field absent here holds none.
export type StoredMasks = Partial<Record<string, string>>;
export type TabMasks = Record<PublishTarget, StoredMasks>;

export const noMasks: TabMasks = { wordpress: {}, haravan: {}, webhook: {} };

export function masksOf<R extends object>(stored: StoredConnection<R> | null): StoredMasks {
  const masks: StoredMasks = {};
  for (const [name, held] of Object.entries(stored?.stored ?? {})) {
    if (held && stored) masks[name] = String(stored.record[name as keyof R]);
  }
  return masks;
}

export async function loadRecords(): Promise<{ records: TabRecords; masks: TabMasks }> {
  const stored: PublishConnectionRecords = await callHost('publish_connection_records');
  return {
    records: {
      wordpress: stored.wordpress?.record ?? emptyRecords.wordpress,
      haravan: stored.haravan?.record ?? emptyRecords.haravan,
      webhook: stored.webhook?.record ?? emptyRecords.webhook,
    },
    masks: { wordpress: masksOf(stored.wordpress), haravan: masksOf(stored.haravan), webhook: masksOf(stored.webhook) },
  };
}

export function testConnection(target: PublishTarget, records: TabRecords): Promise<PublishResult> {
  switch (target) {
    case 'wordpress':
      return callHost('test_wordpress_connection', { record: records.wordpress });
    case 'haravan':
      return callHost('test_haravan_connection', { record: records.haravan });
    case 'webhook':
      return callHost('test_webhook_connection', { record: records.webhook });
  }
}

export function publishArticle(
  target: PublishTarget,
  records: TabRecords,
  articleId: string,
  status: PublishStatus,
  choices: WordPressPublishChoices,
): Promise<PublishResult> {
  switch (target) {
    case 'wordpress':
      return callHost('publish_wordpress', { record: records.wordpress, articleId, status, ...choices });
    case 'haravan':
      return callHost('publish_haravan', { record: records.haravan, articleId, status, update: choices.update });
    case 'webhook':
      return callHost('publish_webhook', { record: records.webhook, articleId, status });
  }
}

export async function findRememberedPost(
  target: PublishTarget,
  records: TabRecords,
  articleId: string,
): Promise<RememberedPost | null> {
  if (target === 'webhook') return null;
  try {
    return await callHost('publish_remembered_post', { platform: target, record: records[target], articleId });
  } catch {
    return null; // nothing to offer; a new post is published as before
  }
}

// The host reads the site's terms and keeps them; the page asks for matches as the user types.
export function loadSiteTerms(record: WordPressRecord): Promise<SiteTermCounts> {
  return callHost('wordpress_site_terms', { record });
}

export async function findSiteTerms(record: WordPressRecord, taxonomy: Taxonomy, query: string): Promise<SiteTerm[]> {
  try {
    return await callHost('wordpress_term_matches', { record, taxonomy, query });
  } catch {
    return []; // nothing to offer; a name typed is still sent and created
  }
}

// The panel closed: a read still running is of no use.
export function stopSiteTerms(): void {
  void callHost('wordpress_site_terms_cancel').catch(() => {});
}

export function openPostUrl(url: string): Promise<unknown> {
  return callHost('open_external_url', { url });
}
