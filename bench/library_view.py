#!/usr/bin/python3
"""Library benchmark in the real window: a 1,000-article library (a generated backup restored),
the library view opened from the sidebar, and a search typed into it.

Through WebDriver the page gets real clicks and key presses. The page times each one itself:
  - view shown: from the click on "btn-my-articles" (the event's time stamp) to the first frame
    after the library page is in the document (a timer queued from the next animation frame,
    so style, layout and paint of that frame are done);
  - one search keystroke: from the key press to the first frame after the table was redrawn,
    and, inside that, the page's own work (the key's events handled, the table committed).
Between two view openings the workspace is shown again and left half a second to settle. Keystrokes type a search letter by
letter, then clear it, so the table shrinks and grows.

  /usr/bin/python3 bench/library_view.py [--articles 1000] [--runs 20] [--binary build/host/vellora]
"""
from __future__ import annotations

import argparse
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from selenium.webdriver.common.keys import Keys  # noqa: E402

from page_views import answer_box, choose_file, wait_until  # noqa: E402
from vellora_app import vellora_on_own_display  # noqa: E402

# Timestamps of the next click or key press, kept in window.__bench.
_ARM = """
const [kind, selector] = arguments;
const bench = window.__bench = { start: null, handled: null, shown: null };
const target = () => document.querySelector(selector);
window.addEventListener(kind, (event) => { bench.start = event.timeStamp; }, { capture: true, once: true });
window.addEventListener(kind === 'keydown' ? 'input' : kind, () => {
  bench.handled = performance.now();
  const frame = () => requestAnimationFrame(() => setTimeout(() => { bench.shown = performance.now(); }, 0));
  if (target()) frame();
  else new MutationObserver((_, observer) => { if (target()) { observer.disconnect(); frame(); } })
    .observe(document.body, { childList: true, subtree: true });
}, { once: true });
"""
# The workspace's editor finishes loading after the workspace is shown; a click meanwhile would
# time the editor's start too.
SETTLE_S = 0.5
_READ = "return window.__bench && window.__bench.shown !== null ? window.__bench : null"


def timed(app, kind: str, selector: str, act) -> dict:
    app.driver.execute_script(_ARM, kind, selector)
    act()
    result = {}
    wait_until(lambda: result.update(app.driver.execute_script(_READ) or {}) or result, timeout=10, what="a frame")
    return {"shown": result["shown"] - result["start"], "handled": result["handled"] - result["start"]}


def summary(values: list[float]) -> str:
    values = sorted(values)
    p90 = values[min(len(values) - 1, int(round(0.9 * (len(values) - 1))))]
    return f"median {statistics.median(values):6.1f} ms   p90 {p90:6.1f} ms   max {values[-1]:6.1f} ms   (n={len(values)})"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--articles", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--binary", type=Path, default=REPO / "build" / "host" / "vellora")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="vellora-bench-") as folder:
        backup = Path(folder) / "library.json"
        subprocess.run([sys.executable, str(REPO / "bench" / "make_library_backup.py"), "--count", str(args.articles),
                        "--out", str(backup)], check=True)
        with vellora_on_own_display(args.binary.resolve()) as app:
            app.open_start_page()
            app.wait_for("workspace", timeout=30)
            app.click("btn-my-articles")
            app.wait_for("page-my-articles")
            choose_file(app, "btn-articles-import-json-file", backup)
            answer_box(app)
            answer_box(app)
            wait_until(lambda: app.find("article-count").text == str(args.articles + 1), timeout=60, what="the restore")
            app.click("nav-item-workspace")
            app.wait_for("workspace")
            time.sleep(SETTLE_S)

            opened = []
            for _ in range(args.runs + 2):
                opened.append(timed(app, "click", '[data-testid="page-my-articles"]', lambda: app.click("btn-my-articles")))
                app.click("nav-item-workspace")
                app.wait_for("workspace")
                time.sleep(SETTLE_S)
            opened = opened[2:]  # the first openings warm the page's code

            app.click("btn-my-articles")
            search = app.wait_for("input-articles-search")
            wait_until(lambda: app.find("stat-avg-score").text != "0/100", timeout=30, what="the figures")
            keys = []
            text = "hướng dẫn cà phê"
            while len(keys) < args.runs * 2:
                for letter in text:
                    keys.append(timed(app, "keydown", '[data-testid="articles-table"], [data-testid="articles-empty"]',
                                      lambda: search.send_keys(letter)))
                for _ in text:
                    keys.append(timed(app, "keydown", '[data-testid="articles-table"], [data-testid="articles-empty"]',
                                      lambda: search.send_keys(Keys.BACKSPACE)))

    print(f"library of {args.articles + 1} articles ({args.binary})")
    print(f"view shown after the click:        {summary([o['shown'] for o in opened])}")
    print(f"  of which the page's own work:    {summary([o['handled'] for o in opened])}")
    print(f"search keystroke → table redrawn:  {summary([k['shown'] for k in keys])}")
    print(f"  of which the page's own work:    {summary([k['handled'] for k in keys])}")


if __name__ == "__main__":
    main()
