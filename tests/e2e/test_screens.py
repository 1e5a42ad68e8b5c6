"""Every view and dialog of the program in a 1366 × 768 window, in Vietnamese and in English,
as a writer meets them: nothing scrolls sideways, no emoji shows as a box where the machine has
no emoji font, and nothing lies over an open dialog's buttons (not a notice, not the "more"
menu whose item opened it). With VELLORA_SCREENSHOTS set to a folder each one is saved there
as NAME-LANGUAGE.png; scripts/screenshots.sh writes them to docs/screens/."""
from __future__ import annotations

import os
import time
from pathlib import Path

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from fake_gemini import FakeGemini
from layout import broken_labels, cut_texts, dialog_problems, drawn_emoji, sideways
from page_views import choose_language
from vellora_app import wait_until

KEY = "AIzaSyE2E-fake-key-000000000000000000"
WIDTH, HEIGHT = 1366, 768


@pytest.fixture
def gemini():
    fake = FakeGemini()
    yield fake
    fake.stop()


class Walk:
    def __init__(self, app, language: str) -> None:
        self.app, self.language = app, language
        folder = os.environ.get("VELLORA_SCREENSHOTS")
        self.folder = Path(folder) if folder else None

    def look(self, name: str, dialog: bool = False) -> None:
        """Checks the window as it is now and, when asked to, saves it as NAME-LANGUAGE.png."""
        app = self.app
        assert sideways(app) == [], name
        assert drawn_emoji(app) == [], name
        if dialog:
            assert dialog_problems(app) == {}, name
        if self.folder:
            app.driver.execute_script(  # the article from its title, the columns from their top
                "document.querySelectorAll('[data-testid=workspace] *').forEach((e) => { e.scrollTop = 0; })")
            # The pointer rests at the sidebar's foot, where no tooltip opens.
            pointer = ActionBuilder(app.driver)
            pointer.pointer_action.move_to_location(8, HEIGHT - 8)
            pointer.perform()
            time.sleep(1.2)  # a tooltip closes, animations and fonts settle
            app.screenshot(self.folder / f"{name}-{self.language}.png")

    def open_view(self, test_id: str, shown: str) -> None:
        self.app.click(test_id)
        self.app.wait_for(shown)


def idle(app) -> bool:
    return not app.find_all("btn-topbar-stop-writing") and app.find("btn-topbar-ai-write").is_enabled()


def escape(app, test_id: str) -> None:
    ActionChains(app.driver).send_keys(Keys.ESCAPE).perform()
    wait_until(lambda: not app.find_all(test_id), what=f"{test_id} closed")


@pytest.mark.parametrize("language", ["vi", "en"])
def test_every_view_and_dialog_on_a_laptops_screen(start_app, gemini, language):
    app = start_app({"VELLORA_GEMINI_BASE_URL": gemini.base_url})
    app.wait_for("editor-workspace-panel", timeout=30)
    app.driver.set_window_rect(x=0, y=0, width=WIDTH, height=HEIGHT)
    walk = Walk(app, language)
    assert app.invoke("key_pool_add", {"key": KEY})["ok"]
    if language == "en":
        choose_language(app, "en")

    # The workspace with an article the AI wrote, and while it writes one.
    app.type("input-focus-keyword", "chăm sóc cây cảnh" + Keys.ENTER)
    app.click("btn-reload-outline")
    wait_until(lambda: "Bón phân theo mùa" in app.find("outline-workspace-panel").text, what="the outline")
    app.click("btn-topbar-ai-write")
    app.wait_for("message-box-ok").click()
    wait_until(lambda: idle(app), timeout=30, what="the article written")
    # The outline's notice with its undo goes, so that the workspace is seen whole.
    for notice in app.find_all("toast-replacement"):
        notice.find_element(By.CSS_SELECTOR, 'button[aria-label="×"]').click()
    walk.look("workspace")
    gemini.hold_sections()
    app.click("btn-topbar-ai-write")
    app.wait_for("message-box-ok").click()
    wait_until(lambda: "2/4" in app.find("btn-topbar-ai-write").text or "2 of 4" in app.find("btn-topbar-ai-write").text,
               what="writing")
    walk.look("workspace-writing")
    app.click("btn-topbar-stop-writing")
    gemini.release()
    wait_until(lambda: idle(app), timeout=30, what="writing stopped")

    app.click("btn-topbar-more")
    walk.look("more-menu")
    app.click("btn-topbar-more")
    app.click("btn-model-picker")
    walk.look("model-picker")
    app.click("btn-model-picker")

    # The dialogs, one over a notice that has just come up at the bottom right.
    app.click("btn-topbar-more")
    app.click("menu-item-export-docx")
    app.wait_for("toast-export-word-success", timeout=20)
    app.click("btn-topbar-publish")
    app.wait_for("modal-publish-cms")
    walk.look("publish", dialog=True)
    app.click("btn-close-publish-modal")
    app.click("btn-topbar-repurpose")
    app.wait_for("modal-multi-channel-repurposing")
    walk.look("repurpose", dialog=True)
    escape(app, "modal-multi-channel-repurposing")
    app.click("btn-view-seo-details")
    app.wait_for("modal-seo-details")
    walk.look("seo-details", dialog=True)
    escape(app, "modal-seo-details")
    app.click("btn-open-history")
    app.wait_for("save-history-dialog")
    wait_until(lambda: app.driver.find_elements(By.CSS_SELECTOR, '[data-testid^="save-history-row-"]'),
               what="the history's rows")
    walk.look("save-history", dialog=True)
    # Rows naming a long title leave their restore button room for its label.
    assert broken_labels(app, "save-history-dialog") == []
    # ... and their word counts, which tell the version before a rewrite, in full.
    assert cut_texts(app, '[data-testid^="save-history-change-"]') == []
    escape(app, "save-history-dialog")

    # A message box asked for by the "more" menu's item: the menu makes way for it.
    app.click("btn-new-project")
    wait_until(lambda: app.find("input-article-title").get_attribute("value") == "", what="the new article")
    app.click("btn-topbar-more")
    app.click("menu-item-export-docx")
    app.wait_for("message-box")
    walk.look("message-box", dialog=True)
    app.click("message-box-ok")

    walk.open_view("btn-my-articles", "articles-table")
    walk.look("library")
    walk.open_view("btn-sidebar-seo", "page-seo-audit")
    walk.look("audit")
    for tab in ("gemini", "language", "wordpress", "data"):
        walk.open_view("btn-settings", f"tab-{tab}-config")
        app.click(f"tab-{tab}-config")
        walk.look(f"settings-{tab}")
    walk.open_view("btn-about", "btn-about")
    walk.look("about")
