"""The window, its page and the command bridge, as the user and the page meet them."""
from __future__ import annotations

import os
import signal
import subprocess
import time
import urllib.parse

import pytest

from publishing import LocalServer
from test_editor import open_article
from test_publish_terms import DrippingSite
from vellora_app import REPO, START_PAGE, Xvfb, build_version, clean_environment, png_colours, start_vellora
from vellora_app import wait_until
from x11_window import find_window, request_close

TITLE = "Vellora - AI SEO & Multi-Channel Script Writer"


@pytest.fixture
def outside_page():
    """A page of somebody else's, on 127.0.0.1."""
    body = b"<!doctype html><title>elsewhere</title><p>elsewhere</p>"
    server = LocalServer(lambda request: (200, "text/html", body))
    yield server.url + "/"
    server.stop()


@pytest.fixture
def image_server():
    """Somebody else's server on 127.0.0.1 with a PNG at /image.png; yields its address and the
    paths asked of it."""
    png = (REPO / "host" / "icons" / "vellora-128.png").read_bytes()
    asked: list[str] = []

    def handle(request: dict) -> tuple[int, str, bytes]:
        asked.append(request["path"])
        return 200, "image/png", png

    server = LocalServer(handle)
    yield server.url, asked
    server.stop()


_LOAD_IMAGE = """
    const [src, done] = arguments;
    const violations = [];
    document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
    const img = new Image();
    img.onload = () => done({loaded: true, width: img.naturalWidth, violations});
    img.onerror = () => setTimeout(() => done({loaded: false, width: 0, violations}), 100);
    img.src = src;
"""


def test_the_featured_image_comes_through_our_own_origin_and_nothing_else_does(app, image_server):
    base, asked = image_server
    direct = app.driver.execute_async_script(_LOAD_IMAGE, f"{base}/direct.png")
    assert direct["loaded"] is False and any(v.startswith("img-src") for v in direct["violations"])
    assert asked == []  # the policy stopped it before any request left
    through_host = app.driver.execute_async_script(
        _LOAD_IMAGE, "/featured-image?url=" + urllib.parse.quote(f"{base}/image.png", safe=""))
    assert through_host == {"loaded": True, "width": 128, "violations": []}
    assert asked == ["/image.png"]


def test_window_has_its_title_size_and_minimum_size(app):
    assert app.driver.title == TITLE
    rect = app.driver.get_window_rect()
    assert (rect["width"], rect["height"]) == (1280, 800)
    app.driver.set_window_rect(width=500, height=300)
    shrunk = app.driver.get_window_rect()
    assert (shrunk["width"], shrunk["height"]) == (960, 640)
    app.driver.set_window_rect(width=1400, height=900)
    grown = app.driver.get_window_rect()
    assert (grown["width"], grown["height"]) == (1400, 900)


@pytest.mark.parametrize("screen", ["1366x768", "1280x720"])
def test_window_opens_within_a_laptops_screen(vellora_binary, screen):
    width, height = map(int, screen.split("x"))
    server = Xvfb(screen)
    try:
        app = start_vellora(server.display, vellora_binary)
        try:
            rect = app.driver.get_window_rect()
        finally:
            app.stop()
    finally:
        server.stop()
    assert rect["x"] >= 0 and rect["y"] >= 0
    assert rect["x"] + rect["width"] <= width and rect["y"] + rect["height"] <= height


def test_page_renders_in_its_own_font(app, tmp_path):
    app.driver.execute_async_script("""
        const done = arguments[0];
        const poll = () => document.getElementById('root').childElementCount ? done() : setTimeout(poll, 20);
        poll();""")
    app.driver.execute_async_script("document.fonts.ready.then(() => arguments[0]())")
    family, loaded = app.driver.execute_script(
        "return [getComputedStyle(document.body).fontFamily,"
        " document.fonts.check('700 16px \"Plus Jakarta Sans\"', 'Đang mở dữ liệu')]")
    assert family.startswith('"Plus Jakarta Sans"') and loaded is True
    # The window shows what the document holds once WebKit has painted it, a moment later.
    shot = tmp_path / "start.png"
    wait_until(lambda: png_colours(app.screenshot(shot).read_bytes()) > 8, timeout=10, what="the page drawn")


def test_page_sees_the_host_marker_and_linux(app):
    state = app.driver.execute_script(
        "return [Boolean(window.__VELLORA_HOST__), window.__VELLORA_HOST__.label, navigator.platform,"
        " document.documentElement.lang, getComputedStyle(document.body).overflow,"
        " getComputedStyle(document.body).userSelect || getComputedStyle(document.body).webkitUserSelect]")
    assert state[0] is True and state[1] == "main"
    assert "linux" in state[2].lower()
    assert state[3:] == ["vi", "hidden", "none"]


@pytest.mark.parametrize("name, args, expected", [
    ("app_info", {}, {"ok": True, "value": {"name": "vellora", "version": build_version()}}),
    ("no_such_command", {}, {"ok": False, "error": "Lệnh không tồn tại."}),
])
def test_commands_are_answered_from_the_table(app, name, args, expected):
    assert app.invoke(name, args) == expected


def test_malformed_calls_are_refused(app):
    replies = app.driver.execute_async_script("""
        const done = arguments[0], channel = window.webkit.messageHandlers.vellora;
        const texts = ['not json', '{"args": {}}', '{"name": "app_info", "args": 5}'];
        Promise.all(texts.map((t) => channel.postMessage(t).then(() => 'resolved', (e) => e.message))).then(done);
    """)
    assert replies == ["Lời gọi lệnh không hợp lệ."] * 3


def stays_home_after(app, script: str, target: str) -> bool:
    """Runs a page script that tries to take the window to `target`; true when, a moment
    later, the window still shows our page and the bridge still answers it."""
    app.driver.execute_script(script, target)
    time.sleep(0.5)
    return (app.driver.current_url == START_PAGE and app.driver.title == TITLE
            and app.invoke("app_info")["ok"] is True)


@pytest.mark.parametrize("how", ["location", "window.open", "form"])
@pytest.mark.parametrize("elsewhere", ["local server", "our scheme, another host", "a file"])
def test_the_page_cannot_take_the_window_elsewhere(app, outside_page, elsewhere, how):
    target = {"local server": outside_page, "our scheme, another host": "vellora://elsewhere/index.html",
              "a file": "file:///etc/hostname"}[elsewhere]
    script = {
        "location": "location.href = arguments[0];",
        "window.open": "window.open(arguments[0], '_self');",
        "form": "const f = document.createElement('form'); f.method = 'get'; f.action = arguments[0];"
                " document.body.appendChild(f); f.submit();",
    }[how]
    assert stays_home_after(app, script, target)


def test_every_response_carries_the_policy_and_an_inline_script_is_refused(app):
    result = app.driver.execute_async_script("""
        const done = arguments[0];
        const violations = [];
        document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
        const script = document.createElement('script');
        script.textContent = 'window.__inlineRan = true;';
        document.body.appendChild(script);
        fetch('/index.html').then((r) => {
          setTimeout(() => done({ran: Boolean(window.__inlineRan), violations,
            policy: r.headers.get('content-security-policy'), type: r.headers.get('content-type')}), 100);
        });
    """)
    assert result["ran"] is False
    assert any(v.startswith("script-src") for v in result["violations"])
    assert "script-src 'self';" in result["policy"] and "connect-src 'self';" in result["policy"]
    assert result["type"] == "text/html; charset=utf-8"


@pytest.fixture
def unregistered_app(start_app, tmp_path):
    """The program on its own page, which never registers for close requests itself: its data
    folder is a file, so start-up fails and the workspace (whose guard registers) never comes.
    Only the test registers, and only its own listener hears the requests. (Navigating away from
    a workspace is no way to get such a page: under WebDriver the document left behind still
    answers a close request now and then, and destroys the window.)"""
    (tmp_path / "com.vellora.desktop").write_text("")
    app = start_app({"XDG_DATA_HOME": str(tmp_path)})
    app.wait_for("startup-gate-failed")
    return app


def test_close_button_closes_at_once_before_registration(unregistered_app):
    assert unregistered_app.request_close(until=unregistered_app.has_exited)


def test_close_request_goes_to_the_page_once_registered(unregistered_app):
    app = unregistered_app
    assert app.invoke("register_close_handler") == {"ok": True, "value": None}
    app.driver.execute_script("""
        window.__closeRequests = 0;
        window.addEventListener('vellora-host-event', (e) => {
          if (e.detail.name === 'window-close-requested') window.__closeRequests += 1;
        });""")
    for expected in (1, 2):
        assert app.request_close(until=lambda: app.driver.execute_script("return window.__closeRequests") >= expected)
        assert app.invoke("app_info")["ok"] and app.vellora_pids()
    # The window goes as soon as the reply is out, before WebDriver could relay it: the call is
    # made a moment after this script has returned.
    app.driver.execute_script("""setTimeout(() => window.webkit.messageHandlers.vellora.postMessage(
        JSON.stringify({name: 'destroy_window', args: {}})), 200)""")
    assert app.wait_until_exited()


def test_a_page_that_cannot_answer_does_not_hold_the_window(unregistered_app):
    app = unregistered_app
    app.invoke("register_close_handler")
    app.driver.refresh()
    app.wait_for("startup-gate-failed")
    assert app.request_close(until=app.has_exited)


def test_a_close_while_gemini_drips_an_outline_ends_the_program_at_once(start_app):
    # Gemini may take five minutes: the program once ran on for them after its window had gone,
    # holding its folder, for an answer nobody would hear.
    gemini = DrippingSite()
    try:
        app = start_app({"VELLORA_GEMINI_BASE_URL": gemini.url})
        article_id = open_article(app)
        assert app.invoke("key_pool_add", {"key": "AIzaDrippingGeminiKey-0123456789"})["ok"]
        app.driver.execute_script("""window.webkit.messageHandlers.vellora.postMessage(JSON.stringify(
            {name: 'generate_outline', args: {articleId: arguments[0]}})).catch(() => {})""", article_id)
        wait_until(lambda: gemini.open == 1, timeout=15, what="the outline's request dripping")
        assert app.request_close(until=app.has_exited), "the program waited for the outline"
    finally:
        gemini.stop()


# As a user starts it, without WebDriver: from the first mapped frame on, through the start-up
# gate and the workspace's registration, a single close request closes the window (at once,
# or through the page's close path once it has registered); it is never sent twice.
@pytest.mark.parametrize("after", [0, 0.15, 0.3, 0.6, 1.2, 2.5])
def test_one_close_request_at_any_moment_of_start_up_closes_the_window(xvfb, vellora_binary, tmp_path, after):
    process = subprocess.Popen([str(vellora_binary)], env=clean_environment(xvfb.display, tmp_path),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        d, window = find_window(xvfb.display, {process.pid}, timeout=30)
        d.close()
        assert window is not None, "the window never appeared"
        time.sleep(after)
        request_close(xvfb.display, {process.pid})
        assert process.wait(timeout=20) == 0
    finally:
        try:  # the web processes too, should the program not have ended
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def test_a_second_instance_opens_its_own_window(app, start_app):
    second = start_app()
    assert second.driver.title == app.driver.title
    assert app.invoke("app_info")["ok"] and second.invoke("app_info")["ok"]
    assert set(app.vellora_pids()).isdisjoint(second.vellora_pids())
