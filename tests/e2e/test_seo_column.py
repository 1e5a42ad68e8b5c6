"""The SEO column in the real window: a keyword found whichever way its marks are typed, a
keyword typed without marks named, the search-result preview cutting a long title, and the
insights in both languages."""
from __future__ import annotations

import os
import re
import time
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page_views import choose_language
from publishing import SAMPLE_ID, update_article
from vellora_app import wait_until

TITLE = "Hòa bình: vì sao hòa bình là khát vọng của nhân loại"
META = ("Hòa bình là khát vọng chung của nhân loại. Bài viết giải thích vì sao hòa bình quan trọng "
        "và mỗi người có thể làm gì để giữ gìn nó.")
LONG_TITLE = TITLE + " và của mỗi gia đình Việt Nam hôm nay"
PARAGRAPH = ("Khi có hòa bình, con người được sống và làm việc yên ổn. Kinh tế phát triển, trẻ em được "
             "đến trường và văn hóa được giữ gìn qua nhiều thế hệ.")
CONTENT = "\n\n".join(
    ["# Hòa bình cho mọi người", "Hòa bình là khát vọng của nhân loại. " + PARAGRAPH,
     "## Vì sao hòa bình quan trọng"] + [PARAGRAPH] * 12 +
    ["## Giữ gìn hòa bình mỗi ngày"] + [PARAGRAPH] * 12 +
    ["## Câu hỏi thường gặp", "Hòa bình là gì? Là khi không có chiến tranh và mọi người sống yên ổn."])


def score(app) -> int:
    return int(re.search(r"\d+", app.find("seo-donut-score").text).group())


def open_section(app, key: str):
    """Opens one section of the column (closing any other) and returns it."""
    button = app.find(f"btn-toggle-seo-{key}")
    if button.get_attribute("aria-expanded") != "true":
        button.click()
    return button.find_element(By.XPATH, "./ancestor::section")


def insight(section, insight_id: str):
    return wait_until(lambda: section.find_elements(By.CSS_SELECTOR, f'[data-testid="insight-{insight_id}"]'),
                      what=f"insight {insight_id} shown")[0]


def host_report(app) -> dict:
    reply = app.invoke("article_seo_report", {"articleId": SAMPLE_ID})
    assert reply["ok"], reply
    return reply["value"]


def shoot(app, name: str, test_id: str) -> None:
    """With VELLORA_SCREENSHOTS set to a folder, the window with `test_id` in view goes there."""
    folder = os.environ.get("VELLORA_SCREENSHOTS")
    if folder:
        app.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", app.find(test_id))
        time.sleep(1.5)  # the gauge's animation and the fonts settle
        app.screenshot(Path(folder) / f"{name}.png")


def test_the_column_reads_vietnamese_as_a_writer_means_it(app):
    update_article(app, {"title": TITLE, "metaDescription": META, "focusKeyword": "hòa bình",
                         "lsiKeywords": ["chiến tranh", "nhân loại"], "content": CONTENT})
    wait_until(lambda: app.find("input-focus-keyword").get_attribute("value") == "hòa bình", what="keyword shown")
    old_placement = wait_until(lambda: score(app) >= 80 and score(app), what="the article scored")

    # The new-style tone placement scores as the old one, and the column says the text spells it
    # another way.
    app.type("input-focus-keyword", "hoà bình" + Keys.ENTER)
    wait_until(lambda: host_report(app)["insights"][1]["figures"]["state"] == "variant", what="keyword stored")
    wait_until(lambda: score(app) == old_placement, what="the same score")
    density = open_section(app, "density")
    # The density checks' titles show whole in the narrow column: each names what its feedback
    # below is about.
    assert app.driver.execute_script(
        "return [...arguments[0].querySelectorAll('li span[title]')]"
        ".filter((s) => s.scrollWidth > s.clientWidth + 1).map((s) => s.textContent)", density) == []
    variant = insight(density, "KEYWORD_SPELLING_VARIANT")
    assert variant.get_attribute("data-passed") == "false"
    assert "theo cách khác" in variant.text

    # Typed without marks: not a match, and the column names the marked form the text uses.
    app.type("input-focus-keyword", "hoa binh" + Keys.ENTER)
    wait_until(lambda: score(app) < old_placement, what="the score without the keyword")
    density = open_section(app, "density")
    unmarked = wait_until(lambda: "“hòa bình”" in insight(density, "KEYWORD_WITHOUT_MARKS").text
                          and insight(density, "KEYWORD_WITHOUT_MARKS"), what="the marked form named")
    assert unmarked.get_attribute("data-passed") == "false"
    # The page's Vietnamese wording is the host's.
    shown_message = unmarked.find_elements(By.TAG_NAME, "p")[1].text
    assert shown_message == host_report(app)["insights"][0]["message"]
    shoot(app, "seo-column-vi", "btn-toggle-seo-density")

    # The preview cuts a long title at a whole word with "…", within the limit.
    update_article(app, {"title": LONG_TITLE})
    title = wait_until(lambda: app.find("serp-title").text.endswith("…") and app.find("serp-title").text,
                       what="the title cut")
    assert LONG_TITLE.startswith(title.removesuffix("…").rstrip())
    width = int(re.search(r"(\d+)/580", app.find("serp-title-width").text).group(1))
    assert width > 580
    shoot(app, "serp-preview-vi", "serp-preview-desktop")
    app.click("btn-serp-mobile")
    assert app.wait_for("serp-preview-mobile").find_element(By.CSS_SELECTOR, '[data-testid="serp-description"]').text

    # In English the insights read in English; the checks keep their Vietnamese.
    app.click("btn-serp-desktop")
    choose_language(app, "en")
    readability = open_section(app, "readability")
    sentences = insight(readability, "SENTENCE_LENGTH")
    assert sentences.text.startswith("Sentence length")
    assert "sentences run past 40 syllables" in sentences.text
    density = open_section(app, "density")
    assert "has no marks, but the article writes “hòa bình”" in insight(density, "KEYWORD_WITHOUT_MARKS").text
    shoot(app, "seo-column-en", "btn-toggle-seo-density")
    assert app.find("serp-title-width").text.startswith("Title: ")
    shoot(app, "serp-preview-en", "serp-preview-desktop")
