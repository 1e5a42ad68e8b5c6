"""The editor's body in the real window: typed text reaches the stored Markdown as it is typed,
a body written outside the editor replaces the document without coming back as an edit, and
typing goes on in the new body."""
from __future__ import annotations

import time
from pathlib import Path

from selenium.webdriver.common.by import By

from page_views import article, restore_backup, show_view, write_backup
from vellora_app import VelloraApp, wait_until

OUTSIDE_BODY = "# Bài mới\n\nNội dung viết từ bên ngoài trình soạn thảo."


def open_article(app: VelloraApp) -> str:
    panel = app.wait_for("editor-workspace-panel", timeout=30)
    wait_until(lambda: body(app).text.strip(), what="the stored body in the editor")
    return panel.get_attribute("data-article-id")


def body(app: VelloraApp):
    return app.find("editor-workspace-panel").find_element(By.CSS_SELECTOR, ".ProseMirror")


def stored_content(app: VelloraApp, article_id: str) -> str:
    # An empty change answers the stored article as it is.
    reply = app.invoke("project_update_article", {"id": article_id, "changes": {}})
    assert reply["ok"], reply
    return reply["value"]["content"]


def type_at_end(app: VelloraApp, text: str) -> None:
    app.driver.execute_script("document.querySelector('.ProseMirror').editor.commands.focus('end')")
    body(app).send_keys(text)


def test_typing_is_stored_and_an_outside_body_replaces_the_document(app: VelloraApp):
    article_id = open_article(app)

    type_at_end(app, " Gõ thêm")
    wait_until(lambda: stored_content(app, article_id).endswith("Gõ thêm"), what="the typed words stored")

    assert app.invoke("project_update_article", {"id": article_id, "changes": {"content": OUTSIDE_BODY}})["ok"]
    wait_until(lambda: "Nội dung viết từ bên ngoài" in body(app).text, what="the outside body shown")
    assert "Gõ thêm" not in body(app).text
    # Not reported back as an edit: the stored text stays exactly what was written outside.
    time.sleep(0.5)
    assert stored_content(app, article_id) == OUTSIDE_BODY

    type_at_end(app, " Tiếp")
    wait_until(lambda: stored_content(app, article_id) == OUTSIDE_BODY + " Tiếp", what="typing on the new body stored")


# A 50 MB body (from a backup) held the page for minutes and took a minute to store an edit.
def test_a_body_too_long_to_edit_opens_read_only_and_still_goes_to_word(app: VelloraApp, tmp_path):
    app.wait_for("workspace")
    show_view(app, "btn-my-articles", "page-my-articles")
    paragraph = "Một đoạn văn khá dài về cà phê Đà Lạt và cách pha phin cho đúng vị. " * 20
    long_body = "# Rất dài\n\n" + "\n\n".join([paragraph] * 800) + "\n\nĐoạn cuối cùng."
    assert len(long_body) > 1_000_000
    restore_backup(app, "btn-articles-import-json-file",
                   write_backup(tmp_path / "long.json", [article("art-long", "Bài rất dài", long_body)]), 1)
    app.click("btn-edit-article-art-long")
    notice = app.wait_for("editor-read-only-notice", timeout=10)
    assert "vượt giới hạn 1.000.000 ký tự" in notice.text
    pane = app.driver.find_element(By.CSS_SELECTOR, '[data-testid="editor-workspace-panel"][data-article-id="art-long"]')
    assert not pane.find_elements(By.CSS_SELECTOR, ".ProseMirror")

    show_view(app, "btn-my-articles", "page-my-articles")
    app.click("btn-export-word-art-long")
    app.wait_for("toast-export-word-success", timeout=60)
    document = Path(app.home) / "Downloads" / "Bài_rất_dài.docx"
    wait_until(document.exists, what="the Word file")
    import docx
    assert docx.Document(str(document)).paragraphs[-1].text == "Đoạn cuối cùng."
