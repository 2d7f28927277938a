#!/usr/bin/python3
"""Writes the font tables of the core's font-dictionary layer as C++ data.

    gen_font_tables.py AFM_DIR OUTPUT

From python3-fonttools: the Adobe glyph list (glyph names to Unicode), the
ZapfDingbats glyph names, StandardEncoding and MacRomanEncoding.
WinAnsiEncoding is Windows-1252 (Python's codec) named through the glyph list.
From fonts-urw-base35's AFM files: the metrics of the 14 standard fonts, and
the built-in encodings of Symbol and ZapfDingbats (their AFM codes).
"""
import os
import sys

import fontTools.agl as agl
from fontTools.encodings.MacRoman import MacRoman
from fontTools.encodings.StandardEncoding import StandardEncoding

# The 14 standard fonts in the numbering of Font::StandardType1Font, with the
# AFM file of the metric-compatible URW program each stands for.
STANDARD = [
    ("Times-Roman", "NimbusRoman-Regular"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Symbol", "StandardSymbolsPS"),
    ("ZapfDingbats", "D050000L"),
]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def read_afm(path):
    info = {"glyphs": []}
    in_metrics = False
    with open(path, encoding="latin-1") as afm:
        for line in afm:
            line = line.strip()
            if line.startswith("StartCharMetrics"):
                in_metrics = True
                continue
            if line.startswith("EndCharMetrics"):
                in_metrics = False
                continue
            if in_metrics:
                fields = {}
                for part in line.split(";"):
                    words = part.split()
                    if words:
                        fields[words[0]] = words[1:]
                if "N" not in fields:
                    continue
                box = [int(float(v)) for v in fields.get("B", ["0", "0", "0", "0"])]
                info["glyphs"].append((fields["N"][0], int(fields["C"][0]), int(float(fields["WX"][0])), box))
                continue
            key, _, value = line.partition(" ")
            info.setdefault(key, value.strip())
    return info


def encoding_table(name, names):
    out = ["const char* const %s[256] = {" % name]
    row = []
    for code in range(256):
        glyph = names[code] if code < len(names) else None
        row.append(c_string(glyph) if glyph and glyph != ".notdef" else "nullptr")
        if len(row) == 8:
            out.append("    " + ", ".join(row) + ",")
            row = []
    out.append("};")
    return out


def main():
    afm_dir, output = sys.argv[1], sys.argv[2]
    lines = [
        "// Generated at build time by gen_font_tables.py; do not edit.",
        "// Sources: python3-fonttools (the Adobe glyph list, ZapfDingbats names,",
        "// StandardEncoding, MacRomanEncoding), Windows-1252 for WinAnsiEncoding,",
        "// and the AFM files of fonts-urw-base35.",
        "namespace qvx::fonts::tables {",
        "",
    ]

    # The glyph list, sorted by name in byte order for a binary search.
    entries = sorted(agl.LEGACY_AGL2UV.items(), key=lambda item: item[0].encode())
    lines.append("const GlyphUnicode kGlyphList[] = {")
    for name, values in entries:
        units = []
        for value in values:
            units.append(value)
        if len(units) > 4:
            continue
        padded = units + [0] * (4 - len(units))
        lines.append("    {%s, %d, {%s}}," % (c_string(name), len(units), ", ".join("0x%04X" % u for u in padded)))
    lines.append("};")
    lines.append("const std::size_t kGlyphListSize = sizeof(kGlyphList) / sizeof(kGlyphList[0]);")
    lines.append("")

    # ZapfDingbats names aN: the character of N, 0 where there is none.
    zapf = []
    for ch in agl._AGL_ZAPF_DINGBATS:
        zapf.append(0 if ch == " " else ord(ch))
    lines.append("const std::uint16_t kZapfDingbatsNames[] = {")
    for start in range(0, len(zapf), 12):
        lines.append("    " + ", ".join("0x%04X" % u for u in zapf[start:start + 12]) + ",")
    lines.append("};")
    lines.append("const std::size_t kZapfDingbatsNamesSize = sizeof(kZapfDingbatsNames) / sizeof(kZapfDingbatsNames[0]);")
    lines.append("")

    # Encodings by code.
    lines += encoding_table("kStandardEncoding", StandardEncoding)
    mac = [name if code >= 32 else None for code, name in enumerate(MacRoman)]
    lines += encoding_table("kMacRomanEncoding", mac)
    winansi = [None] * 256
    for code in range(32, 256):
        try:
            ch = bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        if code == 0x7F:
            continue
        # The format names the no-break space and the soft hyphen as their plain forms.
        if code == 0xA0:
            winansi[code] = "space"
            continue
        if code == 0xAD:
            winansi[code] = "hyphen"
            continue
        winansi[code] = agl.UV2AGL.get(ord(ch), "uni%04X" % ord(ch))
    lines += encoding_table("kWinAnsiEncoding", winansi)

    fonts = []
    for base, stem in STANDARD:
        info = read_afm(os.path.join(afm_dir, stem + ".afm"))
        fonts.append((base, stem, info))
    for base, stem, info in fonts:
        if base in ("Symbol", "ZapfDingbats"):
            names = [None] * 256
            for name, code, _, _ in info["glyphs"]:
                if 0 <= code < 256:
                    names[code] = name
            lines += encoding_table("k%sEncoding" % base, names)
    lines.append("")

    for index, (base, stem, info) in enumerate(fonts):
        glyphs = sorted(info["glyphs"], key=lambda g: g[0].encode())
        lines.append("const AfmGlyph kGlyphs%d[] = {" % index)
        for name, code, width, _ in glyphs:
            lines.append("    {%s, %d, %d}," % (c_string(name), code, width))
        lines.append("};")
    lines.append("")
    lines.append("const StandardFontMetrics kStandardFonts[14] = {")
    for index, (base, stem, info) in enumerate(fonts):
        bbox = [int(float(v)) for v in info["FontBBox"].split()]
        boxes = {g[0]: g[3] for g in info["glyphs"]}
        # These AFM files give Ascender and Descender 0: the top of "d" and the
        # bottom of "p" stand for them, the font box's for the two symbol fonts.
        if base in ("Symbol", "ZapfDingbats"):
            ascent, descent = bbox[3], bbox[1]
        else:
            ascent, descent = boxes["d"][3], boxes["p"][1]
        fixed = "true" if info.get("IsFixedPitch", "false") == "true" else "false"
        lines.append(
            "    {%s, %s, %s, %s, %s, %s, %s, {%d, %d, %d, %d}, %d, %d, %d, %d, kGlyphs%d, sizeof(kGlyphs%d) / sizeof(AfmGlyph)},"
            % (c_string(base), c_string(stem), c_string(info.get("FontName", stem)), c_string(info.get("FamilyName", "")),
               c_string(info.get("Weight", "")), repr(float(info.get("ItalicAngle", "0"))), fixed,
               bbox[0], bbox[1], bbox[2], bbox[3], ascent, descent, int(float(info.get("CapHeight", "0"))),
               int(float(info.get("XHeight", "0"))), index, index))
    lines.append("};")
    lines.append("")
    lines.append("}  // namespace qvx::fonts::tables")
    with open(output + ".tmp", "w") as out:
        out.write("\n".join(lines) + "\n")
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
