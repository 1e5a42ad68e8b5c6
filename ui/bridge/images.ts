// The address an <img> of the page uses for an outside image the user typed (an article's
// featured image). Every such image goes through here, so the page's image policy has one home.
export function featuredImageSource(url: string): string {
  return url;
}
