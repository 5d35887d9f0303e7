#!/usr/bin/env python3
"""Writes the built-in lists of the GM-structure sets with banks: Tyros 1,
Korg i30, Limex Alpin Master 16 and 32, Soli GM Alpha (one folder per set,
lists SourceData.txt and DrumSet.txt, see README.md).

Real are the list forms, the sizes, the bank numbers and programs, the kit
names with their programs and the few sample lines below; capital tones are
the General MIDI names in the wording make_lists.py uses, every other name
a neutral generated one that carries the prefix the set's bank rule needs.
Run from this folder: python3 make_gm_structure_lists.py
"""
from make_lists import GM_PERCUSSION, GM2_PERCUSSION_EXTRA, GS_CAPITAL, voice, write_set_list

PERC = dict(GM_PERCUSSION)
PERC.update(GM2_PERCUSSION_EXTRA)


def note_name(n):
    return PERC.get(n, "Perc %d" % n)


def notes(lo, hi, skip=()):
    return ["%d %s" % (n, note_name(n)) for n in range(lo, hi + 1) if n not in skip]


# ---------------------------------------------------------------- Tyros 1
TYROS_KITS = [
    ("Standard Kit 1", 0), ("Standard Kit 2", 1), ("Hit Kit", 4), ("Room Kit", 8), ("Rock Kit", 16),
    ("Electro Kit", 24), ("Analog Kit", 25), ("Dance Kit", 27), ("Jazz Kit", 32), ("Brush Kit", 40),
    ("Symphony Kit", 48), ("Live! Standard Kit", 80), ("Live! Funk Kit", 81), ("Live! Brush Kit", 82),
    ("Live! Standard Kit + Percussion", 83), ("Live! Funk Kit + Percussion", 84),
    ("Live! Brush Kit + Percussion", 85), ("Live! Studio Kit", 86), ("Live! Style Standard Kit", 123),
    ("Live! Style Funk Kit", 124), ("Live! Style Standard Kit + Percussion", 125),
    ("Live! Style Funk Kit + Percussion", 126), ("SFX Kit 1", 0), ("SFX Kit 2", 1), ("SFX Arabic Kit", 35),
    ("SFX Live! AfroCuban Kit", 40), ("SFX Live! PopLatin Kit", 43), ("GM2 Standard Set", 0),
    ("GM2 Room Set", 8), ("GM2 Power Set", 16), ("GM2 Electro Set", 24), ("GM2 Analog Set", 25),
    ("GM2 Jazz Set", 32), ("GM2 Brush Set", 40), ("GM2 Orchestra Set", 48), ("GM2 SFX Set", 56),
]


def tyros():
    cap = [n.replace(" ", "") for n in GS_CAPITAL]
    cap[0], cap[1], cap[16], cap[19] = "GrandPiano", "BrightPiano", "DrawbarOrgan", "ChurchOrgan"
    rows = {
        0: ["1 GrndPianoKSP", "18 MellowGrPno", "40 PianoStrings", "41 Dream", "113 Live! GrandPiano",
            "114 Live! WarmGrand", "0 SFX CuttingNoise", "0 GM2 GrandPiano", "1 GM2 GrandPianoW",
            "2 GM2 GrandPianoD"],
        1: ["1 BritePnoKSP", "112 BrightPiano", "0 SFX CuttingNoiz2", "0 GM2 BrightPiano", "1 GM2 BrightPianoW",
            "0 MegaVoice SteelGuitar"],
    }
    mega = {2: [(1, "MegaVoice 12StrGuitar")], 19: [(0, "MegaVoice Fretless")]}
    for p in range(24, 31):
        mega[p] = [(0, voice(8, 0, p, "MegaVoice"))]
    sfx_programs = list(range(88, 128))            # 40, with lines 0 and 1: 42
    plain_left = 704 - 6 - 2 - 31
    others = [p for p in range(2, 128) if p != 16]  # 125 programs
    base, extra = divmod(plain_left, len(others))
    lines = []
    for p in range(128):
        if p in rows:
            lines.append("\t".join([cap[p]] + rows[p]))
            continue
        n_plain = 31 if p == 16 else base + (1 if others.index(p) < extra else 0)
        n_gm2 = 1 if p == 16 else 2
        fields = ["%d %s" % (l, voice(0, l, p)) for l in range(1, n_plain + 1)]
        if p in sfx_programs:
            fields.append("0 " + voice(64, 0, p, "SFX Voice"))
        fields += ["%d %s" % (l, voice(121, l, p, "GM2 Voice")) for l in range(n_gm2)]
        fields += ["%d %s" % (l, name) for (l, name) in mega.get(p, [])]
        lines.append("\t".join([cap[p]] + fields))
    lines.append("\t".join([TYROS_KITS[0][0]] + ["%d %s" % (p, n) for (n, p) in TYROS_KITS[1:]]))
    assert len(lines) == 129 and len(lines[16].split("\t")) == 33
    fields = [f for l in lines[:128] for f in l.split("\t")[1:]]
    assert len(fields) + 128 == 1140
    assert sum(1 for f in fields if f.split(" ", 1)[1].startswith("SFX")) == 42
    assert sum(1 for f in fields if f.split(" ", 1)[1].startswith("GM2")) == 256
    assert sum(1 for f in fields if f.split(" ", 1)[1].startswith("MegaVoice")) == 10
    write_set_list("Tyros", "SourceData", lines)

    plain = [k for k in TYROS_KITS if not k[0].startswith(("SFX", "GM2"))]
    gm2 = [k for k in TYROS_KITS if k[0].startswith("GM2")]
    sfx = [k for k in TYROS_KITS if k[0].startswith("SFX")]
    whole = {"Standard Kit 1", "GM2 Standard Set", "GM2 SFX Set"} | {k[0] for k in sfx}
    drums = []
    for (name, p) in plain + gm2 + sfx:
        head = "%d %s" % (p, name)
        if name == "Standard Kit 2":
            drums.append("\t".join([head, "+", "31 Snare Soft 2", "34 Open Rim Shot H Short", "36 Kick Short",
                                    "37 Side Stick Light", "38 Snare Short", "40 Snare Tight H"]))
        elif name in whole:
            drums.append("\t".join([head] + notes(13, 84)))
        else:
            drums.append("\t".join([head, "+"] + ["%d %s %s" % (n, note_name(n), name.split()[0])
                                                  for n in (36, 38, 40)]))
    assert len(drums) == 36
    write_set_list("Tyros", "DrumSet", drums)


# ---------------------------------------------------------------- Korg i30
I30_KIT_PROGRAMS = [0, 1, 8, 16, 24, 25, 26, 32, 40, 48, 56, 64, 65] + list(range(72, 80)) + \
    list(range(94, 112)) + [116]
I30_KIT_NAMES = {0: "GM Kit 1", 1: "GM Kit 2", 8: "Room Kit", 16: "Power Kit", 24: "Electronic Kit",
                 25: "Analog Kit", 32: "Jazz Kit", 40: "Brush Kit", 48: "Orchestra Kit", 56: "SFX Kit",
                 109: "Analog 2 Kit"}


def i30():
    lines = []
    for p in range(128):
        cols = [GS_CAPITAL[p], voice(0, 1, p), voice(0, 2, p) if p < 64 else "", voice(0, 3, p)]
        if p == 0:
            cols[1] = "90's Piano"
        if p == 1:
            cols = ["Piano 2", "Rock Piano", "Piano Pad", "Cross EP"]
        lines.append("\t".join(cols))
    kits = [(p, I30_KIT_NAMES.get(p, "Kit 4-%d" % p)) for p in I30_KIT_PROGRAMS]
    assert len(kits) == 40
    lines.append("\t".join([kits[0][1]] + ["%d %s" % k for k in kits[1:]]))
    write_set_list("I30", "SourceData", lines)
    # The kit view's own texts: the queries answer the kit line's names.
    write_set_list("I30", "KitNames", ["Analog Kit 2" if p == 109 else n for (p, n) in kits])
    write_set_list("I30", "DrumSet", ["\t".join(["%d %s" % k] + notes(21, 108)) for k in kits])


# ---------------------------------------------------------------- Limex Alpin Master 16
def am16():
    bank4 = [p for p in range(72) if p != 40]       # 71
    bank8 = list(range(94))
    lines = []
    for p in range(128):
        cols = [GS_CAPITAL[p], voice(4, 0, p) if p in bank4 else "", voice(8, 0, p) if p in bank8 else "",
                voice(12, 0, p)]
        if p == 0:
            cols = ["Grand Piano", "Rhodes", "E - Piano 3", "Synth. Bass 1 soft"]
        if p == 16:
            cols[0] = "Drawbar Organ"
        lines.append("\t".join(cols))
    kits = [(0, "Standard"), (4, "AM 8MB"), (16, "Power"), (24, "Electronic"), (48, "Orchestra"), (56, "SFX")]
    lines.append("\t".join([kits[0][1]] + ["%d %s" % k for k in kits[1:]]))
    write_set_list("LimexAlpinMaster16", "SourceData", lines)
    drums = []
    for (p, n) in kits:
        if n in ("Power", "Electronic", "Orchestra"):
            drums.append("\t".join(["%d %s" % (p, n), "+"] + ["%d %s %s" % (k, note_name(k), n) for k in (36, 38, 40)]))
        else:
            drums.append("\t".join(["%d %s" % (p, n)] + notes(27, 87)))
    write_set_list("LimexAlpinMaster16", "DrumSet", drums)


# ---------------------------------------------------------------- Alpin Master 32 and GM Alpha
BANKS = [3, 4, 5, 26, 27]
KITS32 = [(0, "Drum Kit"), (4, "Hit Kit"), (8, "Room Kit"), (16, "Power Kit"), (24, "Electric Kit"),
          (25, "808/909 Kit"), (32, "Jazz Kit"), (40, "Brush Kit"), (48, "Orchestra Kit"), (49, "Concert B Kit")]


def banked32(folder, ranges, alpha):
    lines = []
    for p in range(128):
        cap = {3: "Honky Tonk", 16: "Drawbar Organ"}.get(p, GS_CAPITAL[p])
        cols = [cap]
        for b in BANKS:
            lo, hi = ranges[b]
            cols.append(voice(b, 0, p) if lo <= p <= hi and p != 3 else "xxx")
        if p == 16:
            cols = ["Drawbar Organ", "Ham Organ 3", "Elec. Organ", "Digi. Organ", "MORINO 88' mono 2", "xxx"]
        lines.append("\t".join(cols))
    lines.append("\t".join([KITS32[0][1]] + ["%d %s" % k for k in KITS32[1:]]))
    write_set_list(folder, "SourceData", lines)
    drums = ["\t".join(["0 Drum Kit"] + notes(22, 104)),
             "\t".join(["1 Dummy Kit"] + notes(22, 96))]
    for (p, n) in KITS32[1:]:
        if n == "Room Kit":
            drums.append("\t".join(["8 Room Kit", "++", "38 Room Snare 1", "40 Room Snare 2"]))
        else:
            drums.append("\t".join(["%d %s" % (p, n), "+"] + ["%d %s %s" % (k, note_name(k), n.split()[0])
                                                             for k in (36, 38)]))
    assert len(drums) == 11
    write_set_list(folder, "DrumSet", drums)
    return lines


def counts_of(lines):
    return [sum(1 for l in lines[:128] if l.split("\t")[1 + i] != "xxx") for i in range(5)]


def main():
    tyros()
    i30()
    am16()
    am32 = banked32("LimexAlpinMaster32", {3: (4, 49), 4: (4, 35), 5: (4, 23), 26: (4, 82), 27: (17, 50)}, False)
    assert counts_of(am32) == [46, 32, 20, 79, 34]
    alpha = banked32("Alpha", {3: (4, 52), 4: (4, 37), 5: (5, 24), 26: (4, 104), 27: (17, 69)}, True)
    assert counts_of(alpha) == [49, 34, 20, 101, 53]
    # Rows the two tables name differently.
    diff = [p for p in range(128) if am32[p] != alpha[p]]
    assert len(diff) == 46
    print("Alpha rows differing from Alpin Master 32:", len(diff))


if __name__ == "__main__":
    main()
