#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists the project's sources, scripts and tools that lack the SPDX licence line; --fix adds it.

Run by hand (python3 tools/spdx.py [--fix]); it is no check of the test command and always
exits 0 unless git fails. The line goes first, after a shebang or an XML declaration.
"""
import subprocess
import sys
from pathlib import Path

TAG = "SPDX-License-Identifier: MIT"
# File name endings and the comment that carries the line.
STYLES = {
    (".cpp", ".h", ".js"): "// {}",
    (".py", ".sh", "CMakeLists.txt", ".desktop.in", ".ci/run"): "# {}",
    (".xml.in",): "<!-- {} -->",
    (".6",): '.\\" {}',
}


def style(path):
    for endings, form in STYLES.items():
        if any(path.endswith(e) for e in endings):
            return form
    return None


def main():
    fix = "--fix" in sys.argv[1:]
    root = Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files"], cwd=root, check=True, capture_output=True,
                           text=True).stdout.split("\n")
    missing = []
    for name in files:
        form = style(name)
        path = root / name
        if not form or not path.is_file() or name.startswith("tests/data/"):
            continue
        text = path.read_text(encoding="utf-8")
        if TAG in "\n".join(text.split("\n")[:3]):
            continue
        missing.append(name)
        if fix:
            lines = text.split("\n")
            at = 1 if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml")) else 0
            lines.insert(at, form.format(TAG))
            path.write_text("\n".join(lines), encoding="utf-8")
    for name in missing:
        print(("added to " if fix else "no SPDX line: ") + name)


if __name__ == "__main__":
    main()
