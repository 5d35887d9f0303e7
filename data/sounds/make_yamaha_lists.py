#!/usr/bin/env python3
"""Writes the built-in voice, effect and kit tables of the Yamaha arrangers
PSR-S900, PSR-S910, PSR-S950, PSR-S970, PSR-SX900, Tyros 2, Tyros 3,
Tyros 4, Tyros 5 and Genos (folders PSRS900 .. Genos, one file per table).

Voice lines: "category<TAB>name<TAB>MSB<TAB>LSB<TAB>program[<TAB>tag]", the
program from 1 in the PSR-S900/S910/S950 and Tyros 2/3 tables, from 0 in the
others; the older tables name the category on its first line only and give
the tag as a sixth field, the newer ones name the category on every line and
carry the tag inside the name. Custom voice lines (PSR-S970, SX900, Tyros 5,
Genos): "category<TAB>name<TAB>LSB<TAB>program". Effect lines: fifteen
fields, MSB, LSB, program (from 0), four unread values, reverb, chorus,
effect type, parameter 10 (or sixteen values with ";"), part EQ bass
frequency and gain, treble frequency and gain. Kit lines: "p name" (or
"MSB-LSB-P name" / "MSB-P name", program from 1), then "+" and "note name"
fields.

Real: the categories and their order, the counts, the telling rows, the
kit programs and the kit names the browsers tell by name (the Tyros 2
to 4 kits of bank MSB 127 and 126 by the names the name queries give
them, yamaha-names.txt), the Organ Flutes names, the GM2 names (GM2_Soundset.txt) and the XG bank-0
names. Generated: every other voice ("Voice MSB-LSB-PPP"), kit ("Kit
MSB-LSB-PPP"), pack name, and the effect lines of the generated voices
(the model's "Through" type, reverb 40, chorus 0, parameter unset, EQ
12/64/54/64), with lines that match no voice up to each table's count.
Run from this folder: python3 make_yamaha_lists.py
"""
import os
import re

from make_lists import GM_PERCUSSION, XG_CAPITAL, write_set_list

HERE = os.path.dirname(os.path.abspath(__file__))

GM_FAMILIES = ["Piano", "ChromaticPerc", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass", "Reed",
               "Pipe", "Synth.Lead", "Synth.Pad", "Synth.Effect", "Ethnic", "Percussive", "SoundEffect"]
S900_FAMILIES = ["Piano", "Chromatic Percussion", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass",
                 "Reed", "Pipe", "Synth Lead", "Synth Pad", "Synth Effect", "Ethnic", "Percussive", "Sound Effect"]

# The Organ Flutes registrations as the Tyros 4 and 5 name them, and the
# Tyros 3's twenty (alphabetical, "ClassicJazz" after "ClariBars").
ORGAN_FLUTES = ["BalladEuro", "BalladOrgan", "BrightEuro", "ClariBars", "EuroAccomp1", "EuroAccomp2",
                "EuroAccomp3", "EuroPerc", "EuroPops", "EuroReeds", "EvenWarmth", "FullEuro", "FullOrgan",
                "FunkOrgan", "GospelTruth", "JazzSquabble", "LatinSpin", "OrganFlutes", "OrganPops", "PadOrgan",
                "ReggaeBars", "RichBars", "RockOrgan", "ShadyBars", "SoulBars", "SoulPercussion", "StringBars",
                "TrumpetBars", "USDSmile", "WarmTheatre"]
ORGAN_FLUTES_T3 = ["BalladOrgan", "ClariBars", "ClassicJazz", "FullOrgan", "FunkOrgan", "GospelTruth",
                   "JazzSquabble", "LatinSpin", "OrganPops", "PadOrgan", "ReggaeBars", "RichBars", "RockOrgan",
                   "ShadyBars", "SoulBars", "SoulPercussion", "StringBars", "TrumpetBars", "USDSmile",
                   "WarmTheatre"]

TAGS = ["Live!", "Cool!", "Sweet!", "S.Art!", "Mega"]
# The PSR-S950 also writes two of them without the "!".
S950_TAGS = TAGS + ["Cool", "Sweet"]


def voice(msb, lsb, prog):
    return "Voice %d-%d-%03d" % (msb, lsb, prog + 1)


def split(total, parts):
    base, extra = divmod(total, parts)
    return [base + (1 if i < extra else 0) for i in range(parts)]


class Keys:
    """Distinct bank selects and programs, passing over the keys already used."""

    def __init__(self, msb, lsb=0):
        self.msb, self.lsb, self.prog = msb, lsb, 0
        self.used = set()

    def take(self):
        while True:
            k = (self.msb, self.lsb, self.prog)
            self.prog += 1
            if self.prog == 128:
                self.prog, self.lsb = 0, self.lsb + 1
            if k not in self.used:
                self.used.add(k)
                return k


def table(cats, total, keys, fixed=(), every_row=False, base=0, tag_field=False, name_tag=False, tags=TAGS):
    """Voice lines: `fixed` maps (category index, position) to (name, msb, lsb, prog, tag)."""
    lines, entries = [], []
    fixed = dict(fixed)
    for (_, _), f in fixed.items():
        keys.used.add(f[1:4])
    for ci, (cat, n) in enumerate(zip(cats, split(total, len(cats)))):
        for j in range(n):
            if (ci, j) in fixed:
                name, msb, lsb, prog, tag = fixed[(ci, j)]
            else:
                msb, lsb, prog = keys.take()
                name, tag = voice(msb, lsb, prog), tags[(ci + j) % len(tags)] if j % 3 == 0 else ""
            shown_cat = cat if (every_row or j == 0) else ""
            if name_tag and tag and "(" not in name:
                name = "%s (%s)" % (name, tag)
            fields = [shown_cat, name, str(msb), str(lsb), str(prog + base)]
            if tag_field:
                fields.append(tag)
            lines.append("\t".join(fields))
            entries.append((msb, lsb, prog))
    return lines, entries


def gm_table(cats, base, msb_split, tag="", every_row=False, suffix="", first="", named=None, sfx_voice=None):
    """The XG (480: 438 on MSB 0, 42 on MSB 64) or GM2 (256, MSB 121) table in family order;
    `first` names the table's first voice (program 1 on LSB 0) as the keyboard's own table does,
    `named` other voices ((msb, lsb, program): name). `sfx_voice` (program, name) is the last
    MSB-64 voice, listed under the sound effects whatever its program's family."""
    lines, entries = [], []
    if msb_split == "gm2":
        voices = []
        with open(os.path.join(HERE, "GM2_Soundset.txt"), encoding="cp1252") as f:
            rows = [l.rstrip("\r\n").split("\t") for l in f][:128]
        for p, row in enumerate(rows):
            voices.append((p, 121, 0, row[0]))
            for v in row[1:]:
                n, name = v.split(" ", 1)
                voices.append((p, 121, int(n), name))
    else:
        voices = [(p, 0, 0, XG_CAPITAL[p]) for p in range(128)]
        extra = 438 - 128
        for i in range(extra):
            p = (i * 128) // extra
            voices.append((p, 0, 1 + i % 60 + (i // 128), voice(0, 1 + i % 60 + (i // 128), p)))
        for i in range(42):
            p = (i * 3) % 128
            if sfx_voice and i == 41:
                p = sfx_voice[0]
            voices.append((p, 64, 0, voice(64, 0, p)))

    def family(v):
        return 15 if sfx_voice and v[:2] == (sfx_voice[0], 64) else v[0] // 8
    voices.sort(key=lambda v: (family(v), v[0], v[1], v[2]))
    seen_cat = -1
    for p, msb, lsb, name in voices:
        cat = family((p, msb))
        if sfx_voice and (p, msb) == (sfx_voice[0], 64):
            name = sfx_voice[1]
        name = (named or {}).get((msb, lsb, p), name)
        shown = cats[cat] if (every_row or cat != seen_cat) else ""
        seen_cat = cat
        if first and p == 0 and lsb == 0 and msb in (0, 121):
            name = first
        fields = [shown, name + suffix, str(msb), str(lsb), str(p + base)]
        if tag:
            fields.append(tag)
        lines.append("\t".join(fields))
        entries.append((msb, lsb, p))
    return lines, entries


def effects(entries, count, thru, extra_msb=127, sixteen=False, fixed=()):
    """Effect lines for the first entries, then lines that match none, `count` in all."""
    fixed = dict(fixed)
    lines, seen = [], set()
    for e in entries:
        if len(lines) >= count:
            break
        if e in seen:
            continue
        seen.add(e)
        if e in fixed:
            lines.append("\t".join(str(x) for x in e + fixed[e]))
        else:
            lines.append("\t".join(str(x) for x in e + (64, 64, 64, 64, 40, 0, thru, -1, 12, 64, 54, 64)))
    p = 0
    while len(lines) < count:
        lines.append("\t".join(str(x) for x in (extra_msb, 0, p % 128, 64, 64, 64, 64, 40, 0, thru, -1,
                                                 16, 64, 47, 64)))
        p += 1
    return lines


# The notes the kit tables are known to have beside the GM percussion map:
# the first kit's note 13 and the second kit's note 31.
SURDO_MUTE = [(13, "Surdo Mute")]
SNARE_SOFT_2 = {1: "+\t31 Snare Soft 2"}


def kit_lines(names_progs, head=lambda p: str(p), first_notes=(), notes_of=None):
    """Kit lines: the first with the GM percussion map (after `first_notes`), the
    others "+" lines; `notes_of` gives other lines their own note fields (index: fields)."""
    out = []
    for i, (p, name) in enumerate(names_progs):
        if i == 0:
            notes = "\t".join(["%d %s" % n for n in first_notes] +
                              ["%d %s" % (n, GM_PERCUSSION[n]) for n in sorted(GM_PERCUSSION)])
            out.append("%s %s\t%s" % (head(p), name, notes))
        else:
            out.append("%s %s\t%s" % (head(p), name, (notes_of or {}).get(i, "+")))
    return out


def kits(msb, progs, first=None, suffix=""):
    out = []
    for i, p in enumerate(progs):
        name = first if (i == 0 and first) else "Kit %d-0-%03d" % (msb, p + 1)
        out.append((p, name + suffix))
    return out


GM2_SETS = [(0, "GM2 Standard Set"), (8, "GM2 Room Set"), (16, "GM2 Power Set"), (24, "GM2 Electronic Set"),
            (25, "GM2 Analog Set"), (32, "GM2 Jazz Set"), (40, "GM2 Brush Set"), (48, "GM2 Orchestra Set"),
            (56, "GM2 SFX Set")]


# The programs of the kit tables, in list order (the kits' bank MSB 127,
# and 126 for the SFX kits).
S900_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 48, 86, 87, 88]
S900_SFX = [0, 1, 35, 40, 43]
S910_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 48, 56, 57, 58, 59, 86, 87, 88, 127]
S910_SFX = [0, 1, 35, 36, 40, 43, 64, 114, 124]
S950_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 48, 56, 57, 58, 59, 86, 87, 88, 89, 90, 91, 127]
S950_SFX = [0, 1, 8, 35, 36, 40, 43, 64, 67, 114, 124]
S970_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 41, 48, 56, 57, 58, 59, 60, 61, 86, 87, 88, 89, 90, 91, 127]
S970_SFX = [0, 1, 2, 3, 8, 20, 21, 34, 35, 40, 43, 49, 64, 67, 114, 124]
# The PSR-S900, S910 and S950 kit lists' names, row by row (the programs above).
S900_DRUM_NAMES = ["Standard Kit 1", "Standard Kit 2", "Hit Kit", "Room Kit", "Rock Kit", "Electro Kit", "Analog Kit",
                   "Dance Kit", "Jazz Kit", "Brush Kit", "Symphony Kit", "Studio Kit", "Power Kit 1", "Power Kit 2"]
S900_SFX_NAMES = ["SFX Kit 1", "SFX Kit 2", "SFX Arabic Kit", "SFX Cuban Kit", "SFX PopLatin Kit"]
S910_DRUM_NAMES = ["Standard Kit 1 (Live!)", "Standard Kit 2 (Live!)", "Hit Kit", "Room Kit", "Rock Kit",
                   "Electro Kit", "Analog Kit", "Dance Kit", "Jazz Kit", "Brush Kit (Live!)", "Symphony Kit (Live!)",
                   "HipHop Kit", "Break Kit", "AnalogT8 Kit", "AnalogT9 Kit", "Studio Kit (Live!)",
                   "Power Kit 1 (Live!)", "Power Kit 2 (Live!)", "Chinese Mix Kit"]
S910_SFX_NAMES = ["SFX Kit 1", "SFX Kit 2", "Arabic Kit", "Arabic Kit 2", "Cuban Kit (Live!)", "PopLatin Kit (Live!)",
                  "Arabic Mix Kit", "Indian Kit", "Chinese Kit"]
S950_DRUM_NAMES = ["Standard Kit 1 (Live!)", "Standard Kit 2 (Live!)", "Hit Kit", "Room Kit", "Rock Kit",
                   "Electro Kit", "Analog Kit", "Dance Kit", "Jazz Kit", "Brush Kit (Live!)", "Symphony Kit (Live!)",
                   "HipHop Kit", "Break Kit", "AnalogT8 Kit", "AnalogT9 Kit", "Studio Kit (Live!)",
                   "Power Kit 1 (Live!)", "Power Kit 2 (Live!)", "Acoustic Kit", "Rock Kit 2", "Real Drums",
                   "Chinese Mix Kit"]
S950_SFX_NAMES = ["SFX Kit 1", "SFX Kit 2", "Noise Kit", "Arabic Kit 2", "Arabic Kit 1", "Cuban Kit (Live!)",
                  "PopLatin Kit (Live!)", "Arabic Mix Kit", "Turkish Kit", "Indian Kit", "Chinese Kit"]
# The PSR-S970 kit list's names, row by row (the programs above).
S970_DRUM_NAMES = ["Standard Kit (Live!)", "Standard Kit 2 (Live!)", "Hit Kit", "Room Kit", "Rock Kit", "Electro Kit",
                   "Analog Kit", "Dance Kit", "Jazz Kit", "Brush Kit (Live!)", "Real Brushes (Live!)",
                   "Symphony Kit (Live!)", "HipHop Kit", "Break Kit", "Analog T8 Kit", "Analog T9 Kit", "House Kit",
                   "Drum Machine", "Studio Kit (Live!)", "Power Kit 1 (Live!)", "Power Kit 2 (Live!)",
                   "Acoustic Kit (Live!)", "Rock Kit (Live!)", "Real Drums (Live!)", "Chinese Mix Kit"]
S970_SFX_NAMES = ["SFX Kit 1", "SFX Kit 2", "New SFX Kit 1 (Live!)", "New SFX Kit 2 (Live!)", "Noises Kit",
                  "BassDrum Kit", "Reverse BD Kit", "Arabic Kit 2", "Arabic Kit 1", "Cuban Kit (Live!)",
                  "Pop Latin Kit (Live!)", "Cymbal Kit (Live!)", "Arabic Mix Kit", "Turkish Kit (Live!)",
                  "Indian Kit", "Chinese Kit"]
T2_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 48, 86, 87, 88]
T2_SFX = [0, 1, 35, 40, 43]
T3_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 48, 56, 57, 58, 59, 86, 87, 88, 89, 90]
T3_SFX = [0, 1, 35, 40, 43, 67]
T4_DRUMS = [0, 1, 4, 8, 16, 24, 25, 27, 32, 40, 41, 48, 56, 57, 58, 59, 60, 61, 62, 86, 87, 88, 89, 90, 91, 92, 93,
            109]
T4_SFX = [0, 1, 2, 3, 8, 35, 40, 43, 59, 63, 64, 66, 67] + list(range(72, 87)) + [88, 89, 90, 107, 108, 109, 110,
                                                                                   117, 118]


def progs(n, start=0, step=1):
    return [start + i * step for i in range(n)]


def custom_names(pack_rows=0):
    """128 Custom voice rows: numbered ones, the last `pack_rows` an expansion pack's."""
    return ["Custom Voice %d" % (i + 1) if i < 128 - pack_rows else "Pack Voice %d" % (i + 1 - 128 + pack_rows)
            for i in range(128)]


def custom_list(count, cats, first_numbered=False):
    lines = []
    per = split(count, len(cats))
    i = 0
    for cat, n in zip(cats, per):
        for _ in range(n):
            lsb, p = divmod(i, 128)
            name = "Custom Voice %03d" % (p + 1) if first_numbered else "Pack Voice %d-%03d" % (lsb, p + 1)
            lines.append("\t".join([cat, name, str(lsb), str(p)]))
            i += 1
    return lines


def s_models():
    # PSR-S900, S910, S950: program from 1, category on its first line, tag as sixth field.
    s900_cats = ["Piano", "E.Piano", "Strings", "Guitar", "Bass", "Saxophone", "Flute & Woodwind", "Organ",
                 "Trumpet", "Brass", "Accordion & Harmonica", "Choir & Pad", "Synth & FX", "Percussion",
                 "Organ Flutes"]
    s910_cats = ["Piano", "E.Piano", "Strings", "Guitar&Bass", "Saxophone", "Flute&Woodwind", "Organ", "Trumpet",
                 "Brass", "Accordion", "Choir&Pad", "Synth&FX", "Perc&Drum", "OrganFlutes"]
    legacy910 = ["E.Piano", "Strings", "Guitar&Bass", "Saxophone", "Organ", "Trumpet", "Brass", "Accordion",
                 "Choir&Pad", "Synth&FX"]
    thru = 272
    # PSR-S900
    panel, pe = table(s900_cats, 392, Keys(104), base=1, tag_field=True,
                      fixed={(0, 0): ("GrandPiano", 0, 113, 0, "Live!"), (0, 1): ("Harpsichord", 0, 112, 6, "")})
    write_set_list("PSRS900", "Panel_Sounds", panel)
    write_set_list("PSRS900", "Panel_DSPData", effects(pe, 543, thru))
    write_set_list("PSRS900", "XG_Sounds", gm_table(S900_FAMILIES, 1, "xg", tag="XG", first="GrandPiano")[0])
    write_set_list("PSRS900", "GM_Sounds", gm_table(S900_FAMILIES, 1, "gm2", tag="GM2", first="GrandPiano")[0])
    write_set_list("PSRS900", "DrumSets",
                   kit_lines(renamed(kits(127, S900_DRUMS), dict(enumerate(S900_DRUM_NAMES)))
                             + renamed(kits(126, S900_SFX), dict(enumerate(S900_SFX_NAMES))),
                             first_notes=SURDO_MUTE, notes_of=SNARE_SOFT_2)
                   + gm2_kit_lines("++"))
    write_set_list("PSRS900", "Custom_Names", custom_names())
    # PSR-S910
    of20 = {(13, j): ("OrganFlutes" if j == 0 else ORGAN_FLUTES_T3[j], 0, 126, 16, "OrganFlutes")
            for j in range(20)}
    fixed = {(0, 0): ("GrandPiano", 0, 113, 0, "Live!"), (2, 3): ("Harpsichord", 8, 32, 112, "S.Art!")}
    fixed.update(of20)
    panel, pe = table(s910_cats, 491, Keys(104), base=1, tag_field=True, fixed=fixed)
    write_set_list("PSRS910", "Panel_Sounds", panel)
    write_set_list("PSRS910", "Panel_DSPData", effects(pe, 491, thru))
    legacy, le = table(legacy910, 187, Keys(104, 64), base=1,
                       fixed={(0, 0): ("JazzChorus", 0, 118, 5, ""), (0, 1): ("Rhodes", 0, 116, 21, "")})
    legacy = [l + "\t" if i % 2 else l for i, l in enumerate(legacy)]
    write_set_list("PSRS910", "Legacy_Sounds", legacy)
    write_set_list("PSRS910", "Legacy_DSPData",
                   effects(le, 187, thru, fixed={(0, 116, 21): (64, 94, 64, 64, 43, 0, 239, 10, 16, 64, 47, 70)}))
    fam910 = GM_FAMILIES[:15] + ["Sound Effect"]
    write_set_list("PSRS910", "XG_Sounds", gm_table(fam910, 1, "xg", first="GrandPiano")[0])
    write_set_list("PSRS910", "GM_Sounds", gm_table(GM_FAMILIES, 1, "gm2", first="GrandPiano")[0])
    write_tables_kits("PSRS910", 19, 9, S910_SFX, drum_progs=S910_DRUMS,
                      drum_names=dict(enumerate(S910_DRUM_NAMES)), sfx_names=dict(enumerate(S910_SFX_NAMES)))
    write_set_list("PSRS910", "Custom_Names", custom_names())
    # PSR-S950
    of20 = {(13, j): ("OrganFlutes" if j == 0 else ORGAN_FLUTES_T3[j], 0, 126, 16, "OrganFlutes")
            for j in range(20)}
    fixed = {(0, 0): ("ConcertGrand", 0, 115, 0, "Live!"), (0, 1): ("PopGrand", 104, 5, 0, "Live!")}
    fixed.update(of20)
    panel, pe = table(s910_cats, 575, Keys(105), base=1, tag_field=True, fixed=fixed, tags=S950_TAGS)
    write_set_list("PSRS950", "Panel_Sounds", panel)
    write_set_list("PSRS950", "Panel_DSPData", effects(pe, 604, thru))
    legacy, le = table(["Piano"] + legacy910, 211, Keys(105, 64), base=1,
                       fixed={(0, 0): ("BalladStack", 0, 114, 2, "")})
    write_set_list("PSRS950", "Legacy_Sounds", legacy)
    write_set_list("PSRS950", "Legacy_DSPData", effects(le, 215, thru))
    write_set_list("PSRS950", "XG_Sounds", gm_table(GM_FAMILIES, 1, "xg", first="GrandPiano")[0])
    write_set_list("PSRS950", "GM_Sounds", gm_table(GM_FAMILIES, 1, "gm2", first="GrandPiano")[0])
    write_tables_kits("PSRS950", 22, 11, S950_SFX, drum_progs=S950_DRUMS,
                      drum_names=dict(enumerate(S950_DRUM_NAMES)), sfx_names=dict(enumerate(S950_SFX_NAMES)))
    write_set_list("PSRS950", "Custom_Names", custom_names())


def gm2_kit_lines(marker="+", prefix=True, notes_of=None):
    out = []
    for i, (p, name) in enumerate(GM2_SETS):
        if not prefix:
            name = name[4:]
        if i == 0:
            notes = "\t".join("%d %s" % (n, GM_PERCUSSION[n]) for n in sorted(GM_PERCUSSION))
            out.append("%d %s\t%s" % (p, name, notes))
        else:
            out.append("%d %s\t%s" % (p, name, (notes_of or {}).get(i, marker)))
    return out


def write_tables_kits(folder, drums, sfx, sfx_progs, first="Standard Kit 1 (Live!)", drum_progs=None,
                      drum_names=None, sfx_names=None, first_notes=(), notes_of=None, tables=None):
    """`tables`: the name tables (kits of MSB 127, of MSB 126) that name the
    kits no name is given for here."""
    drum_rows = renamed(kits(127, drum_progs or progs(drums), first), drum_names)
    sfx_rows = renamed(kits(126, sfx_progs[:sfx], "SFX Kit 1"), sfx_names)
    if tables:
        drum_rows, sfx_rows = tabled(drum_rows, tables[0]), tabled(sfx_rows, tables[1])
    write_set_list(folder, "DrumKits", kit_lines(drum_rows, first_notes=first_notes, notes_of=notes_of))
    write_set_list(folder, "GM2DrumSets", gm2_kit_lines())
    write_set_list(folder, "SFXDrumKits", kit_lines(sfx_rows))


def names_table(table):
    """A kit name table of yamaha-names.txt ([table NAME]: program -> name), the
    names the name queries give."""
    out, inside = {}, False
    with open(os.path.join(HERE, "yamaha-names.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("["):
                inside = line == "[table %s]" % table
            elif inside and line:
                p, name = line.split(" ", 1)
                out[int(p)] = name
    return out


def tabled(rows, table, prefix=""):
    """The kit rows whose name is still the placeholder named as the table names
    that kit's program (after `prefix` where that name does not begin so)."""
    names = {p: n if n.startswith(prefix) else prefix + n for p, n in names_table(table).items()}
    return [(p, names[p] if re.fullmatch(r"Kit \d+-0-\d{3}", n) and p in names else n) for p, n in rows]


def renamed(rows, names):
    """The kit rows with the known names of some of them (row index: name)."""
    return [(p, (names or {}).get(i, n)) for i, (p, n) in enumerate(rows)]


def s970_models():
    thru = 318
    cats = ["Piano", "E.Piano", "Organ", "Guitar", "Bass", "Accordion", "Strings", "Brass", "Woodwind", "Choir&Pad",
            "Synth", "Percussion", "SoundEffect", "OrganFlutes"]
    of30 = {(13, j): (ORGAN_FLUTES[j] + " (OrganFlutes)", 0, 126, 16, "") for j in range(30)}
    fixed = {(0, 0): ("ConcertGrand (S.Art!)", 0, 122, 0, ""), (0, 1): ("Voice 0-121-022", 0, 121, 21, ""),
             (2, 0): ("JazzRotary (S.Art!)", 8, 32, 113, "")}
    fixed.update(of30)
    panel, pe = table(cats, 668, Keys(104), every_row=True, name_tag=True, fixed=fixed)
    write_set_list("PSRS970", "Panel_Sounds", panel)
    # The five Panel voices without a line are the generated last ones.
    write_set_list("PSRS970", "Panel_DSPData",
                   effects(pe[:663], 663, thru, fixed={(0, 121, 21): (64, 94, 64, 64, 19, 0, 239, 10, 16, 64, 47, 64)}))
    legacy, le = table(cats[:12], 325, Keys(104, 64), every_row=True, name_tag=True,
                       fixed={(0, 0): ("ConcertGrand (Live!)", 0, 115, 0, "")})
    write_set_list("PSRS970", "Legacy_Sounds", legacy)
    write_set_list("PSRS970", "Legacy_DSPData", effects(le, 325, thru))
    write_set_list("PSRS970", "XG_Sounds", gm_table(GM_FAMILIES, 0, "xg", every_row=True, suffix=" (XG)",
                                                     named={(0, 0, 24): "NylonGuitar"})[0])
    write_set_list("PSRS970", "GM2_Sounds",
                   gm_table(GM_FAMILIES, 0, "gm2", every_row=True, suffix=" (GM2)", first="GrandPiano")[0])
    write_set_list("PSRS970", "Custom_Sounds", custom_list(128, ["Custom", "Maker Pack"] * 9, first_numbered=True))
    write_tables_kits("PSRS970", 25, 16, S970_SFX, first="Standard Kit (Live!)", drum_progs=S970_DRUMS,
                      drum_names=dict(enumerate(S970_DRUM_NAMES)), sfx_names=dict(enumerate(S970_SFX_NAMES)),
                      first_notes=SURDO_MUTE, notes_of=SNARE_SOFT_2)
    write_set_list("PSRS970", "CustomDrumKits", kit_lines([(p, "Custom DrumKit %d" % (p + 1)) for p in range(20)]))
    # PSR-SX900
    thru = 358
    preset = ["Piano & E.Piano", "Organ", "Guitar", "Bass", "Strings", "Brass", "Woodwind", "Choir & Pad", "Synth",
              "Accordion", "Percussion"]
    packs = ["Premium Pack 'Alpen'"] + ["Premium Pack 'Pack %d'" % i for i in range(2, 21)]
    keys = Keys(104)
    p1, e1 = table(preset, 772, keys, every_row=True, name_tag=True,
                   fixed={(0, 0): ("ConcertGrand (S.Art!)", 0, 122, 0, ""), (0, 1): ("Voice 0-121-022", 0, 121, 21, "")})
    p2, e2 = table(packs, 751, keys, every_row=True, name_tag=True)
    write_set_list("PSRSX900", "PanelSoundsTable", p1 + p2)
    pe = e1 + e2
    # 1439 of 1523 voices have a line in one of the three tables.
    write_set_list("PSRSX900", "PanelDSPTable", effects(pe[:719], 719, thru, sixteen=True, fixed={
        (0, 121, 21): (64, 98, 64, 64, 19, 0, 237, "87;72;0;0;0;28;64;46;64;127;40;64;10;64;0;0", 22, 64, 42, 64)}))
    write_set_list("PSRSX900", "PanelMegaDSPTable", effects(pe[719:773], 54, thru))
    write_set_list("PSRSX900", "PanelPremiumDSPTable", effects(pe[773:1439], 680, thru))
    legacy_cats = ["Piano", "E.Piano", "Organ", "A.Guitar", "E.Guitar", "Bass", "Accordion", "Strings", "Brass",
                   "Woodwind", "Choir", "Pad", "Synth", "Percussion"]
    legacy, le = table(legacy_cats, 594, Keys(104, 64), every_row=True, name_tag=True)
    write_set_list("PSRSX900", "LegacySoundsTable", legacy)
    write_set_list("PSRSX900", "LegacyDSPTable", effects(le[:573], 574, thru))
    write_set_list("PSRSX900", "XG_Sounds", gm_table(GM_FAMILIES, 0, "xg", every_row=True, suffix=" (XG)",
                                                      named={(0, 0, 24): "NylonGuitar"})[0])
    write_set_list("PSRSX900", "GM2_Sounds",
                   gm_table(GM_FAMILIES, 0, "gm2", every_row=True, suffix=" (GM2)", first="GrandPiano")[0])
    write_set_list("PSRSX900", "CustomSoundsTable",
                   custom_list(903, ["Maker Pack %d" % i for i in range(1, 21)]))
    # No Panel kit on 127/0/16: that kit is the Legacy "Rock Kit".
    panel_kits = [(127, 0, p if p != 16 else 40) for p in range(0, 40)] + [(126, 0, p) for p in range(0, 67)]
    pk = ["%d-%d-%d Kit %d-%d-%03d%s\t+" % (m, l, p + 1, m, l, p + 1,
                                             " - Premium Pack 'Alpen'" if m == 126 and p > 50 else "")
          for (m, l, p) in panel_kits]
    pk[17] = "127-0-18 Rock Drum Kit (Live!)\t+"
    pk[40 + 51] = "126-0-52 African Big Kit (Live!SFX) - Premium Pack 'Alpen'\t+"
    notes = "\t".join("%d %s" % (n, GM_PERCUSSION[n]) for n in sorted(GM_PERCUSSION))
    pk[0] = "127-0-1 Standard Kit (Live!)\t" + notes
    write_set_list("PSRSX900", "Panel_Drums", pk)
    write_set_list("PSRSX900", "PanelDrumsDSPTable", effects(panel_kits, 124, thru, extra_msb=125))
    lk = ["127-%d Kit 127-0-%03d\t+" % (p + 1, p + 1) for p in (1, 8, 16, 24, 25, 32, 40)] + ["126-1 SFX Kit 1\t+"]
    lk[0] = "127-2 Standard Kit 2 (Live!)\t+\t31 Snare Soft 2"
    lk[2] = "127-17 Rock Kit\t+"
    write_set_list("PSRSX900", "Legacy_Drums", lk)
    legacy_kits = [(127, 0, p) for p in (1, 8, 16, 24, 25, 32, 40)] + [(126, 0, 0)]
    write_set_list("PSRSX900", "Legacy_DrumsDSP", effects(legacy_kits, 14, thru, extra_msb=125, fixed={
        (127, 0, 40): (64, 64, 64, 64, 8, 0, 10, 30, 16, 64, 42, 64)}))
    write_set_list("PSRSX900", "GM2_Drums", gm2_kit_lines(prefix=False))
    write_set_list("PSRSX900", "CustomDrumsSrc", ["Maker Kit 1\t104\t104", "Maker Kit 2\t103\t103"])
    write_set_list("PSRSX900", "CustomDrumNamesSrc", ["Maker Kit One\t##1", "Maker Kit Two\t##1"])


def tyros_models():
    cats4 = ["Piano", "E.Piano", "Organ", "Strings", "Choir", "Brass", "Trumpet", "Saxophone", "Flute&Clarinet",
             "Guitar", "Bass", "Perc&Drum", "Accordion", "Pad", "Synth", "OrganFlutes"]
    premium4 = ["Premium Alpen Pack", "Premium Balkan & Turkey", "Premium 'Best of Europe' Pack",
                "Premium Celtic Pack", "Premium Choir & Vocals", "Premium Country Musician",
                "Premium Entertainer Pack", "Premium Euro Dance Pack", "Premium Euro & US Organ",
                "Premium Latin Pack", "Premium SA2 Voices", "Premium Vintage Keys", "Premium Vintage Synths"]
    legacy4 = [c for c in cats4 if c != "OrganFlutes"]
    # Tyros 2: program from 1, tag as sixth field, no Legacy.
    thru = 272
    panel, pe = table(cats4, 547, Keys(104), base=1, tag_field=True,
                      fixed={(0, 0): ("ConcertGrand", 0, 115, 0, "Live!")})
    write_set_list("Tyros2", "Panel_Sounds", panel)
    write_set_list("Tyros2", "Panel_DSPData", effects(pe, 543, thru))
    write_set_list("Tyros2", "XG_Sounds", gm_table(GM_FAMILIES, 1, "xg", tag="XG", first="GrandPiano")[0])
    write_set_list("Tyros2", "GM_Sounds", gm_table(GM_FAMILIES, 1, "gm2", tag="GM2")[0])
    write_set_list("Tyros2", "DrumSets",
                   kit_lines(tabled(kits(127, T2_DRUMS, "Standard Kit 1 (Live!)"), "T2Drums")) + gm2_kit_lines()
                   + kit_lines(tabled(renamed(kits(126, T2_SFX, "SFX Kit 1"),
                                              {2: "SFX Arabic Kit", 4: "SFX PopLatin Kit (Live!)"}), "T2SFX", "SFX "))
                   + kit_lines([(p, "Custom DrumKit %d" % (p + 1)) for p in range(10)]))
    write_set_list("Tyros2", "Custom_Names", custom_names())
    # Tyros 3: program from 1, tag as sixth field.
    of20 = {(15, j): (ORGAN_FLUTES_T3[j], 0, 126, 16, "") for j in range(20)}
    fixed = {(0, 0): ("ConcertGrand", 0, 115, 0, "Live!"), (0, 1): ("PopGrand", 104, 5, 0, "Live!")}
    fixed.update(of20)
    panel, pe = table(cats4 + ["Premium Choir&Vocals", "Premium Euro&US Organ", "Premium Voices"], 611, Keys(104),
                      base=1, tag_field=True, fixed=fixed)
    write_set_list("Tyros3", "Panel_Sounds", panel)
    write_set_list("Tyros3", "Panel_DSPData", effects(pe, 594, thru))
    legacy, le = table([c for c in legacy4 if c != "Perc&Drum"], 211, Keys(104, 64), base=1, tag_field=True,
                       fixed={(0, 2): ("Harpsichord", 0, 112, 6, "Live!")})
    write_set_list("Tyros3", "Legacy_Sounds", legacy)
    write_set_list("Tyros3", "Legacy_DSPData", effects(le, 211, thru))
    fam3 = GM_FAMILIES[:15] + ["Sound Effect"]
    write_set_list("Tyros3", "XG_Sounds", gm_table(fam3, 1, "xg", first="GrandPiano")[0])
    write_set_list("Tyros3", "GM_Sounds", gm_table(fam3, 1, "gm2")[0])
    write_tables_kits("Tyros3", 20, 6, T3_SFX, first="Standard Kit 1 (Live!Drum)", drum_progs=T3_DRUMS,
                      sfx_names={5: "Turkish Kit (Live!)"}, tables=("T3Drums", "T3SFX"))
    write_set_list("Tyros3", "CustomDrumKits", kit_lines([(p, "Custom DrumKit %d" % (p + 1)) for p in range(20)]))
    write_set_list("Tyros3", "Custom_Names", custom_names(30))
    # Tyros 4: program from 0, category on every line, tag in the name.
    thru = 285
    of30 = {(15, j): (ORGAN_FLUTES[j] + " (OrganFlutes)", 0, 126, 16, "") for j in range(30)}
    fixed = {(0, 0): ("ConcertGrand (S.Art!)", 0, 122, 0, ""), (0, 1): ("Voice 0-121-022", 0, 121, 21, "")}
    fixed.update(of30)
    panel, pe = table(cats4 + premium4, 1236, Keys(104), every_row=True, name_tag=True, fixed=fixed)
    write_set_list("Tyros4", "Panel_Sounds", panel)
    # 1240 lines, 109 of them match no voice.
    # The table opens with the line of the voice on 0/121/22.
    write_set_list("Tyros4", "Panel_DSPData", effects([pe[1], pe[0]] + pe[2:1131], 1240, thru, fixed={
        (0, 121, 21): (64, 94, 64, 64, 30, 0, 239, 10, 16, 64, 47, 64)}))
    legacy, le = table(legacy4, 264, Keys(104, 64), every_row=True, name_tag=True)
    write_set_list("Tyros4", "Legacy_Sounds", legacy)
    write_set_list("Tyros4", "Legacy_DSPData", effects(le, 271, thru))
    write_set_list("Tyros4", "XG_Sounds",
                   gm_table(GM_FAMILIES, 0, "xg", every_row=True, suffix=" (XG)", first="GrandPiano")[0])
    write_set_list("Tyros4", "GM2_Sounds", gm_table(GM_FAMILIES, 0, "gm2", every_row=True, suffix=" (GM2)")[0])
    write_tables_kits("Tyros4", 28, 37, T4_SFX, drum_progs=T4_DRUMS,
                      drum_names={18: "Schlager Kit (Live!) - Premium Entertainer Pack"},
                      sfx_names={23: "Irish Cajon&Steps (Live!) - Premium Best of Europe Pack"},
                      tables=("T4Drums", "T4SFX"))
    write_set_list("Tyros4", "CustomDrumKits", kit_lines([(p, "Custom DrumKit %d" % (p + 1)) for p in range(20)]))
    write_set_list("Tyros4", "Custom_Names", custom_names(30))
    # Tyros 5
    thru = 318
    cats5 = ["Piano", "E.Piano", "Organ", "Strings", "Choir", "Brass", "Woodwind", "A.Guitar", "E.Guitar", "Bass",
             "Percussion", "Accordion", "Pad", "Synth"] + ["OrganWorld %d" % i for i in range(1, 6)] \
        + ["EnsembleVoices %d" % i for i in range(1, 6)] + ["OrganFlutes"] \
        + ["Premium Pack %d" % i for i in range(1, 15)]
    of30 = {(24, j): (ORGAN_FLUTES[j] + " (OrganFlutes)", 0, 126, 16, "") for j in range(30)}
    fixed = {(0, 0): ("ConcertGrand (Natural!)", 0, 122, 0, ""), (0, 1): ("CocktailPiano (Natural!)", 104, 1, 3, ""),
             (0, 2): ("Voice 0-113-026", 0, 113, 25, "")}
    fixed.update(of30)
    keys = Keys(104, 2)
    panel, pe = table(cats5, 1497, keys, every_row=True, name_tag=True, fixed=fixed)
    premium, pre = table(["Premium Alpen Pack"] + ["Premium Pack %d" % i for i in range(15, 33)]
                         + ["Maker Pack A", "Maker Pack B"], 688, Keys(49), every_row=True, name_tag=True,
                         fixed={(0, 0): ("OberAkkordeon1 (Live!)", 104, 19, 21, "")})
    write_set_list("Tyros5", "Panel_Sounds", panel)
    write_set_list("Tyros5", "Panel_Premium", premium)
    # 22 Panel lines match no voice.
    write_set_list("Tyros5", "Panel_DSPData", effects(pe[:1376], 1398, thru, fixed={
        (0, 113, 25): (64, 103, 64, 64, 19, 0, 58, 18, 16, 64, 47, 64)}))
    write_set_list("Tyros5", "Premium_DSPData", effects(pre[1:131], 130, thru, extra_msb=50))
    legacy, le = table(cats5[:14], 407, Keys(104, 64), every_row=True,
                       fixed={(13, 0): ("TinyLead", 0, 118, 80, "")})
    write_set_list("Tyros5", "Legacy_Sounds", legacy)
    write_set_list("Tyros5", "Legacy_DSPData", effects(le, 413, thru))
    write_set_list("Tyros5", "XG_Sounds", gm_table(GM_FAMILIES, 0, "xg", every_row=True, suffix=" (XG)",
                                                   sfx_voice=(115, "Firework"))[0])
    write_set_list("Tyros5", "GM2_Sounds", gm_table(GM_FAMILIES, 0, "gm2", every_row=True, suffix=" (GM2)")[0])
    write_set_list("Tyros5", "Custom_Sounds", custom_list(128, ["Custom", "Maker Pack"] * 9, first_numbered=True))
    # The kit tables as the name queries list them, with the pack after the
    # names the kit list shows so; rows without a given name are generated,
    # and six LSB-0 kits and one LSB-1 kit more fill the tables to their
    # line counts.
    sfx0 = [(0, 'SFX Kit 1'), (1, 'SFX Kit 2'), (2, 'New SFX Kit 1 (Live!)'), (3, 'New SFX Kit 2 (Live!)'), (8, 'Noises Kit'), (23, 'Volksmusik Kit'), (24, None), (25, 'Plattler FX'), (35, 'Arabic Kit'), (40, 'Cuban Kit (Live!)'), (43, 'PopLatin Kit 1 (Live!)'), (44, 'PopLatin Kit 2 (Live!)'), (49, 'Cymbal Kit (Live!)'), (59, 'BigCountry Kit (Live!)'), (63, 'Vintage SFX (Live!)'), (64, 'Arabic Mix Kit (Live!)'), (66, 'Iranian Mix Kit (Live!)'), (67, 'Turkish Kit (Live!)'), (72, 'New Khaligi Kit 1 (Live!)'), (73, 'New Khaligi Kit 2 (Live!)'), (74, 'New Maghrebi Kit (Live!)'), (75, 'New Arabic Kit 1 (Live!)'), (76, 'New Iranian Kit 1 (Live!)'), (77, 'New Arabic Kit 2 (Live!)'), (78, 'New Iranian Kit 2 (Live!)'), (79, 'Darbuk Sagat Riq (Live!)'), (80, 'Bodhran Stick (Live!)'), (81, 'Bodhran Hand (Live!)'), (82, 'Irish Cajon & Steps (Live!)'), (83, 'Flamenco Kit (Live!)'), (84, 'March Drums & Rolls (Live!)'), (85, 'Ballroom Drumkit (Live!)'), (86, 'AlpenFX (Live!)'), (88, 'Bones & Spoons - Premium Celtic Pack'), (89, 'Cajon & Bodhran (Live!)'), (90, 'Highland Snares (Live!)'), (107, 'Entertainer FX (Live!)'), (108, 'Tusch FX (Live!)'), (109, 'Vocal Effects Kit (Live!)'), (110, 'Gospel AdLibs (Live!)'), (117, 'Brazil Kit 1 (Live!)'), (118, 'Brazil Kit 2 (Live!)')] + [(p, None) for p in (91, 92, 93, 94, 95, 96)]
    sfx1 = [(7, 'Spanish Cajon Kit'), (14, 'Ballroom Kit'), (15, 'Flamenco Kit'), (16, 'March Drum&Roll'), (44, 'Perc Kit Latina'), (45, 'Gritos1'), (46, 'Gritos De Mujer'), (47, 'Gritos2'), (48, 'Gritos De Estados'), (97, 'Brasil Kit1'), (98, 'Brasil Kit2')] + [(99, None)]
    named = lambda msb, lsb, rows: [(p, n or "Kit %d-%d-%03d" % (msb, lsb, p + 1)) for p, n in rows]
    sfx = kit_lines(named(126, 0, sfx0), notes_of={4: "36 White Noise\t37 Pink Noise"}) + \
        ["%d %s\t+" % r for r in named(126, 1, sfx1)]
    write_set_list("Tyros5", "DrumKits", kit_lines(named(127, 0, [(0, 'Standard Kit (Live!)'), (1, 'Standard Kit 2 (Live!)'), (4, 'Hit Kit'), (8, 'Room Kit'), (16, 'Rock Kit'), (24, 'Electro Kit'), (25, 'Analog Kit'), (27, 'Dance Kit'), (32, 'Jazz Kit'), (40, 'Brush Kit (Live!)'), (41, 'Real Brushes (Live!)'), (48, 'Symphony Kit (Live!)'), (56, 'HipHop Kit'), (57, 'Break Kit'), (58, 'Analog T8 Kit'), (59, 'Analog T9 Kit'), (60, 'House Kit'), (61, 'Drum Machine'), (62, 'Schlager Kit (Live!) - Premium Entertainer Pack'), (86, 'Studio Kit (Live!)'), (87, 'Power Kit 1 (Live!)'), (88, 'Power Kit 2 (Live!)'), (89, 'Acoustic Kit (Live!)'), (90, 'Rock Kit (Live!)'), (91, 'Real Drums (Live!)'), (92, 'Dance Power Kit (Live!)'), (93, 'Dub Step Kit (Live!)'), (109, 'Vintage Drumkit (Live!)')]),
                                                    notes_of={3: "+\t38 Snare Snappy\t40 Snare Tight Snappy"}))
    write_set_list("Tyros5", "GM2DrumSets", gm2_kit_lines())
    write_set_list("Tyros5", "SFXDrumKits", sfx)
    # Genos
    thru = 358
    gcats = ["Piano", "E.Piano", "Organ", "Accordion", "Strings", "Brass", "Woodwind", "Choir", "A.Guitar", "E.Guitar",
             "Bass", "Percussion", "Pad", "Synth", "Ensemble Brass", "Ensemble Strings", "Ensemble Saxophone",
             "Ensemble Woodwind", "Ensemble Choir", "Ensemble Others"]
    vkeys = Keys(104)
    voices, ve = table(gcats, 956, vkeys, every_row=True, name_tag=True,
                       fixed={(0, 0): ("CFX ConcertGrand (S.Art!)", 104, 21, 0, ""),
                              (0, 1): ("Voice 8-1-003", 8, 1, 2, "")})
    # The Premium "Alphorn (Live!)" is the voice of 104/5/60: the generated
    # Panel voice of those numbers takes the next free ones.
    clash = ve.index((104, 5, 60))
    cat, name, _, _, _ = voices[clash].split("\t")
    ve[clash] = vkeys.take()
    tag = name[name.index(" ("):] if " (" in name else ""
    voices[clash] = "\t".join([cat, voice(*ve[clash]) + tag] + [str(x) for x in ve[clash]])
    pcats = ["Premium Pack 'Alpen'"] + ["Premium Pack 'Pack %d'" % i for i in range(2, 18)]
    premium, pre = table(pcats, 674, Keys(49), every_row=True, name_tag=True,
                         fixed={(0, 0): ("Alphorn (Live!)", 104, 5, 60, ""), (0, 1): ("Voice 104-1-015", 104, 1, 14, "")})
    # 44 of the 67 Superior voices replace Premium lines of the same bank and program.
    sup = []
    for i in range(67):
        if i == 0:
            m, l, p, name = 8, 1, 60, "BariHorn Mega (Mega)"
        elif i <= 44:
            m, l, p = pre[i + 1]
            name = voice(m, l, p) + " (S.Art!)"
        else:
            m, l, p = 50, 0, i
            name = voice(m, l, p) + " (S.Art!)"
        sup.append("\t".join(["Superior Pack 'Genos V2.0'", name, str(m), str(l), str(p)]))
    write_set_list("Genos", "Panel_Voices", voices)
    write_set_list("Genos", "Panel_Superior", sup)
    write_set_list("Genos", "Panel_Premium", premium)
    write_set_list("Genos", "Panel_VoicesDSP", effects(ve[2:743], 741, thru, sixteen=True))
    write_set_list("Genos", "Panel_MegaDSP", effects([(8, 1, 2)] + ve[743:824], 82, thru, fixed={
        (8, 1, 2): (64, 103, 64, 64, 21, 0, 55, "10;35;64;0;0;28;64;51;66;15;40;68;10;0;1;0", 16, 64, 44, 71)}))
    write_set_list("Genos", "Panel_PremiumDSP", effects(pre[1:], 693, thru, extra_msb=50, fixed={
        (104, 1, 14): (64, 64, 64, 64, 20, 0, 73, 21, 16, 64, 47, 64)}))
    write_set_list("Genos", "Panel_SuperiorDSP", effects([tuple(int(x) for x in s.split("\t")[2:5]) for s in sup],
                                                         67, thru))
    glegacy, gle = table(gcats[:14] + ["DrumKit"], 697, Keys(104, 64), every_row=True, name_tag=True)
    # The Organ Flutes voice stands in the Legacy list only.
    organ = next(i for i, l in enumerate(glegacy) if l.startswith("Organ\t"))
    glegacy[organ] = "Organ\tOrganFlutes\t0\t126\t16"
    gle[organ] = (0, 126, 16)
    write_set_list("Genos", "Legacy_Sounds", glegacy)
    write_set_list("Genos", "Legacy_SoundsDSP", effects(gle, 692, thru))
    write_set_list("Genos", "XG_Sounds", gm_table(GM_FAMILIES, 0, "xg", every_row=True, suffix=" (XG)",
                                                   sfx_voice=(115, "Firework"))[0])
    write_set_list("Genos", "GM2_Sounds", gm_table(GM_FAMILIES, 0, "gm2", every_row=True, suffix=" (GM2)")[0])
    write_set_list("Genos", "Custom_Sounds", custom_list(1044, ["Maker Pack %d" % i for i in range(1, 24)]))
    notes = "\t".join("%d %s" % (n, GM_PERCUSSION[n]) for n in sorted(GM_PERCUSSION))
    # The Panel kits in the browser's order: each table gives program: position.
    p127 = {0: 29, 4: 38, 8: 27, 17: 0, 25: 35, 27: 34, 32: 28, 41: 21, 48: 44, 56: 33, 57: 32, 58: 30, 59: 31,
            60: 36, 61: 37, 62: 74, 66: 12, 67: 13, 68: 14, 69: 11, 70: 16, 71: 17, 72: 18, 73: 1, 74: 2, 75: 15,
            76: 5, 77: 3, 78: 4, 86: 24, 87: 25, 88: 26, 89: 22, 90: 23, 91: 20, 92: 75, 93: 76, 100: 82, 101: 83,
            109: 84}
    p126 = {2: 45, 3: 46, 20: 19, 21: 39, 23: 88, 24: 86, 25: 87, 40: 41, 42: 6, 43: 42, 44: 43, 45: 8, 46: 10,
            57: 80, 58: 81, 59: 65, 60: 59, 61: 66, 62: 60, 63: 85, 67: 40, 70: 77, 80: 53, 81: 52, 82: 54, 83: 51,
            84: 55, 85: 50, 86: 49, 88: 56, 89: 57, 90: 58, 106: 9, 107: 73, 109: 48, 110: 47, 117: 78, 118: 79,
            119: 7}
    p126_1 = {7: 64, 14: 61, 15: 62, 16: 63, 42: 69, 44: 72, 46: 70, 47: 71, 97: 67, 98: 68}
    lsb8 = {(127, p) for p in (17, 73, 74, 75, 76, 77, 78)} | {(126, p) for p in (42, 45, 119)}
    panel_kits = [None] * 89
    for msb, positions, lsb in ((127, p127, 0), (126, p126, 0), (126, p126_1, 1)):
        for prog, pos in positions.items():
            panel_kits[pos] = (msb, 8 if (msb, prog) in lsb8 and lsb == 0 else lsb, prog)
    pk = ["%d-%d-%d Kit %d-%d-%03d\t+" % (m, l, p + 1, m, l, p + 1) for (m, l, p) in panel_kits]
    pk[29] = "127-0-1 Standard Kit (Live!)\t" + notes
    write_set_list("Genos", "Panel_Drums", pk)
    write_set_list("Genos", "Panel_DrumsDSP", effects(panel_kits, 85, thru, extra_msb=125) + ["", ""])
    legacy_kits = [(127, 0, p) for p in (1, 40, 16, 24)] + [(126, 0, p) for p in (49, 35, 0, 1, 8)]
    lk = ["%d-%d Kit %d-0-%03d\t+" % (m, p + 1, m, p + 1) for (m, l, p) in legacy_kits]
    lk[0] = "127-2 Standard Kit 2 (Live!)\t+\t31 Snare Soft 2"
    write_set_list("Genos", "Legacy_Drums", lk)
    write_set_list("Genos", "Legacy_DrumsDSP", effects(legacy_kits, 14, thru, extra_msb=125))
    write_set_list("Genos", "GM2_Drums", gm2_kit_lines(prefix=False, notes_of={1: "+\t41 Room Low Tom 2"}))
    write_set_list("Genos", "CustomDrumsSrc", ["Maker Kit 1\t104\t104", "Maker Kit 2\t103\t103"])


def main():
    s_models()
    s970_models()
    tyros_models()


if __name__ == "__main__":
    main()
