"""The navigation sidebar, the article library and the SEO audit centre in the real window."""
from __future__ import annotations

from pathlib import Path

from selenium.webdriver.support.ui import Select

from page_views import (SAMPLE_ID, answer_box, article, clear_field, ok, restore_backup, row_ids, show_view, text_of,
                        wait_until, write_backup)

# Three articles whose scores are known (ScoreArticleSeo): one per band.
KEYWORD = "cà phê"
STRONG_BODY = (
    "# Cà phê Đà Lạt\n\nCà phê Đà Lạt là niềm tự hào của vùng cao nguyên.\n\n"
    "## Cách chọn cà phê ngon\n\n" + "Hạt rang vừa giữ hương thơm tự nhiên và vị ngọt hậu. " * 60 +
    "\n\nMột ly cà phê buổi sáng giúp tỉnh táo.\n\n## Câu hỏi thường gặp\n\nUống lúc nào tốt nhất?"
)
STRONG = article("art-strong", "Cà phê Đà Lạt: hướng dẫn chọn hạt và pha chuẩn vị", STRONG_BODY,
                 focusKeyword=KEYWORD, lsiKeywords=["hạt rang", "hương thơm"], updatedAt=1_700_000_300_000,
                 metaDescription="Cà phê Đà Lạt thơm ngon: cách chọn hạt cà phê rang vừa, pha phin đúng chuẩn "
                                 "và thưởng thức trọn vị cao nguyên ngay tại nhà bạn.")
MEDIUM = article("art-medium", "Âm nhạc và cà phê", "# Âm nhạc\n\nNghe nhạc khi uống cà phê. " + "Giai điệu nhẹ nhàng. " * 160,
                 focusKeyword=KEYWORD, updatedAt=1_700_000_200_000, metaDescription="Nghe nhạc bên ly cà phê.")
WEAK = article("art-weak", "Ăn vặt", "Bánh tráng trộn.", updatedAt=1_700_000_100_000)
# In the order the audit test visits them; the last one has a failed check with partial points.
SCORES = {"art-strong": 100, "art-weak": 28, "art-medium": 64}


def test_new_duplicate_delete_and_restore_from_the_library(app):
    app.wait_for("workspace")
    show_view(app, "btn-my-articles", "page-my-articles")
    assert row_ids(app) == [SAMPLE_ID]

    app.click("btn-articles-new")
    app.wait_for("workspace")
    show_view(app, "btn-my-articles", "page-my-articles")
    wait_until(lambda: len(row_ids(app)) == 2, what="the new article listed")
    new_id = row_ids(app)[0]
    assert new_id.startswith("art-") and app.find("article-count").text == "2"

    app.click(f"btn-duplicate-article-{SAMPLE_ID}")
    assert answer_box(app) == "Đã nhân bản bài viết thành công!"
    wait_until(lambda: len(row_ids(app)) == 3)
    copy_id = row_ids(app)[0]
    assert copy_id not in (new_id, SAMPLE_ID)
    assert text_of(app, f"article-title-{copy_id}").endswith(" (Bản sao)")
    assert app.find(f"article-row-{copy_id}").get_attribute("aria-current") == "true"

    app.click("btn-articles-export-json")
    downloads = Path(app.home) / "Downloads"
    wait_until(lambda: any(downloads.glob("vellora-backup-*.json")), what="the backup file")
    backup = next(downloads.glob("vellora-backup-*.json"))

    app.click(f"btn-delete-article-{copy_id}")
    copy_title = "Hướng Dẫn Sử Dụng Vellora - Trợ Lý Viết Bài Chuẩn On-Page SEO (Bản sao)"
    assert answer_box(app, accept=False) == (
        f'Bạn có chắc chắn muốn xóa bài viết "{copy_title}" không? Bài vẫn còn trong lịch sử lưu.')
    assert len(row_ids(app)) == 3
    app.click(f"btn-delete-article-{copy_id}")
    answer_box(app)
    wait_until(lambda: row_ids(app) == [new_id, SAMPLE_ID], what="the copy deleted")
    assert app.find("article-count").text == "2"

    restore_backup(app, "btn-articles-import-json-file", backup, 3)
    wait_until(lambda: sorted(row_ids(app)) == sorted([copy_id, new_id, SAMPLE_ID]), what="the copy restored")


def test_search_filter_and_sort(app, tmp_path):
    app.wait_for("workspace")
    untitled = article("art-empty", "", "")
    show_view(app, "btn-my-articles", "page-my-articles")
    restore_backup(app, "btn-articles-import-json-file", write_backup(tmp_path / "four.json", [STRONG, MEDIUM, WEAK, untitled]), 4)
    wait_until(lambda: app.find_all("article-score-art-weak"), what="the figures")
    assert app.find("article-score-art-strong").text == "100/100"
    assert app.find("stat-total-articles").text == "5"

    def listed(expected: list[str]) -> None:
        wait_until(lambda: row_ids(app) == expected, what=f"rows {expected} (got {row_ids(app)})")

    search = app.find("input-articles-search")
    search.send_keys("CÀ PHÊ")
    listed(["art-strong", "art-medium"])
    # Typed without marks, the search finds the same articles.
    clear_field(app, "input-articles-search")
    search.send_keys("ca phe")
    listed(["art-strong", "art-medium"])
    clear_field(app, "input-articles-search")
    search.send_keys("CÀ PHÊ")
    listed(["art-strong", "art-medium"])
    app.click("btn-filter-med")
    listed(["art-medium"])
    clear_field(app, "input-articles-search")
    app.click("btn-filter-low")
    listed([SAMPLE_ID, "art-weak", "art-empty"])
    app.click("btn-filter-all")
    # Vietnamese order: the untitled first, Ă before Â.
    Select(app.find("select-articles-sort")).select_by_value("title")
    listed(["art-empty", "art-weak", "art-medium", "art-strong", SAMPLE_ID])
    Select(app.find("select-articles-sort")).select_by_value("score")
    scores = [int(app.find(f"article-score-{i}").text.split("/")[0]) for i in row_ids(app)]
    assert row_ids(app)[0] == "art-strong" and scores == sorted(scores, reverse=True)

    search.send_keys("không có bài nào")
    app.wait_for("articles-empty")
    app.click("btn-reset-filters")
    wait_until(lambda: len(row_ids(app)) == 5)


def test_a_row_exported_to_word(app, tmp_path):
    app.wait_for("workspace")
    show_view(app, "btn-my-articles", "page-my-articles")
    restore_backup(app, "btn-articles-import-json-file", write_backup(tmp_path / "two.json", [STRONG, article("art-empty", "", "")]), 2)
    app.click("btn-export-word-art-empty")
    assert answer_box(app) == ('Bài viết "Chưa đặt tiêu đề" hiện chưa có nội dung văn bản.\n\n'
                               "Bạn hãy bấm vào biểu tượng cây bút để mở bài viết và cho AI viết bài trước nhé.")
    app.click("btn-export-word-art-strong")
    toast = app.wait_for("toast-export-word-success", timeout=30)
    name = "Cà_phê_Đà_Lạt__hướng_dẫn_chọn_hạt_và_pha_chuẩn_vị.docx"
    assert f'Đã xuất file Word "{name}" thành công! Vui lòng kiểm tra thư mục Downloads trên máy tính của bạn.' in toast.text
    document = Path(app.home) / "Downloads" / name
    wait_until(document.exists, what="the Word file")
    assert document.read_bytes()[:2] == b"PK"
    assert [p.name for p in (Path(app.home) / "Downloads").glob("*.docx")] == [name]


def test_the_audit_centre_on_three_articles_with_known_scores(app, tmp_path):
    app.wait_for("workspace")
    show_view(app, "btn-my-articles", "page-my-articles")
    app.click(f"btn-delete-article-{SAMPLE_ID}")
    answer_box(app)
    wait_until(lambda: app.find("article-count").text == "0", what="the last article deleted")
    restore_backup(app, "btn-articles-import-json-file", write_backup(tmp_path / "three.json", [STRONG, MEDIUM, WEAK]), 3)

    show_view(app, "btn-sidebar-seo", "page-seo-audit")
    average = round(sum(SCORES.values()) / 3)
    wait_until(lambda: app.find("audit-stat-average").text == f"{average}/100", what="the average")
    assert app.find("audit-stat-total").text == "3"
    assert app.find("audit-stat-excellent").text == "1"
    assert app.find("audit-stat-needs-work").text == "1"

    selector = Select(app.find("select-audit-article"))
    assert [o.text for o in selector.options] == [
        f"{STRONG['title']} (#{KEYWORD})", f"{MEDIUM['title']} (#{KEYWORD})", "Ăn vặt (#chưa có từ khóa)"]
    for article_id, score in SCORES.items():
        selector.select_by_value(article_id)
        wait_until(lambda: text_of(app, "audit-score") == str(score), what=f"the score of {article_id}")
    assert app.find("audit-passed-count").text.startswith("Đạt ")
    assert app.find("audit-check-points-TITLE_KEYWORD").text == "0/15đ"

    app.click("btn-jump-to-workspace")
    app.wait_for("workspace")
    show_view(app, "btn-my-articles", "page-my-articles")
    assert app.find("article-row-art-medium").get_attribute("aria-current") == "true"
    assert ok(app.invoke("library_summary"))["totals"]["averageScore"] == average
