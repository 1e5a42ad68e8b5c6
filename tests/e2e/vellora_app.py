"""Driving the real vellora window: the processes, the WebDriver session, and helpers.

Used through the fixtures in conftest.py; see README.md beside this file.
"""
from __future__ import annotations

import contextlib
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import zlib
from dataclasses import dataclass, field
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.remote.remote_connection import RemoteConnection
from selenium.webdriver.remote.webelement import WebElement
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions

REPO = Path(__file__).resolve().parents[2]
START_PAGE = "vellora://localhost/index.html"
DRIVER = "/usr/bin/WebKitWebDriver"
# No WebDriver command may hang a run: one that gets no answer in this time fails its test.
COMMAND_TIMEOUT = 90
RemoteConnection.set_timeout(COMMAND_TIMEOUT)

# Calls a host command from the page as ui/bridge does, and hands back
# {"ok": true, "value": ...} or {"ok": false, "error": "sentence"}.
_INVOKE_SCRIPT = """
const [name, args, done] = arguments;
const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vellora;
if (!channel) { done({ok: false, error: 'no command channel'}); return; }
const marker = '\\u0001vellora-error:';
channel.postMessage(JSON.stringify({name, args})).then(
  (value) => done({ok: true, value: value === undefined ? null : value}),
  (error) => {
    const message = String(error && error.message);
    if (!message.startsWith(marker)) { done({ok: false, error: message}); return; }
    const {message: sentence, details} = JSON.parse(message.slice(marker.length));
    done({ok: false, error: sentence, details});
  });
"""


class Options(WebKitGTKOptions):
    """The session's W3C capabilities and nothing else: Selenium 4.8's WebKitGTK defaults
    still carry the pre-W3C "platform", which it converts with a deprecation warning each
    session."""

    @property
    def default_capabilities(self) -> dict:
        return {"browserName": "vellora"}


def binary_path() -> Path:
    """The vellora program under test: $VELLORA_BINARY, else build/host/vellora."""
    return Path(os.environ.get("VELLORA_BINARY", REPO / "build" / "host" / "vellora")).resolve()


def build_version() -> str:
    """The version the program under test was built with (its build folder's project version)."""
    cache = binary_path().parents[1] / "CMakeCache.txt"
    for line in cache.read_text().splitlines():
        if line.startswith("CMAKE_PROJECT_VERSION:"):
            return line.split("=", 1)[1]
    raise RuntimeError(f"no project version in {cache}")


def _free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _end_group(process: subprocess.Popen) -> None:
    """Ends a process started in its own session together with everything it started."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def wait_until(condition, timeout: float = 15, what: str = "condition"):
    """Polls `condition` until it gives a true value, and returns that value. A look that met an
    element the page removed meanwhile (WebKit's driver then fails the whole search as stale)
    counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except StaleElementReferenceException:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


class Xvfb:
    """A private X server with one screen of `screen` pixels; `display` is ":N"."""

    def __init__(self, screen: str = "1920x1080") -> None:
        read_end, write_end = os.pipe()
        # -noreset: by default the server resets when its last client leaves, and a client that
        # connects during the reset is cut off (the next program, or the next close request).
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            _end_group(self.process)
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def stop(self) -> None:
        _end_group(self.process)


def clean_environment(display: str, home: Path) -> dict[str, str]:
    """The environment the program runs in: a temporary home and XDG folders, no session bus,
    no accessibility bus."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "WEBKIT_", "VELLORA_"))}
    folders = {"XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache",
               "XDG_STATE_HOME": "state", "XDG_RUNTIME_DIR": "runtime"}
    for variable, name in folders.items():
        path = home / name
        path.mkdir(mode=0o700, exist_ok=True)
        env[variable] = str(path)
    env.update(HOME=str(home), DISPLAY=display, DBUS_SESSION_BUS_ADDRESS="disabled:", GTK_A11Y="none",
               NO_AT_BRIDGE="1", LANG="C.UTF-8")
    return env


@dataclass
class VelloraApp:
    """One running vellora under WebKitWebDriver, with helpers for the tests."""

    driver: webdriver.Remote
    display: str
    home: Path
    env: dict[str, str]
    _driver_process: subprocess.Popen = field(repr=False)

    # --- the page -----------------------------------------------------------------------
    def open_start_page(self) -> None:
        """Waits until the window shows the start page the program opened, fully loaded. It is
        not loaded again: under WebDriver, the document a navigation leaves behind while it is
        still loading goes on running its scripts, and they reach the host and the new
        document's window (a second Ctrl+S handler, a second close guard)."""
        wait_until(lambda: self.driver.execute_script(
            "return location.href === arguments[0] && document.readyState === 'complete'", START_PAGE),
            timeout=30, what="the start page loaded")

    def find(self, test_id: str) -> WebElement:
        return self.driver.find_element(By.CSS_SELECTOR, f'[data-testid="{test_id}"]')

    def find_all(self, test_id: str) -> list[WebElement]:
        return self.driver.find_elements(By.CSS_SELECTOR, f'[data-testid="{test_id}"]')

    def wait_for(self, test_id: str, timeout: float = 10) -> WebElement:
        deadline = time.monotonic() + timeout
        while True:
            found = self.find_all(test_id)
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise AssertionError(f'no element with data-testid="{test_id}"')
            time.sleep(0.05)

    def click(self, test_id: str) -> None:
        self.find(test_id).click()

    def type(self, test_id: str, text: str, clear: bool = True) -> None:
        """Types into a field once it takes typing: a form filled from the host keeps its fields
        disabled until the stored values are in."""
        wait_until(lambda: self.find(test_id).is_enabled(), what=f'"{test_id}" enabled')
        element = self.find(test_id)
        if clear:
            element.clear()
        element.send_keys(text)

    def screenshot(self, path: Path | str) -> Path:
        """The window as the user sees it, from the X server. (WebDriver's own screenshot never
        returned on the workspace page in our runs.)"""
        import x11_window
        path = Path(path)
        path.write_bytes(x11_window.screenshot(self.display, set(self.vellora_pids())))
        return path

    def invoke(self, name: str, args: dict | None = None) -> dict:
        """Runs a host command from the page: {"ok": True, "value": v} or {"ok": False, "error": s},
        with "details" when the failure carries what a server said."""
        return self.driver.execute_async_script(_INVOKE_SCRIPT, name, args or {})

    # --- the process and its window -------------------------------------------------------
    def vellora_pids(self) -> list[int]:
        """The vellora processes WebKitWebDriver started (normally one)."""
        pids = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                stat = (entry / "stat").read_text()
                exe = os.readlink(entry / "exe")
            except OSError:
                continue
            ppid = int(stat.rsplit(")", 1)[1].split()[1])
            if ppid == self._driver_process.pid and os.path.basename(exe) == "vellora":
                pids.append(int(entry.name))
        return pids

    def wait_until_exited(self, timeout: float = 10) -> bool:
        deadline = time.monotonic() + timeout
        while self.vellora_pids():
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    def request_close(self, until, timeout: float = 10) -> bool:
        """Clicks the window's close button once, as a window manager would (WM_DELETE_WINDOW),
        and waits until `until()` holds. One request must be enough: it is never sent again."""
        import x11_window
        x11_window.request_close(self.display, set(self.vellora_pids()))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if until():
                return True
            time.sleep(0.05)
        return False

    def has_exited(self) -> bool:
        return not self.vellora_pids()

    def stop(self) -> None:
        try:
            self.driver.quit()
        except Exception:  # the program may already have ended, as a test wanted
            pass
        left = self.vellora_pids()
        _end_group(self._driver_process)
        for pid in left:  # a program the driver lost track of, outside its group
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def start_vellora(display: str, binary: Path | None = None, extra_env: dict[str, str] | None = None) -> VelloraApp:
    """Starts WebKitWebDriver and through it vellora --automation in a fresh temporary home.
    The caller must call stop() (the `app` fixture does)."""
    binary = binary or binary_path()
    home = Path(tempfile.mkdtemp(prefix="vellora-e2e-"))
    env = clean_environment(display, home)
    env.update(extra_env or {})
    port = _free_port()
    driver_process = subprocess.Popen([DRIVER, f"--port={port}", "--host=127.0.0.1"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=None if os.environ.get("VELLORA_E2E_LOG") else subprocess.DEVNULL, start_new_session=True)
    try:
        _wait_for_port(port)
        options = Options()
        options.binary_location = str(binary)
        options.add_argument("--automation")
        driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=options)
        driver.set_script_timeout(30)
    except Exception:
        _end_group(driver_process)
        shutil.rmtree(home, ignore_errors=True)
        raise
    return VelloraApp(driver, display, home, env, driver_process)


@contextlib.contextmanager
def vellora_on_own_display(binary: Path):
    """The program on an Xvfb of its own, both ended on leaving (for the benchmarks)."""
    xvfb = Xvfb()
    try:
        app = start_vellora(xvfb.display, binary)
        try:
            yield app
        finally:
            app.stop()
    finally:
        xvfb.stop()


def _wait_for_port(port: int, timeout: float = 10) -> None:
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("WebKitWebDriver did not start")


def png_colours(png: bytes) -> int:
    """How many different pixel values a PNG screenshot has (8-bit RGB/RGBA), counted over
    about 64 evenly spaced rows: a blank capture has one or two."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        kind, data = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = int.from_bytes(data[:4], "big"), int.from_bytes(data[4:8], "big"), data[8], data[9]
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours: set[bytes] = set()
    step = max(1, height // 64)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        previous = row
        if y % step == 0:
            for x in range(0, stride, channels):
                colours.add(bytes(row[x:x + channels]))
    return len(colours)


def page_json(app: VelloraApp, script: str, *args):
    """Runs a script in the page and returns its result through JSON (plain data only)."""
    return json.loads(app.driver.execute_script(f"return JSON.stringify((() => {{ {script} }})())", *args))
