#!/usr/bin/python3
"""Writes a backup file of a large article library, for the library view's benchmark.

The articles are made up but shaped like real ones: a Vietnamese title (some starting with
"Ă", "Â", "Đ", some untitled), a focus keyword, a meta description, related keywords and a
Markdown body of 150 to 1,500 words with H2 sections, so their SEO scores spread over all
three bands and their word counts differ. The same seed gives the same file.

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


def paragraph(rng: random.Random, keyword: str, words: int) -> str:
    out = [rng.choice(WORDS) for _ in range(words)]
    if rng.random() < 0.6:
        out.insert(rng.randrange(len(out) + 1), keyword)
    return " ".join(out).capitalize() + "."


def article(rng: random.Random, n: int, now_ms: int) -> dict:
    keyword = rng.choice(TOPICS)
    untitled = n % 97 == 0
    title = "" if untitled else f"{rng.choice(OPENERS)} {keyword} {2020 + n % 6} #{n}"
    sections = rng.randint(1, 8)
    body = [paragraph(rng, keyword, rng.randint(40, 120))]
    for s in range(sections):
        heading = keyword if rng.random() < 0.5 else rng.choice(WORDS)
        body.append(f"## {s + 1}. {heading.capitalize()}")
        body.extend(paragraph(rng, keyword, rng.randint(30, 90)) for _ in range(rng.randint(1, 3)))
    if rng.random() < 0.4:
        body.append("## Câu hỏi thường gặp (FAQ)")
        body.append(f"### {keyword.capitalize()} là gì?")
        body.append(paragraph(rng, keyword, 30))
    created = now_ms - rng.randint(0, 365 * 24 * 3600 * 1000)
    return {
        "id": f"art-{created}-{n}",
        "title": title,
        "content": "\n\n".join(body),
        "focusKeyword": keyword if n % 13 else "",
        "metaDescription": paragraph(rng, keyword, rng.randint(10, 30)) if n % 7 else "",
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
