"""Host services the workspace calls, as they reach the rest of the desktop: the Word export into
Downloads and the system clipboard."""
from __future__ import annotations

import os
import subprocess

import docx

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
