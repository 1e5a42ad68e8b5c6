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

  /usr/bin/python3 bench/typing.py [--keys 200] [--binary build/host/vellora]
"""
from __future__ import annotations

import argparse
import random
import statistics
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from vellora_app import Xvfb, start_vellora  # noqa: E402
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
REGION = (6, 30)  # caret neighbourhood watched for the character: ± width, height below its top


def article_markdown(words: int, seed: int = 7) -> str:
    """A long article of the sample's shape: an H1, then H2 sections of paragraphs."""
    rng = random.Random(seed)
    lines = [f"# Hướng dẫn chọn {KEYWORD} cho gia đình", ""]
    count, section = 0, 0
    while count < words:
        if count // 600 >= section:
            section += 1
            lines += [f"## Phần {section}: {KEYWORD} và những điều cần biết", ""]
        paragraph = [rng.choice(WORDS) for _ in range(min(80, words - count))]
        count += len(paragraph)
        lines += [" ".join(paragraph).capitalize() + ".", ""]
    return "\n".join(lines)


# Marks every frame that follows a DOM change of the gauge (a new report drawn), with the wall
# clock, after the frame's rendering.
INSTRUMENT_SCRIPT = """
const style = document.createElement('style');
style.textContent = '.ProseMirror { caret-color: transparent !important; }';
document.head.appendChild(style);
window.__benchScores = [];
const gauge = document.querySelector('[data-testid="seo-donut-score"]');
const channel = new MessageChannel();
channel.port1.onmessage = () => window.__benchScores.push(performance.timeOrigin + performance.now());
new MutationObserver(() => requestAnimationFrame(() => channel.port2.postMessage(0)))
  .observe(gauge, {attributes: true, attributeFilter: ['data-revision']});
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

    xvfb = Xvfb()
    app = start_vellora(xvfb.display, args.binary.resolve())
    try:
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
        results: dict[str, list[float]] = {"floor": [], "editor": []}
        score_latency: list[float] = []
        letters = "anhmtoie"
        total = 2 * args.keys
        for i in range(total):
            kind = "floor" if (i // BLOCK) % 2 == 0 else "editor"
            if i % BLOCK == 0:
                app.driver.execute_script("window.velloraTypingFloor = arguments[0]", kind == "floor")
                time.sleep(0.3)
            left, top, inner_w, inner_h = app.driver.execute_script(CARET_SCRIPT)
            wx, wy, ww, wh = keyboard.origin()
            x, y = wx + int(left) + (ww - inner_w), wy + int(top) + (wh - inner_h)
            before = keyboard.region(x, y)
            scores_before = app.driver.execute_script("return window.__benchScores.length")
            started = keyboard.press(letters[i % len(letters)])
            while keyboard.region(x, y) == before:
                time.sleep(0.0002)
                if time.time() - started > 2:
                    raise AssertionError(f"keystroke {i} was never painted")
            results[kind].append((time.time() - started) * 1000)
            time.sleep(PAUSE)
            if kind == "editor":
                scores = app.driver.execute_script("return window.__benchScores.slice(arguments[0])", scores_before)
                after = [t for t in scores if t / 1000 >= started]
                assert after, f"keystroke {i} got no audit"
                score_latency.append(after[0] - started * 1000)
        keyboard.close()

        print(f"article: {words.strip()}, {blocks} top-level blocks; {args.keys} keystrokes of each kind")
        print(f"{'':34}{'median':>10}{'p95':>10}{'max':>10}")
        rows = [("keystroke → painted, floor", results["floor"]),
                ("keystroke → painted, editor", results["editor"]),
                ("keystroke → score shown", score_latency)]
        for name, values in rows:
            print(f"{name:34}{statistics.median(values):>8.1f}ms{percentile(values, 95):>8.1f}ms{max(values):>8.1f}ms")
        ratio = percentile(results["editor"], 95) / percentile(results["floor"], 95)
        print(f"painted p95, editor ÷ floor: {ratio:.2f}")
    finally:
        app.stop()
        xvfb.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
