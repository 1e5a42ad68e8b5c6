"""The repurposing panel with a fake Gemini on 127.0.0.1: the four channels draw their results,
the rewrite goes into the editor once the writer agrees, is saved and undone byte for byte, and
a quota reply on the first key rotates to the second with the workspace's notice."""
from __future__ import annotations

import json

import pytest

from page_views import answer_box, stored_article
from publishing import LocalServer, json_reply, wait_until

FIRST_KEY = "AIzaE2eFirstKeyOutOfQuota-000001"
SECOND_KEY = "AIzaE2eSecondKeyWorking-0000002"
REWRITE = "# Trà Xanh Viết Lại\n\nĐoạn mở đầu hoàn toàn mới.\n\n## Lợi Ích Mới\n\nNội dung viết lại."
VIDEO = {"title": "Video trà xanh", "hook": "Bạn có biết?", "targetDuration": "30 giây",
         "scenes": [{"sceneNumber": 1, "timeRange": "0:00 - 0:05", "visualCue": "Cận cảnh lá trà",
                     "voiceover": "Trà xanh giúp tỉnh táo", "soundEffect": "nhạc nhẹ"}],
         "callToAction": "Theo dõi kênh", "hashtags": ["#tra", "#xanh"]}
SOCIAL = {"platform": "facebook", "hook": "Mở đầu gây tò mò", "body": "Thân bài ngắn gọn", "callToAction": "Bình luận nhé",
          "hashtags": ["#vellora"]}
MAIL = {"subjectLines": ["Tiêu đề A", "Tiêu đề B", "Tiêu đề C"], "previewText": "Xem trước thư", "greeting": "Chào bạn,",
        "body": "Nội dung bản tin", "callToAction": {"buttonText": "Đọc ngay", "targetUrlHint": "#"}, "signOff": "Thân ái"}


def reply_for(prompt: str) -> str:
    if "KỊCH BẢN VIDEO NGẮN" in prompt:
        return "```json\n" + json.dumps(VIDEO, ensure_ascii=False) + "\n```"
    if "BÀI ĐĂNG MẠNG XÃ HỘI" in prompt:
        return json.dumps(SOCIAL, ensure_ascii=False)
    if "EMAIL NEWSLETTER" in prompt:
        return json.dumps(MAIL, ensure_ascii=False)
    return REWRITE


@pytest.fixture
def gemini():
    def handle(request):
        if request["headers"].get("x-goog-api-key") != SECOND_KEY:
            return json_reply(429, {"error": {"code": 429, "message": "Quota exceeded", "status": "RESOURCE_EXHAUSTED"}})
        prompt = json.loads(request["body"])["contents"][0]["parts"][0]["text"]
        return json_reply(200, {"candidates": [{"content": {"parts": [{"text": reply_for(prompt)}]}}]})

    server = LocalServer(handle)
    yield server
    server.stop()


def run(app, tab: str, button: str, result: str):
    app.click(f"tab-repurpose-{tab}")
    app.click(button)
    return wait_until(lambda: app.find_all(result), 60, f"the {tab} result")[0]


def test_four_channels_apply_and_a_rotated_key(start_app, gemini):
    app = start_app({"VELLORA_GEMINI_BASE_URL": gemini.url})
    app.wait_for("workspace", timeout=30)
    for key in (FIRST_KEY, SECOND_KEY):
        added = app.invoke("key_pool_add", {"key": key})
        assert added["ok"] and added["value"]["added"] == 1, added

    app.click("btn-topbar-repurpose")
    app.wait_for("modal-multi-channel-repurposing")
    rewrite = run(app, "rewrite", "btn-do-semantic-rewrite", "rewrite-result")
    notice = app.wait_for("toast-key-rotated", timeout=10)
    assert "Đã tự động chuyển sang API Key #2 dự phòng do Key #1 hết hạn ngạch." in notice.text
    assert "Kết quả bài viết mới (" in rewrite.text and "Nội dung viết lại." in rewrite.text

    before = stored_article(app)
    app.click("btn-apply-rewritten-content")
    question = answer_box(app)
    assert question.startswith(f'Thay toàn bộ nội dung bài "{before["title"]}" (') and "bằng bản viết lại (17 từ)?" in question
    app.wait_for("rewrite-applied")
    wait_until(lambda: "Trà Xanh Viết Lại" in app.find("editor-workspace-panel").text, 20, "the rewrite in the editor")
    wait_until(lambda: app.find("save-status").text.strip().endswith("Đã lưu"), 20, "the save")
    assert stored_article(app)["content"] == REWRITE

    app.click("btn-undo-rewrite")
    wait_until(lambda: "Trà Xanh Viết Lại" not in app.find("editor-workspace-panel").text, 20, "the article back in the editor")
    wait_until(lambda: app.find("save-status").text.strip().endswith("Đã lưu"), 20, "the save")
    assert stored_article(app) == before, "the undo puts the article back exactly"
    app.click("btn-apply-rewritten-content")
    answer_box(app)
    wait_until(lambda: stored_article(app)["content"] == REWRITE, 20, "the rewrite applied again")

    app.click("tab-repurpose-tiktok")
    app.click("duration-30")
    video = run(app, "tiktok", "btn-do-video-script", "video-result")
    assert "Video trà xanh" in video.text and "Trà xanh giúp tỉnh táo" in video.text and "nhạc nhẹ" not in video.text
    social = run(app, "social", "btn-do-social-post", "social-result")
    assert "Mở đầu gây tò mò" in social.text and "Bình luận nhé" in social.text
    mail = run(app, "email", "btn-do-email-newsletter", "email-result")
    assert "Tiêu đề B" in mail.text and "Pre-header: Xem trước thư" in mail.text and "Đọc ngay" in mail.text

    prompts = [json.loads(r["body"])["contents"][0]["parts"][0]["text"] for r in gemini.received
               if r["headers"].get("x-goog-api-key") == SECOND_KEY]
    assert any("khoảng 30 giây" in prompt for prompt in prompts)
    assert FIRST_KEY not in app.driver.find_element("tag name", "body").text


def test_every_entry_opens_the_panels(app):
    app.wait_for("workspace", timeout=30)
    entries = [
        (["btn-topbar-publish"], "modal-publish-cms", "btn-close-publish-modal"),
        (["btn-topbar-more", "menu-item-publish-cms"], "modal-publish-cms", "btn-cancel-publish"),
        (["btn-wordpress-publish"], "modal-publish-cms", "btn-close-publish-modal"),
        (["btn-topbar-repurpose"], "modal-multi-channel-repurposing", "btn-close-repurposing-modal"),
        (["btn-topbar-more", "menu-item-repurpose"], "modal-multi-channel-repurposing", "btn-close-repurposing-footer"),
    ]
    for clicks, dialog, close in entries:
        for test_id in clicks:
            app.wait_for(test_id).click()
        app.wait_for(dialog)
        app.click(close)
        wait_until(lambda: not app.find_all(dialog), 10, f"{dialog} to close")
