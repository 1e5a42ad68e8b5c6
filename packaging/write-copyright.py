#!/usr/bin/env python3
"""Writes the package's copyright file (Debian's machine-readable format).

  write-copyright.py UI_DIR OUT

Vellora's own code and the JSON library compiled into it are listed here; the page's parts
are read from UI_DIR/package-lock.json: every package the page's build bundles (not a
development tool, not a package of type declarations only), with its licence from its
package.json, its copyright lines from its licence file, and the text of a licence other
than MIT and ISC (written out here) from that file too. The shared libraries the program
loads are not in the package; their packages carry their own copyright files.
"""
import json
import re
import sys
from pathlib import Path

HEADER = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vellora
Comment: /usr/bin/vellora holds, compressed, the page it shows: the page's own code and the
 packages listed below (JavaScript, CSS and the Plus Jakarta Sans font). Both programs
 contain the nlohmann/json library, which is header-only.

Files: *
Copyright: 2026 The Vellora developers
License: Vellora
 No licence to copy, modify or redistribute Vellora's own code has been granted beyond
 installing and running this package.

Files: wordpress-plugin/*
Copyright: 2026 The Vellora developers
License: GPL-2+
Comment: The companion WordPress plugin in /usr/share/vellora/wordpress-plugin/, also built
 into /usr/bin/vellora, which hands it out as a zip.

Files: nlohmann-json
Copyright: 2013-2022 Niels Lohmann
License: MIT
"""

GPL2_PLUS = """\
 This program is free software; you can redistribute it and/or modify it under the terms of
 the GNU General Public License as published by the Free Software Foundation; either version
 2 of the License, or (at your option) any later version.
 .
 This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY;
 without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.
 See the GNU General Public License for more details.
 .
 On Debian systems, the complete text of the GNU General Public License version 2 can be
 found in "/usr/share/common-licenses/GPL-2".
"""

MIT = """\
 Permission is hereby granted, free of charge, to any person obtaining a copy of this
 software and associated documentation files (the "Software"), to deal in the Software
 without restriction, including without limitation the rights to use, copy, modify, merge,
 publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
 to whom the Software is furnished to do so, subject to the following conditions:
 .
 The above copyright notice and this permission notice shall be included in all copies or
 substantial portions of the Software.
 .
 THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
 INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
 PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE
 FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
 OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
 DEALINGS IN THE SOFTWARE.
"""

ISC = """\
 Permission to use, copy, modify, and/or distribute this software for any purpose with or
 without fee is hereby granted, provided that the above copyright notice and this
 permission notice appear in all copies.
 .
 THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH REGARD TO
 THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS. IN NO EVENT
 SHALL THE AUTHOR BE LIABLE FOR ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR
 ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN ACTION
 OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN CONNECTION WITH THE
 USE OR PERFORMANCE OF THIS SOFTWARE.
"""

# "Copyright (c) 2024 Name", "Copyright 2020 Name", "Copyright (C) Name": a marker or a year.
COPYRIGHT_LINE = re.compile(r"^\s*Copyright\s+(?:(?:\([cC]\)|©)\s*(.+?)|(\d.+?))\s*$")


def as_field_text(text):
    """Free text as the continuation lines of a field: each line indented, blank ones as '.'."""
    lines = [line.rstrip() for line in re.sub(r"\n\s*\n(\s*\n)+", "\n\n", text).strip("\n").splitlines()]
    return "".join(f" {line}\n" if line else " .\n" for line in lines)


def bundled(package_dir, entry):
    """Whether the page's build can take code from the package: not a tool, not types only."""
    if entry.get("dev"):
        return False
    files = [p for p in package_dir.rglob("*") if p.is_file() and p.suffix not in (".md", ".json", ".flow", "")]
    return any(not p.name.endswith(".d.ts") and p.name.upper() not in ("LICENSE", "LICENSE.TXT") for p in files)


def licence_file(package_dir):
    for candidate in sorted(package_dir.iterdir()):
        if re.match(r"(?i)^(licen[cs]e|copying)(\.(md|txt))?$", candidate.name):
            return candidate
    return None


def copyright_lines(package_dir, manifest):
    found = []
    path = licence_file(package_dir)
    if path:
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            # A line naming several files' holders is cut at the second; its file label goes too.
            line = re.sub(r"\s+\S+:\s+Copyright\b.*$", "", line)
            match = COPYRIGHT_LINE.match(line)
            holder = match and (match.group(1) or match.group(2))
            if holder and holder not in found:
                found.append(holder)
    if not found:
        author = manifest.get("author")
        name = author.get("name") if isinstance(author, dict) else author
        if not name:
            sys.exit(f"write-copyright.py: {package_dir.name} names no copyright holder: add it by hand")
        found.append(name)
    return found


def main():
    ui_dir, out = Path(sys.argv[1]), Path(sys.argv[2])
    lock = json.loads((ui_dir / "package-lock.json").read_text(encoding="utf-8"))
    groups, texts = {}, {"MIT": MIT, "ISC": ISC, "GPL-2+": GPL2_PLUS}
    for key, entry in sorted(lock["packages"].items()):
        if not key:
            continue
        package_dir = ui_dir / key
        if not bundled(package_dir, entry):
            continue
        manifest = json.loads((package_dir / "package.json").read_text(encoding="utf-8"))
        licence = manifest.get("license")
        if licence not in texts:
            # Any other licence: its text as the package's licence file gives it, less the
            # copyright lines (they go in the stanza).
            path = licence_file(package_dir)
            if not licence or not path:
                sys.exit(f"write-copyright.py: {manifest['name']} names no licence file: add its text here")
            lines = [line for line in path.read_text(encoding="utf-8").splitlines() if not COPYRIGHT_LINE.match(line)]
            texts[licence] = as_field_text("\n".join(lines))
        holders = tuple(copyright_lines(package_dir, manifest))
        groups.setdefault((holders, licence), []).append(f"page/{manifest['name']}")
    stanzas = []
    for (holders, licence), names in groups.items():
        stanzas.append("Files: " + "\n ".join(names) + "\n" +
                       f"Copyright: {holders[0]}\n" + "".join(f" {h}\n" for h in holders[1:]) +
                       f"License: {licence}\n")
    body = HEADER + "\n" + "\n".join(stanzas)
    body += "".join(f"\nLicense: {name}\n{text}" for name, text in sorted(texts.items()))
    out.write_text(body, encoding="utf-8")


if __name__ == "__main__":
    main()
