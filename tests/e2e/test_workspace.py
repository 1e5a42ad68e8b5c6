"""The writing workspace in the real window: keyword → outline → AI writing → editing with a
live score → Word and Markdown, the save history, and everything still there after a restart."""
from __future__ import annotations

import re
import subprocess
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionChains
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page_views import choose_language
from vellora_app import wait_until

KEY = "AIzaSyE2E-fake-key-000000000000000000"
SAMPLE_TITLE = "Hướng Dẫn Sử Dụng Vellora"
KEYWORD = "chăm sóc cây cảnh"
TYPED = " Ghi chú gõ tay."

# Reads the X clipboard as another program would, so the host has to serve its selection.
CLIPBOARD_READER = """
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk
text = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()
print(text or "", end="")
"""

# Word's text as python-docx reads it: one line per paragraph.
DOCX_READER = """
import sys, docx
print("\\n".join(p.text for p in docx.Document(sys.argv[1]).paragraphs))
"""


def ok(reply: dict):
    assert reply["ok"], reply
    return reply["value"]


def score(app) -> int:
    return int(re.search(r"\d+", app.find("seo-donut-score").text).group())


def checkpoints(app) -> int:
    return sum(1 for version in ok(app.invoke("project_history")) if version["checkpoint"])


def saved(app) -> bool:
    return app.find("save-status").get_attribute("data-status") == "saved"


def writing_idle(app) -> bool:
    try:
        return not app.find_all("btn-topbar-stop-writing") and app.find("btn-topbar-ai-write").is_enabled()
    except StaleElementReferenceException:  # redrawn between the look-up and the question
        return False


def editor_text(app) -> str:
    return app.find("editor-workspace-panel").find_element(By.CSS_SELECTOR, ".ProseMirror").text


def sidebar_texts(app) -> list[str]:
    labels = [app.find(test_id).get_attribute("textContent") for test_id in
              ("btn-new-project", "nav-item-workspace", "btn-my-articles", "btn-sidebar-seo", "btn-settings", "btn-about")]
    labels[2] = labels[2].removesuffix(app.find("article-count").get_attribute("textContent"))
    return labels


def answer_ok(app) -> None:
    app.wait_for("message-box-ok").click()
    wait_until(lambda: not app.find_all("message-box"), what="message box closed")


def read_clipboard(app) -> str:
    done = subprocess.run(["/usr/bin/python3", "-c", CLIPBOARD_READER], env=app.env, capture_output=True,
                          text=True, timeout=20)
    assert done.returncode == 0, done.stderr
    return done.stdout




def test_keyword_to_word_document_and_back_after_a_restart(start_app, fake_gemini, shared_data):
    gemini = fake_gemini
    env = {"VELLORA_GEMINI_BASE_URL": gemini.base_url, **shared_data}
    app = start_app(env)

    # First start: the sample in the editor, with its score.
    app.wait_for("editor-workspace-panel", timeout=30)
    wait_until(lambda: SAMPLE_TITLE in app.find("input-article-title").get_attribute("value"), what="sample shown")
    first_score = wait_until(lambda: app.find_all("seo-donut-score") and score(app), what="score shown")

    # A key, a focus keyword, an outline.
    ok(app.invoke("key_pool_add", {"key": KEY}))
    app.type("input-focus-keyword", KEYWORD + Keys.ENTER)
    wait_until(lambda: saved(app), what="keyword saved")
    app.click("btn-reload-outline")
    wait_until(lambda: "Bón phân theo mùa" in app.find("outline-workspace-panel").text, what="outline shown")
    assert any(KEYWORD in prompt for prompt in gemini.prompts)

    # Writing: the request in progress shows (the opening is the first of four), the editor
    # fills, the score moves.
    gemini.hold_sections()
    app.click("btn-topbar-ai-write")
    answer_ok(app)  # the sample has a text: replacing it is asked first
    wait_until(lambda: "Đang viết mục 2/4" in app.find("btn-topbar-ai-write").text, what="progress shown")
    gemini.release()
    wait_until(lambda: writing_idle(app), timeout=30, what="writing ended")
    wait_until(lambda: "Bón phân theo mùa" in editor_text(app) and "Câu Hỏi Thường Gặp" in editor_text(app),
               what="article in the editor")
    assert len(gemini.section_prompts()) == 3
    written_score = wait_until(lambda: score(app) != first_score and score(app), what="score changed")
    assert written_score != first_score

    # Typing is saved.
    body = app.find("editor-workspace-panel").find_element(By.CSS_SELECTOR, ".ProseMirror")
    body.click()
    ActionChains(app.driver).key_down(Keys.CONTROL).send_keys(Keys.END).key_up(Keys.CONTROL).send_keys(TYPED).perform()
    wait_until(lambda: TYPED.strip() in editor_text(app), what="typed text shown")
    wait_until(lambda: saved(app) and app.find("save-status").text == "Đã lưu", what="typing saved")

    # Both side columns collapse to strips and come back.
    app.click("btn-collapse-outline")
    app.wait_for("outline-collapsed-strip")
    app.click("btn-collapse-seo")
    app.wait_for("seo-collapsed-strip")
    app.click("btn-expand-outline")
    app.wait_for("outline-workspace-panel")
    app.click("btn-expand-seo")
    app.wait_for("seo-auditor-panel")

    # English and back.
    choose_language(app, "en")
    assert sidebar_texts(app) == ["New Project", "Editor Workspace", "My Articles", "SEO Audit", "Settings", "About Vellora"]
    assert app.find("save-status").text == "Saved"
    choose_language(app, "vi")
    assert sidebar_texts(app)[1] == "Workspace Viết Bài"

    # Word: a .docx in Downloads that python-docx opens, holding the article.
    app.click("btn-topbar-more")
    app.click("menu-item-export-docx")
    notice = app.wait_for("toast-export-word-success", timeout=20)
    name = re.search(r'"([^"]+\.docx)"', notice.text).group(1)
    document = Path(app.home) / "Downloads" / name
    text = subprocess.run(["/usr/bin/python3", "-c", DOCX_READER, str(document)], capture_output=True, text=True,
                          timeout=30, check=True).stdout
    assert "Bón phân theo mùa" in text and TYPED.strip() in text

    # Markdown on the clipboard, as stored.
    app.click("btn-topbar-more")
    app.click("menu-item-copy-markdown")
    markdown = wait_until(lambda: read_clipboard(app), what="clipboard filled")
    assert markdown.startswith("# ") and "## Bón phân theo mùa" in markdown and TYPED.strip() in markdown

    # Ctrl+S adds a checkpoint to the history.
    before = checkpoints(app)
    ActionChains(app.driver).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
    wait_until(lambda: checkpoints(app) == before + 1, what="checkpoint added")
    app.click("btn-open-history")
    app.wait_for("save-history-dialog")
    ActionChains(app.driver).send_keys(Keys.ESCAPE).perform()
    wait_until(lambda: not app.find_all("save-history-dialog"), what="history closed")

    # A run stopped midway leaves the article exactly as it was.
    kept = editor_text(app)
    asked = len(gemini.section_prompts())
    gemini.hold_sections()
    app.click("btn-topbar-ai-write")
    answer_ok(app)
    wait_until(lambda: "Đang viết mục 2/4" in app.find("btn-topbar-ai-write").text, what="second run writing")
    app.click("btn-topbar-stop-writing")
    gemini.release()
    wait_until(lambda: writing_idle(app), timeout=30, what="run stopped")
    assert len(gemini.section_prompts()) == asked + 1
    assert editor_text(app) == kept
    wait_until(lambda: saved(app), what="saved before closing")

    # Restart: every change is still there.
    assert app.request_close(until=app.has_exited), "a saved project lets the window close"
    again = start_app(env)
    again.wait_for("editor-workspace-panel", timeout=30)
    wait_until(lambda: TYPED.strip() in editor_text(again), what="typed text after restart")
    assert "Bón phân theo mùa" in again.find("outline-workspace-panel").text
    assert again.find("input-focus-keyword").get_attribute("value") == KEYWORD
