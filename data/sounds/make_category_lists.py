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


if __name__ == "__main__":
    main()
