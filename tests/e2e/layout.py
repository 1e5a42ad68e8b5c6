"""What a writer sees go wrong on a small screen, as checks on the real window: sideways
scrolling, boxes where emoji are drawn without an emoji font, something over an open dialog's
buttons, a button's short label broken across lines, and a line of text cut short. Used by test_laptop.py and
test_screens.py."""
from __future__ import annotations

from vellora_app import page_json

# Elements that scroll sideways, or hold more than they show across: each as "tag.class…".
_SIDEWAYS = """
const name = (e) => e.getAttribute('data-testid') || e.tagName.toLowerCase() + '.' + String(e.className).split(' ').slice(0, 3).join('.');
const found = [];
if (document.documentElement.scrollWidth > innerWidth) found.push('page');
for (const e of document.querySelectorAll('body *')) {
  const overflow = getComputedStyle(e).overflowX;
  if ((overflow === 'auto' || overflow === 'scroll') && e.scrollWidth > e.clientWidth + 1) found.push(name(e));
}
return found;
"""

# Drawn text of the page's own (not the article's body) that holds an emoji: without an emoji
# font it shows as boxes. Text nodes, placeholders and tooltips.
_EMOJI = r"""
const emoji = /\p{Emoji_Presentation}|\uFE0F/u;
const found = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (node.parentElement.closest('.ProseMirror')) continue;
  if (emoji.test(node.textContent)) found.push(node.textContent.trim());
}
for (const e of document.querySelectorAll('[placeholder], [title]')) {
  for (const text of [e.getAttribute('placeholder'), e.getAttribute('title')]) if (text && emoji.test(text)) found.push(text);
}
return found;
"""

# For the newest dialog: its buttons that something else covers at their centre, what the frame
# behind it still lets through (not inert, a pane that can draw its scroll bar, an open menu),
# and whether the keyboard is in it.
_DIALOG = """
const dialogs = [...document.querySelectorAll('[aria-modal=true]')];
const top = dialogs[dialogs.length - 1];
const covered = [];
// A button scrolled out of its pane's view is not covered, only out of sight.
const inView = (e, x, y) => {
  for (let p = e.parentElement; p; p = p.parentElement) {
    if (getComputedStyle(p).overflowY === 'visible') continue;
    const r = p.getBoundingClientRect();
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
  }
  return x >= 0 && y >= 0 && x < innerWidth && y < innerHeight;
};
for (const b of top.querySelectorAll('button')) {
  const r = b.getBoundingClientRect();
  if (!r.width || !r.height) continue;
  const x = r.left + r.width / 2, y = r.top + r.height / 2;
  if (!inView(b, x, y)) continue;
  const hit = document.elementFromPoint(x, y);
  if (!b.contains(hit)) covered.push((b.getAttribute('data-testid') || b.textContent.trim()) + ' under ' + (hit && (hit.getAttribute('data-testid') || hit.className)));
}
const frame = document.querySelector('[data-testid=app-frame]');
const scrollBars = [...frame.querySelectorAll('*')].filter((e) => {
  const style = getComputedStyle(e);
  return e.scrollHeight > e.clientHeight + 1 && (style.overflowY === 'auto' || style.overflowY === 'scroll');
}).map((e) => e.getAttribute('data-testid') || e.className);
return {covered, frameInert: frame.inert, scrollBars, menus: document.querySelectorAll('[data-testid=app-frame] [role=menu]').length,
  focused: top.contains(document.activeElement)};
"""


# Buttons with a short label (three words at most) inside an element, whose label the layout
# breaks across lines: a button squeezed by the text beside it. Each as its label.
_BROKEN_LABELS = """
const [within] = arguments;
const found = [];
for (const b of document.querySelector(`[data-testid="${within}"]`).querySelectorAll('button')) {
  const label = b.textContent.trim();
  if (!label || label.split(/\\s+/).length > 3) continue;
  const walker = document.createTreeWalker(b, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const range = document.createRange();
    range.selectNodeContents(node);
    const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.bottom)));
    if (lines.size > 1) {
      found.push(label);
      break;
    }
  }
}
return found;
"""

# The elements matching a selector whose text the layout cuts (clipped, or ended with "…"):
# each as its text.
_CUT = """
const [selector] = arguments;
return [...document.querySelectorAll(selector)].filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent);
"""


def sideways(app) -> list[str]:
    return page_json(app, _SIDEWAYS)


def drawn_emoji(app) -> list[str]:
    return page_json(app, _EMOJI)


def broken_labels(app, within: str) -> list[str]:
    """The short button labels inside the element `within` (a test id) drawn on two lines."""
    return page_json(app, _BROKEN_LABELS, within)


def dialog_problems(app) -> dict:
    """What is wrong around the open dialog: {} when nothing is."""
    found = page_json(app, _DIALOG)
    problems = {k: found[k] for k in ("covered", "scrollBars") if found[k]}
    if not found["frameInert"]:
        problems["frame"] = "not inert"
    if found["menus"]:
        problems["menus"] = found["menus"]
    if not found["focused"]:
        problems["focus"] = "outside the dialog"
    return problems


def cut_texts(app, selector: str) -> list[str]:
    """The texts of the elements matching the CSS `selector` that are drawn cut short."""
    return page_json(app, _CUT, selector)
