#!/usr/bin/env python3
"""Packs the library's built-in data into one archive, which src/pdf/objects/builtin_data.cpp embeds.

usage: make_builtin_data.py SHARE_FOLDER ARCHIVE

The sources are Debian's aglfn, poppler-data, fonts-urw-base35 (numbers only) and icc-profiles-free, below SHARE_FOLDER.
The same sources give the same bytes. A depfile ARCHIVE.d names the files that were read.

Numbers are little-endian; a name is one byte of length and its characters.

    archive     u32 count; for each item: name, u32 size, u32 packed size, its zlib stream
    glyphs, dingbats    for each glyph, sorted: name, u16 Unicode
    latin       for each glyph, sorted: name, u16 Unicode, s16 codes in the Standard, MacRoman, WinAnsi and PDFDoc
                encodings (-1 for none), u16 widths in the twelve Latin standard fonts
    symbol, zapf        for each glyph: name, u16 Unicode, u16 code, u16 width
    cmap/NAME   the text of a predefined CMap
    cids/PAGE   u16 Unicode for each CID of the character collection that goes with a code page
    srgb        the ICC profile
"""
import re
import struct
import sys
import zlib
from pathlib import Path

LATIN_FONTS = [f"{family}-{style}" for family in ("NimbusMonoPS", "NimbusSans")
               for style in ("Regular", "Bold", "BoldItalic", "Italic")]
LATIN_FONTS += [f"NimbusRoman-{style}" for style in ("Regular", "Bold", "Italic", "BoldItalic")]

# Where PDFDocEncoding differs from Latin-1: the first code of a run, and the glyphs of the run.
PDF_DOC_RUNS = {
    24: "breve caron circumflex dotaccent hungarumlaut ogonek ring tilde",
    128: "bullet dagger daggerdbl ellipsis emdash endash florin fraction guilsinglleft guilsinglright minus "
         "perthousand quotedblbase quotedblleft quotedblright quoteleft quoteright quotesinglbase trademark fi fl "
         "Lslash OE Scaron Ydieresis Zcaron dotlessi lslash oe scaron zcaron",
    160: "Euro",
}
LATIN_1_CODES = [*range(32, 127), *range(161, 173), *range(174, 256)]

# The CMaps that ISO 32000 and the older character collections predefine; poppler-data holds more.
PREDEFINED_CMAP = re.compile(
    r"(?!.*Hojo|UniAKR|Identity-UTF16|UniGB-UTF32-V|Adobe-.*-PS-)(.*-)?[HV]"
    r"|Adobe-(CNS1|GB1|Japan1|Korea1)-[0-6]|Hankaku|Hiragana|Katakana|Roman|WP-Symbol")
PREDEFINED_CMAP_COUNT = 165

# Code page: its character collection, and how many CIDs its table has.
COLLECTIONS = {932: ("Japan1", 23058), 936: ("GB1", 65534), 949: ("Korea1", 18352), 950: ("CNS1", 19088)}


class Sources:
    """The folder of the source files. It remembers what was read."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.used = set()

    def read(self, name):
        self.used.add(self.folder / name)
        return (self.folder / name).read_bytes()

    def text(self, name):
        return self.read(name).decode("latin-1")

    def glyph_list(self, name):
        """Gives {glyph name: its first code point}."""
        rows = re.findall(r"^(\w+);([0-9A-F]{4})", self.text(f"aglfn/{name}.txt"), re.MULTILINE)
        return {glyph: int(value, 16) for glyph, value in rows}

    def metrics(self, font):
        """Gives {glyph name: (code, width)}."""
        text = self.text(f"fonts/type1/urw-base35/{font}.afm")
        rows = re.findall(r"^C (-?\d+) ; WX (\d+) ; N (\S+)", text, re.MULTILINE)
        return {glyph: (int(code), int(width)) for code, width, glyph in rows}


def pack_name(name):
    return bytes([len(name)]) + name.encode("ascii")


def pack_glyph_list(unicodes):
    return b"".join(pack_name(glyph) + struct.pack("<H", unicodes[glyph]) for glyph in sorted(unicodes))


def dingbat_unicodes(sources):
    """Dingbats fonts are older than the code points of the ornamental brackets, and keep them in private use."""
    brackets = dict(zip(range(0x2768, 0x2776), range(0xF8D7, 0xF8E5)))
    return {glyph: brackets.get(value, value) for glyph, value in sources.glyph_list("zapfdingbats").items()}


def pdf_doc_codes(unicodes, candidates):
    """Gives {glyph name: code}. These glyphs are the whole Latin character set."""
    preferred = {unicodes[glyph]: glyph for glyph in sorted(candidates, key=lambda name: (-len(name), name))
                 if glyph in unicodes}
    codes = {preferred[code]: code for code in LATIN_1_CODES}
    for first, glyphs in PDF_DOC_RUNS.items():
        codes.update({glyph: first + i for i, glyph in enumerate(glyphs.split())})
    return codes


def code_in(codec, character):
    encoded = character.encode(codec, "ignore")
    return encoded[0] if encoded else -1


def latin_character_set(sources, unicodes):
    fonts = [sources.metrics(font) for font in LATIN_FONTS]
    data = b""
    for glyph, pdf_doc in sorted(pdf_doc_codes(unicodes, fonts[0]).items()):
        character = chr(unicodes[glyph])
        # MacRomanEncoding is the Mac's from before the Euro took the place of the currency sign.
        mac_roman = {"currency": 219, "Euro": -1}.get(glyph, code_in("mac_roman", character))
        value = ord("-") if glyph == "minus" else unicodes[glyph]
        data += pack_name(glyph) + struct.pack("<H4h12H", value, fonts[0][glyph][0], mac_roman,
                                               code_in("cp1252", character), pdf_doc,
                                               *(font[glyph][1] for font in fonts))
    return data


def symbolic_character_set(sources, font, unicodes):
    rows = sorted(sources.metrics(font).items())
    return b"".join(pack_name(glyph) + struct.pack("<3H", unicodes[glyph], code, width)
                    for glyph, (code, width) in rows if code >= 0 and glyph != "apple")


def predefined_cmaps(sources):
    paths = [path for path in (sources.folder / "poppler/cMap").rglob("*") if PREDEFINED_CMAP.fullmatch(path.name)]
    if len(paths) != PREDEFINED_CMAP_COUNT:
        sys.exit(f"Found {len(paths)} predefined CMaps instead of {PREDEFINED_CMAP_COUNT}; is poppler-data installed?")
    return {f"cmap/{path.name}": sources.read(path.relative_to(sources.folder)) for path in paths}


def cid_table(sources, collection, size):
    text = sources.text(f"poppler/cMap/Adobe-{collection}/Adobe-{collection}-UCS2")
    table = [0] * size
    for first, last, target in re.findall(r"^<(\w{4})> (?:<(\w{4})> )?<(\w+)>", text.split("endcodespacerange")[1],
                                          re.MULTILINE):
        first, unit = int(first, 16), int(target[:4], 16)
        if 0xD800 <= unit <= 0xDFFF:  # half a character is none
            continue
        step = 1 if len(target) == 4 else 0  # a range counts on in its last unit
        for cid in range(first, min(int(last, 16) if last else first, size - 1) + 1):
            table[cid] = unit + step * (cid - first)
    table[0] = 0xFFFD
    return struct.pack(f"<{size}H", *table)


def gather(sources):
    unicodes = sources.glyph_list("glyphlist")
    dingbats = dingbat_unicodes(sources)
    return {
        "glyphs": pack_glyph_list(unicodes),
        "dingbats": pack_glyph_list(dingbats),
        "latin": latin_character_set(sources, unicodes),
        "symbol": symbolic_character_set(sources, "StandardSymbolsPS", unicodes),
        "zapf": symbolic_character_set(sources, "D050000L", unicodes | dingbats),
        "srgb": sources.read("color/icc/sRGB.icc"),
        **predefined_cmaps(sources),
        **{f"cids/{page}": cid_table(sources, *collection) for page, collection in COLLECTIONS.items()},
    }


def pack_archive(items):
    archive = struct.pack("<I", len(items))
    for name, data in sorted(items.items()):
        packed = zlib.compress(data, 6)
        archive += pack_name(name) + struct.pack("<2I", len(data), len(packed)) + packed
    return archive


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sources, archive = Sources(sys.argv[1]), Path(sys.argv[2])
    archive.write_bytes(pack_archive(gather(sources)))
    Path(f"{archive}.d").write_text(f"{archive}: {' '.join(sorted(map(str, sources.used)))}\n")


if __name__ == "__main__":
    main()
