#!/usr/bin/env python3
"""Writes the built-in lists of the category-list sets Ketron Event, Ketron
Lounge, MB Music PRO.MAX, M-Live DIVO and M-Live Merish 5 (one folder per
set, see README.md).

Real are the category names and their order, the kit names and their bank
numbers, the first lines of each list, the General MIDI percussion names and
the few sample lines below; every other sound and note name is a neutral
generated one with exactly the sizes, banks and programs the sets have.
Run from this folder: python3 make_category_lists.py
"""
from make_lists import GM_PERCUSSION, GM2_PERCUSSION_EXTRA, write_set_list

PERC = dict(GM_PERCUSSION)
PERC.update(GM2_PERCUSSION_EXTRA)


def note_name(n):
    return PERC.get(n, "Perc %d" % n)


def split(total, parts):
    base, extra = divmod(total, parts)
    return [base + (1 if i < extra else 0) for i in range(parts)]


def fill(cats, counts, pairs, fixed, named_every_line, columns):
    """Lines from categories and counts; `pairs` are (msb, program) in order,
    `fixed` maps a category index to its first lines (name, msb, program)."""
    used = {(m, p) for f in fixed.values() for (_, m, p) in f}
    free = [x for x in pairs if x not in used]
    lines = []
    numbered = {}
    for ci, (cat, n) in enumerate(zip(cats, counts)):
        entries = list(fixed.get(ci, []))
        while len(entries) < n:
            m, p = free.pop(0)
            numbered[cat] = numbered.get(cat, 0) + 1
            entries.append(("%s %d" % (cat, numbered[cat]), m, p))
        for j, (name, m, p) in enumerate(entries):
            shown = cat if (j == 0 or named_every_line) else ""
            lines.append("\t".join([shown, name] + columns(m, p)))
    return lines


# ---------------------------------------------------------------------------
# Ketron Event and Lounge: sounds, and the 62 kits both share.

KETRON_KITS = [
    (0, "Standard 1 (SD)"), (1, "Standard 2 (SD)"), (2, "Pop"), (3, "Acoustic 2"), (5, "808"), (6, "909"),
    (7, "Room"), (8, "Folk (SD)"), (9, "Acoustic 1"), (10, "Jazz 1"), (11, "Studio 1"), (12, "Ambient"),
    (13, "Live Brush 1 (nonGM)"), (14, "Jazz 2"), (15, "Studio 2"), (16, "Rock 1"), (17, "Rock 2"), (18, "Deep"),
    (19, "Live Kit 1 (nonGM)"), (20, "Live Kit 2 (nonGM)"), (21, "Live Kit 3 (nonGM)"), (22, "Electro"),
    (23, "Live Brush 2(nonGM)"), (24, "House"), (25, "Techno (SD)"), (26, "Sequential"), (27, "Progressive"),
    (28, "Reggaeton"), (29, "Rap"), (30, "Hip_Hop"), (31, "Live Kit 4 (nonGM)"), (32, "Rock 3"),
    (33, "Live Kit 5 (nonGM)"), (34, "707"), (35, "Rock 4"), (36, "Power"), (37, "R&B 1"), (38, "R&B 2"),
    (39, "Trance"), (40, "Slow Brush"), (41, "Brush (SD)"), (42, "Brush"), (43, "Jazz Brush"), (44, "Heavy Rock"),
    (45, "Live Brush 3 (nonGM)"), (46, "Dub"), (48, "Orchestra"), (49, "Latin (SD)"), (50, "Light Pop"),
    (51, "Trap 3"), (52, "Trap 1"), (53, "Trap 2"), (54, "Street 1"), (55, "R&B 3"), (56, "Stage 80"),
    (57, "Contemporary"), (58, "Analog"), (59, "Street 2"), (60, "Garage"), (61, "Live Kit 6 (nonGM)"),
    (62, "Vocal 1"), (63, "Vocal 2"),
]
KETRON_SHARES = {}
for p in (5, 6, 18, 19, 20, 21, 23, 26, 27, 28, 31, 33, 34, 36, 45, 46, 51, 52, 53, 54, 56, 59, 61):
    KETRON_SHARES[p] = 0
for p in (32, 35, 44):
    KETRON_SHARES[p] = 16
for p in (38, 55):
    KETRON_SHARES[p] = 37
KETRON_SHARES[39] = 25
for p in (42, 43):
    KETRON_SHARES[p] = 41


def ketron_kit_lines():
    lines = []
    for i, (p, name) in enumerate(KETRON_KITS):
        if p in KETRON_SHARES:
            notes = "##%d" % KETRON_SHARES[p]
        else:
            first = 14 if i % 2 else 2
            last = 97 + (i * 7) % 30
            notes = ",".join("%d %s" % (n, note_name(n) if p == 0 or n not in PERC else "%s %d" % (note_name(n), p))
                             for n in range(first, last + 1))
        lines.append("%d %s\t%s" % (p, name, notes))
    return lines


def ketron_event():
    cats = ["Piano", "Chrom", "Strings", "Vocals", "Organ", "Accordion", "Brass", "Pad", "Synth", "Guitar", "Sax",
            "Woodwinds", "Bass", "FX", "Ethnic"]
    counts = [45, 26, 48, 39, 55, 27, 63, 54, 103, 78, 41, 21, 74, 56, 59]
    pairs = [(m, p) for m in (0, 1, 10, 11, 72, 73) for p in range(128)] + [(74, p) for p in range(21)]
    pairs.sort(key=lambda x: (x[1], x[0]))
    fixed = {0: [("Bright Grand", 0, 1), ("Classic Grand", 10, 1), ("Piano", 0, 0)]}
    return fill(cats, counts, pairs, fixed, False, lambda m, p: [str(m), str(p)])


def ketron_lounge():
    cats = ["Accordion", "Bass", "Brass", "Choir", "Chromatic", "Ethnic", "Flute", "Guitar", "Organ", "Pad", "Piano",
            "SFX", "Sax", "Strings", "Synth", "Zdouble"]
    counts = [24, 57, 53, 37, 26, 41, 22, 74, 50, 55, 57, 50, 33, 45, 53, 34]
    pairs = [(m, p) for m in (0, 1, 10, 11) for p in range(128)] + [(72, p) for p in range(127)] + \
            [(73, p) for p in range(72)]
    fixed = {0: [("Alpen", 10, 21)]}
    return fill(cats, counts, pairs, fixed, True, lambda m, p: [str(m), str(p + 1)])


# ---------------------------------------------------------------------------
# MB Music PRO.MAX, M-Live DIVO, M-Live Merish 5: kit lines "lsb p name<TAB>notes".

def kit_line(lsb, p, name, lo, hi, x_every=0, skip=()):
    entries = []
    for n in range(lo, hi + 1):
        if n in skip:
            continue
        nm = note_name(n)
        if n == 26 and lo == 25:
            nm = "Fingersnap"
        elif x_every and n % x_every == 0 or (n == 25 and lo == 25):
            nm = "x"
        entries.append("%d %s" % (n, nm))
    return "%d %d %s\t%s" % (lsb, p, name, "\t".join(entries))


def mb_music():
    cats = ["Piano", "E-Piano", "Chromatic", "Organ", "Guitar", "Bass", "String", "Brass", "Reed", "Lead",
            "Synth Pad", "Synth FX", "Ethnic", "Percussive", "Sound FX"]
    counts = split(320, 15)
    pairs = [(m, p) for p in range(128) for m in (0, 8, 16, 24)][:330]
    fixed = {0: [("Grand Piano", 0, 0), ("Rock Piano", 0, 0), ("Rock B-Grand", 8, 1)]}
    sounds = fill(cats, counts, [x for x in pairs if x != (0, 0)], fixed, False,
                  lambda m, p: [str(p), str(m)])
    kits = [(0, 0, "Live 1"), (0, 1, "GM Set 1"), (0, 2, "GM Set 2"), (0, 3, "Standard 2"), (0, 4, "Live 2"),
            (0, 5, "Real Live 3"), (0, 6, "Real Live Set"), (0, 8, "Room Kit"), (0, 11, "Techno Kit"),
            (0, 16, "Rock Kit"), (0, 17, "Room Kit 2"), (0, 24, "Electro Kit"), (0, 25, "Analog Kit"),
            (1, 25, "Analog Kit 2"), (1, 26, "House Kit"), (0, 32, "Jazz Kit"), (0, 40, "Brush Set"),
            (1, 40, "Brush Set 2"), (0, 48, "Orchester"), (0, 56, "SFX")]
    return sounds, [kit_line(l, p, n, 25, 98, x_every=5) for (l, p, n) in kits]


def divo():
    cats = ["Klaviere", "Orgeln", "Gitarren", "Ethnic", "Gitarren", "Bässe", "Streichinstrumente", "Orchester",
            "Blechblasinstrumente", "Holzblasinstrumente", "Flöten", "Synth Lead", "Synth Pad", "Ethno-Instrumente",
            "Perkussiv", "EFX & Noises"]
    rest = split(314 - 11 - 1 - 15, 13)
    counts = rest[:2] + [11, 1, 15] + rest[2:]
    pairs = [(m, p) for p in range(128) for m in (0, 8, 16)]
    fixed = {0: [("Stage Grand Piano", 0, 0)], 3: [("Mandolin", 16, 25)]}
    sounds = fill(cats, counts, pairs, fixed, True, lambda m, p: [str(m), str(p + 1)])
    kits = [(0, "Merish Drummer"), (1, "DiVo Standard 1"), (2, "DiVo Standard 2"), (4, "Pop'90 Kit"),
            (5, "DiVo Standard 3"), (6, "Natural Kit"), (7, "DiVo Standard 4"), (8, "Room Acoustic"), (9, "Room GM"),
            (10, "Lash Pop Kit"), (13, "Vintage Kit 1"), (14, "Vintage Kit 2"), (16, "Acoustic Rocker"),
            (24, "Electronic 1"), (25, "TR-808 Boost"), (26, "Electronic 2"), (27, "TR-909 Classic"),
            (31, "Reggaeton Kit"), (32, "Jazz GM"), (40, "Brush GM"), (48, "Orchestra"), (49, "Ethnic"),
            (53, "All Bd & Sd"), (56, "SFX Set")]
    lines = []
    for p, name in kits:
        if name == "Orchestra":
            lines.append(kit_line(0, p, name, 27, 88))
        elif name == "SFX Set":
            lines.append(kit_line(0, p, name, 39, 84))
        elif name == "All Bd & Sd":
            lines.append("0 %d %s\t+\t" % (p, name))
        else:
            lines.append(kit_line(0, p, name, 27, 87))
    return sounds, lines


def merish5():
    cats = ["Klavier", "Percussion", "Orgeln", "Harmonika", "Gitarren", "Ethno-Instrumente", "Gitarren",
            "Ethno-Instrumente", "Gitarren", "Bässe", "Streichinstrumente", "Orchester", "Synth Lead", "Orchester",
            "EFX & Noises", "Blechblasinstrumente", "Synth Lead", "Holzblasinstrumente", "Flöten", "Synth Lead",
            "Gitarren", "Ethno-Instrumente", "Synth Lead", "Synth Pad", "Ethno-Instrumente", "Percussion",
            "EFX & Noises"]
    counts = split(512, 27)
    # Ordered by program: four banks of every program.
    pairs = [(m, p) for p in range(128) for m in (0, 8, 16, 24)]
    fixed = {0: [("Grand Piano Pop 1", 0, 0)]}
    sounds = fill(cats, counts, pairs, fixed, True, lambda m, p: [str(m), str(p + 1)])
    kits = [(0, 0, "Merish Drummer"), (1, 0, "Standard Merish"), (0, 1, "Standard 1"), (1, 1, "Standard 2")]
    middle = []
    for p in range(2, 52):
        for lsb in range(0, 8):
            if len(middle) >= 53:
                break
            if (lsb + p) % 7 == 0 or lsb == 0:
                middle.append((lsb, p))
    middle = middle[:52] + [(7, 28)]
    middle = sorted(set(middle), key=lambda x: (x[1], x[0]))
    lines = [kit_line(l, p, n, 27, 87) for (l, p, n) in kits]
    for lsb, p in middle:
        if (lsb, p) == (7, 28):
            lines.append(kit_line(lsb, p, "Pop Charts 3", 27, 87))
        elif lsb == 0 and p in (26, 27):
            # The two orchestra kits reach note 88; their names are not known.
            lines.append(kit_line(lsb, p, "Kit %d-%d" % (lsb, p), 27, 88))
        else:
            lines.append(kit_line(lsb, p, "Kit %d-%d" % (lsb, p), 27, 87))
    while len(lines) < 57:
        lines.append(kit_line(0, 50 + len(lines) - 56, "Kit extra", 27, 87))
    # Program 53's name is not known either (DIVO's kit there is "All Bd & Sd").
    lines.append("0 53 Kit 0-53\t+\t")
    lines.append(kit_line(0, 56, "SFX Set", 39, 84))
    cm = [n for n in range(35, 109)][:67]
    cm_skip = [n for n in range(35, 109) if n not in cm or n in (37, 41, 44, 46, 49, 51, 53)]
    lines.append(kit_line(0, 127, "CM-64/32 Set", 35, 108, skip=cm_skip[:7]))
    return sounds, lines


# ---------------------------------------------------------------------------
# Ketron Audya, MidJay, MidJay Plus, MIDJPRO, SD1, SD1 Plus, SD2/SD4, SD3, SD5,
# SD7, SD9, SD40, SD1000, XD3, XD9. Kit lines "p name<TAB>note name<TAB>...",
# a "+" field marking a kit that lists only the notes in which it differs
# from kit 0; live-drum lines "n<TAB>name". Sound names are generated as
# "Voice msb-lsb-program" (program from 1).

KETRON_CATS = ["Piano", "Chromatic", "Organ", "Accordion", "Guitar", "Strings", "Brass", "Sax", "Flute", "Pad",
               "Synth", "Ethnic", "Bass", "SFX", "Choir"]
KIT_SET_A = [0, 1] + list(range(8, 12)) + [16, 24, 25, 27, 28, 29, 32, 40, 48, 56, 57, 58, 64, 65, 72] + \
    list(range(96, 102)) + [106, 120, 121, 122, 123]
KIT_SET_B = list(range(0, 4)) + list(range(7, 15)) + [16, 17] + list(range(22, 31)) + list(range(32, 36)) + \
    list(range(40, 45)) + list(range(48, 64))
KIT_SET_C = list(range(0, 4)) + list(range(5, 47)) + list(range(48, 64))
SD1000_KIT_PROGRAMS = [p for p in KIT_SET_B if p != 56]


def kx_pairs(banks):
    """(msb, program) pairs: `banks` maps an MSB to its programs."""
    return [(m, p) for m, progs in banks for p in progs]


def kx_sounds(cats, pairs, five, base, dups=0, first=None, extra=None):
    """Sound lines over the categories in order, `dups` pairs given twice."""
    pairs = list(pairs) + list(pairs[:dups])
    counts = split(len(pairs), len(cats))
    lines = []
    k = 0
    for ci, (cat, n) in enumerate(zip(cats, counts)):
        for j in range(n):
            m, p = pairs[k]
            k += 1
            name = "Voice %d-0-%03d" % (m, p + 1)
            if extra and (m, p) in extra:
                name = extra[(m, p)]
            f = [cat if j == 0 else "", name, str(m)] + (["0"] if five else []) + [str(p + base)]
            lines.append("\t".join(f))
    if first:
        lines[0] = first
    return lines


def kx_notes(p, lo=24, hi=100):
    if p == 0:
        return "\t".join("%d %s" % (n, note_name(n)) for n in range(lo, hi + 1))
    return "+\t" + "\t".join("%d %s %d" % (n, note_name(n), p) for n in range(35, 35 + p % 7))


def kx_kits(programs, names):
    """Kit lines for `programs` in order; `names` maps a program to its name."""
    return ["%d %s\t%s" % (p, names.get(p, "Kit %03d" % (p + 1)), kx_notes(p)) for p in programs]


def kx_live(numbers, named=None):
    named = named or {}
    return ["%d\t%s" % (n, named.get(n, "Live Drum %02d" % n)) for n in numbers]


SD1000_KIT_NAMES = {0: "Standard 1 (SD)", 1: "Standard 2 (SD)", 2: "Standard 1", 3: "Standard 2", 8: "Folk",
                    25: "Techno SD)", 29: "Rap (SD)", 30: "Hip_Hop 1", 35: "Hip_Hop 2"}
SD1000_SHOWN = {25: "Techno (SD)", 29: "Rave (SD)", 30: "Hip Hop 1", 35: "Hip Hop 2"}
XD_KITS = [(0, "Standard"), (8, "Folk"), (9, "Acoustic"), (10, "Pop"), (11, "Jazz Dry"), (16, "Hard Rock"),
           (24, "Dance"), (25, "Techno"), (27, "Progressive"), (28, "Rave"), (29, "Hip-Hop"), (32, "Fusion"),
           (40, "Brush"), (48, "Orchestra"), (56, "Contemporary"), (57, "Jazzman"), (58, "MS Drum"), (64, "Latin 1"),
           (65, "Latin 2"), (72, "Rock&Roll"), (120, "Urban"), (121, "Electro"), (122, "Country"), (123, "R&B")]


def ketron_sets():
    """{folder: {list: lines}} of the fifteen Ketron sets."""
    out = {}
    r = range(128)
    user_kits = list(range(96, 120))
    # Audya: programs from 0, seven pairs twice, "Guitars" twice unsorted.
    audya_cats = ["Piano", "Chromatic", "Organ", "Accordion", "Guitars", "Strings", "Brass", "Sax", "Guitars",
                  "Pad", "Synth", "Ethnic", "Bass", "SFX", "Choir"]
    out["Audya"] = {
        "Sounds": kx_sounds(audya_cats, kx_pairs([(0, r), (1, r), (3, range(64)), (10, r), (11, range(64))]),
                            True, 0, dups=7, first="Piano\tGrand_Piano\t0\t0\t0"),
        "DrumSet": kx_kits(list(range(0, 54)), {0: "Standard 1", 8: "Folk"})}
    midjay_kits = [p for p in KIT_SET_A if p not in (1, 10, 11, 96, 97, 98, 99, 100, 101, 106)]
    out["MidJay"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, range(37)), (10, range(64))]), True, 1),
        "DrumSet": kx_kits(midjay_kits, {0: "Standard", 8: "Folk"})}
    out["MidJayPlus"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, r), (10, r)]), True, 1),
        "DrumSet": kx_kits(KIT_SET_A, {0: "Standard 1", 8: "Folk"})}
    sd1000 = kx_sounds(["Piano", "Chromatic", "Organ", "Accordion", "Guitar", "Strings/Choir", "Brass", "Sax/Flute",
                        "Pad", "Synth", "Ethnic", "Bass", "SFX"],
                       kx_pairs([(0, [p for p in r if p != 119]), (1, r), (10, r), (11, r)]), False, 1, dups=1,
                       extra={(1, 1): "Dark Grand", (10, 33): "Bass&Lead"})
    sd1000[0] = "Piano\tGrand Piano\t0\t1"
    sd1000_kits = kx_kits(SD1000_KIT_PROGRAMS, SD1000_KIT_NAMES)
    shown = [SD1000_SHOWN.get(p, SD1000_KIT_NAMES.get(p, "Kit %03d" % (p + 1))) for p in SD1000_KIT_PROGRAMS]
    out["KetronMIDJPRO"] = {"Sounds": sd1000, "DrumSet": sd1000_kits, "DrumNames": shown}
    out["KetronSD1000"] = {"Sounds": sd1000, "DrumSet": sd1000_kits, "DrumNames": shown}
    sd_kits = [p for p in range(0, 96) if p % 4 == 0][:24]
    sd3_live = [n for n in range(1, 78) if n not in (17, 18, 19, 20, 22, 33, 34, 36, 37, 38, 40, 41, 52, 66)]
    out["SD1"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, range(100)), (10, range(126))]), True, 1, dups=1),
        "DrumSet": kx_kits(sd_kits + user_kits, {0: "Standard", 8: "Folk"}),
        "LiveDrums": kx_live(range(1, 51))}
    out["SD1Plus"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, range(92)), (10, r)]), True, 1),
        "DrumSet": kx_kits(sd_kits + user_kits, {0: "Standard", 8: "Folk"}),
        "LiveDrums": kx_live([n for n in range(1, 73) if n != 51])}
    sd2 = kx_sounds(["Accordeon"] + KETRON_CATS[:3] + KETRON_CATS[4:], kx_pairs([(0, r), (1, r), (2, r), (10, r)]),
                    True, 1, dups=1)
    sd2[1] = "\tAlpen\t2\t0\t1"
    out["SD2"] = {"Sounds": sd2, "DrumSet": kx_kits(KIT_SET_A, {0: "Standard 1", 8: "Folk"})}
    out["SD3"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, range(51)), (10, r)]), True, 1),
        "DrumSet": kx_kits(sd_kits[:25] + [100], {0: "Standard", 8: "Folk"})[:25],
        "LiveDrums": kx_live(sd3_live)}
    out["SD5"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, [p for p in r if p != 65]), (1, range(46)),
                                                    (10, [p for p in r if p != 65])]), True, 1, dups=1),
        "DrumSet": kx_kits(sd_kits + user_kits, {0: "Standard", 8: "Folk"}),
        "LiveDrums": kx_live(sd3_live)}
    out["KetronSD7"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, r), (10, r), (11, r), (64, range(32))]), False, 1,
                            extra={(10, 33): "Bass&Lead", (64, 0): "Rock&Roll Organ"}),
        "DrumSet": kx_kits(SD1000_KIT_PROGRAMS, SD1000_KIT_NAMES)}
    out["KetronSD9"] = {
        "Sounds": kx_sounds(KETRON_CATS, kx_pairs([(0, r), (1, r), (10, r), (11, r), (72, r), (73, range(71))]),
                            False, 1, extra={(10, 33): "Bass&Lead"}),
        "DrumSet": kx_kits([p for p in KIT_SET_C if p != 56], SD1000_KIT_NAMES)}
    sd40_cats = ["Accordion", "Bass", "Brass", "Choir", "Chromatic", "Ethnic", "Flute", "Guitar", "Organ", "Pad",
                 "Piano", "Sax", "SFX", "Strings", "Synth"]
    sd40 = kx_sounds(sd40_cats, kx_pairs([(0, r), (1, r), (10, r), (11, r),
                                          (72, [p for p in r if not 90 <= p < 111])]), False, 1,
                     extra={(10, 33): "Bass&Lead"})
    # Every SD40 line names its category (the keyboard's list is not in category order).
    cat = ""
    for i, l in enumerate(sd40):
        f = l.split("\t")
        cat = f[0] or cat
        sd40[i] = "\t".join([cat] + f[1:])
    sd40 = ["Piano\tGrand Piano\t0\t1" if "\tVoice 0-0-001\t" in l else l for l in sd40]
    sd40 = ["Organ\tPop Slow\t72\t115" if l.endswith("\t72\t115") else l for l in sd40]
    out["KetronSD40"] = {"Sounds": sd40, "DrumSet": sd1000_kits, "DrumNames": shown}
    xd_cats = ["Accordeon", "Bass", "Brass", "Choir", "Chrom", "Effects", "El.Piano", "Ethnic", "Flute", "Guitar",
               "Organ", "Pad", "Piano", "Sax", "Strings", "Synth"]
    xd_pairs = kx_pairs([(0, r), (1, range(120)), (10, [(i * 64) // 47 for i in range(47)])])
    xd_pairs.remove((0, 23))
    xd_pairs.remove((0, 33))
    counts = [15] + split(295 - 15, 15)
    xd = []
    k = 0
    for ci, (cat, n) in enumerate(zip(xd_cats, counts)):
        entries = []
        if ci == 0:
            entries.append(("Accordeon", 0, 23))
        if ci == 1:
            entries.append(("Finger", 0, 33))
        while len(entries) < n:
            m, p = xd_pairs[k]
            k += 1
            entries.append(("Voice %d-0-%03d" % (m, p + 1), m, p))
        entries.sort(key=lambda e: e[0].lower())
        for j, (name, m, p) in enumerate(entries):
            xd.append("\t".join([cat if j == 0 else "", name, str(m), "0", str(p + 1)]))
    xd_kits = ["%d %s\t%s" % (p, name, kx_notes(p)) for p, name in XD_KITS]
    xd_live = kx_live(range(1, 51), {1: "Bachata"})
    for folder in ("XD3", "XD9"):
        out[folder] = {"Sounds": xd, "DrumSet": xd_kits, "LiveDrums": xd_live}
    return out


def write_ketron_sets():
    for folder, lists in ketron_sets().items():
        for name, lines in lists.items():
            write_set_list(folder, name, lines)


def main():
    write_set_list("KetronEvent", "Sounds", ketron_event())
    write_set_list("KetronEvent", "DrumSet", ketron_kit_lines())
    write_set_list("KetronLounge", "Sounds", ketron_lounge())
    write_set_list("KetronLounge", "DrumSet", ketron_kit_lines())
    s, k = mb_music()
    write_set_list("MBProMax", "Sounds", s)
    write_set_list("MBProMax", "DrumSet", k)
    s, k = divo()
    write_set_list("DIVO", "Sounds", s)
    write_set_list("DIVO", "DrumSet", k)
    s, k = merish5()
    write_set_list("Merish5p", "Sounds", s)
    write_set_list("Merish5p", "DrumSet", k)
    write_ketron_sets()


if __name__ == "__main__":
    main()
