"""The workspace in a laptop's window, 1366 × 768 and 1280 × 720: room to write, one toolbar
row with the rest in its menu, the whole title, labelled actions in one top-bar row, nothing
scrolling sideways; the same while the AI writes; and still usable at the window's minimum."""
from __future__ import annotations

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from fake_gemini import FakeGemini
from layout import sideways
from page_views import choose_language
from vellora_app import page_json, wait_until

SIZES = [(1366, 768), (1280, 720)]
KEY = "AIzaSyE2E-fake-key-000000000000000000"
# Per language: the top bar's repurpose and publish labels, the link tool and its question,
# the toolbar's last button, a section being written.
TEXTS = {
    "vi": {"labels": ["Biến Tấu Đa Kênh", "Xuất Bản CMS"], "link": "Chèn liên kết",
           "prompt": "Nhập đường dẫn URL:", "more": "Thao tác khác", "writing": "Đang viết mục 2/4"},
    "en": {"labels": ["Repurpose", "Publish"], "link": "Insert link", "prompt": "Enter the link URL:",
           "more": "More actions", "writing": "Writing section 2 of 4"},
}
TOOL_COUNT = 14

# The workspace's figures: the editor column's width, the toolbar's rows and tools, whether the
# title shows all of itself, and the top bar's controls (their rows, overlaps and labels).
_MEASURE = """
const q = (s) => document.querySelector(s);
const box = (e) => e.getBoundingClientRect();
const shown = (e) => { const r = box(e); return r.width > 0 && r.height > 0; };
// One row: a single horizontal line crosses every one of them.
const oneRow = (elements) => { const r = elements.filter(shown).map(box); return Math.max(...r.map((b) => b.top)) < Math.min(...r.map((b) => b.bottom)); };
const toolbar = q('[data-testid=editor-toolbar]');
const inBar = [...toolbar.querySelectorAll('button[aria-label]')].filter(shown).map((b) => b.getAttribute('aria-label'));
const title = q('[data-testid=input-article-title]');
const bar = q('[data-testid=workspace-top-bar]');
const controls = [...bar.querySelectorAll('button, [role=tab], [data-testid=save-status]')].filter(shown)
  .filter((e) => !e.parentElement.closest('button, [role=tab]'));
const overlaps = [];
controls.forEach((a, i) => controls.slice(i + 1).forEach((b) => {
  const [ra, rb] = [box(a), box(b)];
  if (ra.left < rb.right - 1 && rb.left < ra.right - 1) overlaps.push([a.dataset.testid, b.dataset.testid]);
}));
const label = (id) => q(`[data-testid=${id}]`).innerText.trim();
return {
  editor: Math.round(box(q('[data-testid=editor-workspace-panel]')).width),
  toolbarOneRow: oneRow([...toolbar.querySelectorAll('button')]), inBar,
  titleCut: title.scrollHeight > title.clientHeight + 1 || title.scrollWidth > title.clientWidth + 1,
  titleLines: Math.round((title.clientHeight - parseFloat(getComputedStyle(title).paddingTop) - parseFloat(getComputedStyle(title).paddingBottom))
    / parseFloat(getComputedStyle(title).lineHeight)),
  barOneRow: oneRow(controls), barOverflows: bar.scrollWidth > bar.clientWidth, overlaps,
  outside: controls.filter((e) => box(e).right > box(bar).right || box(e).left < box(bar).left).map((e) => e.dataset.testid),
  labels: ['btn-topbar-ai-write', 'btn-topbar-repurpose', 'btn-topbar-publish'].map(label),
};
"""


@pytest.fixture
def gemini():
    fake = FakeGemini()
    yield fake
    fake.stop()


def at_size(app, width: int, height: int) -> dict:
    """The window at the size, once its layout (and the toolbar's fit) has settled."""
    app.driver.set_window_rect(x=0, y=0, width=width, height=height)
    wait_until(lambda: page_json(app, "return [innerWidth, innerHeight]") == [width, height], what="the new size")
    last: list[dict] = []

    def settled():
        last.append(page_json(app, _MEASURE))
        return len(last) > 2 and last[-1] == last[-2] == last[-3] and last[-1]
    return wait_until(settled, what="the layout settled")


def assert_fits(app, figures: dict, size) -> None:
    assert figures["editor"] >= 560, (size, figures)
    assert figures["toolbarOneRow"], (size, figures)
    assert not figures["titleCut"], (size, figures)
    assert figures["barOneRow"] and not figures["barOverflows"], (size, figures)
    assert figures["overlaps"] == [] and figures["outside"] == [], (size, figures)
    assert all(figures["labels"]), (size, figures)
    assert sideways(app) == [], size


@pytest.mark.parametrize("language", ["vi", "en"])
def test_the_workspace_fits_a_laptops_window_also_while_the_ai_writes(start_app, gemini, language):
    texts = TEXTS[language]
    app = start_app({"VELLORA_GEMINI_BASE_URL": gemini.base_url})
    app.wait_for("editor-workspace-panel", timeout=30)
    if language == "en":
        choose_language(app, "en")
    for size in SIZES:
        figures = at_size(app, *size)
        assert_fits(app, figures, size)
        # The sample's long title wraps instead of being cut.
        assert figures["titleLines"] == 2, (size, figures)
        assert figures["labels"][1:] == texts["labels"]

    # What the narrow toolbar has no room for is in its last button's menu, and works there.
    in_menu = lambda: [e.text for e in app.find("editor-toolbar-overflow").find_elements(By.CSS_SELECTOR, "button")]
    app.click("btn-tiptap-more")
    tools = [title for title in figures["inBar"] if title != texts["more"]] + in_menu()
    assert len(set(tools)) == len(tools) == TOOL_COUNT, tools
    assert texts["link"] in in_menu()
    app.find("editor-toolbar-overflow").find_element(By.XPATH, f".//button[normalize-space()='{texts['link']}']").click()
    assert texts["prompt"] in app.wait_for("message-box").text
    assert not app.find_all("editor-toolbar-overflow")
    app.click("message-box-cancel")

    # While the AI writes, the top bar keeps its row and its labels at both sizes.
    assert app.invoke("key_pool_add", {"key": KEY})["ok"]
    app.type("input-focus-keyword", "chăm sóc cây cảnh" + Keys.ENTER)
    app.click("btn-reload-outline")
    wait_until(lambda: "Bón phân theo mùa" in app.find("outline-workspace-panel").text, what="the outline")
    gemini.hold_sections()
    app.click("btn-topbar-ai-write")
    app.wait_for("message-box-ok").click()
    wait_until(lambda: texts["writing"] in app.find("btn-topbar-ai-write").text, what="writing")
    for size in SIZES:
        assert_fits(app, at_size(app, *size), size)
    gemini.release()
    wait_until(lambda: not app.find_all("btn-topbar-stop-writing"), timeout=30, what="writing ended")

    # Shrunk to the window's minimum, the side columns fold to their strips and the top bar
    # keeps one row (repurpose and publish as icons); grown again, the columns open.
    figures = at_size(app, 960, 640)
    assert app.find_all("outline-collapsed-strip") and app.find_all("seo-collapsed-strip")
    assert figures["editor"] >= 560 and figures["toolbarOneRow"], figures
    assert figures["barOneRow"] and not figures["barOverflows"] and figures["overlaps"] == [], figures
    assert figures["outside"] == [] and figures["labels"][0], figures
    assert sideways(app) == []
    at_size(app, *SIZES[0])
    assert app.find_all("outline-workspace-panel") and app.find_all("seo-auditor-panel")
