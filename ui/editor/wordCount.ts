// The footer's reading time, from the word count the host's audit gives (the page does not
// count words: the footer, the library, the publish panel and the audit all show one count).

// Minutes at 200 words a minute, rounded up; an empty article still reads "~1 min".
export function readingMinutes(words: number): number {
  return Math.max(1, Math.ceil(words / 200));
}
