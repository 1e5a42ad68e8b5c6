"""The publish panel against the real WordPress of tests/e2e/wordpress/: what the app says it
published is read back from the site."""
from __future__ import annotations

import re
import secrets
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

import pytest
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select

from publishing import (PNG, LocalServer, close_publish_panel, fill, open_publish_panel,  # noqa: F401
                        run_and_read_result, update_article, wait_until, wordpress)

POST_ID = re.compile(r"\(ID: (\d+)\)")


def connect(app, site, password=None):
    fill(app, {"input-wp-site-url": site.url, "input-wp-username": site.username,
               "input-wp-app-password": password or site.password})


def published_id(message: str) -> int:
    found = POST_ID.search(message)
    assert found, message
    return int(found.group(1))


@pytest.fixture
def image_server():
    server = LocalServer(lambda request: (200, "image/png", PNG) if request["path"] == "/cover.png"
                         else (404, "text/plain", b"no"))
    yield server
    server.stop()


def test_a_draft_is_published_read_back_and_updated_in_place(app, wordpress):
    marker = "marker-" + secrets.token_hex(4)
    article = update_article(app, {})
    content = article["content"] + f"\n\n- Dùng dàn ý AI\n- Kiểm tra điểm SEO {marker}"
    update_article(app, {"content": content})

    open_publish_panel(app)
    connect(app, wordpress)
    assert app.find("btn-publish-status-draft").get_attribute("aria-pressed") == "true"
    message = run_and_read_result(app, "btn-publish-now")
    assert message.startswith('Đã đẩy bài viết thành công lên WordPress ở trạng thái "DRAFT" (ID: '), message
    post_id = published_id(message)
    assert app.find_all("link-view-post")

    post = wordpress.post(post_id)
    assert post["status"] == "draft"
    assert post["title"]["raw"] == article["title"]
    assert post["excerpt"]["raw"] == article["metaDescription"]
    raw = post["content"]["raw"]
    for block in ('<!-- wp:heading {"level":2} -->', "<!-- wp:paragraph -->", "<!-- wp:list -->"):
        assert block in raw, block
    assert f"<li>Kiểm tra điểm SEO {marker}</li>" in raw

    # The same article again: the panel offers the post it made, and updates it in place.
    update_article(app, {"content": content + "\n\nĐoạn viết thêm sau khi đăng."})
    close_publish_panel(app)
    open_publish_panel(app)
    app.wait_for("publish-update-choice")
    assert app.find("choice-update-post").is_selected()
    message = run_and_read_result(app, "btn-publish-now")
    assert message == f'Đã cập nhật bài viết trên WordPress ở trạng thái "DRAFT" (ID: {post_id})!'
    assert "Đoạn viết thêm sau khi đăng." in wordpress.post(post_id)["content"]["raw"]
    found = wordpress.rest(f"posts?search={marker}&status=draft,publish,future&context=edit")
    assert [p["id"] for p in found] == [post_id]

    # Deleted on the site meanwhile: a clear sentence, and a new post on request.
    assert wordpress.rest(f"posts/{post_id}?force=true", method="DELETE").get("deleted") is True
    message = run_and_read_result(app, "btn-publish-now")
    assert "không còn trên trang WordPress" in message, message
    # The article forgets the deleted post, so the panel stops offering to update it; the result
    # box moves up as the offer goes, and a click sent before then can land where it was.
    wait_until(lambda: not app.find_all("publish-update-choice"), 10, "the update offer to go")
    message = run_and_read_result(app, "btn-publish-as-new")
    assert message.startswith("Đã đẩy bài viết thành công"), message
    new_id = published_id(message)
    assert new_id != post_id
    assert wordpress.post(new_id)["status"] == "draft"


def test_categories_tags_and_a_featured_image(app, wordpress, image_server):
    suffix = secrets.token_hex(3)
    existing_category = wordpress.rest("categories", "POST", {"name": f"Tin tức {suffix}"})["id"]
    existing_tags = [wordpress.rest("tags", "POST", {"name": f"{name}-{suffix}"})["id"] for name in ("seo", "ai")]
    update_article(app, {"featuredImage": f"{image_server.url}/cover.png"})

    open_publish_panel(app)
    connect(app, wordpress)
    for test_id, names in (("input-wp-categories", [f"Tin tức {suffix}", f"Mới {suffix}"]),
                           ("input-wp-tags", [f"seo-{suffix}", f"ai-{suffix}", f"moi-{suffix}"])):
        for name in names:
            app.find(test_id).send_keys(name, Keys.ENTER)
    assert len(app.find_all("input-wp-categories-chip")) == 2
    assert len(app.find_all("input-wp-tags-chip")) == 3
    app.click("checkbox-featured-image")
    message = run_and_read_result(app, "btn-publish-now")
    assert message.endswith("Đã đặt ảnh đại diện cho bài viết."), message

    post = wordpress.post(published_id(message))
    new_category = wordpress.rest(f"categories?search=M%E1%BB%9Bi%20{suffix}")
    assert sorted(post["categories"]) == sorted([existing_category, new_category[0]["id"]])
    new_tag = wordpress.rest(f"tags?search=moi-{suffix}")
    assert sorted(post["tags"]) == sorted(existing_tags + [new_tag[0]["id"]])
    assert post["featured_media"] > 0
    media = wordpress.rest(f"media/{post['featured_media']}")
    assert media["id"] == post["featured_media"]
    assert media["mime_type"] == "image/png"
    assert any(r["path"] == "/cover.png" for r in image_server.received)


def test_a_post_scheduled_for_tomorrow_in_the_users_time(start_app, wordpress):
    assert wordpress.rest("settings", "POST", {"timezone": "Asia/Ho_Chi_Minh"}).get("timezone") == "Asia/Ho_Chi_Minh"
    user_zone = "America/New_York"
    app = start_app({"TZ": user_zone})
    today = datetime.now(ZoneInfo(user_zone)).date()
    tomorrow = today + timedelta(days=1)
    local = datetime(tomorrow.year, tomorrow.month, tomorrow.day, 9, 30, tzinfo=ZoneInfo(user_zone))
    open_publish_panel(app)
    connect(app, wordpress)
    assert app.find("input-wp-schedule").text == "Chưa hẹn giờ"
    app.click("input-wp-schedule")
    if tomorrow.month != today.month:
        app.click("btn-schedule-next-month")
    app.click(f"schedule-day-{tomorrow.isoformat()}")
    Select(app.find("select-schedule-hour")).select_by_value("9")
    Select(app.find("select-schedule-minute")).select_by_value("30")
    assert app.find("input-wp-schedule").text == local.strftime("%d/%m/%Y 09:30")
    assert not app.find("btn-publish-status-publish").is_enabled()
    message = run_and_read_result(app, "btn-publish-now")
    assert 'ở trạng thái "FUTURE"' in message, message

    post = wordpress.post(published_id(message))
    utc = local.astimezone(timezone.utc)
    assert post["status"] == "future"
    assert post["date_gmt"] == utc.strftime("%Y-%m-%dT%H:%M:%S")
    assert post["date"] == utc.astimezone(ZoneInfo("Asia/Ho_Chi_Minh")).strftime("%Y-%m-%dT%H:%M:%S")


def test_connection_test_and_a_wrong_application_password(app, wordpress):
    open_publish_panel(app)
    connect(app, wordpress)
    message = run_and_read_result(app, "btn-test-connection")
    assert re.fullmatch(r'Kết nối thành công! Đã xác thực tài khoản ".+" trên WordPress\.', message), message

    wrong = "wrong " + secrets.token_hex(6)
    app.type("input-wp-app-password", wrong)
    refused = "WordPress không chấp nhận tên đăng nhập hoặc mật khẩu ứng dụng. Hãy kiểm tra lại hai trường này."
    message = run_and_read_result(app, "btn-test-connection")
    assert message == "Lỗi xác thực WordPress (401): " + refused, message
    assert "HTTP 401" in app.find("publish-result-details").get_attribute("textContent")
    message = run_and_read_result(app, "btn-publish-now")
    assert message == "Đăng bài thất bại: " + refused, message
    page_text = app.driver.find_element("tag name", "body").text
    assert wrong not in page_text and wrong.replace(" ", "") not in page_text

    app.type("input-wp-site-url", "http://127.0.0.1:9")
    message = run_and_read_result(app, "btn-test-connection")
    # In words, not libcurl's English, which stays under the details.
    assert message == ("Không thể kết nối đến URL website: "
                       "Không kết nối được tới máy chủ. Hãy kiểm tra kết nối mạng và địa chỉ."), message
    assert "port 9" in app.find("publish-result-details").get_attribute("textContent")
