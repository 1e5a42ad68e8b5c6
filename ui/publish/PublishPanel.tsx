// The publish dialog: three target tabs, the article's summary, the active tab's fields, the
// status choice, the result box and the test and publish actions. On WordPress and Haravan
// it offers to update the post the article was published as on the same site; on WordPress
// also categories, tags, the featured image and a scheduled time.
import { useEffect, useRef, useState } from 'react';
import type { Article, RememberedPost, WordPressPublishChoices } from '../bridge';
import Button from '../components/Button';
import Dialog from '../components/Dialog';
import FailureDetails from '../components/FailureDetails';
import { showAlert } from '../components/messageBox';
import { fillText, useTexts } from '../i18n';
import { useSeoReport } from '../seo/seoReportStore';
import ConnectionFields from './ConnectionFields';
import {
  emptyRecords,
  findRememberedPost,
  findSiteTerms,
  loadRecords,
  loadSiteTerms,
  noMasks,
  openPostUrl,
  stopSiteTerms,
  type PublishTarget,
  type TabMasks,
  type TabRecords,
} from './publishActions';
import { missingRequiredField, runPublish, runTest } from './publishFlow';
import { closePublishPanel, lastSiteTerms, setPublishState, usePublishState } from './publishState';
import SeoMetaNote from './SeoMetaNote';
import WordPressOptions, { noExtras, type WordPressExtras } from './WordPressOptions';

export interface PublishPanelProps {
  article: Article;
  onClose: () => void;
}

const TABS: { id: PublishTarget; label: string }[] = [
  { id: 'wordpress', label: 'WordPress' },
  { id: 'haravan', label: 'Haravan Blog' },
  { id: 'webhook', label: 'LadiPage / Webhook' },
];

function siteOf(tab: PublishTarget, records: TabRecords): string {
  if (tab === 'wordpress') return records.wordpress.siteUrl;
  if (tab === 'haravan') return records.haravan.shopDomain;
  return '';
}

export default function PublishPanel({ article, onClose }: PublishPanelProps) {
  const t = useTexts();
  const { tab, status, result, running } = usePublishState();
  // The host's count of the stored body, as the editor's footer and the library show it.
  const words = useSeoReport(article.id)?.report.wordCount;
  const [records, setRecords] = useState<TabRecords>(emptyRecords);
  const [masks, setMasks] = useState<TabMasks>(noMasks);
  const [extras, setExtras] = useState<WordPressExtras>(noExtras);
  // The host has read the site's categories and tags for this opening.
  const [termsReady, setTermsReady] = useState(false);
  const [termsLoading, setTermsLoading] = useState(false);
  const termsRead = useRef(false);
  const [remembered, setRemembered] = useState<RememberedPost | null>(null);
  const [updateChosen, setUpdateChosen] = useState(true);
  const resultBox = useRef<HTMLDivElement>(null);
  const close = () => {
    closePublishPanel();
    onClose();
  };

  // Each opening starts from what the vault holds. The fields take no typing until it has
  // answered: what was typed would otherwise meet the stored text arriving in the same field.
  const [recordsRead, setRecordsRead] = useState(false);
  useEffect(() => {
    let live = true;
    loadRecords()
      .then((stored) => {
        if (!live) return;
        setRecords(stored.records);
        setMasks(stored.masks);
      })
      .catch(() => {
        // The fields stay empty; the first action reports what is wrong with the vault.
      })
      .finally(() => {
        if (live) setRecordsRead(true);
      });
    return () => {
      live = false;
    };
  }, []);

  // The post to offer updating follows the site typed and the article's remembered posts.
  const site = siteOf(tab, records);
  const publishedPosts = JSON.stringify(article.publishedPosts ?? null);
  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      void findRememberedPost(tab, records, article.id).then((post) => live && setRemembered(post));
    }, 150);
    return () => {
      live = false;
      clearTimeout(timer);
    };
    // Of the records only the site matters here, and it is a dependency itself.
  }, [tab, site, article.id, publishedPosts]);

  // The categories and tags last published with on this site are offered again, unless some
  // are chosen already.
  const wordpressSite = records.wordpress.siteUrl;
  useEffect(() => {
    const last = lastSiteTerms(wordpressSite);
    if (!last) return;
    setExtras((current) =>
      current.categories.length > 0 || current.tags.length > 0 ? current : { ...current, ...last },
    );
  }, [wordpressSite]);

  // A result below the fold is brought into view as it arrives, and again when the update
  // choice that a first publish brings appears above it and pushes it down.
  const rememberedId = remembered?.postId;
  useEffect(() => {
    if (result) resultBox.current?.scrollIntoView?.({ block: 'nearest', behavior: 'smooth' });
  }, [result, rememberedId]);

  // The site's categories and tags are read once per opening, when a term field is first used;
  // closing the panel stops a read still running.
  const wantTerms = () => {
    if (termsRead.current || missingRequiredField('wordpress', records)) return;
    termsRead.current = true;
    setTermsLoading(true);
    loadSiteTerms(records.wordpress)
      .then(() => setTermsReady(true))
      .catch(() => {
        // No suggestions; names typed are still sent and created.
      })
      .finally(() => setTermsLoading(false));
  };
  useEffect(
    () => () => {
      if (termsRead.current) stopSiteTerms();
    },
    [],
  );

  const scheduled = tab === 'wordpress' && extras.scheduleAt !== '';
  const willUpdate = remembered !== null && updateChosen && tab !== 'webhook';
  const busy = running !== null;

  const publish = (asNewPost: boolean) => {
    const choices: WordPressPublishChoices = {};
    if (!asNewPost && remembered && updateChosen) choices.update = true;
    if (tab === 'wordpress') {
      if (scheduled) {
        const at = new Date(extras.scheduleAt).getTime();
        if (!(at > Date.now())) {
          void showAlert(t.publish.scheduleInPast);
          return;
        }
        choices.scheduledAt = at;
      }
      if (extras.categories.length > 0) choices.categories = extras.categories;
      if (extras.tags.length > 0) choices.tags = extras.tags;
      if (extras.featuredImage && article.featuredImage) choices.featuredImage = true;
    }
    void runPublish(article, records, status, choices);
  };

  return (
    <Dialog labelledBy="publish-panel-title" onClose={close} testId="modal-publish-cms" className="max-w-2xl">
      <header className="flex items-start justify-between gap-4 border-b border-slate-100 px-6 py-4">
        <div>
          <h2 id="publish-panel-title" className="text-base font-bold text-slate-800">
            {t.publish.title}
          </h2>
          <p className="text-xs text-slate-500">{t.publish.subtitle}</p>
        </div>
        <Button
          variant="ghost"
          size="sm"
          aria-label={t.frame.close}
          data-testid="btn-close-publish-modal"
          onClick={close}
        >
          ✕
        </Button>
      </header>

      <div className="flex flex-col gap-4 overflow-y-auto px-6 py-4">
        <div role="tablist" className="flex gap-1 rounded-xl bg-slate-100 p-1">
          {TABS.map(({ id, label }) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={tab === id}
              data-testid={`tab-publish-${id}`}
              onClick={() => tab !== id && setPublishState({ tab: id, result: null })}
              className={`flex-1 rounded-lg px-3 py-1.5 text-xs font-semibold ${tab === id ? 'bg-white text-indigo-700 shadow-sm' : 'text-slate-600 hover:text-slate-800'}`}
            >
              {label}
            </button>
          ))}
        </div>

        <div
          data-testid="publish-article-summary"
          className="rounded-xl bg-indigo-50/60 px-4 py-3 ring-1 ring-indigo-100"
        >
          <p className="text-sm font-semibold text-slate-800">{article.title || t.publish.untitled}</p>
          <p className="text-xs text-slate-500">
            {fillText(t.publish.summary, {
              keyword: article.focusKeyword || t.publish.noKeyword,
              words: words === undefined ? '…' : words.toLocaleString(),
            })}
          </p>
        </div>

        <fieldset disabled={!recordsRead}>
          <ConnectionFields tab={tab} records={records} masks={masks} onChange={setRecords} />
        </fieldset>

        {remembered && tab !== 'webhook' && (
          <fieldset
            data-testid="publish-update-choice"
            className="flex flex-col gap-2 rounded-xl bg-amber-50 p-3 ring-1 ring-amber-200"
          >
            <legend className="sr-only">{t.publish.updatePublished}</legend>
            <p className="text-xs text-amber-800">
              {fillText(t.publish.publishedBefore, { postId: remembered.postId })}
            </p>
            <div className="flex gap-4 text-xs font-semibold text-slate-700">
              <label className="flex items-center gap-1.5">
                <input
                  type="radio"
                  name="publish-mode"
                  data-testid="choice-update-post"
                  checked={updateChosen}
                  onChange={() => setUpdateChosen(true)}
                />
                {t.publish.updatePublished}
              </label>
              <label className="flex items-center gap-1.5">
                <input
                  type="radio"
                  name="publish-mode"
                  data-testid="choice-new-post"
                  checked={!updateChosen}
                  onChange={() => setUpdateChosen(false)}
                />
                {t.publish.publishAsNew}
              </label>
            </div>
          </fieldset>
        )}

        {tab === 'wordpress' && (
          <WordPressOptions
            extras={extras}
            onChange={setExtras}
            hasFeaturedImage={Boolean(article.featuredImage)}
            searchTerms={(taxonomy, query) => findSiteTerms(records.wordpress, taxonomy, query)}
            termsReady={termsReady}
            termsLoading={termsLoading}
            onWantTerms={wantTerms}
          />
        )}

        <div className="flex flex-col gap-1.5">
          <span className="text-xs font-semibold text-slate-600">{t.publish.statusChoice}</span>
          <div className="grid grid-cols-2 gap-2">
            {(
              [
                ['draft', t.publish.statusDraft],
                ['publish', t.publish.statusPublish],
              ] as const
            ).map(([value, label]) => (
              <button
                key={value}
                type="button"
                aria-pressed={status === value}
                disabled={scheduled}
                data-testid={`btn-publish-status-${value}`}
                onClick={() => setPublishState({ status: value })}
                className={`rounded-lg px-3 py-2 text-xs font-semibold ring-1 disabled:opacity-50 ${status === value ? 'bg-indigo-600 text-white ring-indigo-600' : 'bg-white text-slate-700 ring-slate-300 hover:bg-slate-50'}`}
              >
                {label}
              </button>
            ))}
          </div>
        </div>

        {result && (
          <div
            ref={resultBox}
            data-testid="publish-result"
            role="status"
            className={`rounded-xl px-4 py-3 text-sm ring-1 ${result.success ? 'bg-emerald-50 text-emerald-800 ring-emerald-200' : 'bg-red-50 text-red-800 ring-red-200'}`}
          >
            <p className="font-bold">{result.success ? t.publish.resultSuccess : t.publish.resultFailure}</p>
            <p data-testid="publish-result-message" className="break-words">
              {result.message}
            </p>
            <FailureDetails details={result.details} testId="publish-result-details" />
            {result.seoMetaSent === false && <SeoMetaNote />}
            {result.postUrl && (
              <button
                type="button"
                data-testid="link-view-post"
                className="mt-1 text-xs font-semibold underline"
                onClick={() =>
                  void openPostUrl(result.postUrl as string).catch((error: Error) => showAlert(error.message))
                }
              >
                {t.publish.viewPost}
              </button>
            )}
            {result.postMissing && (
              <Button
                size="sm"
                variant="primary"
                className="mt-2"
                data-testid="btn-publish-as-new"
                disabled={busy}
                onClick={() => publish(true)}
              >
                {t.publish.publishAsNew}
              </Button>
            )}
          </div>
        )}
      </div>

      <footer className="flex items-center justify-between gap-2 border-t border-slate-100 px-6 py-3">
        <Button data-testid="btn-test-connection" disabled={busy} onClick={() => void runTest(records)}>
          {running === 'testing' ? t.publish.testing : t.publish.test}
        </Button>
        <div className="flex gap-2">
          <Button variant="ghost" data-testid="btn-cancel-publish" disabled={running === 'publishing'} onClick={close}>
            {t.frame.cancel}
          </Button>
          <Button variant="primary" data-testid="btn-publish-now" disabled={busy} onClick={() => publish(false)}>
            {running === 'publishing' ? t.publish.publishing : willUpdate ? t.publish.updatePost : t.publish.publishNow}
          </Button>
        </div>
      </footer>
    </Dialog>
  );
}
