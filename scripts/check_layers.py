#!/usr/bin/env python3
"""Checks that every #include under src/ follows the layers that src/CMakeLists.txt declares, that no two
folders inside one layer include each other, and that every folder of ten or more sources has the index of its files
(FILES.md) that scripts/file_index.py writes."""
import re
import sys
from pathlib import Path

import file_index

SOURCES = Path(__file__).resolve().parent.parent / "src"
WRAPPERS = ("codecs/", "platform/")
THIRD_PARTY = re.compile(r"zlib|jpeglib|jerror|tiff|openjpeg|png|gif_lib|lcms2|cairo|fontconfig|ft2build|freetype"
                         r"|sane|pugixml|openssl|zint")


def read_layers():
    """Gives {folder: the folders that it may include from}."""
    reachable, allowed = {}, {}
    declarations = re.findall(r"quorio_layer\((\w+) FOLDERS (.*?)(?: USES (.*?))?\)",
                              (SOURCES / "CMakeLists.txt").read_text())
    for name, folders, uses in declarations:
        own = [folder + "/" for folder in folders.split()]
        reachable[name] = set(own).union(*(reachable[used] for used in uses.split()))
        allowed.update({folder: ("quorio/", *reachable[name]) for folder in own})
    return allowed


def faults(path, allowed):
    name = path.relative_to(SOURCES).as_posix()
    layer = next((folder for folder in allowed if name.startswith(folder)), None)
    if layer is None:
        yield f"src/{name} belongs to no layer"
        return
    for bracket, header in re.findall(r'^#include ([<"])(.*?)[>"]', path.read_text(), re.MULTILINE):
        if bracket == '"' and not header.startswith(allowed[layer]):
            yield f"src/{name} may not include {header}"
        if bracket == "<" and THIRD_PARTY.match(header) and layer not in WRAPPERS:
            yield f"src/{name} includes the third-party header {header}"


def crossings(paths, allowed):
    """Yields a fault for each two folders of one layer that include each other, such as a/ and b/ of pdf/document/.
    A folder reaches what the layer's own top-level headers include, so that a header beside the folders, such as
    pdf/document/document.h, cannot carry a call the wrong way."""
    local = {}
    for path in paths:
        name = path.relative_to(SOURCES).as_posix()
        layer = next((folder for folder in allowed if name.startswith(folder)), None)
        if layer is not None:
            headers = re.findall(r'^#include "(.*?)"', path.read_text(), re.MULTILINE)
            local[name] = (layer, [header for header in headers if header.startswith(layer)])

    def folder(layer, name):
        parts = Path(name[len(layer):]).parts
        return layer + parts[0] if len(parts) > 1 else None

    def reached(name):
        """The headers of the layer that `name` includes, through any of the layer's top-level headers."""
        layer, pending, seen = local[name][0], list(local[name][1]), set()
        while pending:
            header = pending.pop()
            if header in seen:
                continue
            seen.add(header)
            if folder(layer, header) is None and header in local:
                pending += local[header][1]
        return seen

    calls = {}
    for name, (layer, _) in local.items():
        caller = folder(layer, name)
        for header in reached(name) if caller else ():
            called = folder(layer, header)
            if called and called != caller:
                calls.setdefault((caller, called), name)
    for (caller, called), example in sorted(calls.items()):
        if caller < called and (called, caller) in calls:
            yield (f"src/{caller}/ and src/{called}/ include each other "
                   f"(src/{example}, src/{calls[(called, caller)]})")


def unindexed():
    """Yields a fault for each folder of ten or more sources without its index, each index that is not what
    scripts/file_index.py writes from the files' opening comments, and each indexed file that opens with none."""
    wanted = set(file_index.indexed_folders())
    for folder in sorted(wanted | {index.parent for index in SOURCES.rglob("FILES.md")}):
        where = (folder / "FILES.md").relative_to(SOURCES.parent).as_posix()
        if folder not in wanted:
            yield f"{where} indexes a folder of fewer than {file_index.INDEXED} sources"
            continue
        text, silent = file_index.index(folder)
        yield from (f"{path.relative_to(SOURCES.parent)} has no opening comment for {where}" for path in silent)
        if not (folder / "FILES.md").exists():
            yield f"{where} is missing: run scripts/file_index.py"
        elif (folder / "FILES.md").read_text() != text:
            yield f"{where} is not what its files' opening comments say: run scripts/file_index.py"


def main():
    allowed = read_layers()
    paths = sorted(path for path in SOURCES.rglob("*") if path.suffix in (".h", ".cpp"))
    found = [fault for path in paths for fault in faults(path, allowed)]
    found += crossings(paths, allowed)
    found += unindexed()
    sys.exit("\n".join(found) or None)


if __name__ == "__main__":
    main()
