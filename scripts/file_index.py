#!/usr/bin/env python3
"""Writes the index of its files, FILES.md, for every source folder of ten or more files, each file in a line made from
the first sentence of its opening comment. A header and its source share a line, and the header's comment speaks for
both. `scripts/check_layers.py` fails when an index is not what this would write, so an index is mended by running
this and never by hand: a line that reads badly is mended in the file's own opening comment."""
import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "src"
INDEXED = 10
HEAD = "What each file holds, in a line; the file's own opening comment says more."


def opening(path):
    """The first paragraph of the comment that opens the file, in one line: empty when the file opens otherwise."""
    paragraph = []
    for line in path.read_text().splitlines():
        if not line.startswith("//"):
            break
        text = line[2:].strip()
        if text:
            paragraph.append(text)
        elif paragraph:
            break
    return " ".join(paragraph)


def first_sentence(paragraph):
    """Up to the first full stop that ends a word; a paragraph that leads into a table or list ends at its colon."""
    end = re.search(r"\.(?=\s|$)", paragraph)
    if end:
        return paragraph[:end.end()]
    return paragraph[:-1] + "." if paragraph.endswith(":") else paragraph


def sources(folder):
    return sorted(path for path in folder.iterdir() if path.suffix in (".h", ".cpp") and path.is_file())


def indexed_folders():
    folders = {path.parent for path in SOURCES.rglob("*") if path.suffix in (".h", ".cpp")}
    return sorted(folder for folder in folders if len(sources(folder)) >= INDEXED)


def index(folder):
    """The text of the folder's index, and the files whose opening comment says nothing to make a line of."""
    families = {}
    for path in sources(folder):
        families.setdefault(path.stem, []).append(path)
    lines, silent = [], []
    for stem, paths in sorted(families.items()):
        paths.sort(key=lambda path: path.suffix != ".h")
        said = next((text for text in map(opening, paths) if text), "")
        if not said:
            silent.append(paths[0])
        names = " ".join(f"`{path.name}`" for path in paths)
        lines.append(f"- {names}: {first_sentence(said)}")
    title = folder.relative_to(SOURCES).as_posix()
    return "\n".join([f"# {title}", "", HEAD, "", *lines]) + "\n", silent


def main():
    silent = []
    for folder in indexed_folders():
        text, quiet = index(folder)
        (folder / "FILES.md").write_text(text)
        silent += quiet
    sys.exit("\n".join(f"{path.relative_to(SOURCES.parent)} has no opening comment" for path in silent) or None)


if __name__ == "__main__":
    main()
