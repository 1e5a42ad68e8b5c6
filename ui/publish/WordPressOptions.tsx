// The WordPress tab's optional choices: categories and tags by name, the featured image, a
// scheduled time. Left alone, the post goes out as the fields and status say.
import type { SiteTerm, Taxonomy, TermChoice } from '../bridge';
import { useTexts } from '../i18n';
import ScheduleField from './ScheduleField';
import TermField from './TermField';

export interface WordPressExtras {
  categories: TermChoice[];
  tags: TermChoice[];
  featuredImage: boolean;
  scheduleAt: string; // "YYYY-MM-DDTHH:mm" in the user's local time, "" when not scheduled
}

export const noExtras: WordPressExtras = { categories: [], tags: [], featuredImage: false, scheduleAt: '' };

interface WordPressOptionsProps {
  extras: WordPressExtras;
  onChange: (extras: WordPressExtras) => void;
  hasFeaturedImage: boolean;
  // The site's terms matching a query, once the host has read them (termsReady).
  searchTerms: (taxonomy: Taxonomy, query: string) => Promise<SiteTerm[]>;
  termsReady: boolean;
  termsLoading: boolean;
  onWantTerms: () => void;
}

export default function WordPressOptions({
  extras,
  onChange,
  hasFeaturedImage,
  searchTerms,
  termsReady,
  termsLoading,
  onWantTerms,
}: WordPressOptionsProps) {
  const t = useTexts();
  const set = (changes: Partial<WordPressExtras>) => onChange({ ...extras, ...changes });
  return (
    <fieldset className="flex flex-col gap-3 rounded-xl bg-slate-50 p-3 ring-1 ring-slate-200">
      <legend className="px-1 text-xs font-bold text-slate-700">{t.publish.wordpressOptions}</legend>
      <div className="grid grid-cols-2 gap-3">
        <TermField
          label={t.publish.categories}
          testId="input-wp-categories"
          ready={termsReady}
          search={(query) => searchTerms('categories', query)}
          chosen={extras.categories}
          onChange={(categories) => set({ categories })}
          onFocus={onWantTerms}
        />
        <TermField
          label={t.publish.tags}
          testId="input-wp-tags"
          ready={termsReady}
          search={(query) => searchTerms('tags', query)}
          chosen={extras.tags}
          onChange={(tags) => set({ tags })}
          onFocus={onWantTerms}
        />
      </div>
      {termsLoading && (
        <p data-testid="terms-loading" className="text-[11px] text-slate-500">
          {t.publish.termsLoading}
        </p>
      )}
      {hasFeaturedImage && (
        <label className="flex items-center gap-2 text-xs text-slate-700">
          <input
            type="checkbox"
            data-testid="checkbox-featured-image"
            checked={extras.featuredImage}
            onChange={(event) => set({ featuredImage: event.target.checked })}
          />
          {t.publish.featuredImage}
        </label>
      )}
      <div className="flex flex-col gap-1.5 text-xs font-semibold text-slate-600">
        <span id="wp-schedule-label">{t.publish.scheduleAt}</span>
        <ScheduleField
          value={extras.scheduleAt}
          onChange={(scheduleAt) => set({ scheduleAt })}
          labelId="wp-schedule-label"
        />
        {extras.scheduleAt && <span className="text-[11px] font-normal text-slate-500">{t.publish.scheduleNote}</span>}
      </div>
    </fieldset>
  );
}
