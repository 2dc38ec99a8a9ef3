#!/usr/bin/env python3
"""Writes every picture under content/art/ and the table in docs/art-index.md.

Run from anywhere: python3 tools/art/make_art.py
The picture owned by the renderer (content/art/ui/coin.svg) is never written; the renderer's test
picture lives with its test (tests/platform/fixtures/).
"""
import os
import sys
import xml.dom.minidom

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import characters  # noqa: E402
import items  # noqa: E402
import gifts  # noqa: E402
import ui  # noqa: E402
import props  # noqa: E402
import furniture  # noqa: E402
import held  # noqa: E402
import backgrounds  # noqa: E402
import stages  # noqa: E402

KINDS = [
    ("characters", "Characters (512 x 768, feet at bottom centre)"),
    ("items", "Room items (512 x 512, floor contact at bottom centre), wallpapers (256 x 256 tiles), hats and hair (256 x 256, bottom centre on the head pivot), clothing (512 x 768, over the child)"),
    ("gifts", "Birthday gifts (512 x 512, floor contact at bottom centre)"),
    ("ui", "Icons (128 x 128, centred) and UI shapes"),
    ("props", "Props (512 x 512, floor contact at bottom centre; the crib mobile hangs from the top centre)"),
    ("held", "Held things (512 x 512, centred on the grip the child's hand closes on)"),
    ("backgrounds", "Backgrounds (1080 x 1920, top-left)"),
]


def main():
    files = {}
    for mod in (characters, items, gifts, ui, props, furniture, held, backgrounds, stages):
        for name, value in mod.all_files().items():
            assert name not in files, name
            files[name] = value
    for name, (text, _) in sorted(files.items()):
        xml.dom.minidom.parseString(text)  # refuse to write a broken file
        out = os.path.join(ROOT, "content", "art", name)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    write_index(files)
    print(f"{len(files)} pictures written")


def write_index(files):
    with open(os.path.join(HERE, "index_intro.md"), encoding="utf-8") as f:
        lines = [f.read().rstrip() + "\n"]
    for folder, title in KINDS:
        lines.append(f"\n## {title}\n\n| file | shows |\n|---|---|")
        for name in sorted(k for k in files if k.startswith(folder + "/")):
            lines.append(f"| `{name}` | {files[name][1]} |")
    lines.append(f"\n{len(files)} generated files. `ui/coin.svg` belongs with the renderer and is not generated or listed here.\n")
    with open(os.path.join(ROOT, "docs", "art-index.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
