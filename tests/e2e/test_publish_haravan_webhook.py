"""The publish panel's Haravan and webhook tabs against fake servers on 127.0.0.1: both actions
on both targets, an update of the Haravan article made before, and the token never shown."""
from __future__ import annotations

import json

import pytest

from publishing import LocalServer, close_publish_panel, fill, json_reply, open_publish_panel, run_and_read_result

TOKEN = "hrv-secret-token-e2e-5d1c"
HOOK_TOKEN = "whsec-e2e-token-88af"


@pytest.fixture
def haravan():
    def handle(request):
        if request["headers"].get("X-Haravan-Access-Token") != TOKEN:
            return json_reply(401, {"errors": "Unauthorized"})
        if request["method"] == "GET" and request["path"] == "/com/blogs.json":
            return json_reply(200, {"blogs": [{"id": 5}, {"id": 6}]})
        if request["method"] == "POST" and request["path"] == "/com/blogs/5/articles.json":
            title = json.loads(request["body"])["article"]["title"]
            if title == "refuse":
                return json_reply(422, {"errors": {"token": [f"bad {TOKEN}"]}})
            return json_reply(201, {"article": {"id": 900, "blog_id": 5, "handle": "bai-viet-e2e"}})
        if request["method"] == "PUT" and request["path"] == "/com/blogs/5/articles/900.json":
            return json_reply(200, {"article": {"id": 900, "blog_id": 5, "handle": "bai-viet-e2e"}})
        return json_reply(404, {"errors": "Not Found"})

    server = LocalServer(handle)
    yield server
    server.stop()


@pytest.fixture
def webhook():
    def handle(request):
        if request["headers"].get("Authorization") != f"Bearer {HOOK_TOKEN}":
            return 500, "text/plain", f"token {request['headers'].get('Authorization')} refused".encode()
        return json_reply(200, {"url": "https://landing.example/p/1"})

    server = LocalServer(handle)
    yield server
    server.stop()


def body_text(app) -> str:
    return app.driver.find_element("tag name", "body").text


def test_haravan_test_publish_and_update(app, haravan):
    shop = f"127.0.0.1:{haravan.port}"
    open_publish_panel(app)
    app.click("tab-publish-haravan")
    fill(app, {"input-haravan-shop-domain": shop, "input-haravan-access-token": TOKEN, "input-haravan-blog-id": "5"})
    assert run_and_read_result(app, "btn-test-connection") == f'Kết nối Haravan thành công! Cửa hàng "{shop}" có 2 danh mục blog.'
    assert run_and_read_result(app, "btn-publish-now") == "Đã xuất bản thành công bài viết lên Haravan (Bản nháp)!"
    assert app.find_all("link-view-post")
    posted = [r for r in haravan.received if r["method"] == "POST"]
    assert json.loads(posted[0]["body"])["article"]["published"] is False

    close_publish_panel(app)
    open_publish_panel(app)
    assert app.find("tab-publish-haravan").get_attribute("aria-selected") == "true"
    app.wait_for("publish-update-choice")
    assert run_and_read_result(app, "btn-publish-now") == "Đã cập nhật bài viết trên Haravan (Bản nháp)!"
    assert [r["method"] for r in haravan.received][-1] == "PUT"

    app.type("input-haravan-access-token", TOKEN + "x")
    message = run_and_read_result(app, "btn-test-connection")
    assert message == "Access Token Haravan không hợp lệ hoặc đã hết hạn."
    assert TOKEN not in body_text(app)


def test_haravan_errors_never_show_the_token(app, haravan):
    from publishing import update_article
    update_article(app, {"title": "refuse"})
    open_publish_panel(app)
    app.click("tab-publish-haravan")
    fill(app, {"input-haravan-shop-domain": f"127.0.0.1:{haravan.port}", "input-haravan-access-token": TOKEN,
               "input-haravan-blog-id": "5"})
    message = run_and_read_result(app, "btn-publish-now")
    assert message.startswith("Đăng bài lên Haravan thất bại: "), message
    assert "[ẩn]" in message and TOKEN not in body_text(app)


def test_webhook_test_and_publish(app, webhook):
    open_publish_panel(app)
    app.click("tab-publish-webhook")
    fill(app, {"input-webhook-url": webhook.url + "/hook", "input-webhook-token": HOOK_TOKEN})
    assert run_and_read_result(app, "btn-test-connection") == "Kết nối Webhook thành công (HTTP 200)!"
    assert json.loads(webhook.received[-1]["body"])["event"] == "ping"
    assert run_and_read_result(app, "btn-publish-now") == "Đã gửi thành công dữ liệu bài viết tới Webhook (200 OK)!"
    sent = json.loads(webhook.received[-1]["body"])
    assert sent["event"] == "article.publish" and sent["article"]["status"] == "draft"
    assert webhook.received[-1]["headers"]["X-Webhook-Token"] == HOOK_TOKEN
    # The webhook gets no update offer.
    assert not app.find_all("publish-update-choice")

    # A receiver that echoes what it was sent: the token shows as the marker.
    app.type("input-webhook-token", HOOK_TOKEN + "-old")
    message = run_and_read_result(app, "btn-publish-now")
    assert message.startswith("Webhook phản hồi lỗi: HTTP 500 "), message
    assert "[ẩn]" in message and HOOK_TOKEN not in body_text(app)
