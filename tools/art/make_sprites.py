#!/usr/bin/env python3
"""Writes every sprite of the game as an SVG file under resources/ (Atlas/CommonUI, Atlas/LevelUI,
Atlas/ShopUI, Atlas/TaskUI, Atlas/ScratchUI, Atlas/Background, Stencils/Common) and refreshes the sprite table of
docs/art.md. Files in those folders that no sprite produces any more are removed, so the
folders always hold exactly the kit.

usage: tools/art/make_sprites.py [--out RESOURCES_DIR] [--docs DOCS_FILE] [--only FOLDER]
Needs only python3 (no packages)."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, HERE)

from registry import SPRITES  # noqa: E402
from svgkit import reset_ids  # noqa: E402
import sprites_common  # noqa: E402,F401  (registers sprites)
import sprites_level  # noqa: E402,F401
import sprites_features  # noqa: E402,F401
import sprites_sdk  # noqa: E402,F401
import sprites_slot  # noqa: E402,F401
import sprites_scratch  # noqa: E402,F401

ROOT = os.path.dirname(os.path.dirname(HERE))
BEGIN, END = "<!-- sprite-table:begin -->", "<!-- sprite-table:end -->"


def sprite_table():
    lines = [BEGIN, "", "| Sprite reference | Size | Nine-slice (L, B, R, T) | Use |", "|---|---|---|---|"]
    for e in SPRITES:
        reset_ids()
        svg = e.build()
        border = ", ".join(str(b) for b in e.border) if e.border else ""
        lines.append("| `%s` | %dx%d | %s | %s |" % (e.ref, svg.w, svg.h, border, e.note))
    lines += ["", END]
    return "\n".join(lines)


def update_docs(docs):
    if not os.path.exists(docs):
        print("make_sprites: %s not found, sprite table not written" % docs, file=sys.stderr)
        return
    text = open(docs, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        print("make_sprites: %s has no sprite table markers" % docs, file=sys.stderr)
        return
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    new = head + sprite_table() + tail
    if new != text:
        with open(docs, "w", encoding="utf-8") as fp:
            fp.write(new)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "resources"))
    ap.add_argument("--docs", default=os.path.join(ROOT, "docs", "art.md"))
    ap.add_argument("--only", default=None, help="write only this folder, e.g. Atlas/LevelUI")
    args = ap.parse_args()

    seen = {}
    for e in SPRITES:
        key = (e.folder, e.name)
        if key in seen:
            sys.exit("make_sprites: sprite %s/%s is defined twice" % key)
        seen[key] = e
    folders = sorted({e.folder for e in SPRITES})
    written = 0
    for folder in folders:
        if args.only and folder != args.only:
            continue
        out_dir = os.path.join(args.out, folder)
        os.makedirs(out_dir, exist_ok=True)
        wanted = {e.name + ".svg" for e in SPRITES if e.folder == folder}
        for old in os.listdir(out_dir):
            if old.endswith(".svg") and old not in wanted:
                os.remove(os.path.join(out_dir, old))
        for e in SPRITES:
            if e.folder != folder:
                continue
            reset_ids()
            text = e.build().text()
            with open(os.path.join(out_dir, e.name + ".svg"), "w", encoding="utf-8") as fp:
                fp.write(text)
            written += 1
    if not args.only:
        update_docs(args.docs)
    print("make_sprites: wrote %d sprites in %d folders" % (written, len(folders)))


if __name__ == "__main__":
    main()
