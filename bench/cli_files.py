#!/usr/bin/python3
"""vellora-cli seo --files over a folder of generated articles, against one run per article.

Writes N generated Vietnamese articles (JSON files of seo's input: title, meta description,
focus keyword, related keywords, Markdown content of about WORDS words; the same texts on
every run, from a fixed seed) into a temporary folder, then times, in the same run:
  - batch:    one `vellora-cli seo --files FOLDER` (output to a file);
  - separate: a shell loop running `vellora-cli seo < FILE` once per article, as a script
              without --files would (each output to a file).
Each is repeated REPS times, alternating, and reported by its median. Before timing, the
batch lines are checked against the separate runs' outputs for every article.

  /usr/bin/python3 bench/cli_files.py [--binary build/cli/vellora-cli] [--articles 1000] [--words 1000] [--reps 5]
"""
from __future__ import annotations

import argparse
import json
import os
import random
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]

WORDS = ("du lịch biển đà nẵng khách sạn giá rẻ món ăn ngon đặc sản mùa hè gia đình trải nghiệm "
         "hướng dẫn chi tiết kinh nghiệm thời tiết phương tiện di chuyển địa điểm nổi tiếng văn hoá "
         "người dân thân thiện lịch trình ba ngày hai đêm chi phí tiết kiệm đặt phòng sớm ưu đãi").split()
KEYWORDS = ["du lịch đà nẵng", "khách sạn giá rẻ", "món ăn đặc sản", "kinh nghiệm du lịch", "lịch trình ba ngày"]


def sentence(rng: random.Random, keyword: str) -> str:
    words = [rng.choice(WORDS) for _ in range(rng.randint(8, 18))]
    if rng.random() < 0.3:
        words.insert(rng.randrange(len(words)), keyword)
    if rng.random() < 0.2:
        i = rng.randrange(len(words))
        words[i] = f"**{words[i]}**"
    return " ".join(words).capitalize() + "."


def article(rng: random.Random, index: int, words: int) -> dict:
    keyword = KEYWORDS[index % len(KEYWORDS)]
    title = f"{keyword.capitalize()}: {' '.join(rng.choice(WORDS) for _ in range(6))} {index}"
    parts = [f"# {title}", ""]
    count = 0
    while count < words:
        heading = " ".join(rng.choice(WORDS) for _ in range(5))
        parts += [f"## {heading.capitalize()}", ""]
        for _ in range(rng.randint(2, 4)):
            text = " ".join(sentence(rng, keyword) for _ in range(rng.randint(3, 6)))
            count += len(text.split())
            parts += [text, ""]
        if rng.random() < 0.4:
            parts += [f"- {sentence(rng, keyword)}" for _ in range(3)] + [""]
    parts += ["## Câu hỏi thường gặp (FAQ)", "", sentence(rng, keyword)]
    return {
        "title": title,
        "metaDescription": " ".join(sentence(rng, keyword) for _ in range(2))[:155],
        "focusKeyword": keyword,
        "lsiKeywords": rng.sample([k for k in KEYWORDS if k != keyword], 2),
        "content": "\n".join(parts),
    }


def timed(command: list[str], stdout) -> float:
    start = time.perf_counter()
    subprocess.run(command, stdout=stdout, check=False)
    return time.perf_counter() - start


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=str(REPO / "build" / "cli" / "vellora-cli"))
    parser.add_argument("--articles", type=int, default=1000)
    parser.add_argument("--words", type=int, default=1000)
    parser.add_argument("--reps", type=int, default=5)
    args = parser.parse_args()
    binary = str(Path(args.binary).resolve())
    rng = random.Random(20261219)

    with tempfile.TemporaryDirectory(prefix="vellora-cli-files-") as tmp:
        folder = Path(tmp) / "articles"
        out = Path(tmp) / "out"
        folder.mkdir()
        out.mkdir()
        total_bytes = 0
        for i in range(args.articles):
            text = json.dumps(article(rng, i, args.words), ensure_ascii=False)
            total_bytes += len(text.encode())
            (folder / f"article-{i:04d}.json").write_text(text, encoding="utf-8")

        batch_command = [binary, "seo", "--files", str(folder)]
        loop = 'for f in "$1"/*.json; do "$0" seo < "$f" > "$2/$(basename "$f")"; done'
        separate_command = ["bash", "-c", loop, binary, str(folder), str(out)]

        # The two ways must agree before either is timed.
        lines = subprocess.run(batch_command, capture_output=True, check=True, text=True).stdout.splitlines()
        subprocess.run(separate_command, check=True)
        assert len(lines) == args.articles, len(lines)
        for line in lines:
            entry = json.loads(line)
            single = json.loads((out / Path(entry["path"]).name).read_text(encoding="utf-8"))
            assert entry.get("result") == single, entry["path"]

        batch, separate = [], []
        with open(Path(tmp) / "batch.jsonl", "wb") as sink:
            for _ in range(args.reps):
                sink.seek(0)
                batch.append(timed(batch_command, sink))
                separate.append(timed(separate_command, None))

        b, s = statistics.median(batch), statistics.median(separate)
        print(f"{args.articles} articles, {args.words}+ words each, {total_bytes / args.articles / 1024:.1f} KiB "
              f"of JSON on average; medians of {args.reps} runs; load average {os.getloadavg()[0]:.1f}")
        print(f"  seo --files FOLDER (one process): {b:8.3f} s  ({b / args.articles * 1e3:.3f} ms per article)")
        print(f"  seo < FILE, once per article:     {s:8.3f} s  ({s / args.articles * 1e3:.3f} ms per article)")
        print(f"  one process is {s / b:.1f}x faster")


if __name__ == "__main__":
    main()
