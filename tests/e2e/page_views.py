"""Helpers for the tests of the library, audit, settings and about views: the page's message
boxes, backups written by hand, and a record of every command reply and host event the page
received, to search it for secrets."""
from __future__ import annotations

import json
from pathlib import Path

from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.file_detector import UselessFileDetector
from vellora_app import wait_until  # noqa: F401  (the tests take it from here)

SAMPLE_ID = "vellora-onboarding-guide"

# Wraps the command channel and listens to the host's events; everything the page receives
# is kept, as JSON text, in window.__seenTraffic.
_RECORD_SCRIPT = """
if (window.__seenTraffic) return;
const seen = window.__seenTraffic = [];
const channel = window.webkit.messageHandlers.vellora;
const send = channel.postMessage.bind(channel);
channel.postMessage = (message) => send(message).then(
  (value) => { seen.push(JSON.stringify(value === undefined ? null : value)); return value; },
  (error) => { seen.push(String(error && error.message)); throw error; });
window.addEventListener('vellora-host-event', (event) => seen.push(JSON.stringify(event.detail)));
"""

# The page as text: its markup and what its fields hold.
_PAGE_TEXT_SCRIPT = """
const values = [...document.querySelectorAll('input, textarea')].map((field) => field.value);
return document.documentElement.outerHTML + '\\n' + values.join('\\n');
"""


def ok(result: dict):
    assert result["ok"], result
    return result["value"]


def record_traffic(app) -> None:
    app.driver.execute_script(_RECORD_SCRIPT)


def seen_traffic(app) -> list[str]:
    return app.driver.execute_script("return window.__seenTraffic || []")


def page_text(app) -> str:
    return app.driver.execute_script(_PAGE_TEXT_SCRIPT)


def stored_article(app, article_id: str = SAMPLE_ID) -> dict:
    """An article as the host holds it, read through a backup file (reading changes nothing)."""
    name = ok(app.invoke("project_export_backup"))["fileName"]
    backup = Path(app.home) / "Downloads" / name
    articles = json.loads(backup.read_text(encoding="utf-8"))["articles"]
    backup.unlink()
    return next(a for a in articles if a["id"] == article_id)


def shown_secrets(app, secrets) -> list[str]:
    """Which of `secrets` the page holds (its markup or a field) or received (a reply or an
    event), each as "page: …" or "traffic: …". REQUIRES: record_traffic(app) earlier."""
    text = page_text(app)
    traffic = "\n".join(seen_traffic(app))
    assert traffic, "the traffic was recorded"
    return [f"{where}: {secret}" for secret in secrets for where, held in (("page", text), ("traffic", traffic))
            if secret in held]


def answer_box(app, accept: bool = True) -> str:
    """Waits for the page's message box, answers it, and hands back its text."""
    box = app.wait_for("message-box")
    text = box.find_element(By.ID, "message-box-text").text
    box.find_element(By.CSS_SELECTOR, f'[data-testid="{"message-box-ok" if accept else "message-box-cancel"}"]').click()
    wait_until(lambda: _gone(box), what="the message box closed")
    return text


def _gone(element) -> bool:
    try:
        element.is_enabled()
        return False
    except StaleElementReferenceException:
        return True


def text_of(app, test_id: str) -> str | None:
    """An element's text as the page holds it, None while it is not there. (WebDriver's own
    text reads empty for text cut off with an ellipsis.)"""
    found = app.find_all(test_id)
    return found[0].get_attribute("textContent") if found else None


def clear_field(app, test_id: str) -> None:
    """Empties a field as a user would, so the page hears it (WebDriver's clear does not type)."""
    app.find(test_id).send_keys(Keys.CONTROL, "a")
    app.find(test_id).send_keys(Keys.BACKSPACE)


def row_ids(app) -> list[str]:
    return [row.get_attribute("data-testid")[len("article-row-"):]
            for row in app.driver.find_elements(By.CSS_SELECTOR, '[data-testid^="article-row-"]')]


def show_view(app, button: str, page: str) -> None:
    app.click(button)
    app.wait_for(page)


def choose_file(app, field: str, path: Path) -> None:
    """Hands a file to a ".json" chooser, as choosing it in the dialog would. The program and
    the test share the machine: the path is typed, not uploaded."""
    app.driver.file_detector = UselessFileDetector()
    app.find(field).send_keys(str(path))


def article(article_id: str, title: str, content: str = "", **members) -> dict:
    record = {
        "id": article_id, "title": title, "content": content, "focusKeyword": "", "metaDescription": "",
        "tone": "", "targetAudience": "", "lsiKeywords": [], "contentType": "blog",
        "createdAt": 1_700_000_000_000, "updatedAt": 1_700_000_000_000,
    }
    record.update(members)
    return record


def write_backup(path: Path, articles: list[dict]) -> Path:
    path.write_text(json.dumps({"app": "vellora", "version": "0.1.7", "exportedAt": 0,
                                "articleCount": len(articles), "articles": articles}, ensure_ascii=False))
    return path


def restore_backup(app, field: str, path: Path, count: int) -> None:
    choose_file(app, field, path)
    assert answer_box(app) == f"Tìm thấy {count} bài viết trong file sao lưu. Bạn có muốn khôi phục không?"
    assert answer_box(app) == f"Đã khôi phục thành công {count} bài viết!"


def choose_language(app, code: str) -> None:
    """Switches the interface language on the settings page and goes back to the workspace."""
    app.click("btn-settings")
    app.wait_for("tab-language-config").click()
    app.wait_for(f"lang-option-{code}").click()
    app.click("nav-item-workspace")
    app.wait_for("editor-workspace-panel")
