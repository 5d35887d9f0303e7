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
from make_lists import (GM2, GM_PERCUSSION, GM2_PERCUSSION_EXTRA, korg_bank_keeps, korg_h_keeps, mlive_keeps,
                        onto_kept, write_set_list)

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
            if p == 14:
                first = 3  # after an entry without a note number, as the keyboard's list has it
            notes = ",".join("%d %s" % (n, note_name(n) if p == 0 or n not in PERC else "%s %d" % (note_name(n), p))
                             for n in range(first, last + 1))
            if p == 14:
                notes = "Perc," + notes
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
    # The generated kits stand on programs the load's drum-channel repair
    # leaves, "Pop Charts 3" (7/28) among them.
    middle = []
    for p in [q for q in range(2, 128) if mlive_keeps(q)]:
        for lsb in range(0, 8):
            if (lsb + p) % 7 == 0 or lsb == 0:
                if (lsb, p) != (7, 28):
                    middle.append((lsb, p))
        if len(middle) >= 52:
            break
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
    # Every SD1000 line names its category, its groups in the keyboard's order.
    cat = ""
    for i, l in enumerate(sd1000):
        f = l.split("\t")
        cat = f[0] or cat
        sd1000[i] = "\t".join([cat] + f[1:])
    # "Dark Grand" (bank 1, program 2) is a piano: the last line of the Piano group.
    dark = next(l for l in sd1000 if "\tDark Grand\t" in l)
    sd1000.remove(dark)
    last_piano = max(i for i, l in enumerate(sd1000) if l.startswith("Piano\t"))
    sd1000.insert(last_piano + 1, "Piano\t" + dark.split("\t", 1)[1])
    sd1000[0] = "Piano\tGrand Piano\t0\t1"
    sd1000_kits = kx_kits(SD1000_KIT_PROGRAMS, SD1000_KIT_NAMES)
    # Its first kit names notes from 2 on, beginning "2 F_Snap03", "3 F_Snap06".
    first_notes = kx_notes(0, lo=2).replace("2 Perc 2\t3 Perc 3\t", "2 F_Snap03\t3 F_Snap06\t", 1)
    sd1000_kits[0] = "0 %s\t%s" % (SD1000_KIT_NAMES[0], first_notes)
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
    # "Alpen" (bank 2, program 1) second in the list; every MSB-0 program
    # once, and one pair (bank 0, program 1) twice.
    sd2 = kx_sounds(["Accordeon"] + KETRON_CATS[:3] + KETRON_CATS[4:],
                    [(0, 0), (2, 0)] + kx_pairs([(0, range(1, 128)), (1, r), (2, range(1, 128)), (10, r)]),
                    True, 1, dups=1, extra={(2, 0): "Alpen"})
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
    # The XD first kit names its notes from 24 up to 126.
    xd_kits = ["%d %s\t%s" % (p, name, kx_notes(p, hi=126)) for p, name in XD_KITS]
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
    write_limex_deebach_korg_v3sound_sets()


# ---------------------------------------------------------------------------
# Limex (ten sets), Deebach Max II, Korg MP10 Pro and Pa1X+XMS-1, V3Sound (six
# sets), M-Live Okyweb4, Roland VIMA JM-8 and Technics KN6000. Categories, kit
# names and sample lines as the sets have them; every other sound is generated
# ("GM Voice 0-0-001" on bank MSB 0, "<Category> n" elsewhere, kits "Kit 001").

def spread(n, lo=0, hi=127):
    """n programs between lo and hi, distinct while they fit, then again from lo."""
    width = hi - lo + 1
    if n <= width:
        return [lo + (i * width) // n for i in range(n)]
    return list(range(lo, hi + 1)) + spread(n - width, lo, hi)


def spread_ends(n, lo, hi):
    """n distinct programs from lo to hi, both ends included (n <= hi - lo + 1)."""
    if n == 1:
        return [lo]
    return [lo + (i * (hi - lo)) // (n - 1) for i in range(n)]


def pool(*banks):
    """Triples (msb, lsb, program) of banks given as (msb, lsb, lines[, lo, hi])."""
    out = []
    for b in banks:
        msb, lsb, n = b[:3]
        lo, hi = (b[3], b[4]) if len(b) > 3 else (0, 127)
        out += [(msb, lsb, p) for p in spread(n, lo, hi)]
    return out


def gen_name(cat, msb, lsb, prog, counter, gm_prefix):
    if msb == 0:
        return "%sVoice 0-%d-%03d" % ("GM " if gm_prefix else "", lsb, prog + 1)
    counter[cat] = counter.get(cat, 0) + 1
    return "%s %d" % (cat.strip() or "Sound", counter[cat])


def fill3(cats, counts, triples, fixed=None, every_line=False, cols=None, gm_prefix=True):
    """Sound lines: category k gets counts[k] lines, its fixed lines (name, msb, lsb,
    program) first, the rest from `triples` in order. A fixed triple is taken out
    of the pool once (a second fixed line with it is a duplicate on purpose)."""
    fixed = fixed or {}
    free = list(triples)
    for lines in fixed.values():
        for (_, m, l, p) in lines:
            if (m, l, p) in free:
                free.remove((m, l, p))
    counter = {}
    out = []
    for ci, (cat, n) in enumerate(zip(cats, counts)):
        entries = list(fixed.get(ci, []))
        while len(entries) < n:
            m, l, p = free.pop(0)
            entries.append((gen_name(cat, m, l, p, counter, gm_prefix), m, l, p))
        for j, (name, m, l, p) in enumerate(entries[:n]):
            shown = cat if (j == 0 or every_line) else ""
            out.append("\t".join([shown, name] + cols(m, l, p)))
    return out


def c5_1(m, l, p):
    return [str(m), str(l), str(p + 1)]


def c5_0(m, l, p):
    return [str(m), str(l), str(p)]


def c4_1(m, l, p):
    return [str(m), str(p + 1)]


def c4_0(m, l, p):
    return [str(m), str(p)]


def notes(lo, hi, tag=""):
    return "\t".join("%d %s%s" % (n, note_name(n), tag) for n in range(lo, hi + 1))


def program_kits(kits, full=(13, 87)):
    """Kit lines "p name<TAB>notes"; kits are (program, name[, mark[, own notes]])."""
    lines = []
    for k in kits:
        p, name = k[0], k[1]
        mark = k[2] if len(k) > 2 else ""
        if len(k) > 3:
            tag = " %d" % p if mark else ""
            own = "\t".join("%d %s%s" % (n, note_name(n), tag) for n in k[3])
            lines.append("\t".join(["%d %s" % (p, name)] + ([mark] if mark else []) + ([own] if own else [""])))
        elif mark == "+" and p == 29:
            lines.append("%d %s\t+\t" % (p, name))
        elif mark:
            lines.append("%d %s\t%s\t%s" % (p, name, mark, notes(35, 44, " %d" % p)))
        else:
            lines.append("%d %s\t%s" % (p, name, notes(*full)))
    return lines


def generic_cats(word, n):
    return ["%s %d" % (word, i + 1) for i in range(n)]


# The notes each kit line names of its own: the first kit notes 13 to 87 and
# 97 to 104, the kits built on another one the given count from note 35.
LIMEX_FIRST_KIT_NOTES = list(range(13, 88)) + list(range(97, 105))


def own_notes(count):
    return list(range(35, 35 + count))


LIMEX_G4_KITS = [(0, "Drum General MIDI", "", LIMEX_FIRST_KIT_NOTES), (1, "Dummy Kit"), (4, "HitKit Doppelpack"),
                 (8, "Drum Kit", "++", own_notes(2)), (16, "Power Kit", "++", own_notes(10)),
                 (24, "Drum Electro 80", "++", own_notes(10)), (25, "Drum Computer 808/909", "++", own_notes(27)),
                 (29, "Volksmusik", "+"), (32, "Drum Jazz Stick Kit", "++", own_notes(5)),
                 (40, "Drum Brush Kit", "+", own_notes(19)), (48, "Orchestra Kit", "++", own_notes(25)),
                 (50, "Style Kit Doppelpack", "++", own_notes(10))]

G4_CATS = [  # (category, bank MSB)
    *[(c, 0) for c in ["Piano + E-Piano", "Chromatische Instr", "Orgel", "Akkordeon + Harmonika", "Gitarre", "Bass",
                       "Strings + Orchester", "Brass", "Holzblasinstr", "Synthesizer", "Ethno", "Effekte"]],
    *[(c, 3) for c in ["Piano + E-Piano", "Orgel", "Gitarre", "Strings + Orchester", "Synthesizer", "Brass",
                       "Synthesizer"]],
    *[(c, 4) for c in ["Piano + E-Piano", "Orgel", "Gitarre", "Strings + Orchester", "Synthesizer", "Brass",
                       "Synthesizer"]],
    *[(c, 5) for c in ["Orgel", "Gitarre", "Strings + Orchester", "Synthesizer"]],
    *[(c, 26) for c in ["Akkordeon + Harmonika", "Holzblasinstr", "Brass"]],
    *[(c, 30) for c in ["Alpina Akkordeon", "Akkordeon Diverse", "Steirische Harmonika", "Alpengold Krainer VM",
                        "Akkordeon + Harmonika", "Steirische + Akkordeons Special", "Akkordeon + Bass", "Zither",
                        "Hackbrett", "Strings + Orchester", "Gitarre", "Maultrommel + Okarina", "Blasorchester",
                        "Effekte", "Silence"]],
    *[(c, 31) for c in ["Klarinette", "Trompete", "Brass"]],
    *[(c, 32) for c in ["Bass", "Kontrabass", "BARITON Austria", "BARITON Slovenia", "BARITON Österreich Vintage",
                        "Krainer Posaune", "Brass", "Synthesizer", "Bass", "Doppelbässe", "Kontrabass", "Gitarre"]],
]


def limex_g4(plus):
    bank_lines = {0: 128, 3: 21, 4: 10, 5: 7, 26: 58, 30: 118, 31: 40, 32: 150}
    cats, counts, triples, fixed = [], [], [], {}
    for msb, total in bank_lines.items():
        rows = [c for (c, m) in G4_CATS if m == msb]
        if msb == 32:
            # The last "Gitarre" row repeats the bank's first 21 programs.
            part = split(total - 21, len(rows) - 1) + [21]
            progs = spread(total - 21) + list(range(21))
        else:
            part = split(total, len(rows))
            progs = spread(total)
            if msb == 30:
                # The brass band row has "Kornett" on program fields 112 and 116.
                progs = [115 if p == 116 else p for p in progs]
        for c, n in zip(rows, part):
            cats.append(c)
            counts.append(n)
        triples += [(msb, 0, p) for p in progs]
    fixed[0] = [("Grand Piano", 0, 0, 0)]
    fixed[2] = [("Drawbar Orgel", 0, 0, 16)]
    fixed[45] = [("Kornett", 30, 0, 111), ("Kornett", 30, 0, 115)]
    fixed[33] = [("Alpina 8´8´8´ Fast Attack", 30, 0, 0)]
    fixed[51] = [("E-Bass 1 doppelbass fundament", 32, 0, 0)]
    fixed[62] = [("AC-Gitarre Lang Ctrl 57 Mik", 32, 0, 0)]
    if plus:
        # Banks 11 and 12 under names the list already has.
        extra = [("Piano + E-Piano", 11, 6), ("Orgel", 11, 6), ("Strings + Orchester", 11, 7),
                 ("Holzblasinstr", 11, 6), ("Bass", 11, 6), ("Synthesizer", 11, 6),
                 ("Akkordeon + Harmonika", 12, 5), ("Bass", 12, 4), ("Kontrabass", 12, 4), ("Brass", 12, 5),
                 ("Gitarre", 12, 5)]
        for c, msb, n in extra:
            cats.append(c)
            counts.append(n)
        triples += [(11, 0, p) for p in spread(37)] + [(12, 0, p) for p in spread(23)]
    lines = fill3(cats, counts, triples, fixed, every_line=plus, cols=c5_1, gm_prefix=False)
    return lines, program_kits(LIMEX_G4_KITS)


def limex_g5():
    banks = [(0, 128, 1, 128), (1, 128, 1, 128), (3, 21, 1, 103), (4, 10, 1, 94), (5, 7, 17, 51), (6, 3, 17, 19),
             (7, 1, 19, 19), (8, 15, 1, 18), (9, 39, 1, 46), (11, 44, 3, 122), (12, 45, 21, 101), (26, 87, 7, 113),
             (30, 117, 1, 127), (31, 49, 1, 128), (32, 117, 1, 127), (33, 29, 1, 33), (34, 7, 1, 7), (35, 23, 1, 63)]
    cats = ["Bank %d" % b[0] for b in banks]
    counts = [b[1] for b in banks]
    # Each bank's lines reach from its lowest program field to its highest.
    triples = [(m, 0, p) for (m, n, lo, hi) in banks for p in spread_ends(n, lo - 1, hi - 1)]
    fixed = {0: [("Grand Piano", 0, 0, 0)], 1: [("Grand Piano", 1, 0, 0)]}
    lines = fill3(cats, counts, triples, fixed, cols=c4_1, gm_prefix=False)
    lines[-1] = "\tSample Guitar Steel Acoustic\t35\t63"
    kits = [(0, "Standard Kit"), (1, "Standard Kit Retrig"), (4, "Hit Kit"), (8, "Room Kit"), (13, "Acoustic Kit"),
            (16, "Power Kit"), (24, "Elektro Kit"), (25, "TR-808"), (26, "TR-909"), (28, "Dance Kit"),
            (29, "Tradition Volksmusik Retrig"), (35, "Traditional Kit"), (36, "Jazz Kit"), (40, "Brush Kit"),
            (48, "Orchestra Kit"), (49, "Latin_Kit"), (64, "Etnic Kit"), (98, "FX Sounds Kit")]
    return lines, program_kits(kits, full=(24, 107))


HQ_CATS = ["Piano", "E-Piano", "Tuned keys", "Orgel", "Akkordeon", "Gitarre", "Bass", "Saiteninstrumente",
           "Strings Solo", "Strings Ensemble", "Chor", "Blechbläser", "Saxophon", "Holzbläser", "Perc.Instruments",
           "Synth lead", "Synth pad", "Synth bell", "Synth bass", "Synth effect", "Ethnic", "Sound effect",
           "Instrument effect"]
HQ_KITS = [(0, "General MIDI Kit"), (8, "Hit Kit"), (16, "Studio Kit"), (24, "Electro 80 Kit"), (25, "808/909 Kit"),
           (26, "909 Kit"), (27, "E-Vintage Kit"), (28, "Dance 2010 Kit"), (30, "Dance 2011 Kit"),
           (31, "Party 2011 Kit"), (32, "Jazz Stick Kit"), (40, "Jazz Brush Kit"), (48, "Orchestra Kit")]


def limex_hq(hq260):
    cats = list(HQ_CATS)
    kits = list(HQ_KITS)
    if hq260:
        cats[9], cats[14] = "Stings Ensemble", "Perc instruments"
        kits.insert(2, (10, "All Percussion Kit"))
        kits.insert(4, (20, "All Bass Drums"))
        kits.insert(5, (21, "Snare & FX"))
    total = 317 if hq260 else 282
    fixed = {0: [("Grand Piano", 0, 0, 0), ("Grand Piano solo volumen", 5, 0, 0)],
             1: [("E-Piano - hard", 0, 5, 4)],
             6: [("E-Bass fingered ", 0, 0, 33)] + ([("Jazz Bass", 9, 0, 0)] if hq260 else []),
             15: [("Modular 55", 23, 0, 46)],
             17: [("Bright - mono", 23, 0, 46)]}
    # Each bank stands under the category of its instruments: the organs of
    # MSB 7, the accordions of MSB 8, the basses of MSB 9, the guitars of MSB
    # 10 to 12, the synthesizer sounds of MSB 23 (81 lines, Modular 55's
    # numbers twice) under the five synth categories, the synthesizer basses
    # of MSB 28. The General MIDI sounds and their MSB-5 variations fill the
    # categories up, in list order.
    own = {3: pool((7, 0, 12)), 4: pool((8, 0, 13)), 18: pool((28, 0, 9))}
    if hq260:
        own[6] = pool((9, 0, 8))[1:]
        own[5] = pool((10, 0, 10), (11, 0, 7), (12, 0, 10))
    synth = [t for t in pool((23, 0, 80)) if t != (23, 0, 46)][:79]
    for k, part in zip(range(15, 20), split(len(synth), 5)):
        own[k] = own.get(k, []) + synth[:part]
        synth = synth[part:]
    taken = {(m, l, p) for lines in fixed.values() for (_, m, l, p) in lines}
    general = [t for t in pool((0, 0, 128), (5, 0, 38)) if t not in taken]
    specific = [len(fixed.get(k, [])) + len(own.get(k, [])) for k in range(23)]
    quota = [max(0, n - s) for n, s in zip(split(total, 23), specific)]
    while sum(quota) > len(general):
        quota[quota.index(max(quota))] -= 1
    while sum(quota) < len(general):
        sizes = [s + q for s, q in zip(specific, quota)]
        quota[sizes.index(min(sizes))] += 1
    counter = {}
    lines = []
    for k, cat in enumerate(cats):
        entries = list(fixed.get(k, []))
        for (m, l, p) in own.get(k, []) + general[:quota[k]]:
            entries.append((gen_name(cat, m, l, p, counter, True), m, l, p))
        general = general[quota[k]:]
        for j, (name, m, l, p) in enumerate(entries):
            lines.append("\t".join([cat if j == 0 else "", name] + c5_1(m, l, p)))
    assert len(lines) == total
    lines = [l + "\t" if "\tE-Bass fingered \t" in l else l for l in lines]
    return lines, program_kits(kits)


TE200_CATS = ["Akkordeon Volkmusik", "Steirische", "Harmonika Akkord/Bass", "Saiteninstrumente",
              "Volksmusik Diverse", "Holz & Blech", "Duo Alpenklang", "Trio Alpenklang", "Blech Bässe", "Tuben",
              "Synthbass", "Akkordgitarre", "E-Bass", "Kontrabass"]


def te200_sounds():
    counts = [25, 10, 8, 10, 8, 10, 2, 4, 10, 8, 6, 8, 4, 4]
    # The banks reach the list programs 1 to 126.
    triples = [(m, 0, p) for (m, n) in ((30, 69), (32, 32), (33, 10)) for p in spread_ends(n, 0, 125)]
    # The two musicians' categories hold the six MSB 31 sounds.
    fixed = {0: [("Alpina 8´8´8´", 30, 0, 0)],
             6: [("Duo 1", 31, 0, 0), ("Duo 2", 31, 0, 1)],
             7: [("Trio %d" % i, 31, 0, 1 + i) for i in range(1, 5)]}
    return fill3(TE200_CATS, counts, triples, fixed, cols=c5_1)


def limex_am128():
    table = [("GM Piano & E-Piano", 9, (0, 3, 4)), ("GM Chromatic Instruments", 10, (0,)),
             ("GM Organ", 20, (0, 3, 4, 5, 6, 7)), ("GM Accordion", 3, (0,)), ("GM Guitar", 16, (0, 3, 4, 5)),
             ("GM Bass", 8, (0,)), ("GM Strings & Orchestra", 19, (0, 3, 4, 5)), ("GM Choir & Hit", 6, (0, 3)),
             ("GM Brass", 9, (0, 3)), ("GM Woodwind", 17, (0, 4)), ("GM Synthesizer", 29, (0, 3, 4)),
             ("GM Ethno", 16, (0,)), ("GM FX", 7, (0,)), ("Volksmusik Akkordeons", 33, (26,)),
             ("Mundharmonika", 2, (26,)), ("Holzblasinstrumente Solo Volksmusik", 12, (26,)),
             ("Blechblasinstrumente Solo Volksmusik", 13, (26, 32)), ("Saiteninstrumente Solo Volksmusik", 11, (26,)),
             ("Diverse Volksmusik", 2, (26,)), ("E-Bass / Bank32", 15, (32,)), ("Brodvik Bariton Bass", 13, (32,)),
             ("Soli Music Bariton Bass", 10, (32,)), ("Volksmusik Tuben", 7, (26, 32)),
             ("Synth-Bass Volksmusik", 7, (26, 32)), ("Kontrabass Gestrichen", 10, (26, 32)),
             ("Rhythmusgitarre", 4, (33,)), ("Akkordgitarre", 1, (33,)), ("Kein Sound", 2, (0, 32))]
    return limex_table(table, c5_1, every_line=False,
                       fixed={0: [("Grand Piano", 0, 0, 0)], 19: [("E-Bass 1", 32, 0, 0)],
                              27: [("kein Ton", 0, 0, 127), ("Silence", 32, 0, 127)]})


def limex_table(table, cols, every_line, fixed):
    """Categories with their counts and banks: each line takes the next free
    program of the category's banks in turn."""
    used = {(m, l, p) for lines in fixed.values() for (_, m, l, p) in lines}
    nxt = {}
    cats, counts, triples = [], [], []
    for ci, (cat, n, banks) in enumerate(table):
        cats.append(cat)
        counts.append(n)
        k = len(fixed.get(ci, []))
        i = 0
        while k < n:
            m = banks[i % len(banks)]
            i += 1
            p = nxt.get(m, 0)
            while (m, 0, p) in used and p < 127:
                p += 1
            nxt[m] = p + 1
            used.add((m, 0, p))
            triples.append((m, 0, p))
            k += 1
    return fill3(cats, counts, triples, fixed, every_line=every_line, cols=cols, gm_prefix=False)


AM_KITS = [(0, "Standard Kit", "", LIMEX_FIRST_KIT_NOTES), (1, "Dummy Kit"), (8, "Room Kit", "++", own_notes(2)),
           (16, "Power Kit", "++", own_notes(10)), (24, "Electric Kit", "++", own_notes(10)),
           (25, "TR808/909 Kit", "++", own_notes(27)), (29, "Volksmusik Kit", "+"),
           (32, "Jazz Kit", "++", own_notes(5)), (40, "Brush Kit", "+", own_notes(19)),
           (48, "Orchestra Kit", "++", own_notes(25)), (49, "Blasorchester Kit", "++", own_notes(10))]


def limex_dp256():
    table = [("Akkordeons", 39, (30,)), ("Akkordgitarre", 19, (33,)), ("Bariton", 44, (32,)),
             ("Bassposaune Holmar", 7, (32,)), ("Blasmusik", 16, (30,)), ("Brass", 3, (32,)), ("Doppelbass", 4, (32,)),
             ("E-Bass", 21, (32,)), ("Flügelhorn Tesko", 2, (31,)), ("Harmonika Akkord/Bass", 9, (30,)),
             ("Klarinette Garlev", 7, (31,)), ("Kontrabass Gestrichen", 8, (32,)), ("Kontrabass Ronsk", 25, (32,)),
             ("Rhythmusgitarre", 10, (33,)), ("Saiteninstrumente", 18, (30,)), ("Solo Bariton", 5, (31,)),
             ("Solo Bassposaune Holmar", 6, (31,)), ("Solo Tuba Keldor", 3, (31,)), ("Steirische Harmonika", 8, (30,)),
             ("Synthbass", 6, (32,)), ("Tenorhorn", 3, (31,)), ("Trompete Tesko", 14, (31,)), ("Tuba Keldor", 3, (32,)),
             ("Volksmusik Diverse", 5, (30,)), ("Volksmusik Spezial", 23, (30,)), ("GM Accordion", 3, (0,)),
             ("GM Bass", 8, (0,)), ("GM Brass", 9, (0, 3)), ("GM Choir & Hit", 6, (0, 3)),
             ("GM Chromatic Instruments", 10, (0,)), ("GM Ethno", 16, (0,)), ("GM FX", 7, (0,)),
             ("GM Guitar", 16, (0, 3, 4, 5)), ("GM Organ", 20, (0, 3, 4, 5, 6, 7)), ("GM Piano & E-Piano", 9, (0, 3, 4)),
             ("GM Strings & Orchestra", 19, (0, 3, 4, 5)), ("GM Synthesizer", 29, (0, 3, 4)),
             ("GM Woodwind", 17, (0, 4)), ("Volksmusik Alt", 82, (26,)), ("Kein Ton", 4, (0, 30, 31, 32))]
    fixed = {0: [("Akkordeon 16´", 30, 0, 10)], 34: [("Bright Grand", 0, 0, 1)], 38: [("Akk. 88/16´", 26, 0, 21)],
             39: [("Silence %d" % (i + 1), m, 0, 127) for i, m in enumerate((0, 30, 31, 32))]}
    return limex_table(table, c5_0, every_line=True, fixed=fixed)


def limex_quattropack():
    cats = ["Piano & E-Piano", "Chromatische Instrumente", "Orgel", "Akkordeon & Harmonika", "Gitarre", "Bass",
            "Strings & Orchester", "Brass", "Holzblasinstrumente", "Synthesizer", "Synth Bass", "Ethno", "Effekte",
            "Doppelpack", "AlpinMaster 32+128", "Volksmusik TE200", "Oberkrainer Bläser", "Volksmusik Bass",
            "Akkordgitarren", "Akkordeon 2014"]
    counts = [35, 20, 35, 15, 35, 25, 35, 20, 25, 40, 9, 16, 13, 64, 90, 80, 60, 80, 30, 26]
    main = pool((0, 0, 128), (7, 0, 30), (8, 0, 30), (9, 0, 30), (10, 0, 30), (12, 0, 30), (23, 0, 65))
    tail = pool((28, 0, 9), (9, 0, 29, 64, 127), (3, 0, 13), (4, 0, 13), (5, 0, 13), (6, 0, 13), (7, 0, 12, 64, 127),
                (26, 0, 90), (30, 0, 78), (83, 0, 1), (84, 0, 1), (31, 0, 60), (32, 0, 80), (33, 0, 30), (34, 0, 26))
    fixed = {0: [("Grand Piano", 0, 0, 0), ("Bright Piano", 0, 0, 1)], 2: [("Drawbar Orgel", 0, 0, 16)],
             4: [("Nylon Gitarre FX Perkussion", 10, 0, 32)], 5: [("Kontrabass", 0, 0, 32)]}
    lines = fill3(cats[:10], counts[:10], main, fixed, cols=c4_1, gm_prefix=True)
    lines += fill3(cats[10:], counts[10:], tail, {}, cols=c4_1, gm_prefix=True)
    kits = [(0, "General MIDI HQ"), (4, "HitKit Doppelpack"), (8, "Room Kit"), (16, "Studio Kit"),
            (24, "Eletro 80 Kit"), (25, "808/909 Kit"), (26, "909 Kit"), (27, "E-Vintage Kit"),
            (28, "Dance 2010 Kit"), (29, "Volksmusik TE200"), (30, "Dance 2011 Kit"), (31, "Party 2011 Kit"),
            (32, "Jazz Kit"), (40, "Brush Kit"), (48, "Orchestra Kit")]
    return lines, program_kits(kits)


def limex_tradition():
    cats = ["Akkordeon", "Steirische", "Zither", "Hackbrett", "Geige", "Kornett", "Horn", "Klarinette", "Trompete",
            "Posaune", "Kontrabass", "Bariton", "Tuba", "Synth Tuba", "Doppelbass", "E-Bass", "Akkordgitarre",
            "Konzertgitarre", "Rhythmusgitarre", "Steirische Bass", "Harfe", "Flöte", "Silence", "Drums"]
    counts = split(296 - 5, 22) + [4, 1]
    triples = pool((30, 0, 100, 0, 122), (31, 0, 70, 0, 126), (32, 0, 70, 0, 126), (33, 0, 51, 0, 126))
    fixed = {12: [("F-Tuba", 30, 0, 122)],
             22: [("Silence", m, 0, 127) for m in (30, 31, 32, 33)], 23: [("Drums", 0, 0, 29)]}
    lines = fill3(cats, counts, triples, fixed, cols=c5_1)
    # "F-Tuba" follows the first tuba, on a line without its category.
    i = lines.index("Tuba\tF-Tuba\t30\t0\t123")
    second = lines[i + 1].split("\t")
    lines[i], lines[i + 1] = "\t".join(["Tuba"] + second[1:]), "\tF-Tuba\t30\t0\t123\tBlasmusik"
    # Three sounds of bank 31 use the bank select LSB 31.
    bank31 = [j for j, l in enumerate(lines) if l.split("\t")[2] == "31" and l.split("\t")[1] != "Silence"][:3]
    for j in bank31:
        f = lines[j].split("\t")
        f[3] = "31"
        lines[j] = "\t".join(f)
    return lines


DEEBACH_PRESET = ["Accordion", "Acoustic Piano", "Bass", "Brass Orchester", "Electric Piano", "Guitars", "Lead & Pad",
                  "Organ", "Perc. & Drums", "Sax & Woodwind", "SFX", "String Orchester"]
DEEBACH_EXP = ["Accordion & Harmonica", "Acoustic Bass", "Acoustic Guitar", "Analog Ensemble", "Arranger Gtr.1",
               "Arranger Gtr.2", "Bells & Mallet", "Brass Orch.", "Choir", "Classic Synth", "Dance Synth", "E.Piano",
               "Electric Guitar", "HA Organ", "NV Sounds", "Organ Orchester", "Pads", "Piano", "Pluck Synth",
               "String Instr.", "String Orch.", "Synth Bass", "Synth Bells", "Various Keys", "Various Organ", "WE 1",
               "WE 2", "Woodwinds"]
DEEBACH_GM2 = ["Bass", "Bells & Mallet", "Brass", "Ethno", "Guitars", "Lead & Pad", "Organ & Accordion", "Percussion",
               "Piano", "SFX", "Strings & Choir", "Woodwind"]
# GM2 programs of each Deebach GM2 category.
DEEBACH_GM2_PROGRAMS = [range(32, 40), range(8, 16), range(56, 64), range(104, 112),
                        range(24, 32), range(80, 96), range(16, 24), range(112, 120), range(0, 8), range(120, 128),
                        list(range(40, 56)) + list(range(96, 104)), range(64, 80)]


def deebach():
    counts = split(941, 12)
    # The presets hold 940 sounds on MSB 121, LSB 0 to 37; 144 of their bank
    # and program pairs are GM2 sounds too (the fixed "Live Harpsichord" one
    # of them), the others lie outside the GM2 list.
    gm2_pairs = [(121, l, p) for p in range(128) for l in range(len(GM2[p]))]
    shared = [t for t in gm2_pairs if t not in ((121, 0, 0), (121, 0, 6))][:143]
    outside = [(121, l, p) for l in range(38) for p in range(128)
               if (121, l, p) not in gm2_pairs and (l, p) != (10, 0)]
    own = [outside[(i * (len(outside) - 1)) // 794] for i in range(795)]
    triples = shared + own
    fixed = {1: [("German Grand Piano 1", 121, 10, 0)], 5: [("12-String Guitar 3", 8, 1, 2)],
             0: [("Live Harpsichord", 121, 0, 6)]}
    # The preset list's own program-6 sound is taken out above; it sits under "Accordion" in this list.
    preset = fill3(DEEBACH_PRESET, counts, triples, fixed, every_line=True, cols=c5_0)
    exp = fill3(DEEBACH_EXP, split(1401, 28), [(111, l, p) for l in range(64, 80) for p in range(128)],
                {17: [("Deebach Grand 1", 111, 64, 4)]}, every_line=True, cols=c5_0)
    # Two sounds of the expansion list stand twice in their category, with
    # the same name and bank: the second line of each pair repeats the first.
    for first in (1, 60):
        exp[first + 1] = exp[first]
    gm2 = []
    for cat, progs in zip(DEEBACH_GM2, DEEBACH_GM2_PROGRAMS):
        for p in progs:
            for l, name in enumerate(GM2[p]):
                gm2.append("\t".join([cat, name, "121", str(l), str(p)]))
    if len(gm2) != 256:
        raise SystemExit("Deebach GM2 list: %d lines" % len(gm2))
    groups = [("GM2 - ", 120, 0, 34), ("Basic - ", 110, 127, 38), ("Drums & SFX - ", 111, 112, 34),
              ("Style Kits 1 - ", 110, 124, 54), ("Style Kits 2 - ", 110, 126, 25), ("DrumComputer - ", 110, 125, 7)]
    kits = []
    for prefix, msb, lsb, n in groups:
        for i in range(n):
            p = i * 2 if prefix != "DrumComputer - " else i
            if prefix == "GM2 - ":
                name = ["Standard Set", "Room Set", "Power Set", "Electronic Set", "Analog Set", "Jazz Set",
                        "Brush Set", "Orchestra Set", "SFX Set"][i] if i < 9 else "Kit %03d" % (i + 1)
                p = [0, 8, 16, 24, 25, 32, 40, 48, 56][i] if i < 9 else 57 + i
            elif prefix == "DrumComputer - " and p == 1:
                name = "Analog 66"
            else:
                name = "Kit %03d" % (p + 1)
            if not kits:
                first = notes(13, 96).replace("13 Perc 13", "13 Surdo Mute").replace("96 Perc 96", "96 Pop Snare")
                kits.append("%d %d %d %s%s\t%s" % (msb, lsb, p, prefix, name, first))
            elif len(kits) < 11:
                kits.append("%d %d %d %s%s\t%s" % (msb, lsb, p, prefix, name, notes(27, 87)))
            else:
                kits.append("%d %d %d %s%s\t+\t%s" % (msb, lsb, p, prefix, name, notes(35, 40, " %d" % p)))
    kits[0] = kits[0].replace("GM2 - Standard Set\t", "GM2 - Standard Set\t")
    kits[1] = "120 0 8 GM2 - Room Set\t+\t" + notes(35, 40, " 8")
    return preset, exp, gm2, kits


MP10_CATS = ["Accordion", "Acoustic Piano", "Bass Acoustic", "Bass Electric", "Bass Fretless/Slap", "Bass Synth",
             "Brass Ensemble", "Brass Horn", "Brass Synth", "Choir", "Clarinet", "Clav/Harpsi", "Electric Piano",
             "Ensemble", "Flugel Horn", "Flute", "Guitar Clean", "Guitar FX", "Guitar Jazz", "Guitar Muted",
             "Guitar Nylon", "Guitar Overdrive/Distortion", "Guitar Steel", "Hits", "Mallet/Bell", "Oboe Horn",
             "Organ Classic", "Organ Drawbar", "Organ Transistor", "Percussion", "Percussive", "Pipe", "Plucked",
             "Sax Alto", "Sax Baritone", "Sax Ensemble", "Sax Soprano", "Sax Tenor", "Sound SFX", "Strings Ensemble",
             "Strings Solo", "Strings Synth", "Synth Fast", "Synth FX", "Synth Lead", "Synth Motion", "Synth Slow",
             "Trombone", "Trumpet", "Tuba", "Voice", "Woodwind"]
MP10_GM2_KITS = [(0, "Standard Kit GM"), (1, "Standard Kit 1"), (2, "Standard Kit 2"), (3, "Standard Kit 3"),
                 (8, "Room Kit GM"), (9, "HipHop Kit 1"), (10, "Jungle Kit"), (11, "Techno Kit 1"), (12, "Room Kit"),
                 (13, "HipHop Kit 2"), (14, "Techno Kit 2"), (16, "Power Kit GM"), (17, "Power Kit"),
                 (24, "Electro Kit GM"), (25, "Analog Kit GM"), (26, "Dance Kit"), (27, "Analog Kit"),
                 (28, "House Kit 1"), (29, "House Kit 2"), (30, "Electro Kit"), (32, "Jazz Kit GM"), (33, "Jazz Kit"),
                 (40, "Brush Kit GM"), (41, "Brush Kit"), (48, "Orchestra Kit GM"), (51, "Arabian Kit 1"),
                 (56, "SFX Kit GM"), (64, "Percussion Kit"), (65, "Latin Perc Kit1"), (66, "Trinity Perc.Kit"),
                 (67, "i30 Perc. Kit"), (117, "Arabian Kit 2")]
MP10_XG_KITS = [(0, "Standard Kit1 XG"), (1, "Standard Kit2 XG"), (8, "Room Kit XG"), (16, "Rock Kit XG"),
                (24, "Electro Kit XG"), (25, "Analog Kit XG"), (32, "Jazz Kit 1 XG"), (33, "Jazz Kit 2 XG"),
                (40, "Brush Kit XG"), (48, "Classic Kit XG")]


def marked_kits(kits, marks, full=(13, 87)):
    """Kit lines "p name<TAB>notes"; the kits at the indices in `marks` carry that
    marker and only the notes in which they differ."""
    lines = []
    for i, (p, name) in enumerate(kits):
        mark = marks.get(i, "")
        if mark:
            lines.append("%d %s\t%s\t%s" % (p, name, mark, notes(35, 40, " %d" % p)))
        else:
            lines.append("%d %s\t%s" % (p, name, notes(*full)))
    return lines


def mp10_pro():
    triples = [(121, 0, p) for p in range(128)] + [(121, l, p) for l in range(1, 32) for p in range(128)]
    fixed = {1: [("Acoustic Piano GM", 121, 0, 0), ("Grand Piano RX", 121, 9, 0)],
             12: [("E.Piano 1 GM", 121, 0, 4)]}
    lines = fill3(MP10_CATS, split(867, 52), triples[:867], fixed, every_line=True, cols=c5_0)
    kits = ["120 0 %d %s" % k for k in MP10_GM2_KITS] + ["127 0 %d %s" % k for k in MP10_XG_KITS]
    gm2 = marked_kits(MP10_GM2_KITS, {i: ("+" if i % 3 else "++") for i in range(3, 32)})
    xg = marked_kits(MP10_XG_KITS, {1: "+", 2: "+", 3: "++", 4: "+", 5: "+", 6: "+++", 7: "+++", 8: "+", 9: "+"})
    return lines, kits, gm2, xg


PA1X_CATS = [("Accordion", 47), ("Bass", 121), ("Brass", 76), ("Digital Drawbars", 1), ("Drum & Perc", 17),
             ("E.Piano", 69), ("Guitar", 195), ("Mallet & Bell", 47), ("Organ", 71), ("Piano", 63), ("Sax", 32),
             ("SFX", 61), ("Strings & Vocals", 145), ("Synth 1", 75), ("Synth 2", 107), ("Trumpet", 1),
             ("Trumpet & Trombone", 42), ("User DK", 3), ("Woodwind", 66), ("XMS2 A", 128), ("XMS2 B", 128)]


def pa1x_xms():
    # LSB 0: one per program; 1..31: 727 variations; 64/65: 65/62 user sounds;
    # 68/69: 128 each; 70/71 fill the XMS2 categories; 127: the Digital Drawbars.
    variations = [(121, 1 + i % 31, p) for i, p in enumerate(spread(727))]
    if (121, 16, 21) not in variations:
        variations[0] = (121, 16, 21)
    # No two variations share LSB and program: a repeat takes the first LSB
    # still free on its program, so it keeps its place in the list.
    taken = set(variations)
    seen = set()
    for i, t in enumerate(variations):
        if t in seen:
            t = next((121, l, t[2]) for l in range(1, 32) if (121, l, t[2]) not in taken)
            variations[i] = t
            taken.add(t)
        seen.add(t)
    user64 = [(121, 64, p) for p in range(63)]
    pool = [(121, 0, p) for p in range(128)] + variations + user64 + [(121, 65, p) for p in spread(62)] + \
        [(121, 68, p) for p in range(128)] + [(121, 69, p) for p in range(128)]
    # The program-0 sounds come last, so that "Film Brass" is the first of its program.
    pool = [t for t in pool if t[2] != 0] + [t for t in pool if t[2] == 0]
    fixed = {0: [("X Accordion", 121, 0, 21), ("2 Voices Musette", 121, 16, 21)],
             2: [("Film Brass", 121, 69, 0)],
             3: [("Digital Drawbars", 121, 127, 18)],
             8: [("PopPerc. Organ1", 121, 64, 56), ("PopPerc. Organ2", 121, 64, 57)],
             9: [("PopPerc. Organ1", 121, 64, 56), ("PopPerc. Organ2", 121, 64, 57)],
             19: [("XMS2 A %d" % (p + 1), 121, 70, p) for p in range(128)],
             20: [("XMS2 B %d" % (p + 1), 121, 71, p) for p in range(128)]}
    cats = [c for c, _ in PA1X_CATS]

    def cols(m, l, p):
        return [str(m), "%03d" % l, "%03d" % p]
    lines = fill3(cats, [n for _, n in PA1X_CATS], pool, fixed, every_line=True, cols=cols)
    per_lsb = {}
    for line in lines:
        lsb = int(line.split("\t")[3])
        per_lsb[lsb] = per_lsb.get(lsb, 0) + 1
    want = {0: 128, 64: 65, 65: 62, 68: 128, 69: 128, 70: 128, 71: 128, 127: 1}
    if len(lines) != 1495 or any(per_lsb.get(l, 0) != n for l, n in want.items()):
        raise SystemExit("Pa1X+XMS-1 sounds: %d lines, %s" % (len(lines), per_lsb))
    kits = []
    groups = ((0, 61, "XMV StdKit 1"), (64, 26, "XMV Room Kit 1"), (68, 63, "Standard Kit 1"), (70, 20, "KORG KR-55"))
    notes_of = {}
    for lsb, n, first in groups:
        programs = spread(n)
        if lsb in (0, 68):
            # The built-in and the XMS-1 group both have a kit on program 1,
            # told apart by the LSB alone.
            programs[1] = 1
        # Each kit on a program the load's drum-channel repair leaves, as far
        # as they go: the built-in group has 61 kits for the 52 programs list
        # H leaves, the nine left without a free one keep theirs.
        programs, _ = onto_kept(programs, korg_h_keeps if lsb == 0 else korg_bank_keeps, fixed=(0, 1))
        programs = [programs[0]] + sorted(programs[1:])
        names = [first] + ["Kit %03d" % (p + 1) for p in programs[1:]]
        for p, name in zip(programs, names):
            kits.append("\t%s\t120\t%03d\t%03d" % (name, lsb, p))
        notes_of[lsb] = list(zip(programs, names))
    # Note lists of the drum editors, one per kit group (two spare lines in the
    # first, one in the last); the first lines carry every note.
    drum_lists = {}
    for lsb, name, extra in ((0, "DrumSets", 2), (64, "User_DrumSets", 0), (68, "XMS1_DrumSets", 0),
                             (70, "XMS2_DrumSets", 1)):
        kitlist = notes_of[lsb] + [(120 + i, "Spare Kit %d" % (i + 1)) for i in range(extra)]
        depth = 3 if lsb == 0 else 1
        marks = {i: "+" * (1 + i % depth) for i in range(depth, len(kitlist))}
        drum_lists[name] = marked_kits(kitlist, marks)
    return lines, kits, drum_lists


V3_KIT_PROGRAMS = (8, 16, 24, 25, 26, 27, 28, 30, 31, 32, 40, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61,
                   62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73)


def v3sound(name, total, ncats, nkits, triples, cols, every_line, first=None, first_cat=None, first_kit="Standard Kit",
            kit_programs=V3_KIT_PROGRAMS):
    cats = generic_cats("Kategorie", ncats)
    if first_cat:
        cats[0] = first_cat
    lines = fill3(cats, split(total, ncats), triples, first or {}, every_line=every_line, cols=cols)
    kits = [(0, first_kit)] + [(p, "Kit %03d" % (p + 1)) for p in kit_programs][:nkits - 1]
    return lines, program_kits(kits, full=(27, 87))


def v3sound_sets():
    gm = [(0, 0, p) for p in range(128)]
    banks = [(m, 0, p) for m in range(1, 30) for p in range(128)]
    out = {}
    out["V3SoundMMEdition"] = v3sound("MM-Edition", 766, 19, 3,
                                      [(63, 80, p) for p in range(128)] + [(63, l, p) for l in range(81, 90)
                                                                            for p in range(128)],
                                      c5_0, True, {0: [("Grand Piano", 63, 80, 0)]}, first_cat="Piano")
    mm_lines, _ = out["V3SoundMMEdition"]
    out["V3SoundMMEdition"] = (mm_lines, program_kits([(79, "Standard Drums"), (80, "Classic Orchestra Perc."),
                                                       (81, "Drums & Percussion")],
                                                      full=(27, 87)))
    # The MPR5+ has a kit line of its own for program 29.
    out["V3SoundMPR5"] = v3sound("MPR5+", 1035, 36, 11, gm + banks, c5_1, False,
                                 {0: [("Grand Piano 1", 0, 0, 0), ("Grand Piano 3", 3, 0, 0)]},
                                 kit_programs=(8, 16, 24, 25, 26, 27, 28, 29, 30, 31))
    out["V3SoundMusikWendrak"] = v3sound("Musik Wendrak", 1144, 24, 14, gm + banks, c4_0, True)
    out["V3SoundSonority"] = v3sound("Sonority", 1495, 38, 14, gm + banks, c5_1, False)
    # The XXL kit list is not in program order: "24 Dance" is its second line.
    xxl_programs = (24,) + tuple(p for p in V3_KIT_PROGRAMS if p != 24)
    xxl_lines, _ = v3sound("Sonority XXL", 997, 34, 38, gm + banks, c5_0, True)
    xxl_kits = program_kits([(0, "Standard Kit"), (24, "Dance")] +
                            [(p, "Kit %03d" % (p + 1)) for p in xxl_programs[1:]], full=(27, 87))
    # Unsorted, five categories come back after the others: their last lines
    # stand at the end of the list (39 groups of 34 names).
    moved = []
    for k in range(1, 6):
        last = max(i for i, l in enumerate(xxl_lines) if l.split("\t")[0] == "Kategorie %d" % k)
        moved.append(xxl_lines.pop(last))
    out["V3SoundSonorityXXL"] = (xxl_lines + moved, xxl_kits)
    # The TR521's third kit line is "10 All Percussion Kit"; no line has program 29,
    # the Tradition 200 kit's.
    tr_lines, _ = v3sound("TR521", 317, 23, 16, gm + banks, c5_1, False)
    tr_kits = program_kits([(0, "General MIDI Kit"), (8, "Kit 009"), (10, "All Percussion Kit")] +
                           [(p, "Kit %03d" % (p + 1)) for p in V3_KIT_PROGRAMS[1:14]], full=(27, 87))
    # Four lines end with a tab, which adds no column.
    for i in (10, 80, 160, 300):
        tr_lines[i] += "\t"
    out["V3SoundTR521"] = (tr_lines, tr_kits)
    return out


def tr521_te200():
    cats = TE200_CATS + generic_cats("Kategorie", 16)
    counts = split(224, 30)
    triples = pool((30, 0, 128), (31, 0, 6), (32, 0, 60), (33, 0, 30))
    return fill3(cats, counts, triples, {0: [("Alpina 8´8´8´", 30, 0, 0)]}, cols=c5_1)


def okyweb4():
    cats = ["Piano"] + generic_cats("Kategorie", 16)[1:]
    # The banks run from MSB 0 to MSB 99.
    triples = pool((0, 0, 128), (1, 0, 100), (2, 0, 60), (3, 0, 50), (99, 0, 28))

    def cols(m, l, p):
        return [str(m), "%03d" % (p + 1)]
    lines = fill3(cats, split(366, 16), triples, {0: [("Stereo Grand Piano", 0, 0, 0)]}, cols=cols)
    kits = ["0 0 Standard Merish\t" + notes(27, 87), "0 1 Standard 1\t" + notes(27, 87)]
    # Bank 0 "Kit PPP" (program from 1), bank 1 on from "Kit 033". The bank-0
    # kits stand on programs the load's drum-channel repair leaves, on names
    # the bank-1 kits do not have.
    bank0, _ = onto_kept(list(range(32)), mlive_keeps, fixed=(0, 1), avoid=range(32, 46))
    for m, p in [(0, p) for p in sorted(bank0[2:])] + [(1, p) for p in range(14)]:
        name = "Kit %03d" % (p + 1 if m == 0 else p + 33)
        kits.append("%d %d %s\t%s" % (m, p, name, "+" if (m, p) == (0, 7) else notes(35, 81)))
    return lines, kits


def vima_jm8():
    cats = ["Piano"] + generic_cats("Kategorie", 18)[1:]
    # MSB 1 and 0 whole, the other sounds spread over MSB 2 to 116, all on LSB 4.
    rest = split(1092 - 6 - 127 - 128, 115)
    triples = [(1, 4, p) for p in range(1, 128)] + [(0, 4, p) for p in range(128)] + \
        pool(*[(m, 4, n) for m, n in zip(range(2, 117), rest)])
    fixed = {0: [("Brite Piano", 1, 4, 1)], 5: [("Preset %d" % i, 3, 2, i) for i in range(6)]}
    lines = fill3(cats, split(1092, 18), triples, fixed, cols=c5_1)
    # Programs 1 and 10 are "Standard 2" and "Jungle"; the last two lines both
    # have program 116, the earlier one is the kit of row 55.
    named = {1: "Standard 2", 10: "Jungle"}
    kits = [(0, "Standard 1"), (9, "HipHop")] + \
           [(p, named.get(p, "Kit %03d" % (p + 1))) for p in list(range(1, 9)) + list(range(10, 55))] + \
           [(116, "Kit 117"), (116, "Kit 117")]
    # Nine kits list only what differs from the first line ("+"), ten from
    # the second ("++"): lines 11 to 19 and 20 to 29.
    kits = [k + (("+",) if 11 <= i <= 19 else ("++",) if 20 <= i <= 29 else ()) for i, k in enumerate(kits)]
    return lines, program_kits(kits, full=(27, 87))


KN_OWN = [(0, "Standard Kit 1"), (1, "Standard Kit 2"), (2, "Light Rock Kit"), (3, "Pop Kit"), (8, "Room Kit"),
          (9, "Live Rock Kit"), (16, "Power Kit"), (17, "Funk Kit"), (24, "Electric Kit"), (25, "Analog Kit 1"),
          (26, "Analog Kit 2"), (27, "Soul Kit"), (28, "House Kit"), (29, "Dance Kit"), (30, "Hip Hop Kit"),
          (31, "Techno Kit"), (32, "Jazz Kit"), (33, "Trad Kit"), (40, "Brush Kit"), (48, "Orchestral Kit"),
          (52, "Previous Orch.Kit"), (56, "Sound Effect Kit"), (64, "Voice Kit"), (72, "Bongo & Conga Kit")]
KN_GM2 = [(0, "Standard Kit 1 *"), (8, "Room Kit *"), (16, "Power Kit *"), (24, "Electric Kit *"),
          (25, "Analog Kit *"), (32, "Jazz Kit *"), (40, "Brush Kit *"), (48, "Orchestral Kit *"), (56, "SFX Kit *")]


def kn6000():
    cats = ["Piano"] + generic_cats("Kategorie", 28)[1:]
    # All 128 programs on 121/0; the own sounds spread over MSB 32, 34, 36 and
    # 40 with LSB 0 to 120 in steps of 8.
    banks = [(m, l) for m in (32, 34, 36, 40) for l in range(0, 121, 8)]
    triples = [(121, 0, p) for p in range(128)] + \
        pool(*[(m, l, n) for (m, l), n in zip(banks, split(1010 - 128, len(banks)))])
    lines = fill3(cats, split(1010, 28), triples, {0: [("Bright Piano", 32, 0, 1)]}, every_line=True, cols=c5_0)
    # The kit list's heads (bank MSB, LSB, program, name); the notes sit in the
    # two lists of the drum editors, 18 and 6 of whose kits build on the first.
    kits = ["38 0 %d %s" % k for k in KN_OWN] + ["120 0 %d %s" % k for k in KN_GM2]
    nx = marked_kits(KN_OWN, {i: "+" for i in range(6, 24)}, full=(27, 87))
    gm2 = marked_kits(KN_GM2, {i: "+" for i in range(3, 9)}, full=(27, 87))
    return lines, kits, nx, gm2


def write_limex_deebach_korg_v3sound_sets():
    for folder, plus in (("LimexG4", False), ("LimexG4plus", True)):
        s, k = limex_g4(plus)
        write_set_list(folder, "Sounds", s)
        write_set_list(folder, "DrumSet", k)
    s, k = limex_g5()
    write_set_list("LimexG5", "Sounds", s)
    write_set_list("LimexG5", "DrumSet", k)
    te_sounds = te200_sounds()
    for folder, hq260 in (("LimexHQ200", False), ("LimexHQ260", True)):
        s, k = limex_hq(hq260)
        write_set_list(folder, "Sounds", s)
        write_set_list(folder, "DrumSets", k)
        write_set_list(folder, "TE200Sounds", te_sounds)
        write_set_list(folder, "TE200DrumSets", ["29 Tradition 200 Kit\t" + notes(19, 116)])
    write_set_list("LimexAlpinMaster128", "Sounds", limex_am128())
    write_set_list("LimexAlpinMaster128", "DrumSet", program_kits([k for k in AM_KITS if k[0] != 29]))
    write_set_list("LimexDoppelpack256", "Sounds", limex_dp256())
    write_set_list("LimexDoppelpack256", "DrumSet", program_kits(AM_KITS))
    s, k = limex_quattropack()
    write_set_list("LimexQuattropack", "Sounds", s)
    write_set_list("LimexQuattropack", "DrumSets", k)
    write_set_list("LimexTraditionExclusiv", "Sounds", limex_tradition())
    write_set_list("LimexTraditionExclusiv", "DrumSets", ["30 TRADITION EX KIT\t" + notes(20, 110)])
    write_set_list("LimexTraditionExclusiv200", "Sounds", te_sounds)
    write_set_list("LimexTraditionExclusiv200", "DrumSets", ["29 Tradition Exclusiv Kit\t" + notes(19, 116)])
    preset, exp, gm2, kits = deebach()
    write_set_list("DeebachMaxII", "PresetSounds", preset)
    write_set_list("DeebachMaxII", "EXPSounds", exp)
    write_set_list("DeebachMaxII", "GM2Sounds", gm2)
    write_set_list("DeebachMaxII", "DrumSet", kits)
    s, k, gm2, xg = mp10_pro()
    write_set_list("KorgMP10Pro", "GM2_Sounds", s)
    write_set_list("KorgMP10Pro", "DrumSets", k)
    write_set_list("KorgMP10Pro", "GM2_DrumSets", gm2)
    write_set_list("KorgMP10Pro", "XG_DrumSets", xg)
    s, k, drum_lists = pa1x_xms()
    write_set_list("PA1XXMS", "SoundsSource", s)
    write_set_list("PA1XXMS", "DrumsSource", k)
    for name, lines in drum_lists.items():
        write_set_list("PA1XXMS", name, lines)
    for folder, (s, k) in v3sound_sets().items():
        write_set_list(folder, "Sounds", s)
        write_set_list(folder, "DrumSets", k)
    write_set_list("V3SoundTR521", "TE200Sounds", tr521_te200())
    write_set_list("V3SoundTR521", "TE200DrumSets", ["29 Tradition 200 Kit\t" + notes(19, 116)])
    s, k = okyweb4()
    write_set_list("Okyweb4", "Sounds", s)
    write_set_list("Okyweb4", "DrumSet", k)
    s, k = vima_jm8()
    write_set_list("RolandVimaJM8", "SoundsSource", s)
    write_set_list("RolandVimaJM8", "DrumSets", k)
    s, k, nx, gm2 = kn6000()
    write_set_list("KN6000", "NX_Sounds", s)
    write_set_list("KN6000", "DrumSets", k)
    write_set_list("KN6000", "NX_DrumSets", nx)
    write_set_list("KN6000", "GM2_DrumSets", gm2)


if __name__ == "__main__":
    main()
