#!/usr/bin/python3
"""Starts the installed /usr/bin/vellora as a user would and checks what they would see.

Under a private Xvfb, in a temporary home with no session bus: the window appears with the
program's title and the class its desktop entry names, the page draws into it, the page's
start-up opens the user's data folder, and the window closes when asked to (as a window
manager would) and the program then ends by itself with status 0.

  /usr/bin/python3 tests/package/installed_window.py
"""
from __future__ import annotations

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from vellora_app import Xvfb, clean_environment  # noqa: E402
from x11_window import find_window, request_close  # noqa: E402
from Xlib import X  # noqa: E402

PROGRAM = "/usr/bin/vellora"
TITLE = "Vellora - AI SEO & Multi-Channel Script Writer"
WM_CLASS = ("vellora", "Vellora")  # the desktop entry's StartupWMClass is the first
DATA_FOLDER = "com.vellora.desktop"
TIMEOUT = 60


def page_drawn(window) -> bool:
    """Whether the window shows more than a blank view: text, with its anti-aliased edges,
    gives many colours; an empty or merely filled window a few."""
    g = window.get_geometry()
    data = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
    colours = {bytes(data[i:i + 3]) for i in range(0, len(data), 4)}
    return len(colours) >= 32


def wait(what: str, check, timeout: float = TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = check()
        except Exception:  # the window changed under us; look again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} within {timeout} s")
        time.sleep(0.1)


def close(display: str, process: subprocess.Popen) -> int:
    """Asks the window to close once, as a window manager would, and waits for the program to
    end. One request must be enough: it is never sent again."""
    request_close(display, {process.pid})
    try:
        return process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise AssertionError("the window did not close when asked to") from None


def main() -> int:
    xvfb = Xvfb()
    home = Path(tempfile.mkdtemp(prefix="vellora-installed-"))
    env = clean_environment(xvfb.display, home)
    log = home / "vellora.log"
    with open(log, "wb") as out:
        process = subprocess.Popen([PROGRAM], env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
    d = None
    try:
        pids = {process.pid}
        d, window = find_window(xvfb.display, pids, timeout=TIMEOUT)
        assert window is not None, f"no window of {PROGRAM} within {TIMEOUT} s"
        assert window.get_wm_name() == TITLE, window.get_wm_name()
        assert window.get_wm_class() == WM_CLASS, window.get_wm_class()
        print(f"window: {TITLE!r}, class {WM_CLASS}")
        wait("no page drawn in the window", lambda: page_drawn(window))
        print("page: drawn")
        data = Path(env["XDG_DATA_HOME"]) / DATA_FOLDER
        wait(f"no data folder {data}", lambda: data.is_dir() and any(data.iterdir()))
        print(f"data folder: {', '.join(sorted(p.name for p in data.iterdir()))}")
        status = close(xvfb.display, process)
        assert status == 0, f"{PROGRAM} ended with status {status}"
        print("closed: status 0")
        return 0
    except AssertionError as e:
        print(f"installed_window.py: {e}; the program's output:", file=sys.stderr)
        print(log.read_text(errors="replace")[-4000:], file=sys.stderr)
        return 1
    finally:
        if d is not None:
            d.close()
        try:  # the web processes too, should the program not have ended
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        xvfb.stop()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
