#!/usr/bin/python3
"""Typing benchmark: one keystroke in vellora's editor on a 10,000-word Vietnamese article,
beside the same editor alone on a bare page.

Three programs run at once, each under a private Xvfb and a WebDriver session (used only to set
the article up and to read the page's marks; no WebDriver command runs while a keystroke is
measured):
  - vellora, the real window;
  - bare: bench/bare_editor, vellora's editor (the same TipTap extensions, style sheet, font and
    article, the text column as wide as vellora's) alone in a bare GTK 3 + WebKit 4.1 window
    with vellora's view settings. This is the reference: what the web engine itself needs;
  - chromium: the same bare page in Chromium --app, where Chromium and chromedriver are
    installed (--no-chromium leaves it out).
Keystrokes go to the programs in turn, a block of BLOCK to each per round, so all see the same
machine load. Each is an X key press and release sent through XTEST, one at a time, with a
pause after it. For each it measures
  - keystroke → painted: from the key press until the pixels around the caret change on the X
    screen (the caret itself is made transparent, so its blinking does not count);
  - in vellora, keystroke → score shown: until the page has drawn the audit the host answered
    that keystroke with (the gauge marks every report it draws; the time is taken after the
    frame that shows it);
  - the page's own marks: the key event, and the end of the frame after the body changed.
With --floor, vellora's blocks alternate with blocks of vellora with window.velloraTypingFloor
set: its edits are not reported (nothing serialised, sent, stored, scored or drawn).

  /usr/bin/python3 bench/typing_latency.py [--keys 200] [--binary build-e2e/host/vellora]
"""
from __future__ import annotations

import argparse
import bisect
import contextlib
import functools
import http.server
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions  # noqa: E402
from vellora_app import DRIVER, Xvfb, _end_group, _free_port, _wait_for_port, clean_environment, start_vellora  # noqa: E402
from x11_window import find_window  # noqa: E402
from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

WORDS = ("máy lọc không khí giúp gia đình bạn hít thở bầu không khí trong lành mỗi ngày với công nghệ "
         "hiện đại tiết kiệm điện năng bền bỉ dễ sử dụng phù hợp cho phòng ngủ phòng khách văn phòng "
         "trường học bệnh viện người già trẻ nhỏ chuyên gia khuyên rằng nên thay màng lọc định kỳ sáu "
         "tháng một lần để đạt hiệu quả tốt nhất đồng thời vệ sinh cảm biến bụi mịn thường xuyên").split()
KEYWORD = "máy lọc không khí"
BLOCK = 20  # keystrokes to one program before the next one's turn
PAUSE = 0.12  # after each keystroke, longer than any latency, so none overlaps the next
CLOCK_SLACK = 2  # ms
REGION = (6, 30)  # caret neighbourhood watched for the character: ± width, height below its top
CHROMIUM = Path("/usr/bin/chromium")
CHROMEDRIVER = Path("/usr/bin/chromedriver")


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


# Wall-clock marks the page takes: each key event as it arrives, the animation callback of the
# frame that follows a change of the body (its style, layout and paint come after it), and the
# end of the frame that draws a change of the body or a new report drawn by the gauge (a task
# posted from the frame's animation callback runs after its rendering). A change made inside a
# frame's animation callbacks (the page draws the host's answers so) is drawn by that frame.
INSTRUMENT_SCRIPT = """
const style = document.createElement('style');
style.textContent = '.ProseMirror { caret-color: transparent !important; }';
document.head.appendChild(style);
const marks = window.__benchMarks = {keys: [], frame: [], body: [], score: []};
const now = () => performance.timeOrigin + performance.now();
document.addEventListener('keydown', () => marks.keys.push(now()), true);
let frameOpen = false;
const waiting = [];
const frameEnd = new MessageChannel();
frameEnd.port1.onmessage = () => {
  frameOpen = false;
  const t = now();
  for (const list of waiting.splice(0)) list.push(t);
};
const animationFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => animationFrame((t) => {
  if (!frameOpen) {
    frameOpen = true;
    frameEnd.port2.postMessage(0);
  }
  callback(t);
});
function afterFrame(list, frames) {
  return () => {
    if (frameOpen) return void waiting.push(list);
    requestAnimationFrame(() => {
      if (frames) frames.push(now());
      waiting.push(list);
    });
  };
}
new MutationObserver(afterFrame(marks.body, marks.frame))
  .observe(document.querySelector('.ProseMirror'), {subtree: true, childList: true, characterData: true});
const gauge = document.querySelector('[data-testid="seo-donut-score"]');
if (gauge) new MutationObserver(afterFrame(marks.score)).observe(gauge, {attributes: true, attributeFilter: ['data-revision']});
"""

# The caret at the end of the middle paragraph, scrolled into view.
CARET_PLACE_SCRIPT = """
const editor = document.querySelector('.ProseMirror').editor;
const doc = editor.state.doc;
let pos = 0, seen = 0;
doc.forEach((node, offset) => { if (node.type.name === 'paragraph' && ++seen === Math.floor(doc.childCount / 2)) pos = offset + node.nodeSize - 1; });
editor.chain().focus().setTextSelection(pos).scrollIntoView().run();
"""

# The caret's box in the page, with the page's size (to place the page's view in the window).
CARET_SCRIPT = """
const range = window.getSelection().getRangeAt(0).cloneRange();
const rects = range.getClientRects();
const r = rects.length ? rects[rects.length - 1] : range.startContainer.parentElement.getBoundingClientRect();
return [r.left, r.top, window.innerWidth, window.innerHeight];
"""

BLOCKS_SCRIPT = "const e = document.querySelector('.ProseMirror'); return e ? e.childElementCount : 0"


def percentile(values: list[float], p: float) -> float:
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def wait_for(condition, what: str, timeout: float = 30):
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        assert time.monotonic() < deadline, f"timed out waiting for {what}"
        time.sleep(0.1)
    return value


def program_pids(parent: int, names: tuple[str, ...]) -> set[int]:
    """The processes under `parent` (at any depth) whose executable is one of `names`."""
    children: dict[int, list[int]] = {}
    exes: dict[int, str] = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            exes[int(entry.name)] = os.path.basename(os.readlink(entry / "exe"))
        except OSError:
            continue
        children.setdefault(ppid, []).append(int(entry.name))
    found, todo = set(), [parent]
    while todo:
        for child in children.get(todo.pop(), []):
            todo.append(child)
            if exes.get(child) in names:
                found.add(child)
    return found


class Keyboard:
    """Key presses through XTEST on one display, and the screen pixels they change."""

    def __init__(self, display_name: str, pids: set[int]):
        self.d, self.window = find_window(display_name, pids, timeout=15)
        assert self.window is not None, f"no window of processes {sorted(pids)} on {display_name}"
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


@dataclass
class Program:
    """One program set up for typing: its WebDriver session, its display and keyboard."""
    name: str
    driver: webdriver.Remote
    display: str
    pids: set[int]
    keyboard: Keyboard | None = None
    pressed: dict[str, list[float]] = field(default_factory=dict)  # kind → wall clock, s
    painted: dict[str, list[float]] = field(default_factory=dict)  # kind → latency, ms

    def prepare(self) -> None:
        self.driver.execute_script(CARET_PLACE_SCRIPT)
        self.driver.execute_script(INSTRUMENT_SCRIPT)
        self.keyboard = Keyboard(self.display, self.pids)

    def type_block(self, kind: str, count: int, first: int) -> None:
        letters = "anhmtoie"
        for i in range(first, first + count):
            left, top, inner_w, inner_h = self.driver.execute_script(CARET_SCRIPT)
            wx, wy, ww, wh = self.keyboard.origin()
            x, y = wx + int(left) + (ww - inner_w), wy + int(top) + (wh - inner_h)
            before = self.keyboard.region(x, y)
            started = self.keyboard.press(letters[i % len(letters)])
            while self.keyboard.region(x, y) == before:
                time.sleep(0.0002)
                if time.time() - started > 2:
                    raise AssertionError(f"{self.name}: keystroke {i} was never painted")
            self.painted.setdefault(kind, []).append((time.time() - started) * 1000)
            self.pressed.setdefault(kind, []).append(started)
            time.sleep(PAUSE)


def after_each(starts: list[float], stamps: list[float]) -> list[float]:
    """For each key press, ms until the first mark after it. The page's clock and this one agree
    to about a millisecond, so a mark up to CLOCK_SLACK before counts."""
    ordered = sorted(stamps)
    latencies = []
    for start in starts:
        j = bisect.bisect_left(ordered, start * 1000 - CLOCK_SLACK)
        assert j < len(ordered), "a keystroke left no mark in the page"
        latencies.append(ordered[j] - start * 1000)
    return latencies


@contextlib.contextmanager
def own_display():
    xvfb = Xvfb()
    try:
        yield xvfb.display
    finally:
        xvfb.stop()


@contextlib.contextmanager
def vellora(binary: Path, markdown: str):
    with own_display() as display:
        app = start_vellora(display, binary)
        try:
            app.open_start_page()
            app.wait_for("editor-workspace-panel", timeout=30)
            article_id = app.driver.execute_script(
                "return document.querySelector('[data-testid=\"editor-workspace-panel\"]').dataset.articleId")
            changed = app.invoke("project_update_article", {
                "id": article_id, "changes": {"content": markdown, "focusKeyword": KEYWORD, "lsiKeywords": []}})
            assert changed["ok"], changed
            # The body arrives in the editor as a replacement from outside it.
            wait_for(lambda: app.driver.execute_script(BLOCKS_SCRIPT) >= 100, "the long article in vellora's editor")
            yield Program("vellora", app.driver, display, set(app.vellora_pids()))
        finally:
            app.stop()


@contextlib.contextmanager
def bare_editor(binary: Path, page: Path, width: int):
    """bare_editor through WebKitWebDriver, started as vellora is, in a fresh temporary home."""
    home = Path(tempfile.mkdtemp(prefix="vellora-typing-bare-"))
    try:
        with own_display() as display:
            port = _free_port()
            process = subprocess.Popen([DRIVER, f"--port={port}", "--host=127.0.0.1"],
                                       env=clean_environment(display, home), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
            try:
                _wait_for_port(port)
                options = WebKitOptions()
                options.binary_location = str(binary)
                for arg in ("--automation", "--page", str(page)):
                    options.add_argument(arg)
                options.set_capability("browserName", "bare-editor")
                driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=options)
                try:
                    driver.get(f"bare://localhost/index.html?width={width}")
                    wait_for(lambda: driver.execute_script(BLOCKS_SCRIPT) >= 100, "the article in the bare editor")
                    yield Program("bare", driver, display, program_pids(process.pid, ("bare_editor",)))
                finally:
                    driver.quit()
            finally:
                _end_group(process)
    finally:
        shutil.rmtree(home, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args) -> None:
        pass


@contextlib.contextmanager
def chromium(page: Path, width: int):
    """The bare page in Chromium --app, served on 127.0.0.1, through chromedriver."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(page)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    home = Path(tempfile.mkdtemp(prefix="vellora-typing-chromium-"))
    try:
        with own_display() as display:
            options = webdriver.ChromeOptions()
            options.binary_location = str(CHROMIUM)
            for arg in (f"--app=http://127.0.0.1:{server.server_port}/index.html?width={width}",
                        f"--user-data-dir={home / 'profile'}", "--window-size=1280,800", "--window-position=0,0",
                        "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--password-store=basic"):
                options.add_argument(arg)
            if os.geteuid() == 0:
                options.add_argument("--no-sandbox")
            options.add_experimental_option("excludeSwitches", ["enable-automation"])
            service = Service(str(CHROMEDRIVER), env=clean_environment(display, home))
            driver = webdriver.Chrome(service=service, options=options)
            try:
                wait_for(lambda: driver.execute_script(BLOCKS_SCRIPT) >= 100, "the article in Chromium")
                yield Program("chromium", driver, display, program_pids(service.process.pid, ("chromium",)))
            finally:
                driver.quit()
    finally:
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)


def bare_page_with(article_html: str, built: Path, into: Path) -> Path:
    """A copy of the built bare page with the article beside it."""
    page = into / "bare_page"
    shutil.copytree(built, page)
    (page / "article.html").write_text(article_html, encoding="utf-8")
    return page


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--keys", type=int, default=200, help="keystrokes to each program (default 200)")
    parser.add_argument("--words", type=int, default=10_000)
    parser.add_argument("--binary", type=Path, default=REPO / "build-e2e" / "host" / "vellora",
                        help="vellora; bench/bare_editor and cli/vellora-cli are taken from the same build")
    parser.add_argument("--no-chromium", action="store_true")
    parser.add_argument("--floor", action="store_true", help="also time vellora with its reporting off")
    args = parser.parse_args()
    build = args.binary.resolve().parents[1]
    markdown = article_markdown(args.words)
    article_html = subprocess.run([build / "cli" / "vellora-cli", "md2html"], input=markdown.encode(),
                                  capture_output=True, check=True).stdout.decode()
    with_chromium = not args.no_chromium and CHROMIUM.exists() and CHROMEDRIVER.exists()

    with contextlib.ExitStack() as stack:
        temp = Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="vellora-typing-")))
        page = bare_page_with(article_html, build / "bench" / "bare_page", temp)
        ours = stack.enter_context(vellora(args.binary.resolve(), markdown))
        width = int(ours.driver.execute_script("return document.querySelector('.ProseMirror').clientWidth"))
        programs = [ours, stack.enter_context(bare_editor(build / "bench" / "bare_editor", page, width))]
        if with_chromium:
            programs.append(stack.enter_context(chromium(page, width)))
        for p in programs:
            p.prepare()
        time.sleep(1)

        kinds = [(ours, "editor")] + ([(ours, "floor")] if args.floor else []) + [(p, p.name) for p in programs[1:]]
        typed = 0
        while typed < args.keys:
            count = min(BLOCK, args.keys - typed)
            for program, kind in kinds:
                if program is ours:
                    ours.driver.execute_script("window.velloraTypingFloor = arguments[0]", kind == "floor")
                time.sleep(0.3)
                program.type_block(kind, count, typed)
            typed += count
        for p in programs:
            p.keyboard.close()
        marks = {p.name: p.driver.execute_script("return window.__benchMarks") for p in programs}

    article = f"{args.words:,} words, {article_html.count('<p>')} paragraphs"
    print(f"article: {article}; {args.keys} keystrokes to each; text column {width} px")
    print(f"{'':44}{'median':>10}{'p95':>10}{'max':>10}")
    rows = []
    for program, kind in kinds:
        label = {"editor": "vellora", "floor": "vellora, reporting off"}.get(kind, kind)
        rows.append((f"keystroke → painted, {label}", program.painted[kind]))
    rows.append(("keystroke → score shown, vellora", after_each(ours.pressed["editor"], marks["vellora"]["score"])))
    for program, kind in kinds:
        label = {"editor": "vellora", "floor": "vellora, reporting off"}.get(kind, kind)
        page_marks = marks[program.name]
        rendered = after_each(program.pressed[kind], page_marks["body"])
        rows += [(f"  key event in the page, {label}", after_each(program.pressed[kind], page_marks["keys"])),
                 (f"  body's frame begun, {label}", after_each(program.pressed[kind], page_marks["frame"])),
                 (f"  body's frame rendered, {label}", rendered),
                 (f"  rendered → on the screen, {label}", [p - r for p, r in zip(program.painted[kind], rendered)])]
    for name, values in rows:
        print(f"{name:44}{statistics.median(values):>8.1f}ms{percentile(values, 95):>8.1f}ms{max(values):>8.1f}ms")
    bare_p95 = percentile(programs[1].painted["bare"], 95)
    for program, kind in kinds:
        if kind != "bare":
            print(f"painted p95, {kind} ÷ bare: {percentile(program.painted[kind], 95) / bare_p95:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
