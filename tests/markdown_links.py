#!/usr/bin/env python3
"""Follows every relative link and anchor in README.md and docs/*.md and names each one that
points nowhere. Anchors are those a Markdown heading gets on GitHub; addresses with a scheme
(https:, mailto:) are left to the reader.

  markdown_links.py ROOT    exit status 1 when a link points nowhere
"""
import re
import sys
import unicodedata
from pathlib import Path
from urllib.parse import unquote

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}#{1,6}(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
INLINE_LINK = re.compile(r"\]\(\s*(<[^>\n]*>|[^)\s]+)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>\n]*>|\S+)", re.MULTILINE)
HTML_ADDRESS = re.compile(r"\b(?:href|src)\s*=\s*\"([^\"]*)\"", re.IGNORECASE)
HTML_SOURCE_SET = re.compile(r"\bsrcset\s*=\s*\"([^\"]*)\"", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"\b(?:id|name)\s*=\s*\"([^\"]*)\"", re.IGNORECASE)
SCHEME = re.compile(r"^(?:[a-zA-Z][a-zA-Z0-9+.-]*:|//)")


def outside_fences(lines):
    """Each line's text, or None for a line of a fenced code block or its fence."""
    fence = None
    for line in lines:
        opening = FENCE.match(line)
        if fence is None and opening:
            fence = opening.group(1)
            yield None
        elif fence is not None:
            closing = FENCE.match(line)
            if closing and closing.group(1)[0] == fence[0] and len(closing.group(1)) >= len(fence) \
                    and not line.strip()[len(closing.group(1)):]:
                fence = None
            yield None
        else:
            yield line


def without_code_spans(text):
    """The text with every code span's content blanked, newlines kept, so that line numbers hold."""
    pieces, position = [], 0
    for opening in re.finditer(r"`+", text):
        if opening.start() < position:
            continue
        closing = re.compile(r"(?<!`)" + opening.group(0) + r"(?!`)").search(text, opening.end())
        if closing is None:
            continue
        pieces.append(text[position:opening.start()])
        pieces.append(re.sub(r"[^\n]", " ", text[opening.start():closing.end()]))
        position = closing.end()
    pieces.append(text[position:])
    return "".join(pieces)


def heading_text(markdown):
    """What a heading shows: link texts without their addresses, no HTML tags."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", markdown)
    return re.sub(r"<[^>]+>", "", text)


def slug(text):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, each blank a hyphen."""
    kept = "".join(c for c in text.strip().lower()
                   if c in " -_" or unicodedata.category(c)[0] in "LNM")
    return kept.replace(" ", "-")


def anchors(path):
    """Every anchor a Markdown file offers, duplicates numbered -1, -2 as GitHub numbers them."""
    lines = path.read_text(encoding="utf-8").split("\n")
    found, taken = set(), {}
    previous = None
    for line in outside_fences(lines):
        heading = None
        if line is not None:
            atx = ATX_HEADING.match(line)
            if atx:
                heading = atx.group(1) or ""
            elif previous and SETEXT_UNDERLINE.match(line) and not re.match(r"^\s*([-*+|>]|\d+\.)", previous):
                heading = previous
            found.update(HTML_ANCHOR.findall(line))
        if heading is not None:
            base = slug(heading_text(heading))
            anchor = base
            while anchor in taken:
                taken[base] += 1
                anchor = f"{base}-{taken[base]}"
            taken[anchor] = 0
            found.add(anchor)
            previous = None
        else:
            previous = line if line and line.strip() else None
    return found


def link_targets(path):
    """(line number, target) for every link, picture and reference address outside code."""
    lines = path.read_text(encoding="utf-8").split("\n")
    text = "\n".join(line if line is not None else "" for line in outside_fences(lines))
    text = without_code_spans(text)
    for pattern in (INLINE_LINK, REFERENCE_DEFINITION, HTML_ADDRESS, HTML_SOURCE_SET):
        for match in pattern.finditer(text):
            line_number = text.count("\n", 0, match.start(1)) + 1
            # A source set lists pictures with their widths: "dark.png 1x, dark@2x.png 2x".
            candidates = match.group(1).split(",") if pattern is HTML_SOURCE_SET else [match.group(1)]
            for candidate in candidates:
                target = candidate.strip().strip("<>")
                if pattern is HTML_SOURCE_SET:
                    target = target.split(" ")[0]
                if target:
                    yield line_number, target


def check_links(root):
    """How many relative links there are under root, and 'file:line: target: why' for each one
    that points nowhere."""
    documents = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    anchor_cache, checked, broken = {}, 0, []
    for document in documents:
        if not document.is_file():
            continue
        for line_number, target in link_targets(document):
            if SCHEME.match(target):
                continue
            checked += 1
            address, _, anchor = target.partition("#")
            destination = (document.parent / unquote(address)).resolve() if address else document
            where = f"{document.relative_to(root)}:{line_number}: {target}"
            if not destination.exists():
                broken.append(f"{where}: no such file")
            elif anchor and destination.suffix == ".md":
                if destination not in anchor_cache:
                    anchor_cache[destination] = anchors(destination)
                if unquote(anchor) not in anchor_cache[destination]:
                    broken.append(f"{where}: no heading has this anchor")
    return checked, broken


def main(arguments):
    if len(arguments) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    checked, broken = check_links(Path(arguments[0]).resolve())
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} of {checked} relative links point nowhere")
        return 1
    print(f"all {checked} relative links hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
