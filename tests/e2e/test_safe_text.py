"""Nothing the writer typed is lost to a change from outside the editor, with a fake Gemini on
127.0.0.1: an outline run keeps a typed title and description (offering its own beside them)
and can be undone, and closing the window while the AI writes asks first; stopping closes at
once, the partial run discarded and everything else saved; a close right after typing keeps
the last keystroke. A refused key reads as one plain sentence in the interface language,
Gemini's reply only under "Chi tiết"."""
from __future__ import annotations

from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By

import x11_window
from fake_gemini import OUTLINE
from page_views import answer_box, ok, stored_article
from publishing import LocalServer, json_reply
from vellora_app import wait_until

KEY = "AIzaSyE2E-safe-text-key-0000000000000"
TYPED_TITLE = "Tiêu đề tôi tự gõ"
TYPED_META = "Mô tả tôi tự gõ cho bài viết."
AI_TITLE = OUTLINE["titles"][0]




def saved(app) -> bool:
    return app.find("save-status").get_attribute("data-status") == "saved"


def field(app, test_id: str) -> str:
    return app.find(test_id).get_attribute("value")


def outline_text(app) -> str:
    try:
        return app.find("outline-workspace-panel").text
    except StaleElementReferenceException:
        return ""


def test_an_outline_run_keeps_typed_fields_and_undoes_exactly(start_app, fake_gemini):
    app = start_app({"VELLORA_GEMINI_BASE_URL": fake_gemini.base_url})
    app.wait_for("editor-workspace-panel", timeout=30)
    ok(app.invoke("key_pool_add", {"key": KEY}))
    app.type("input-article-title", TYPED_TITLE)
    app.type("input-article-subtitle", TYPED_META)
    wait_until(lambda: stored_article(app)["metaDescription"] == TYPED_META, what="typed fields saved")
    before = stored_article(app)

    app.click("btn-reload-outline")
    wait_until(lambda: "Bón phân theo mùa" in outline_text(app), what="the new outline")
    assert field(app, "input-article-title") == TYPED_TITLE
    assert field(app, "input-article-subtitle") == TYPED_META
    stored = stored_article(app)
    assert (stored["title"], stored["metaDescription"]) == (TYPED_TITLE, TYPED_META)
    assert AI_TITLE in app.find("outline-ai-suggestions").text

    app.click("btn-use-title-1")
    wait_until(lambda: field(app, "input-article-title") == AI_TITLE, what="the suggestion taken")
    assert "Đã lập dàn ý mới cho bài" in app.wait_for("toast-replacement").text
    app.click("btn-undo-replacement")
    wait_until(lambda: "Bón phân theo mùa" not in outline_text(app), what="the outline undone")
    wait_until(lambda: saved(app), what="the undo saved")
    assert stored_article(app) == before, "the article is back exactly as it was before the run"


def test_closing_while_the_ai_writes_asks_and_stop_closes_at_once(start_app, fake_gemini, shared_data):
    gemini = fake_gemini
    env = {"VELLORA_GEMINI_BASE_URL": gemini.base_url, **shared_data}
    app = start_app(env)
    app.wait_for("editor-workspace-panel", timeout=30)
    ok(app.invoke("key_pool_add", {"key": KEY}))
    before = stored_article(app)

    gemini.hold_sections()  # the first section's request stays unanswered
    app.click("btn-topbar-ai-write")
    answer_box(app)  # the sample has a text: replacing it is asked first
    wait_until(lambda: "Đang viết mục 2/" in app.find("btn-topbar-ai-write").text, what="a section being written")
    app.type("input-focus-keyword", "từ khóa gõ trong lúc AI viết")
    wait_until(lambda: saved(app), what="the keyword saved")

    assert app.request_close(until=lambda: app.find_all("message-box")), "the close is answered by a question"
    assert answer_box(app, accept=False) == "AI đang viết bài. Dừng viết và đóng?"
    assert app.find_all("btn-topbar-stop-writing"), "keeping on writing changes nothing"
    assert app.find("save-status").get_attribute("data-status") != "error"
    assert not app.find_all("storage-notice-error")

    assert app.request_close(until=lambda: app.find_all("message-box")), "asked again"
    app.click("message-box-ok")
    wait_until(app.has_exited, timeout=20, what="the window closed without waiting for the model")

    again = start_app(env)
    again.wait_for("editor-workspace-panel", timeout=30)
    after = stored_article(again)
    assert after["content"] == before["content"], "the partial run is discarded"
    assert after["focusKeyword"] == "từ khóa gõ trong lúc AI viết", "everything else is saved"


def test_a_close_right_after_typing_keeps_the_last_keystroke(start_app, shared_data):
    app = start_app(shared_data)
    app.wait_for("editor-workspace-panel", timeout=30)
    body = app.find("editor-workspace-panel").find_element(By.CSS_SELECTOR, ".ProseMirror")
    wait_until(lambda: body.text.strip(), what="the stored body in the editor")
    app.driver.execute_script("document.querySelector('.ProseMirror').editor.commands.focus('end')")
    close = x11_window.close_button(app.display, set(app.vellora_pids()))
    body.send_keys(" Dòng cuối cùng")
    close()  # while the last keystroke's change is still on its way to the host
    wait_until(app.has_exited, timeout=20, what="the window closed")

    again = start_app(shared_data)
    again.wait_for("editor-workspace-panel", timeout=30)
    assert stored_article(again)["content"].endswith("Dòng cuối cùng")


# Gemini's answer to a key it does not know: thirty lines of JSON.
KEY_REFUSED = {"error": {"code": 400, "message": "API key not valid. Please pass a valid API key.",
                         "status": "INVALID_ARGUMENT",
                         "details": [{"@type": "type.googleapis.com/google.rpc.ErrorInfo", "reason": "API_KEY_INVALID",
                                      "domain": "googleapis.com",
                                      "metadata": {"service": "generativelanguage.googleapis.com"}}]}}


def test_a_refused_key_reads_as_one_sentence_with_the_reply_under_details(start_app):
    refusing = LocalServer(lambda request: json_reply(400, KEY_REFUSED))
    try:
        app = start_app({"VELLORA_GEMINI_BASE_URL": refusing.url})
        app.wait_for("editor-workspace-panel", timeout=30)
        ok(app.invoke("key_pool_add", {"key": KEY}))
        for language, sentence in (
                ("vi", "Gemini không chấp nhận API Key này. Hãy kiểm tra key trong Cài đặt."),
                ("en", "Gemini did not accept this API key. Check the key in Settings.")):
            if language == "en":
                app.click("btn-settings")
                app.wait_for("tab-language-config").click()
                app.wait_for("lang-option-en").click()
                app.click("nav-item-workspace")
                app.wait_for("editor-workspace-panel")
            app.click("btn-reload-outline")
            box = app.wait_for("message-box")
            assert box.find_element(By.ID, "message-box-text").text == "Lỗi tạo dàn ý AI: " + sentence
            # Folded away until asked for (WebDriver's text reads a closed <details> too).
            details = box.find_element(By.CSS_SELECTOR, '[data-testid="message-box-details"]')
            assert details.get_property("open") is False
            details.find_element(By.TAG_NAME, "summary").click()
            wait_until(lambda: details.get_property("open"), what="the details unfolded")
            assert "API_KEY_INVALID" in details.find_element(By.TAG_NAME, "pre").text
            assert KEY not in box.text
            app.click("message-box-ok")
            wait_until(lambda: not app.find_all("message-box"), what="the box closed")
    finally:
        refusing.stop()
