#!/usr/bin/python3
"""Writes a backup file of a large article library, for the library view's benchmark.

The articles are made up but shaped like real ones: a Vietnamese title (some starting with
"Ă", "Â", "Đ", some untitled), a focus keyword, a meta description, related keywords and a
Markdown body of about 100 to 1,500 words with H2 sections; a third are tended to pass most
checks, so the SEO scores spread over all three bands and the word counts differ. The same
seed gives the same file.

  /usr/bin/python3 bench/make_library_backup.py [--count 1000] [--seed 1] [--out FILE]

Restore the file from the library's "Phục Hồi JSON" button (project_restore_backup), or check
it with `vellora-cli backup-check < FILE`.
"""
from __future__ import annotations

import argparse
import json
import random
import sys

TOPICS = ["ăn chay", "âm nhạc", "đầu tư", "bất động sản", "cà phê", "du lịch Đà Lạt", "học tiếng Anh",
          "marketing online", "nấu ăn", "sức khỏe", "thời trang", "xe điện", "ẩm thực Huế", "ô tô cũ",
          "điện thoại", "yoga", "chăm sóc da", "nuôi mèo", "trồng rau", "chứng khoán"]
OPENERS = ["Ăn", "Âm", "Đi", "Hướng dẫn", "Bí quyết", "Top 10", "Cách chọn", "Kinh nghiệm", "Review", "Tổng hợp"]
WORDS = ("người dùng nội dung chất lượng tìm kiếm trải nghiệm hiệu quả giải pháp kinh nghiệm thực tế "
         "phương pháp lựa chọn phù hợp chi phí thời gian đánh giá so sánh ưu điểm nhược điểm").split()


def paragraph(rng: random.Random, keyword: str, words: int, mention: float = 0.6) -> str:
    out = [rng.choice(WORDS) for _ in range(words)]
    if rng.random() < mention:
        out.insert(rng.randrange(len(out) + 1), keyword)
    return " ".join(out).capitalize() + "."


def polished(rng: random.Random, n: int, keyword: str) -> tuple[str, str, str]:
    """Title, meta description and body that pass most checks: the excellent band."""
    title = f"{keyword.capitalize()}: hướng dẫn chi tiết cho người mới #{n}"
    meta = (f"Tìm hiểu {keyword} từ A đến Z: kinh nghiệm thực tế, chi phí, ưu điểm và nhược điểm, "
            f"cách lựa chọn phù hợp cho người mới bắt đầu.")
    body = [f"# {title}", f"{keyword.capitalize()} là chủ đề được nhiều người quan tâm. " + paragraph(rng, keyword, 60, 0)]
    for s in range(6):
        heading = keyword.capitalize() if s == 0 else rng.choice(WORDS).capitalize()
        body.append(f"## {s + 1}. {heading} và {rng.choice(WORDS)}")
        body.extend(paragraph(rng, keyword, 55, 0.3) for _ in range(2))
    body.append("## Câu hỏi thường gặp (FAQ)")
    body.append(f"### {keyword.capitalize()} là gì?")
    body.append(paragraph(rng, keyword, 30))
    return title, meta, "\n\n".join(body)


def rough(rng: random.Random, n: int, keyword: str) -> tuple[str, str, str]:
    """Shorter, less tended articles: the good and needs-work bands; some untitled."""
    title = "" if n % 97 == 0 else f"{rng.choice(OPENERS)} {keyword} {2020 + n % 6} #{n}"
    meta = paragraph(rng, keyword, rng.randint(10, 30)) if n % 7 else ""
    body = [paragraph(rng, keyword, rng.randint(40, 120))]
    for s in range(rng.randint(1, 8)):
        heading = keyword if rng.random() < 0.5 else rng.choice(WORDS)
        body.append(f"## {s + 1}. {heading.capitalize()}")
        body.extend(paragraph(rng, keyword, rng.randint(30, 90)) for _ in range(rng.randint(1, 3)))
    if rng.random() < 0.4:
        body.append("## Câu hỏi thường gặp (FAQ)")
        body.append(f"### {keyword.capitalize()} là gì?")
        body.append(paragraph(rng, keyword, 30))
    return title, meta, "\n\n".join(body)


def article(rng: random.Random, n: int, now_ms: int) -> dict:
    keyword = rng.choice(TOPICS)
    title, meta, content = (polished if n % 3 == 0 else rough)(rng, n, keyword)
    created = now_ms - rng.randint(0, 365 * 24 * 3600 * 1000)
    return {
        "id": f"art-{created}-{n}",
        "title": title,
        "content": content,
        "focusKeyword": keyword if n % 13 else "",
        "metaDescription": meta,
        "tone": "Chuyên gia phân tích sâu sắc, uy tín và chuẩn mực",
        "targetAudience": "Độc giả tìm kiếm thông tin trên Google",
        "lsiKeywords": rng.sample(WORDS, rng.randint(0, 4)),
        "contentType": "blog",
        "createdAt": created,
        "updatedAt": created + rng.randint(0, 30 * 24 * 3600 * 1000),
        "searchIntent": "Thông tin tìm kiếm tổng quan của người dùng",
    }


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default="-", help="file to write (default: standard output)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    now_ms = 1_765_000_000_000
    articles = [article(rng, n, now_ms) for n in range(args.count)]
    text = json.dumps({"app": "vellora", "version": "0.1.7", "exportedAt": now_ms,
                       "articleCount": len(articles), "articles": articles}, ensure_ascii=False, indent=2)
    if args.out == "-":
        sys.stdout.write(text)
    else:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
