"""Helpers for the publishing and repurposing tests: small HTTP servers on 127.0.0.1, the real
WordPress of tests/e2e/wordpress/, and driving the publish panel."""
from __future__ import annotations

import base64
import json
import threading
import urllib.error
import urllib.request
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import pytest

from wordpress_site import wordpress_site
from vellora_app import wait_until  # noqa: F401  (the tests take it from here)

SAMPLE_ID = "vellora-onboarding-guide"

# A 1×1 PNG.
PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")


class LocalServer:
    """An HTTP server on 127.0.0.1 answering every request through handle(method, path,
    headers, body) → (status, content_type, body bytes), or with a fourth member, a dict of
    further reply headers. Remembers what it received."""

    def __init__(self, handle):
        self.received: list[dict] = []
        server = self

        class Handler(BaseHTTPRequestHandler):
            def _serve(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                request = {"method": self.command, "path": self.path, "headers": dict(self.headers), "body": body}
                server.received.append(request)
                status, content_type, payload, *more = handle(request)
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                for name, value in (more[0] if more else {}).items():
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                self.wfile.write(payload)

            do_GET = do_POST = do_PUT = _serve

            def log_message(self, *args):
                pass

        self._http = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self._http.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}"
        threading.Thread(target=self._http.serve_forever, daemon=True).start()

    def stop(self):
        self._http.shutdown()
        self._http.server_close()


def json_reply(status: int, value) -> tuple[int, str, bytes]:
    return status, "application/json", json.dumps(value).encode()


class WordPress:
    """The harness's site: its address, credentials and plugins folder, and its REST API as
    admin (or, with anonymous=True, as a visitor)."""

    def __init__(self, creds: dict[str, str]):
        self.url = creds["WP_BASE_URL"]
        self.username = creds["WP_USERNAME"]
        self.password = creds["WP_APP_PASSWORD"]
        self.plugins_dir = creds["WP_PLUGINS_DIR"]
        self._auth = "Basic " + creds["WP_BASIC_AUTH"]

    def rest(self, path: str, method: str = "GET", body=None, anonymous: bool = False):
        data = json.dumps(body).encode() if body is not None else None
        headers = {"Content-Type": "application/json"} if anonymous else {"Authorization": self._auth, "Content-Type": "application/json"}
        request = urllib.request.Request(f"{self.url}/wp-json/wp/v2/{path}", data=data, method=method, headers=headers)
        try:
            with urllib.request.urlopen(request, timeout=30) as reply:
                return json.loads(reply.read())
        except urllib.error.HTTPError as error:
            return {"status": error.code, **json.loads(error.read() or b"{}")}

    def post(self, post_id) -> dict:
        return self.rest(f"posts/{post_id}?context=edit")


@pytest.fixture(scope="session")
def wordpress():
    """The real WordPress of wordpress_site(), one for the whole session."""
    with wordpress_site() as creds:
        yield WordPress(creds)


# --- the page ---------------------------------------------------------------------------


def update_article(app, changes: dict) -> dict:
    """Changes the sample article as an outside change would (once the workspace shows)."""
    app.wait_for("workspace", timeout=30)
    reply = app.invoke("project_update_article", {"id": SAMPLE_ID, "changes": changes})
    assert reply["ok"], reply
    return reply["value"]


def open_publish_panel(app):
    app.wait_for("workspace", timeout=30)
    app.click("btn-topbar-publish")
    app.wait_for("modal-publish-cms")


def close_publish_panel(app):
    app.click("btn-close-publish-modal")
    wait_until(lambda: not app.find_all("modal-publish-cms"), 10, "the panel to close")


def fill(app, fields: dict[str, str]) -> None:
    for test_id, value in fields.items():
        app.type(test_id, value)


def run_and_read_result(app, button: str) -> str:
    """Clicks an action and returns the result box's message once the action has ended."""
    # The click reaches the page after the driver returns, so until the action has started the
    # previous result is still shown: wait for a result box other than the one shown now (an
    # action removes the box when it starts).
    shown = [element.id for element in app.find_all("publish-result-message")]
    app.click(button)

    def ended():
        messages = app.find_all("publish-result-message")
        return (messages and messages[0].id not in shown and app.find("btn-publish-now").is_enabled()
                and messages[0].text)

    return wait_until(ended, 90, "the result")
