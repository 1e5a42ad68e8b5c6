#!/usr/bin/python3
"""Large articles in the real window: how long the editor takes to open a body of a given size,
how long its first edit takes to be stored, and the memory it costs.

For each size, a fresh program on its own display restores a backup holding one article of
about that many megabytes of Markdown (Vietnamese paragraphs under H2 sections), opens it from
the library, and measures (wall clock, through WebDriver):
  - open: from the click on the row's edit button to the editor holding the whole body,
    editable (or, over the read-only limit, to the notice that it is shown read-only);
  - first edit stored: from a letter typed at the end of the body to the save status "saved"
    with the letter in the stored body;
  - memory: resident memory (RSS) of the program and its web and network processes afterwards.

  /usr/bin/python3 bench/large_article.py [--sizes 0.5,1,2,5] [--binary build/host/vellora]
"""
from __future__ import annotations

import argparse
import json
import random
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from page_views import article, restore_backup, show_view, write_backup  # noqa: E402
from startup import descendants  # noqa: E402
from vellora_app import vellora_on_own_display, wait_until  # noqa: E402

ARTICLE_ID = "art-large"
WORDS = ("người dùng nội dung chất lượng tìm kiếm trải nghiệm hiệu quả giải pháp kinh nghiệm thực tế "
         "phương pháp lựa chọn phù hợp chi phí thời gian đánh giá so sánh ưu điểm nhược điểm cà phê "
         "Đà Lạt hướng dẫn chi tiết").split()


def body_of(megabytes: float, seed: int = 1) -> str:
    rng = random.Random(seed)
    target = int(megabytes * 1024 * 1024)
    parts, size, section = [], 0, 0
    while size < target:
        if section % 12 == 0:
            part = f"## Phần {section // 12 + 1}: {' '.join(rng.choice(WORDS) for _ in range(5))}"
        else:
            part = " ".join(rng.choice(WORDS) for _ in range(rng.randint(40, 90))).capitalize() + "."
        section += 1
        parts.append(part)
        size += len(part.encode()) + 2
    return "\n\n".join(parts)


def resident_mb(pids: list[int]) -> float:
    """RSS of these processes and all their descendants, in MB."""
    total = 0
    for pid in {found for root in pids for found in descendants(root)}:
        try:
            for line in Path(f"/proc/{pid}/status").read_text().splitlines():
                if line.startswith("VmRSS:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


_EDITOR_STATE = """
const editor = document.querySelector('[data-testid="editor-workspace-panel"] .ProseMirror');
const notice = document.querySelector('[data-testid="editor-read-only-notice"]');
return {readOnlyNotice: Boolean(notice), editable: Boolean(editor) && editor.getAttribute('contenteditable') === 'true',
        blocks: editor ? editor.childElementCount : 0};
"""


def measure(binary: Path, megabytes: float, folder: Path) -> dict:
    body = body_of(megabytes)
    blocks = body.count("\n\n") + 1
    backup = write_backup(folder / f"large-{megabytes}.json", [article(ARTICLE_ID, "Bài rất dài", body)])
    with vellora_on_own_display(binary) as app:
        app.open_start_page()
        app.wait_for("workspace", timeout=60)
        show_view(app, "btn-my-articles", "page-my-articles")
        restore_backup(app, "btn-articles-import-json-file", backup, 1)
        button = app.wait_for(f"btn-edit-article-{ARTICLE_ID}", timeout=120)

        started = time.monotonic()
        button.click()
        state = wait_until(lambda: (s := app.driver.execute_script(_EDITOR_STATE)) and
                           (s["readOnlyNotice"] or (s["editable"] and s["blocks"] >= blocks)) and s,
                           timeout=900, what="the body in the editor")
        opened = time.monotonic() - started
        result = {"megabytes": megabytes, "open_s": opened, "read_only": state["readOnlyNotice"]}
        if not state["readOnlyNotice"]:
            started = time.monotonic()
            app.driver.execute_script(
                "document.querySelector('[data-testid=\"editor-workspace-panel\"] .ProseMirror')"
                ".editor.chain().focus('end').insertContent('Z').run()")

            def stored() -> bool:
                status = app.find("save-status").get_attribute("data-status")
                if status != "saved":
                    return False
                reply = app.invoke("project_article", {"id": ARTICLE_ID})
                return reply["ok"] and reply["value"]["article"]["content"].endswith("Z")

            wait_until(stored, timeout=900, what="the edit stored")
            result["first_edit_stored_s"] = time.monotonic() - started
        result["rss_mb"] = resident_mb(app.vellora_pids())
    return result


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="0.5,1,2,5")
    parser.add_argument("--binary", type=Path, default=REPO / "build" / "host" / "vellora")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="vellora-bench-") as folder:
        for size in (float(s) for s in args.sizes.split(",")):
            print(json.dumps(measure(args.binary.resolve(), size, Path(folder))), flush=True)


if __name__ == "__main__":
    main()
