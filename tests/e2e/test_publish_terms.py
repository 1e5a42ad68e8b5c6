"""The publish panel's categories and tags in the real window against fake WordPress sites on
127.0.0.1: a site of 10,000 terms leaves the window responsive and the page drawing at most
twenty matches, and a site that drips its answer, opened eight times, holds up neither typing
in the editor, nor the reads of another opening, nor a close."""
from __future__ import annotations

import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

import pytest

from publishing import LocalServer, close_publish_panel, fill, json_reply, open_publish_panel
from test_editor import open_article, stored_content, type_at_end
from vellora_app import wait_until

PASSWORD = "abcd EFGH ijkl 1234"


def site_fields(url: str) -> dict[str, str]:
    return {"input-wp-site-url": url, "input-wp-username": "admin", "input-wp-app-password": PASSWORD}


@pytest.fixture
def huge_site():
    """A site of 10,000 categories and 10,000 tags, listed a page at a time as WordPress does."""
    terms = [{"id": i + 1, "name": f"Thẻ số {i}"} for i in range(10000)]

    def handle(request):
        address = urlparse(request["path"])
        if not address.path.endswith(("/categories", "/tags")):
            return json_reply(404, {"message": "Not found"})
        query = parse_qs(address.query)
        per_page, page = int(query["per_page"][0]), int(query.get("page", ["1"])[0])
        status, content_type, body = json_reply(200, terms[(page - 1) * per_page:page * per_page])
        return status, content_type, body, {"X-WP-TotalPages": str(-(-len(terms) // per_page))}

    server = LocalServer(handle)
    yield server
    server.stop()


class DrippingSite:
    """Answers every request with a reply head and then one body byte every 200 ms, for as
    long as the client stays; counts the connections open."""

    def __init__(self):
        self.open = 0
        self.accepted = 0
        lock = threading.Lock()
        site = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):
                with lock:
                    site.open += 1
                    site.accepted += 1
                try:
                    self.send_response(200)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", "1000000")
                    self.end_headers()
                    while True:
                        self.wfile.write(b" ")
                        self.wfile.flush()
                        time.sleep(0.2)
                except OSError:
                    pass  # the client went
                finally:
                    with lock:
                        site.open -= 1

            do_POST = do_GET  # as a model writing slowly answers

            def log_message(self, *args):
                pass

        self._http = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._http.daemon_threads = True
        self.url = f"http://127.0.0.1:{self._http.server_address[1]}"
        threading.Thread(target=self._http.serve_forever, daemon=True).start()

    def stop(self):
        self._http.shutdown()
        self._http.server_close()


@pytest.fixture
def dripping_site():
    site = DrippingSite()
    yield site
    site.stop()


def chips(app, test_id: str) -> list[str]:
    return [chip.get_attribute("textContent") for chip in app.find_all(f"{test_id}-chip")]


def matches(app, test_id: str) -> list[str]:
    return [match.get_attribute("textContent") for match in app.find_all(f"{test_id}-match")]


def test_ten_thousand_terms_leave_the_window_responsive_with_at_most_twenty_drawn(app, huge_site):
    open_publish_panel(app)
    fill(app, site_fields(huge_site.url))
    app.find("input-wp-tags").click()
    # Every term of a first page is offered: twenty of them, not the site's thousands.
    wait_until(lambda: len(matches(app, "input-wp-tags")) == 20, timeout=30, what="the first matches")
    assert app.driver.execute_script("return document.querySelectorAll('datalist, option').length") == 0
    app.type("input-wp-tags", "thẻ số 99", clear=False)
    # The list follows what is typed: the host read the first 1,000 (ten pages of a hundred).
    wait_until(lambda: matches(app, "input-wp-tags") == ["Thẻ số 99"] + [f"Thẻ số {n}" for n in range(990, 1000)],
               timeout=15, what="the matches of what was typed")
    app.type("input-wp-tags", "9", clear=False)
    wait_until(lambda: matches(app, "input-wp-tags") == ["Thẻ số 999"], timeout=15, what="the matches narrowed")
    app.find("input-wp-tags-match").click()
    assert chips(app, "input-wp-tags") == ["Thẻ số 999×"]
    term_reads = [r for r in huge_site.received if r["path"].startswith(("/wp-json/wp/v2/tags", "/wp-json/wp/v2/categories"))]
    assert len(term_reads) == 2 * 10


def test_a_dripping_site_opened_eight_times_holds_up_nothing(app, dripping_site, huge_site):
    article_id = open_article(app)
    for _ in range(8):
        open_publish_panel(app)
        fill(app, site_fields(dripping_site.url))
        app.find("input-wp-categories").click()
        wait_until(lambda: app.find_all("terms-loading"), what="the read started")
        close_publish_panel(app)

    # Typing goes on as ever: the editor's changes and saves are not waiting behind the reads.
    type_at_end(app, " Gõ trong lúc trang chậm")
    wait_until(lambda: stored_content(app, article_id).endswith("Gõ trong lúc trang chậm"), timeout=20,
               what="the typed words stored")
    # Each closing stopped its read: the site is left alone.
    wait_until(lambda: dripping_site.open == 0, timeout=15, what="the dripping reads ended")

    # Another site's terms are read at once, behind no dripping read.
    open_publish_panel(app)
    fill(app, site_fields(huge_site.url))
    app.find("input-wp-tags").click()
    app.type("input-wp-tags", "thẻ số 123", clear=False)
    wait_until(lambda: matches(app, "input-wp-tags") == ["Thẻ số 123"], timeout=15, what="the other site's matches")

    # A close while a read drips is taken at once: the read is cancelled, and the program ends.
    close_publish_panel(app)
    open_publish_panel(app)
    fill(app, site_fields(dripping_site.url))
    app.find("input-wp-categories").click()
    wait_until(lambda: dripping_site.open == 1, timeout=15, what="a read dripping again")
    assert app.request_close(until=app.has_exited, timeout=15), "the close was not taken while a read dripped"
