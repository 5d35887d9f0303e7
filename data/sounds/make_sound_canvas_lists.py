#!/usr/bin/env python3
"""Writes the built-in lists of the Roland Sound Canvas sets: SC-88, SC-88Pro,
SC-880, SC-8820, SC-8850, Sound Canvas VA and SC-D70 (one folder per set).

Each map n has SourceData<n> (129 lines: programs 0..127, then the kits),
SourceDrums<n> (the kit list's texts) and DrumSet<n> (the kits' note names).
Real are the GS capital tones, the kit programs and the kit names of the
published GS maps, the counts per map and the sample lines; every other
variation name is a neutral generated one ("Voice 8-1-001": MSB, map, program).
Run from this folder: python3 make_sound_canvas_lists.py
"""
from make_lists import GM_PERCUSSION, GS_CAPITAL, voice, write_set_list

# Variation bank MSBs in the order a program takes them; user variations 64/65 apart.
MSB_ORDER = [8, 16, 24, 32, 40, 1, 2, 3, 9, 17, 25, 33, 41, 4, 10, 18, 26, 34, 42, 5, 11, 19, 27, 35, 43, 6,
             12, 20, 28, 36, 44, 7, 13, 21, 29, 37, 45, 14, 22, 30, 38, 46, 15, 23, 31, 39, 47, 48]

# Per map: sounds without user variations, programs with the capital tone only.
MAP_SOUNDS = {1: (226, 78), 2: (418, 40), 3: (774, 10), 4: (1518 - 256, 0)}
SAMPLES = {
    (1, 0): [(8, "Piano 1w"), (16, "Piano 1d")],
    (2, 0): [(8, "Piano 1w"), (16, "Piano 1d")],
    (3, 0): [(8, "Piano 1w"), (16, "Piano 1d")],
    (4, 0): [(1, "UprightPiano"), (2, "Mild Piano"), (8, "Upright P w"), (16, "Piano 1w")],
}
ALONE_ALWAYS = {1: [7]}  # "Clav." stands alone in map 1


def variation_counts(m):
    total, alone = MAP_SOUNDS[m]
    extra = total - 128
    fixed = {p: len(v) for (mm, p), v in SAMPLES.items() if mm == m}
    alone_set = set(ALONE_ALWAYS.get(m, []))
    # the capital tone alone: every third program from the end, then the rest from the end
    order = list(range(127, -1, -3)) + [p for p in range(127, -1, -1) if (127 - p) % 3]
    for p in order:
        if len(alone_set) >= alone:
            break
        if p not in fixed:
            alone_set.add(p)
    free = [p for p in range(128) if p not in alone_set and p not in fixed]
    rest = extra - sum(fixed.values())
    base, more = divmod(rest, len(free))
    counts = {p: 0 for p in alone_set}
    counts.update(fixed)
    for i, p in enumerate(free):
        counts[p] = base + (1 if i < more else 0)
    assert sum(counts.values()) == extra and all(0 <= c <= 42 for c in counts.values()), (m, counts)
    return counts


def program_line(m, p, count, users):
    cap = GS_CAPITAL[p]
    fields = [cap]
    vars_ = list(SAMPLES.get((m, p), []))
    used = {b for b, _ in vars_}
    for b in MSB_ORDER:
        if len(vars_) >= count:
            break
        if b not in used:
            vars_.append((b, voice(b, m, p)))
    vars_.sort()
    fields += ["%d %s" % (b, n) for b, n in vars_]
    if users:
        fields += ["64 %s (User1)" % cap, "65 %s (User2)" % cap]
    return "\t".join(fields)


KITS1 = [(0, "Standard"), (8, "Room"), (16, "Power"), (24, "Electronic"), (25, "TR-808"), (32, "Jazz"),
         (40, "Brush"), (48, "Orchestra"), (56, "SFX"), (127, "CM-64/32L")]
KITS2 = [(0, "Standard 1"), (1, "Standard 2"), (8, "Room"), (16, "Power"), (24, "Electronic"), (25, "TR-808"),
         (26, "Dance"), (32, "Jazz"), (40, "Brush"), (48, "Orchestra"), (49, "Ethnic"), (50, "Kick & Snare"),
         (56, "SFX"), (57, "Rhythm FX")]
KITS3 = [(0, "Standard 1"), (1, "Standard 2"), (2, "Standard 3"), (8, "Room"), (9, "Hip Hop"), (10, "Jungle"),
         (11, "Techno"), (16, "Power"), (24, "Electronic"), (25, "TR-808"), (26, "Dance"), (27, "CR-78"),
         (28, "TR-606"), (29, "TR-707"), (30, "TR-909"), (32, "Jazz"), (40, "Brush"), (48, "Orchestra"),
         (49, "Ethnic"), (50, "Kick & Snare"), (52, "Asia"), (53, "Cymbal & Claps"), (56, "SFX"),
         (57, "Rhythm FX"), (58, "Rhythm FX 2")]
KNOWN4 = dict(KITS3)
KNOWN4.update({0: "Standard 1", 1: "Standard 2", 2: "Standard 3"})
KIT4_PROGRAMS = [0, 1, 2] + list(range(8, 14)) + [16] + list(range(24, 31)) + [32, 33, 40, 41, 42] + \
    list(range(48, 63)) + [64, 65]
KITS4 = [(p, KNOWN4.get(p, "Kit 4-%03d" % p)) for p in KIT4_PROGRAMS]
USER_KITS = [(64, "User DrumKit 1"), (65, "User DrumKit 2")]
# The kit list's own spelling of a few map-4 kits.
DRUMS4_TEXT = {"Brush": "Brush 1", "Kick & Snare": "Kick & Snare 1", "Cymbal & Claps": "Cymbal & Claps 1",
               "SFX": "SFX 1", "Rhythm FX": "Rhythm FX 1"}
assert len(KITS4) == 39 and len(KITS3) == 25 and len(KITS2) == 14


def kit_line(kits):
    return "\t".join([kits[0][1]] + ["%d %s" % (p, n) for p, n in kits[1:]])


def full_notes(prefix=""):
    return ["%d %s%s" % (n, prefix, GM_PERCUSSION.get(n, "Perc %d" % n)) for n in range(27, 88)]


def drum_set(kits, bases):
    """bases: the base lines (program, name) in their order; every other kit
    is read on top of the first base ("+") with a few notes of its own."""
    lines = []
    for i, (p, n) in enumerate(bases):
        lines.append("\t".join(["%d %s" % (p, n)] + full_notes()))
    base_programs = {p for p, _ in bases}
    for p, n in kits:
        if p in base_programs:
            continue
        marker = "+"
        own = []
        if n == "Room":
            own = ["41 Room Low Tom 2", "43 Room Low Tom 1"]
        else:
            own = ["36 %s Kick" % n, "38 %s Snare" % n, "42 -"]
        lines.append("\t".join(["%d %s" % (p, n), marker] + own))
    return lines


def write_map(folder, m, kits, users, drums_texts=None, bases=None, total=None):
    counts = variation_counts(m)
    lines = [program_line(m, p, counts[p], users) for p in range(128)]
    lines.append(kit_line(kits))
    assert len(lines) == 129
    sounds = sum(len(l.split("\t")) for l in lines[:128])
    if total:
        assert sounds == total, (folder, m, sounds)
    write_set_list(folder, "SourceData%d" % m, lines)
    write_set_list(folder, "SourceDrums%d" % m, drums_texts or [n for _, n in kits])
    write_set_list(folder, "DrumSet%d" % m, drum_set(kits, bases or [kits[0]]))


def main():
    kits1_l = KITS1
    kits1_short = KITS1[:-1] + [(127, "CM-64/32")]
    drums4 = [DRUMS4_TEXT.get(n, n) for _, n in KITS4]
    bases3 = [(0, "Standard 1"), (9, "Hip Hop"), (1, "Standard 2")]
    bases4 = [(0, "Standard Set 1"), (3, "Basic Set 1"), (4, "Basic Set 2")]
    # SC-88: its map-1 kit list ends with the long spelling, its map 2 has the user kits.
    write_map("SC88", 1, kits1_short, False, [n for _, n in kits1_l], total=226)
    write_map("SC88", 2, KITS2 + USER_KITS, False, total=418)
    for folder in ("SC88Pro", "SC880"):
        write_map(folder, 1, kits1_short, False, total=226)
        write_map(folder, 2, KITS2, False, total=418)
    write_map("SC88Pro", 3, KITS3 + USER_KITS, False, bases=bases3, total=774)
    write_map("SC880", 3, KITS3 + [(64 + i, "User DrumKit %d" % (i + 1)) for i in range(16)], True, bases=bases3,
              total=1030)
    for folder in ("SC8820", "SC8850", "SCVA", "SCD70"):
        write_map(folder, 1, kits1_l, False, total=226)
        write_map(folder, 2, KITS2, False, total=418)
        write_map(folder, 3, KITS3, False, bases=bases3, total=774)
        write_map(folder, 4, KITS4, True, drums4, bases=bases4, total=1518)


if __name__ == "__main__":
    main()
