"""The writer's own WordPress site beyond the publish panel, against the real WordPress of
tests/e2e/wordpress/: the companion plugin (saved as a zip from Settings, installed into the
site's plugins folder and activated over REST) and the SEO title, description and focus keyword
it lets every publish write."""
from __future__ import annotations

import re
import secrets
import zipfile
from pathlib import Path

import pytest

from page_views import show_view
from publishing import fill, open_publish_panel, run_and_read_result, update_article, wait_until, wordpress  # noqa: F401

PLUGIN = "vellora-seo-meta/vellora-seo-meta"
SEO_KEYS = ("_yoast_wpseo_title", "_yoast_wpseo_metadesc", "_yoast_wpseo_focuskw",
            "rank_math_title", "rank_math_description", "rank_math_focus_keyword")


def set_plugin(wordpress, status: str) -> None:
    assert wordpress.rest(f"plugins/{PLUGIN}", "POST", {"status": status}).get("status") == status


@pytest.fixture
def plugin_left_inactive(wordpress):
    """The site shared by the session gets its plugins back as they were."""
    yield
    if wordpress.rest(f"plugins/{PLUGIN}").get("status") == "active":
        set_plugin(wordpress, "inactive")


def plugin_installed(app) -> str:
    return app.find("wp-plugin-status").get_attribute("data-installed")


def published_id(message: str) -> int:
    found = re.search(r"\(ID: (\d+)\)", message)
    assert found, message
    return int(found.group(1))


def test_the_plugin_from_settings_lets_every_publish_write_the_seo_meta(app, wordpress, plugin_left_inactive):
    tag = secrets.token_hex(3)
    update_article(app, {"title": f"Máy lọc không khí {tag}: chọn loại nào cho phòng ngủ",
                         "metaDescription": f"Cách chọn máy lọc không khí {tag} cho gia đình.",
                         "focusKeyword": f"máy lọc không khí {tag}"})

    # Settings: a tested connection is saved, and the site does not have the plugin yet.
    show_view(app, "btn-settings", "page-settings")
    app.click("tab-wordpress-config")
    fill(app, {"input-wp-url": wordpress.url, "input-wp-user": wordpress.username, "input-wp-app-pass": wordpress.password})
    app.click("btn-test-wordpress")
    wait_until(lambda: plugin_installed(app) == "false", 30, "the plugin status of the saved site")

    # The zip goes to Downloads; unpacked into the site's plugins folder and activated, the
    # status says so.
    app.click("btn-download-wp-plugin")
    saved = wait_until(lambda: app.find_all("wp-plugin-saved") and app.find("wp-plugin-saved").text, 15, "the zip")
    assert 'Đã lưu "vellora-seo-meta.zip" vào thư mục Tải xuống.' in saved, saved
    with zipfile.ZipFile(Path(app.home) / "Downloads" / "vellora-seo-meta.zip") as archive:
        assert sorted(archive.namelist()) == ["vellora-seo-meta/readme.txt", "vellora-seo-meta/vellora-seo-meta.php"]
        archive.extractall(wordpress.plugins_dir)
    set_plugin(wordpress, "active")
    app.click("btn-recheck-wp-plugin")
    wait_until(lambda: plugin_installed(app) == "true", 30, "the plugin to be seen")

    # A publish writes the six values; a visitor reads none of them.
    show_view(app, "nav-item-workspace", "workspace")
    open_publish_panel(app)
    fill(app, {"input-wp-site-url": wordpress.url, "input-wp-username": wordpress.username,
               "input-wp-app-password": wordpress.password})
    app.click("btn-publish-status-publish")
    message = run_and_read_result(app, "btn-publish-now")
    post_id = published_id(message)
    assert not app.find_all("publish-seo-meta-note")
    title = f"Máy lọc không khí {tag}: chọn loại nào cho phòng ngủ"
    description = f"Cách chọn máy lọc không khí {tag} cho gia đình."
    keyword = f"máy lọc không khí {tag}"
    assert {key: wordpress.post(post_id)["meta"][key] for key in SEO_KEYS} == {
        "_yoast_wpseo_title": title, "_yoast_wpseo_metadesc": description, "_yoast_wpseo_focuskw": keyword,
        "rank_math_title": title, "rank_math_description": description, "rank_math_focus_keyword": keyword}
    public = wordpress.rest(f"posts/{post_id}", anonymous=True)
    assert not any(key in (public.get("meta") or {}) for key in SEO_KEYS), public.get("meta")

    # Without the plugin the post still goes out, and the result says what was not sent.
    set_plugin(wordpress, "inactive")
    app.click("choice-new-post")
    message = run_and_read_result(app, "btn-publish-now")
    assert published_id(message) != post_id, message
    note = app.wait_for("publish-seo-meta-note")
    assert note.text.startswith("Tiêu đề và mô tả SEO chưa được gửi: trang chưa có plugin Vellora SEO Meta."), note.text
    assert wordpress.post(published_id(message))["status"] == "publish"


def editor_html(app) -> str:
    return app.driver.execute_script("return document.querySelector('.ProseMirror').innerHTML")


def test_internal_links_suggested_from_the_site_and_inserted_in_the_body(app, wordpress):
    tag = secrets.token_hex(3)
    keyword = f"máy lọc không khí {tag}"
    posts = {name: wordpress.rest("posts", "POST", {"title": title, "content": "Nội dung.", "status": "publish"})
             for name, title in (("marked", f"Cách chọn máy lọc không khí {tag} cho phòng ngủ"),
                                 ("unmarked", f"Ve sinh may loc khong khi {tag} dung cach"),
                                 ("unrelated", f"Công thức bánh mì {tag}"))}
    article = update_article(app, {"title": f"Máy lọc không khí {tag} cho gia đình", "focusKeyword": keyword,
                                   "lsiKeywords": [], "metaDescription": "",
                                   "content": f"# Máy lọc không khí {tag}\n\n## Vì sao nên dùng\n\n"
                                              f"Nhà bạn cần một {keyword} tốt."})

    # A site saved in Settings brings the section to the SEO column.
    show_view(app, "btn-settings", "page-settings")
    app.click("tab-wordpress-config")
    fill(app, {"input-wp-url": wordpress.url, "input-wp-user": wordpress.username, "input-wp-app-pass": wordpress.password})
    app.click("btn-test-wordpress")
    wait_until(lambda: app.find_all("wp-test-result") and "bg-emerald-50" in app.find("wp-test-result").get_attribute("class"),
               30, "the saved connection")
    show_view(app, "nav-item-workspace", "workspace")
    app.wait_for("internal-links", timeout=15)

    def shown() -> set[int]:
        return {int(row.get_attribute("data-testid").rsplit("-", 1)[1])
                for row in app.driver.find_elements("css selector", '[data-testid^="internal-link-suggestion-"]')}

    app.click("btn-load-internal-links")
    wait_until(lambda: {posts["marked"]["id"], posts["unmarked"]["id"]} <= shown(), 60, "the matching posts")
    assert posts["unrelated"]["id"] not in shown()
    row = app.find(f"internal-link-suggestion-{posts['marked']['id']}")
    assert f"“{keyword}”" in row.get_attribute("textContent"), row.get_attribute("textContent")

    # A click puts the link on the phrase in the body; it is saved as the article's Markdown.
    link = posts["marked"]["link"]
    app.click(f"btn-insert-internal-link-{posts['marked']['id']}")
    wait_until(lambda: f'<a href="{link}">{keyword}</a>' in editor_html(app), 10, "the link in the editor")
    stored = wait_until(lambda: (lambda c: c if f"[{keyword}]({link})" in c else None)(
        update_article(app, {})["content"]), 15, "the link stored")
    assert stored.endswith(f"Nhà bạn cần một [{keyword}]({link}) tốt."), stored

    # Published, the post carries the link; read again, neither it nor the linked post is offered.
    open_publish_panel(app)
    fill(app, {"input-wp-site-url": wordpress.url, "input-wp-username": wordpress.username,
               "input-wp-app-password": wordpress.password})
    app.click("btn-publish-status-publish")
    own = published_id(run_and_read_result(app, "btn-publish-now"))
    assert f'<a href="{link}">{keyword}</a>' in wordpress.post(own)["content"]["raw"]
    app.click("btn-close-publish-modal")
    app.click("btn-refresh-internal-links")
    wait_until(lambda: posts["marked"]["id"] not in shown() and posts["unmarked"]["id"] in shown(), 60, "the new ranking")
    assert own not in shown()
    assert article["id"] == "vellora-onboarding-guide"
