"""The Settings page in the real window: the Gemini key pool against a fake Gemini, the models,
the language, a WordPress connection against a real WordPress, and the data tab."""
from __future__ import annotations

import json
from pathlib import Path

import pytest
from selenium.webdriver.common.keys import Keys

from page_views import (answer_box, clear_field, ok, record_traffic, restore_backup, show_view, shown_secrets,
                        text_of, wait_until)
from publishing import LocalServer, json_reply
from wordpress_site import wordpress_site

KEYS = [f"AIzaSyE2E-{name}-key-{n:04d}{n:04d}" for n, name in enumerate(
    ["first", "second", "third", "fourth", "fifth", "sixth"], start=1)]
WORKING_KEY = KEYS[1]


def answer_gemini(request: dict) -> tuple[int, str, bytes]:
    """Google's model listing and generateContent; only WORKING_KEY is accepted."""
    if request["headers"].get("x-goog-api-key", "") != WORKING_KEY:
        return json_reply(400, {"error": {"code": 400, "message": "API key not valid. Please pass a valid API key."}})
    if request["path"] == "/v1beta/models":
        return json_reply(200, {"models": [
            {"name": "models/gemini-e2e-flash", "displayName": "E2E Flash",
             "supportedGenerationMethods": ["generateContent"], "description": "Nhanh"},
            {"name": "models/gemini-e2e-pro", "supportedGenerationMethods": ["generateContent", "countTokens"]},
            {"name": "models/embedding-e2e", "supportedGenerationMethods": ["embedContent"]},
        ]})
    return json_reply(200, {"candidates": [{"content": {"parts": [{"text": "OK"}]}}]})


@pytest.fixture
def gemini():
    server = LocalServer(answer_gemini)
    yield server
    server.stop()


def keys_seen(gemini) -> list[tuple[str, str]]:
    """(path, key) of every request the fake Gemini received."""
    return [(r["path"], r["headers"].get("x-goog-api-key", "")) for r in gemini.received]


def masked_rows(app) -> list[str]:
    rows = []
    while app.find_all(f"key-masked-{len(rows)}"):
        rows.append(app.find(f"key-masked-{len(rows)}").text)
    return rows


def active_row(app) -> int:
    return next(i for i in range(len(masked_rows(app))) if app.find(f"key-row-{i}").get_attribute("aria-current") == "true")


def mask(key: str) -> str:
    return "•" * 8 + key[-4:]


def assert_no_full_key(app) -> None:
    """Neither the page nor anything the host told it holds a whole key, nor all of it but its tail."""
    assert shown_secrets(app, KEYS + [key[:-4] for key in KEYS]) == []


def test_the_key_pool_models_and_the_language(start_app, gemini):
    app = start_app({"VELLORA_GEMINI_BASE_URL": gemini.url})
    app.wait_for("workspace")
    record_traffic(app)
    show_view(app, "btn-settings", "page-settings")
    app.wait_for("key-list-empty")
    # No keyring answers here: the note says the vault's key is in Vellora's own key file.
    wait_until(lambda: "tệp khóa riêng của Vellora (credentials.key)" in app.find("secret-storage-note").text,
               what="the storage note naming the key file")

    for key in KEYS[:3]:
        app.type("input-new-api-key", f"  {key} ")
        app.click("btn-add-api-key")
        wait_until(lambda: mask(key) in masked_rows(app), what=f"{key} listed")
        assert app.find("input-new-api-key").get_attribute("value") == ""
    assert masked_rows(app) == [mask(k) for k in KEYS[:3]]
    app.type("input-new-api-key", KEYS[0])
    app.click("btn-add-api-key")
    assert answer_box(app) == "Key này đã có trong danh sách!"
    clear_field(app, "input-new-api-key")

    assert active_row(app) == 0
    app.click("btn-set-active-key-1")
    wait_until(lambda: active_row(app) == 1, what="the second key active")
    app.click("btn-set-active-key-2")
    wait_until(lambda: active_row(app) == 2)
    app.click("btn-delete-key-2")
    wait_until(lambda: masked_rows(app) == [mask(k) for k in KEYS[:2]], what="the last key deleted")
    assert active_row(app) == 1

    app.click("btn-toggle-bulk-keys")
    # WebDriver types a line break in a text area as the Enter key.
    app.type("input-bulk-api-keys", Keys.ENTER.join([KEYS[3], "", f" {KEYS[0]} ", KEYS[4], KEYS[3], KEYS[5]]))
    app.click("btn-bulk-add-keys")
    wait_until(lambda: len(masked_rows(app)) == 5, what="the bulk keys listed")
    assert masked_rows(app) == [mask(k) for k in KEYS[:2] + KEYS[3:]]
    assert not app.find_all("input-bulk-api-keys")
    assert active_row(app) == 1

    app.click("btn-test-key-1")
    result = app.wait_for("key-test-result-1")
    assert result.text == "Hoạt động tốt! API đã phản hồi thành công."
    app.click("btn-test-key-0")
    wait_until(lambda: app.find_all("key-test-result-0"))
    assert app.find("key-test-result-0").text.startswith("Lỗi (400): ")
    assert [k for p, k in keys_seen(gemini)] == [KEYS[1], KEYS[0]]
    assert keys_seen(gemini)[0][0] == "/v1beta/models/gemini-2.5-pro:generateContent"

    app.click("btn-scan-models")
    wait_until(lambda: app.find_all("scan-models-result"), what="the scan")
    assert app.find("scan-models-result").text == "Tìm thấy 2 mô hình được cấp phép cho API Key này!"
    assert keys_seen(gemini)[-1] == ("/v1beta/models", WORKING_KEY)
    assert app.find_all("model-card-custom") and not app.find_all("model-card-gemini-2.5-pro")
    # The chosen model was not listed: the first listed one is chosen and saved.
    wait_until(lambda: app.find("model-card-gemini-e2e-flash").get_attribute("aria-pressed") == "true")

    vault = ok(app.invoke("read_secret_vault"))
    assert vault["data"]["gemini"]["geminiApiKeys"] == [mask(k) for k in KEYS[:2] + KEYS[3:]]

    app.click("tab-language-config")
    app.click("lang-option-en")
    wait_until(lambda: text_of(app, "btn-my-articles").startswith("My Articles"), what="English")
    assert text_of(app, "btn-settings") == "Settings"
    assert text_of(app, "tab-gemini-config") == "Gemini AI Config"
    app.click("lang-option-vi")
    wait_until(lambda: text_of(app, "btn-my-articles").startswith("Quản Lý Bài Viết"), what="Vietnamese")

    assert_no_full_key(app)


def test_a_wordpress_connection_tested_then_saved(app):
    with wordpress_site() as site:
        app.wait_for("workspace")
        show_view(app, "btn-settings", "page-settings")
        app.click("tab-wordpress-config")
        app.type("input-wp-url", site["WP_BASE_URL"])
        app.type("input-wp-user", site["WP_USERNAME"])
        app.type("input-wp-app-pass", "wrong password here")
        app.click("btn-test-wordpress")
        wait_until(lambda: app.find_all("wp-test-result") and "bg-red-50" in app.find("wp-test-result").get_attribute("class"),
                   timeout=30, what="a failed test")
        assert ok(app.invoke("wordpress_record")) is None, "a failed test saves nothing"

        app.type("input-wp-app-pass", site["WP_APP_PASSWORD"])
        app.click("btn-test-wordpress")
        wait_until(lambda: app.find_all("wp-test-result") and "bg-emerald-50" in app.find("wp-test-result").get_attribute("class"),
                   timeout=30, what="a passed test")
        password = site["WP_APP_PASSWORD"]
        record = {"siteUrl": site["WP_BASE_URL"], "username": site["WP_USERNAME"],
                  "applicationPassword": "•" * 8 + password[-4:]}
        assert ok(app.invoke("wordpress_record")) == {"record": record, "stored": {"applicationPassword": True}}

        app.type("input-wp-user", "editor")
        app.click("btn-save-wordpress")
        assert answer_box(app) == "Đã lưu cấu hình WordPress thành công!"
        assert ok(app.invoke("wordpress_record"))["record"]["username"] == "editor"


def test_backup_restore_and_reset_from_the_data_tab(app):
    app.wait_for("workspace")
    app.click("btn-new-project")
    wait_until(lambda: app.find("article-count").text == "2", what="a second article")
    show_view(app, "btn-settings", "page-settings")
    app.click("tab-data-config")
    assert app.find("data-article-count").text == "2 bài viết"
    wait_until(lambda: app.find("data-size").text.endswith(" KB"), what="the data size")

    app.click("btn-settings-export-json")
    downloads = Path(app.home) / "Downloads"
    wait_until(lambda: any(downloads.glob("vellora-backup-*.json")), what="the backup file")
    backup = next(downloads.glob("vellora-backup-*.json"))
    assert json.loads(backup.read_text())["articleCount"] == 2

    app.click("btn-reset-demo")
    assert answer_box(app, accept=False).startswith("Bạn có chắc chắn muốn đặt lại dữ liệu")
    assert app.find("article-count").text == "2"
    app.click("btn-reset-demo")
    answer_box(app)
    assert answer_box(app) == "Đã khôi phục dữ liệu mẫu hướng dẫn ban đầu thành công!"
    wait_until(lambda: app.find("data-article-count").text == "1 bài viết", what="the sample alone")

    restore_backup(app, "btn-settings-import-json-file", backup, 2)
    wait_until(lambda: app.find("data-article-count").text == "2 bài viết", what="the backup restored")
    assert app.find("article-count").text == "2"
