"""The interface in English in the real window: the workspace, its menus and dialogs, and the
other views show none of the page's own Vietnamese. Article text and the nine SEO checks (the
host's, Vietnamese in both languages) are not the page's: the only article here is written in
English, and the checks' texts are read from the host and left out. So is the Vietnamese
language's own name on the language tab."""
from __future__ import annotations

import json
import re

import pytest
from selenium.webdriver.common.keys import Keys

from page_views import SAMPLE_ID, answer_box, article, ok, show_view, text_of, wait_until
from vellora_app import page_json

ENGLISH_ARTICLE = article(
    "art-english", "Air purifier guide",
    "# Air purifier guide\n\nClean air at home starts with the right filter.\n\n## Why filters matter\n\nHEPA grades.",
    focusKeyword="air purifier", lsiKeywords=["hepa filter"],
    metaDescription="How to choose an air purifier for a small flat.",
    outline={"searchIntent": "Choosing a purifier", "metaDescription": "", "titles": [], "faq": [],
             "outline": [{"heading": "Why filters matter", "level": 2, "keyPoints": ["HEPA grades"]}]},
)

VIETNAMESE_LETTER = re.compile(r"[àáâãèéêìíòóôõùúýăđĩũơưạ-ỹ]", re.IGNORECASE)

# Every shown text, and every title, aria-label, placeholder and alt, holding a letter that
# Vietnamese writes and English does not (a marked vowel, ă, â, đ, ê, ô, ơ, ư), less the
# host's texts given.
VIETNAMESE_SHOWN = r"""
const allowed = new Set(arguments[0]);
const letter = /[àáâãèéêìíòóôõùúýăđĩũơưạ-ỹ]/iu;
const found = [];
const consider = (text) => {
  const shown = (text || '').trim();
  if (shown && letter.test(shown) && !allowed.has(shown)) found.push(shown);
};
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) consider(node.textContent);
for (const element of document.body.querySelectorAll('*')) {
  for (const name of ['title', 'aria-label', 'placeholder', 'alt']) consider(element.getAttribute(name));
}
return found;
"""


@pytest.mark.parametrize("width, height", [(1366, 768), (1280, 720)])
def test_the_interface_in_english_shows_no_vietnamese_of_its_own(app, width, height):
    app.wait_for("workspace", timeout=20)
    app.driver.set_window_rect(x=0, y=0, width=width, height=height)
    wait_until(lambda: page_json(app, "return [innerWidth, innerHeight]") == [width, height], what="the window's size")
    backup = {"app": "vellora", "version": "0.1.7", "exportedAt": 0, "articleCount": 1, "articles": [ENGLISH_ARTICLE]}
    ok(app.invoke("project_restore_backup", {"text": json.dumps(backup)}))
    show_view(app, "btn-my-articles", "page-my-articles")
    app.wait_for("article-title-art-english").click()
    app.wait_for("workspace")
    wait_until(lambda: app.find("input-article-title").get_attribute("value") == "Air purifier guide",
               what="the English article is current")
    report = ok(app.invoke("article_seo_report", {"articleId": "art-english"}))
    checks = [text for check in report["checklist"] for text in (check["title"], check["feedback"])]
    allowed = checks + ["Tiếng Việt (Vietnamese)"]
    assert any("từ" in text for text in checks)  # the checks are Vietnamese, and left out below

    show_view(app, "btn-settings", "page-settings")
    app.click("tab-language-config")
    app.click("lang-option-en")
    show_view(app, "nav-item-workspace", "workspace")
    wait_until(lambda: app.find("tab-editor").get_attribute("textContent").endswith("Editor Canvas"),
               what="the workspace in English")

    seen: dict[str, list[str]] = {}

    def look(state: str) -> None:
        found = app.driver.execute_script(VIETNAMESE_SHOWN, allowed)
        if found:
            seen[state] = found

    look("workspace")
    app.click("btn-tiptap-heading-dropdown")
    look("paragraph format menu")
    app.click("btn-tiptap-heading-dropdown")
    # What the toolbar has no room for, in its own menu.
    if app.find_all("btn-tiptap-more") and app.find_all("editor-toolbar-overflow") == []:
        app.click("btn-tiptap-more")
        look("toolbar overflow menu")
        app.click("btn-tiptap-more")
    for group in ("onpage", "content", "readability", "density"):
        app.click(f"btn-toggle-seo-{group}")
    look("SEO groups open")
    app.click("btn-view-seo-details")
    app.wait_for("modal-seo-details")
    look("SEO details")
    app.click("btn-close-seo-details")

    app.click("btn-topbar-more")
    look("more menu")
    app.click("btn-topbar-more")
    app.click("btn-model-picker")
    look("model picker")
    app.click("btn-model-picker")

    app.click("btn-topbar-publish")
    app.wait_for("modal-publish-cms")
    for tab in ("wordpress", "haravan", "webhook"):
        app.click(f"tab-publish-{tab}")
        look(f"publish panel, {tab}")
    app.click("btn-publish-now")
    app.wait_for("message-box")
    look("publish message box")
    answer_box(app)
    app.click("btn-close-publish-modal")

    app.click("btn-topbar-repurpose")
    app.wait_for("modal-multi-channel-repurposing")
    for tab in ("rewrite", "tiktok", "social", "email"):
        app.click(f"tab-repurpose-{tab}")
        look(f"repurposing panel, {tab}")
    app.click("btn-close-repurposing-modal")

    app.click("btn-open-history")
    app.wait_for("save-history-dialog")
    wait_until(lambda: app.find_all("save-history-row-1") or "No saved" in app.find("save-history-dialog").text,
               what="the history read")
    look("save history")
    app.find("save-history-dialog").send_keys(Keys.ESCAPE)

    app.click("btn-collapse-outline")
    app.click("btn-collapse-seo")
    look("both side columns folded")

    # The other views, once the (Vietnamese) sample article is gone.
    show_view(app, "btn-my-articles", "page-my-articles")
    sample_title = text_of(app, f"article-title-{SAMPLE_ID}")
    app.click(f"btn-delete-article-{SAMPLE_ID}")
    question = answer_box(app)
    if VIETNAMESE_LETTER.search(question.replace(sample_title, "")):  # it may name the article
        seen["delete question"] = [question]
    wait_until(lambda: not app.find_all(f"article-row-{SAMPLE_ID}"), what="the sample deleted")
    look("library")
    show_view(app, "btn-sidebar-seo", "page-seo-audit")
    app.wait_for("audit-score-card")
    look("audit centre")
    show_view(app, "btn-settings", "page-settings")
    for tab in ("gemini", "language", "wordpress", "data"):
        app.click(f"tab-{tab}-config")
        look(f"settings, {tab}")
    show_view(app, "btn-about", "page-about")
    look("about")

    assert seen == {}
