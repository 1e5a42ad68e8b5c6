#!/usr/bin/python3
"""Start-up benchmark: vellora against the same page in Chromium as an app window.

For each run it starts the program under a private Xvfb in a fresh temporary home (no session
bus, no accessibility bus), polls the window's pixels and measures
  - exec → first content: until the page's first render is on screen: a painted window (mostly
    light) with dark text on it. A window not painted yet (all dark, or all light) is not
    content;
  - exec → workspace ready: until the editor column shows what it shows once everything has
    settled (the sample article, on a first start), and keeps showing it: the earliest frame
    from which every later frame of that column is one of the settled ones (a blinking caret
    gives two). The run then clicks into the editor and types a letter, and counts the run
    only if the column changes (the editor takes input);
  - memory: the sums of PSS and of RSS over the program's process tree (UI, web and network
    processes; for Chromium browser, renderer, GPU and utility processes), with the workspace
    shown. PSS splits a shared page among every process mapping it, so its median is taken over
    the runs in which no process outside the tree mapped the program's main library (WebKit's,
    Chromium's binary), when there are any.
Chromium opens the page's built files from http://127.0.0.1 with the same security policy, as
an app window. Outside vellora the page has no host, so a small stand-in (bench-host.js, put
before the page's own script) answers its commands with what vellora's host answered for the
same first start, recorded through WebDriver before the runs.

  /usr/bin/python3 bench/startup.py [--runs N] [--binary build-e2e/host/vellora] [--chromium-as USER]
"""
from __future__ import annotations

import argparse
import functools
import hashlib
import http.server
import json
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

from vellora_app import Xvfb, clean_environment, start_vellora  # noqa: E402
from x11_window import window_png  # noqa: E402
from Xlib import X, XK, display as xdisplay  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

# The library each program's processes are built on, most of their shared pages.
SHARED_LIBRARY = {"vellora": "libwebkit2gtk-4.1.so", "chromium": "/usr/lib/chromium/chromium"}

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


def zombie(pid: int) -> bool:
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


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


def sharers(tree: list[int], library: str) -> int:
    """How many processes outside the tree map `library`: PSS splits its pages with them, so a
    program built on it shows too little (vellora's PSS fell from about 260 to 186 MB while
    another engineer's WebKit test ran)."""
    count = 0
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit() and int(entry.name) not in tree:
            try:
                if library in (entry / "maps").read_text():
                    count += 1
            except OSError:
                pass
    return count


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
    """Dark text on a painted page anywhere below the top 40 px (where a browser may draw its
    own title bar): at least a third of the sampled pixels light, and some dark ones."""
    geometry = window.get_geometry()
    top = 40
    data = window.get_image(0, top, geometry.width, geometry.height - top, X.ZPixmap, 0xFFFFFFFF).data
    stride = geometry.width * 4
    dark = light = sampled = 0
    for row in range(0, geometry.height - top, 4):
        line = data[row * stride:(row + 1) * stride]
        for i in range(0, len(line), 16):  # every fourth pixel, BGRX
            sampled += 1
            if line[i] < 110 and line[i + 1] < 90 and line[i + 2] < 80:
                dark += 1
            elif line[i] > 200 and line[i + 1] > 200 and line[i + 2] > 200:
                light += 1
    return dark > 20 and light * 3 > sampled


def editor_column(window) -> tuple[int, int, int, int]:
    """(x, y, width, height) of the editor's text in the middle column, below the featured image
    and the toolbar (whose icons are redrawn a shade darker when the columns' scroll bars fade
    out, two seconds after the text arrived: not the editor's text either)."""
    geometry = window.get_geometry()
    return geometry.width * 47 // 100, geometry.height * 4 // 5, geometry.width * 23 // 100, geometry.height * 3 // 25


def column_hash(window) -> str:
    x, y, width, height = editor_column(window)
    return hashlib.blake2b(window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data, digest_size=16).hexdigest()


def ready_time(frames: list[tuple[float, str]], settle: float) -> float | None:
    """The earliest time from which every frame is one of those seen in the last `settle`
    seconds (the settled look), or None when nothing settled."""
    if not frames:
        return None
    end = frames[-1][0]
    settled = {h for t, h in frames if t >= end - settle}
    if len(settled) > 2:  # still changing
        return None
    ready = end
    for t, h in reversed(frames):
        if h not in settled:
            break
        ready = t
    return ready


def takes_input(d, window) -> bool:
    """Clicks into the editor's text (below the featured image and the toolbar) and types a letter:
    whether the column changed."""
    geometry = window.get_geometry()
    origin = window.translate_coords(d.screen().root, 0, 0)  # the root's origin, in the window
    xtest.fake_input(d, X.MotionNotify, x=geometry.width * 11 // 20 - origin.x, y=geometry.height * 21 // 25 - origin.y)
    xtest.fake_input(d, X.ButtonPress, 1)
    xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()
    time.sleep(0.5)
    before = column_hash(window)
    keycode = d.keysym_to_keycode(XK.string_to_keysym("x"))
    for _ in range(3):
        xtest.fake_input(d, X.KeyPress, keycode)
        xtest.fake_input(d, X.KeyRelease, keycode)
    d.sync()
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        if column_hash(window) != before:
            return True
        time.sleep(0.05)
    return False


def one_run(command: list[str], display: str, timeout: float = 30, settle: float = 2.0,
            screenshot: Path | None = None, extra_env: dict[str, str] | None = None) -> tuple[float, float, float, float, int]:
    """(first content, workspace ready, PSS, RSS, processes elsewhere sharing its main library) of
    one start."""
    home = Path(tempfile.mkdtemp(prefix="vellora-bench-"))
    env = clean_environment(display, home)
    env.update(extra_env or {})
    is_chromium = any("chromium" in part for part in command)
    if command[0] == "runuser":  # the program runs as that user: its home must be theirs
        shutil.chown(home, command[2])
        for path in home.rglob("*"):
            shutil.chown(path, command[2])
    d = xdisplay.Display(display)
    start = time.monotonic()
    process = subprocess.Popen(command + ([f"--user-data-dir={home / 'profile'}"] if is_chromium else []),
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        first = None
        window = None
        frames: list[tuple[float, str]] = []
        while time.monotonic() - start < timeout:
            now = time.monotonic() - start
            try:
                if first is None:
                    window = window_of(d, set(descendants(process.pid)))
                    if window is not None and has_page_content(window):
                        first = now
                if first is not None:
                    frames.append((now, column_hash(window)))
            except Exception:  # the window changed under us; look again
                window = None if first is None else window
            if first is not None and now - first > 4 * settle and ready_time(frames, settle) is not None \
                    and now - ready_time(frames, settle) > settle:
                break
            time.sleep(0.003)
        if first is None:
            raise RuntimeError(f"no content from {command[0]} within {timeout} s")
        ready = ready_time(frames, settle)
        if ready is None:
            raise RuntimeError(f"{command[0]}: the editor column never settled within {timeout} s")
        pss, rss = memory_mb(process.pid)
        shared = sharers(descendants(process.pid), SHARED_LIBRARY["chromium" if is_chromium else "vellora"])
        if screenshot:
            screenshot.write_bytes(window_png(window))
        if not takes_input(d, window):
            if screenshot:
                screenshot.with_suffix(".after.png").write_bytes(window_png(window))
            raise RuntimeError(f"{command[0]}: the editor did not take input")
        return first, ready, pss, rss, shared
    finally:
        d.close()
        tree = descendants(process.pid)
        for pid in reversed(tree):
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        process.wait()
        # Killed processes still free their memory for a while (Chromium's tree some 900 MB); the
        # next run, often the other program's, must not start beside that.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and any(Path(f"/proc/{pid}").exists() and not zombie(pid) for pid in tree):
            time.sleep(0.01)
        time.sleep(0.2)
        shutil.rmtree(home, ignore_errors=True)


# Commands the page calls on a first start, answered for Chromium as vellora answered them.
RECORDED_COMMANDS = [
    ("startup_run", {"legacy": {}}),
    ("app_info", {}),
    ("model_catalogue", {}),
    ("library_summary", {}),
    ("storage_mode_note", {}),
    ("ai_writing_state", {}),
    ("project_data_size", {}),
    ("publish_connection_records", {}),
]


def record_host_answers(display: str, binary: Path) -> dict:
    """What vellora's host answers on a first start, through WebDriver: the commands above,
    and editor_open for every article of the start-up payload."""
    app = start_vellora(display, binary)
    try:
        app.wait_for("editor-workspace-panel", timeout=30)
        answers: dict = {"commands": {}, "editor_open": {}}
        for name, args in RECORDED_COMMANDS:
            reply = app.invoke(name, args)
            if reply["ok"]:
                answers["commands"][name] = reply["value"]
        for article in answers["commands"]["startup_run"]["articles"]:
            reply = app.invoke("editor_open", {"articleId": article["id"]})
            answers["editor_open"][article["id"]] = reply["value"]
        return answers
    finally:
        app.stop()


# The stand-in host: the marker and the command channel, answering from the recording; a
# command it has no answer for resolves with null, as a host command without a result does.
STAND_IN_HOST = """
window.__VELLORA_HOST__ = { label: 'main' };
(() => {
  const answers = %s;
  const answer = (call) => {
    if (call.name === 'editor_open') return answers.editor_open[call.args.articleId];
    if (call.name === 'editor_change') return { applied: false };
    return call.name in answers.commands ? answers.commands[call.name] : null;
  };
  window.webkit = { messageHandlers: { vellora: {
    postMessage: (text) => new Promise((resolve) => setTimeout(() => resolve(answer(JSON.parse(text))), 0)),
  } } };
})();
"""


class PageHandler(http.server.SimpleHTTPRequestHandler):
    stand_in = b""

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/bench-host.js":
            return self.send_bytes(self.stand_in, "text/javascript")
        if path in ("/", "/index.html"):
            page = (Path(self.directory) / "index.html").read_bytes()
            return self.send_bytes(page.replace(b"<head>", b'<head><script src="/bench-host.js"></script>', 1),
                                   "text/html; charset=utf-8")
        return super().do_GET()

    def send_bytes(self, body: bytes, content_type: str):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        self.send_header("Content-Security-Policy", POLICY)
        super().end_headers()

    def log_message(self, *args):
        pass


def summary(name: str, runs: list[tuple[float, float, float, float, int]]) -> list[float]:
    """Prints and returns the medians; PSS over the runs whose main library no other program
    mapped."""
    medians = []
    alone = [run for run in runs if run[4] == 0]
    text = f"{name:9s}"
    for index, (label, unit, digits) in enumerate((("first content", "s", 3), ("workspace ready", "s", 3),
                                                    ("PSS", "MB", 0), ("RSS", "MB", 0))):
        values = [run[index] for run in (alone or runs if label == "PSS" else runs)]
        medians.append(statistics.median(values))
        text += f"\n  {label}: median {medians[-1]:.{digits}f} {unit} ({min(values):.{digits}f}–{max(values):.{digits}f})"
    if not alone:
        text += "\n  PSS too low: another program shared its main library in every run"
    elif len(alone) < len(runs):
        text += f"\n  PSS over the {len(alone)} of {len(runs)} runs no other program shared its main library"
    print(text)
    return medians


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--binary", default=str(REPO / "build" / "host" / "vellora"))
    parser.add_argument("--screenshot", type=Path, help="save the first program's window with the workspace ready, first run")
    parser.add_argument("--only", choices=["vellora", "chromium"], help="measure one program only")
    parser.add_argument("--chromium-as", metavar="USER",
                        help="run Chromium as this user, with its sandbox (as root it only runs without one)")
    parser.add_argument("--vellora-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for vellora's runs (to find where its time goes)")
    args = parser.parse_args()
    binary = Path(args.binary).resolve()
    page = binary.parent / "page"
    if not (page / "index.html").exists():
        print(f"{page}/index.html is missing: build vellora first", file=sys.stderr)
        return 1

    xvfb = Xvfb()
    server = None
    try:
        programs = {"vellora": [str(binary)]}
        if args.only != "vellora":
            PageHandler.stand_in = (STAND_IN_HOST % json.dumps(record_host_answers(xvfb.display, binary))).encode()
            server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(PageHandler, directory=str(page)))
            threading.Thread(target=server.serve_forever, daemon=True).start()
            url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
            chromium = ["/usr/bin/chromium", f"--app={url}", "--window-size=1280,800", "--no-first-run",
                        "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--disable-default-apps", "--disable-domain-reliability", "--password-store=basic"]
            if args.chromium_as:  # with its own sandbox, as vellora has its own
                chromium = ["runuser", "-u", args.chromium_as, "--"] + chromium
            elif os.geteuid() == 0:  # --test-type: without the bar that warns about it, which moves the page
                chromium += ["--no-sandbox", "--test-type"]
            programs["chromium"] = chromium
            if args.only == "chromium":
                del programs["vellora"]
        results: dict[str, list] = {name: [] for name in programs}
        for run in range(args.runs):  # interleaved, so a busy moment of the machine hits both
            for name, command in programs.items():
                shot = args.screenshot if run == 0 and name == next(iter(programs)) else None
                extra = dict(item.split("=", 1) for item in args.vellora_env) if name == "vellora" else None
                results[name].append(one_run(command, xvfb.display, screenshot=shot, extra_env=extra))
    finally:
        xvfb.stop()
        if server:
            server.shutdown()
    print(f"{args.runs} runs each, {os.cpu_count()} CPUs, load average {os.getloadavg()[0]:.1f}")
    medians = {name: summary(name, runs) for name, runs in results.items()}
    if len(medians) == 2:
        v, c = medians["vellora"], medians["chromium"]
        print(f"vellora/chromium: first content {v[0] / c[0]:.2f}, workspace ready {v[1] / c[1]:.2f}, "
              f"PSS {v[2] / c[2]:.2f}, RSS {v[3] / c[3]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
