// The address an <img> of the page uses for an outside image the user typed (an article's
// featured image). Every such image goes through here: the host fetches it itself (its HTTPS
// rule, no redirect, a size and type limit) and serves it from our own origin, so the page's
// image policy admits nothing from elsewhere and no outside address sees the page open.
export const FEATURED_IMAGE_PATH = '/featured-image';

export function featuredImageSource(url: string): string {
  const address = url.trim();
  return address ? `${FEATURED_IMAGE_PATH}?url=${encodeURIComponent(address)}` : '';
}
