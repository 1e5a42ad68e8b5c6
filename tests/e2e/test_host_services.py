"""Host services the workspace calls, as they reach the rest of the desktop: the Word export into
Downloads (with the featured image the editor shows) and the system clipboard."""
from __future__ import annotations

import base64
import os
import subprocess

import docx

from publishing import LocalServer, update_article, wait_until

# A 2 x 1 red PNG.
PNG = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4z8AARAAI/gH/xp559wAAAABJRU5ErkJggg==")

SAMPLE_ID = "vellora-onboarding-guide"


def ok(result: dict):
    assert result["ok"], result
    return result["value"]


def test_export_docx_writes_a_readable_document_into_downloads(app):
    app.wait_for("workspace")
    first = ok(app.invoke("export_docx", {"articleId": SAMPLE_ID}))["fileName"]
    second = ok(app.invoke("export_docx", {"articleId": SAMPLE_ID}))["fileName"]
    stem = "Hướng_Dẫn_Sử_Dụng_Vellora___Trợ_Lý_Viết_Bài_Chuẩn_On_Page_SEO"
    assert (first, second) == (stem + ".docx", stem + " (1).docx")
    document = docx.Document(str(app.home / "Downloads" / first))
    texts = [p.text for p in document.paragraphs]
    assert texts[0].startswith("Hướng Dẫn Sử Dụng Vellora")
    assert "Giới Thiệu Về Nền Tảng Vellora" in texts


def test_the_word_file_carries_the_featured_image_the_editor_shows(app):
    images = LocalServer(lambda request: (200, "image/png", PNG))
    try:
        update_article(app, {"featuredImage": images.url + "/bia.png"})
        wait_until(lambda: images.received, what="the editor to fetch the image")
        name = ok(app.invoke("export_docx", {"articleId": SAMPLE_ID}))["fileName"]
        document = docx.Document(str(app.home / "Downloads" / name))
        assert len(document.inline_shapes) == 1
        blip = document.inline_shapes[0]._inline.graphic.graphicData.pic.blipFill.blip
        assert document.part.related_parts[blip.embed].blob == PNG
        assert document.paragraphs[0].text.startswith("Hướng Dẫn Sử Dụng Vellora")
    finally:
        images.stop()


def test_clipboard_write_text_reaches_other_programs(app, xvfb):
    app.wait_for("workspace")
    text = "## Tiêu đề\n\nNội dung *có* dấu: Việt Nam."
    assert ok(app.invoke("clipboard_write_text", {"text": text})) is None
    reader = (
        "import gi; gi.require_version('Gdk', '3.0'); gi.require_version('Gtk', '3.0'); from gi.repository import Gdk, Gtk;"
        "import sys; sys.stdout.write(Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text() or '')"
    )
    env = dict(os.environ, DISPLAY=xvfb.display, GDK_BACKEND="x11")
    seen = subprocess.run(["/usr/bin/python3", "-c", reader], env=env, capture_output=True, text=True, timeout=20)
    assert seen.stdout == text, seen.stderr
