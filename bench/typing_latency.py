#!/usr/bin/python3
"""Typing benchmark: one keystroke in the editor of the real window, on a 10,000-word
Vietnamese article.

The program runs under a private Xvfb through WebKitWebDriver (only to set the article up and to
read the page's marks; no WebDriver command runs while a keystroke is measured). Each keystroke
is an X key press and release sent through XTEST, one at a time, with a pause after it. For each
it measures
  - keystroke → character painted: from the key press until the pixels around the caret change
    on the X screen (the caret itself is made transparent, so its blinking does not count);
  - keystroke → score shown: from the key press until the page has drawn the audit the host
    answered that keystroke with (the auditor's gauge marks every report it draws; the time is
    taken after the frame that shows it).
Keystrokes alternate in blocks between the editor as it is and the floor: the same editor with
window.velloraTypingFloor set, whose edits are not reported (no blocks serialised, nothing sent,
stored, scored or drawn), so the two see the same document, caret and machine load.

  /usr/bin/python3 bench/typing_latency.py [--keys 200] [--binary build/host/vellora]
"""
from __future__ import annotations

import argparse
import bisect
import random
import statistics
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from vellora_app import vellora_on_own_display  # noqa: E402
from x11_window import find_window  # noqa: E402
from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

WORDS = ("máy lọc không khí giúp gia đình bạn hít thở bầu không khí trong lành mỗi ngày với công nghệ "
         "hiện đại tiết kiệm điện năng bền bỉ dễ sử dụng phù hợp cho phòng ngủ phòng khách văn phòng "
         "trường học bệnh viện người già trẻ nhỏ chuyên gia khuyên rằng nên thay màng lọc định kỳ sáu "
         "tháng một lần để đạt hiệu quả tốt nhất đồng thời vệ sinh cảm biến bụi mịn thường xuyên").split()
KEYWORD = "máy lọc không khí"
BLOCK = 20  # keystrokes of one kind before switching
PAUSE = 0.12  # after each keystroke, longer than either latency, so none overlaps the next
CLOCK_SLACK = 2  # ms
REGION = (6, 30)  # caret neighbourhood watched for the character: ± width, height below its top


def article_markdown(words: int, seed: int = 7) -> str:
    """A long article of the sample's shape: an H1, then H2 sections of paragraphs."""
    rng = random.Random(seed)
    lines = [f"# Hướng dẫn chọn {KEYWORD} cho gia đình", ""]
    count, section = 0, 0
    while count < words:
        if count // 600 >= section:
            section += 1
            heading = f"Phần {section}: {KEYWORD} và những điều cần biết"
            lines += [f"## {heading}", ""]
            count += len(heading.split())
        paragraph = [rng.choice(WORDS) for _ in range(min(80, words - count))]
        count += len(paragraph)
        lines += [" ".join(paragraph).capitalize() + ".", ""]
    return "\n".join(lines)


# Wall-clock marks the page takes: each key event as it arrives, and the end of each frame that
# follows a change of the body or a new report drawn by the gauge (a task posted from the
# frame's animation callback runs after its rendering).
INSTRUMENT_SCRIPT = """
const style = document.createElement('style');
style.textContent = '.ProseMirror { caret-color: transparent !important; }';
document.head.appendChild(style);
const marks = window.__benchMarks = {keys: [], body: [], score: []};
const now = () => performance.timeOrigin + performance.now();
document.addEventListener('keydown', () => marks.keys.push(now()), true);
function afterFrame(list) {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => list.push(now());
  return () => requestAnimationFrame(() => channel.port2.postMessage(0));
}
new MutationObserver(afterFrame(marks.body))
  .observe(document.querySelector('.ProseMirror'), {subtree: true, childList: true, characterData: true});
new MutationObserver(afterFrame(marks.score))
  .observe(document.querySelector('[data-testid="seo-donut-score"]'), {attributes: true, attributeFilter: ['data-revision']});
"""

# The caret's box in the page, with the page's size (to place the web view in the window).
CARET_SCRIPT = """
const range = window.getSelection().getRangeAt(0).cloneRange();
const rects = range.getClientRects();
const r = rects.length ? rects[rects.length - 1] : range.startContainer.parentElement.getBoundingClientRect();
return [r.left, r.top, window.innerWidth, window.innerHeight];
"""


def percentile(values: list[float], p: float) -> float:
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


class Keyboard:
    """Key presses through XTEST, and the screen pixels they change."""

    def __init__(self, display_name: str, pids: set[int]):
        self.d, self.window = find_window(display_name, pids)
        assert self.window is not None, "no vellora window"
        self.root = self.d.screen().root
        self.d.set_input_focus(self.window, X.RevertToParent, X.CurrentTime)
        self.d.sync()

    def origin(self) -> tuple[int, int, int, int]:
        g = self.window.get_geometry()
        at = self.window.translate_coords(self.root, 0, 0)
        return -at.x, -at.y, g.width, g.height

    def region(self, x: int, y: int) -> bytes:
        w, h = 2 * REGION[0], REGION[1]
        return self.root.get_image(x - REGION[0], y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def press(self, char: str) -> float:
        code = self.d.keysym_to_keycode(XK.string_to_keysym(char))
        started = time.time()
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()
        return started

    def close(self) -> None:
        self.d.close()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--keys", type=int, default=200, help="keystrokes of each kind (default 200)")
    parser.add_argument("--words", type=int, default=10_000)
    parser.add_argument("--binary", type=Path, default=REPO / "build" / "host" / "vellora")
    args = parser.parse_args()

    with vellora_on_own_display(args.binary.resolve()) as app:
        app.open_start_page()
        app.wait_for("editor-workspace-panel", timeout=30)
        article_id = app.driver.execute_script(
            "return document.querySelector('[data-testid=\"editor-workspace-panel\"]').dataset.articleId")
        markdown = article_markdown(args.words)
        changed = app.invoke("project_update_article", {
            "id": article_id, "changes": {"content": markdown, "focusKeyword": KEYWORD, "lsiKeywords": []}})
        assert changed["ok"], changed
        # The body arrives in the editor as a replacement from outside it.
        deadline = time.monotonic() + 30
        while app.driver.execute_script("return document.querySelector('.ProseMirror').childElementCount") < 100:
            assert time.monotonic() < deadline, "the long article never reached the editor"
            time.sleep(0.1)
        blocks = app.driver.execute_script("return document.querySelector('.ProseMirror').childElementCount")
        words = app.driver.execute_script(
            "return document.querySelector('[data-testid=\"editor-footer-stats\"]').textContent")
        # The caret at the end of a paragraph in the middle, scrolled into view.
        app.driver.execute_script("""
            const editor = document.querySelector('.ProseMirror').editor;
            const doc = editor.state.doc;
            let pos = 0, seen = 0;
            doc.forEach((node, offset) => { if (node.type.name === 'paragraph' && ++seen === Math.floor(arguments[0] / 2)) pos = offset + node.nodeSize - 1; });
            editor.chain().focus().setTextSelection(pos).scrollIntoView().run();
        """, blocks)
        app.driver.execute_script(INSTRUMENT_SCRIPT)
        time.sleep(1)

        keyboard = Keyboard(app.display, set(app.vellora_pids()))
        pressed: dict[str, list[float]] = {"floor": [], "editor": []}  # wall clock, s
        painted: dict[str, list[float]] = {"floor": [], "editor": []}  # latency, ms
        letters = "anhmtoie"
        for i in range(2 * args.keys):
            kind = "floor" if (i // BLOCK) % 2 == 0 else "editor"
            if i % BLOCK == 0:
                app.driver.execute_script("window.velloraTypingFloor = arguments[0]", kind == "floor")
                time.sleep(0.3)
            left, top, inner_w, inner_h = app.driver.execute_script(CARET_SCRIPT)
            wx, wy, ww, wh = keyboard.origin()
            x, y = wx + int(left) + (ww - inner_w), wy + int(top) + (wh - inner_h)
            before = keyboard.region(x, y)
            started = keyboard.press(letters[i % len(letters)])
            while keyboard.region(x, y) == before:
                time.sleep(0.0002)
                if time.time() - started > 2:
                    raise AssertionError(f"keystroke {i} was never painted")
            painted[kind].append((time.time() - started) * 1000)
            pressed[kind].append(started)
            time.sleep(PAUSE)
        keyboard.close()
        marks = app.driver.execute_script("return window.__benchMarks")

        def after_each(starts: list[float], stamps: list[float]) -> list[float]:
            """For each key press, ms until the first mark after it. The page's clock and this
            one agree to about a millisecond, so a mark up to CLOCK_SLACK before counts."""
            ordered = sorted(stamps)
            latencies = []
            for start in starts:
                j = bisect.bisect_left(ordered, start * 1000 - CLOCK_SLACK)
                assert j < len(ordered), "a keystroke left no mark in the page"
                latencies.append(ordered[j] - start * 1000)
            return latencies

        print(f"article: {words.strip()}, {blocks} top-level blocks; {args.keys} keystrokes of each kind")
        print(f"{'':40}{'median':>10}{'p95':>10}{'max':>10}")
        rows = [("keystroke → painted, floor", painted["floor"]),
                ("keystroke → painted, editor", painted["editor"]),
                ("keystroke → score shown", after_each(pressed["editor"], marks["score"]))]
        for kind in ("floor", "editor"):
            rows += [(f"  key event in the page, {kind}", after_each(pressed[kind], marks["keys"])),
                     (f"  body's frame rendered, {kind}", after_each(pressed[kind], marks["body"]))]
        for name, values in rows:
            print(f"{name:40}{statistics.median(values):>8.1f}ms{percentile(values, 95):>8.1f}ms{max(values):>8.1f}ms")
        ratio = percentile(painted["editor"], 95) / percentile(painted["floor"], 95)
        print(f"painted p95, editor ÷ floor: {ratio:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
