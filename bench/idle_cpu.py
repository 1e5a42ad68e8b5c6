#!/usr/bin/python3
"""Idle benchmark: the CPU the program's processes use while the workspace shows and nobody
touches it.

The program runs under a private Xvfb through WebKitWebDriver, opens on the sample article, and
is left alone for a settling pause; then the user and system CPU time of its whole process tree
(UI, web and network processes) is read from /proc before and after each window of --seconds.

  /usr/bin/python3 bench/idle_cpu.py [--windows 3] [--seconds 5] [--binary build/host/vellora]
"""
from __future__ import annotations

import argparse
import os
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from vellora_app import vellora_on_own_display  # noqa: E402


def cpu_seconds(pids: set[int]) -> float:
    ticks = 0
    for pid in pids:
        try:
            fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue  # gone meanwhile
        ticks += int(fields[11]) + int(fields[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--windows", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--settle", type=float, default=5.0, help="pause before the first window")
    parser.add_argument("--binary", type=Path, default=REPO / "build" / "host" / "vellora")
    args = parser.parse_args()

    with vellora_on_own_display(args.binary.resolve()) as app:
        app.open_start_page()
        app.wait_for("editor-workspace-panel", timeout=30)
        time.sleep(args.settle)
        pids = set(app.vellora_pids())
        for window in range(1, args.windows + 1):
            before = cpu_seconds(pids)
            time.sleep(args.seconds)
            used = cpu_seconds(pids) - before
            print(f"window {window}: {100 * used / args.seconds:.1f}% of one core over {args.seconds:g} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
