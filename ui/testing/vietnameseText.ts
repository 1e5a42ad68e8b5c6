// The Vietnamese a screen shows: every text and every title, aria-label, placeholder and alt
// holding a letter that Vietnamese writes and English does not (a marked vowel, ă, â, đ, ê, ô,
// ơ, ư). Texts in `allowed` (the host's, such as the SEO checks') are left out.
const VIETNAMESE_LETTER = /[àáâãèéêìíòóôõùúýăđĩũơưạ-ỹ]/iu;
const SHOWN_ATTRIBUTES = ['title', 'aria-label', 'placeholder', 'alt'];

export function vietnameseTextsOf(root: Element, allowed: ReadonlySet<string> = new Set()): string[] {
  const found: string[] = [];
  const consider = (text: string | null | undefined) => {
    const shown = text?.trim();
    if (shown && VIETNAMESE_LETTER.test(shown) && !allowed.has(shown)) found.push(shown);
  };
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) consider(node.textContent);
  for (const element of [root, ...root.querySelectorAll('*')]) {
    for (const name of SHOWN_ATTRIBUTES) consider(element.getAttribute(name));
  }
  return found;
}
