#!/usr/bin/env python3
"""Reads back the software catalogue that `appstreamcli compose` made of the
installed tree, as a software centre reads it: an English and a Russian
description, each with its own list; the screenshots, default first, each
with an English and a Russian caption and a 16:9 source image of at least
620 px that is one of the committed pictures at that size; the links.

    tools/catalogue-check.py CATALOGUE.xml.gz SCREENSHOT_DIR

Prints what it read; exits 1 with the first fault."""
import gzip
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
CYRILLIC = re.compile("[\u0400-\u04ff]")
COMPONENT = "org.example.zelcalc"
LINKS = ("homepage", "bugtracker", "vcs-browser", "help")


def fail(message):
    print(f"catalogue check: {message}", file=sys.stderr)
    sys.exit(1)


def text(element):
    return " ".join("".join(element.itertext()).split())


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def check_description(component, lang):
    found = [d for d in component.findall("description") if d.get(LANG) == lang]
    name = f'description xml:lang="{lang}"' if lang else "untranslated description"
    if len(found) != 1:
        fail(f"{len(found)} {name}s, want one")
    blocks = list(found[0])
    items = [li for ul in found[0].findall("ul") for li in ul.findall("li")]
    if not found[0].findall("p") or not items:
        fail(f"{name} has no paragraph or no list item")
    if any(not ul.findall("li") for ul in found[0].findall("ul")):
        fail(f"{name} has an empty list")
    for block in blocks + items:
        if block.tag == "ul":
            continue
        # English blocks hold no Cyrillic; each Russian block has some.
        if bool(CYRILLIC.search(text(block))) != (lang == "ru"):
            fail(f"{name} holds a block in the other language: {text(block)!r}")
    print(f"{name}: {len(found[0].findall('p'))} paragraphs, {len(items)} list items")
    return len(items)


def main():
    catalogue, shots_dir = sys.argv[1], sys.argv[2]
    with gzip.open(catalogue) as f:
        root = ET.parse(f).getroot()
    components = [c for c in root.findall("component") if c.findtext("id") == COMPONENT]
    if len(components) != 1:
        fail(f"{len(components)} components {COMPONENT} in {catalogue}")
    component = components[0]

    if check_description(component, None) != check_description(component, "ru"):
        fail("the English and the Russian list differ in length")

    shots = component.findall("screenshots/screenshot")
    if len(shots) < 3:
        fail(f"{len(shots)} screenshots, want the two tabs and the page")
    for i, shot in enumerate(shots):
        if (shot.get("type") == "default") != (i == 0):
            fail("the default screenshot is not the first and only default")
        captions = {c.get(LANG): text(c) for c in shot.findall("caption")}
        if not captions.get(None) or not CYRILLIC.search(captions.get("ru", "")):
            fail(f"screenshot {i + 1} wants an English and a Russian caption: {captions}")
        sources = [im for im in shot.findall("image") if im.get("type") == "source"]
        if len(sources) != 1:
            fail(f"screenshot {i + 1} has {len(sources)} source images")
        image = sources[0]
        width, height = int(image.get("width", 0)), int(image.get("height", 0))
        if width < 620 or width * 9 != height * 16:
            fail(f"screenshot {i + 1} is {width}x{height}, want 16:9 and 620 px wide or more")
        path = os.path.join(shots_dir, os.path.basename(image.text.strip()))
        if not os.path.exists(path) or png_size(path) != (width, height):
            fail(f"screenshot {i + 1}: {path} missing or not {width}x{height}")
        print(f"screenshot {i + 1}{' (default)' if i == 0 else ''}: {width}x{height} "
              f"{os.path.basename(path)}: {captions[None]!r} / {captions['ru']!r}")

    urls = {u.get("type"): u.text for u in component.findall("url")}
    missing = [kind for kind in LINKS if not urls.get(kind)]
    if missing:
        fail(f"no {', '.join(missing)} link")
    print("links: " + ", ".join(f"{kind} {urls[kind]}" for kind in LINKS))


if __name__ == "__main__":
    main()
