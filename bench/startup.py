#!/usr/bin/python3
"""Start-up benchmark: vellora against the same page in Chromium as an app window.

For each run it starts the program under a private Xvfb in a fresh temporary home (no session
bus, no accessibility bus), and measures
  - exec → first content: the time from exec until the page's first render (the start-up
    panel) is on screen, found by polling the window for dark text pixels. The page's first
    script renders that panel, so this is an upper bound of exec → first script (by one
    render and one frame);
  - memory: the sums of PSS and of RSS over the program's process tree (UI, web and network
    processes; for Chromium browser, renderer, GPU and utility processes), 2 s after first
    content.
Chromium gets the page's built files over http://127.0.0.1 with the same security policy.

  /usr/bin/python3 bench/startup.py [--runs N] [--binary build/host/vellora]
"""
from __future__ import annotations

import argparse
import functools
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from vellora_app import Xvfb, clean_environment  # noqa: E402
from x11_window import window_png  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402

POLICY = ("default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
          "img-src 'self' data: blob: https:; connect-src 'self'; object-src 'none'; base-uri 'self'; "
          "frame-src 'none'; form-action 'none'")


def descendants(root: int) -> list[int]:
    children: dict[int, list[int]] = {}
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(ppid, []).append(int(entry.name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def memory_mb(root: int) -> tuple[float, float]:
    """(sum of PSS, sum of RSS) over the process tree, in MB. PSS splits a shared page among the
    processes mapping it, also other programs' (another WebKit program running at the same time
    lowers vellora's PSS), so RSS is given beside it."""
    pss_kb = rss_kb = 0
    for pid in descendants(root):
        try:
            for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
                if line.startswith("Pss:"):
                    pss_kb += int(line.split()[1])
                elif line.startswith("Rss:"):
                    rss_kb += int(line.split()[1])
        except OSError:
            pass
    return pss_kb / 1024, rss_kb / 1024


def window_of(d, pids: set[int]):
    atom = d.get_atom("_NET_WM_PID")
    for child in d.screen().root.query_tree().children:
        try:
            prop = child.get_full_property(atom, X.AnyPropertyType)
            attributes = child.get_attributes()
        except Exception:
            continue
        if prop and int(prop.value[0]) in pids and attributes.map_state == X.IsViewable \
                and not attributes.override_redirect:
            return child
    return None


def has_page_content(window) -> bool:
    """Dark text pixels anywhere below the top 40 px (where a browser may draw its own title
    bar): the page's first render (the start-up panel) has them, a blank or merely coloured
    window does not."""
    geometry = window.get_geometry()
    top = 40
    data = window.get_image(0, top, geometry.width, geometry.height - top, X.ZPixmap, 0xFFFFFFFF).data
    stride = geometry.width * 4
    dark = 0
    for row in range(0, geometry.height - top, 4):
        line = data[row * stride:(row + 1) * stride]
        for i in range(0, len(line), 16):  # every fourth pixel, BGRX
            if line[i] < 110 and line[i + 1] < 90 and line[i + 2] < 80:
                dark += 1
    return dark > 20


def one_run(command: list[str], display: str, timeout: float = 30,
            screenshot: Path | None = None) -> tuple[float, float, float]:
    home = Path(tempfile.mkdtemp(prefix="vellora-bench-"))
    env = clean_environment(display, home)
    d = xdisplay.Display(display)
    start = time.monotonic()
    process = subprocess.Popen(command + ([f"--user-data-dir={home / 'profile'}"] if "chromium" in command[0] else []),
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        first = None
        while time.monotonic() - start < timeout and first is None:
            window = window_of(d, set(descendants(process.pid)))
            try:
                if window is not None and has_page_content(window):
                    first = time.monotonic() - start
                    if screenshot:
                        screenshot.write_bytes(window_png(window))
            except Exception:  # the window changed under us; look again
                pass
            if first is None:
                time.sleep(0.003)
        if first is None:
            raise RuntimeError(f"no content from {command[0]} within {timeout} s")
        time.sleep(2)
        return (first, *memory_mb(process.pid))
    finally:
        d.close()
        for pid in reversed(descendants(process.pid)):
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        process.wait()
        shutil.rmtree(home, ignore_errors=True)


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Content-Security-Policy", POLICY)
        super().end_headers()

    def log_message(self, *args):
        pass


def summary(name: str, runs: list[tuple[float, float, float]]) -> tuple[float, float, float]:
    medians = []
    text = f"{name:9s}"
    for index, (label, unit, digits) in enumerate((("first content", "s", 3), ("PSS", "MB", 0), ("RSS", "MB", 0))):
        values = [run[index] for run in runs]
        medians.append(statistics.median(values))
        text += f"  {label}: median {medians[-1]:.{digits}f} {unit} ({min(values):.{digits}f}–{max(values):.{digits}f})"
    print(text)
    return medians[0], medians[1], medians[2]


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--binary", default=str(REPO / "build" / "host" / "vellora"))
    parser.add_argument("--screenshot", type=Path, help="save vellora's window at first content of its first run")
    args = parser.parse_args()
    binary = Path(args.binary).resolve()
    page = binary.parent / "page"
    if not (page / "index.html").exists():
        print(f"{page}/index.html is missing: build vellora first", file=sys.stderr)
        return 1

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(PageHandler, directory=str(page)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    chromium = ["/usr/bin/chromium", f"--app={url}", "--window-size=1280,800", "--no-first-run",
                "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-default-apps", "--disable-domain-reliability", "--password-store=basic"]
    if os.geteuid() == 0:
        chromium.append("--no-sandbox")

    xvfb = Xvfb()
    results: dict[str, list[tuple[float, float, float]]] = {"vellora": [], "chromium": []}
    try:
        for run in range(args.runs):  # interleaved, so a busy moment of the machine hits both
            shot = args.screenshot if run == 0 else None
            results["vellora"].append(one_run([str(binary)], xvfb.display, screenshot=shot))
            results["chromium"].append(one_run(chromium, xvfb.display))
    finally:
        xvfb.stop()
        server.shutdown()
    print(f"{args.runs} runs each, {os.cpu_count()} CPUs")
    t_app, pss_app, rss_app = summary("vellora", results["vellora"])
    t_chr, pss_chr, rss_chr = summary("chromium", results["chromium"])
    print(f"vellora/chromium: PSS {pss_app / pss_chr:.2f}, RSS {rss_app / rss_chr:.2f}, first content {t_app / t_chr:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
