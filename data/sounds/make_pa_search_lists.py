#!/usr/bin/env python3
"""Writes the built-in lists of the Korg Pa4X Musikant, Pa5X Musikant, Pa700
and Pa1000 (folders Pa4Xm, Pa5Xm, Pa700, Pa1000; see README.md).

Real are the category names and their order, the sizes, the bank and program
ranges, the named kits and sample lines below; user sounds ("Usersound n")
follow their rule. Every other sound, kit and note name is a neutral
generated one.
Run from this folder: python3 make_pa_search_lists.py
"""
from make_lists import GM2, GM_PERCUSSION, GM2_PERCUSSION_EXTRA, write_set_list

PERC = dict(GM_PERCUSSION)
PERC.update(GM2_PERCUSSION_EXTRA)

PA4X_CATS = ["Piano", "E.Piano", "Mallet & Bells", "Akkordeon", "Orgel", "Gitarre", "Streich. & Chor", "Blech Solo",
             "Blech Ensemb.", "Sax", "Holzblaeser", "Synth Flaeche", "Synth Solo", "Welt", "Bass", "SFX"]
PA4X_GM = ["Piano", "Mallet & Bells", "Orgel", "Gitarre", "Bass", "Streicher Solo", "Streicher Ensemble", "Blaeser",
           "Holzblaeser", "Floete", "Synth", "Synth SFX", "Welt", "Perkussion", "SFX"]
PA5X_CATS = ["Piano", "E.Piano", "Bells", "Akkordeon", "Orgel", "Gitarre", "Streicher & Chor", "Blech Solo",
             "Blech Ensemble", "Saxophon", "Holzbläser", "Synth Fläche", "Synth Solo", "Welt", "Bass", "Schlagzeug",
             "Sound Effekte"]
PA5X_LEGACY = [c for c in PA5X_CATS if c != "Schlagzeug"]
PA5X_LEGACY[-1] = "SFX"
PA5X_GM = ["Piano", "Bells", "Orgel", "Gitarre", "Bass", "Streicher Solo", "Streicher Ensemble", "Bläser",
           "Klarinette/Sax", "Flöte", "SynSolo SynFläche", "Synth SFX", "Welt", "Perkussion", "Sound Effekte"]
PA_EN = ["Piano", "E.Piano", "Mallet & Bell", "Accordion", "Organ", "Guitar", "Strings & Vocal", "Trumpet & Trbn.",
         "Brass", "Sax", "Woodwind", "Synth Pad", "Synth Lead", "Ethnic", "Bass"]
PA700_GM = ["Piano", "Chrom. Perc.", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass", "Reed", "Pipe",
            "Syn Lead/Pad", "Synth SFX", "Ethnic", "Percussive", "SFX"]
PA1000_GM = list(PA700_GM)
PA1000_GM[1] = "Chrom.Perc."
PA1000_GM[10] = "SynLead SynPad"
PA1000_MUSIKANT = ["Piano", "E.Piano", "Mallet & Bells", "Akkordeon", "Orgel", "Gitarre", "Streicher & Chor",
                   "Blech Solo", "Blech Ensemble", "Sax", "Holzbläser", "Synth Fläche", "Synth Solo", "Welt", "Bass",
                   "Perc. SFX"]

GM_KITS = [(0, "Standard Kit GM"), (8, "Room Kit GM"), (16, "Power Kit GM"), (24, "Electro Kit GM"),
           (25, "Analog Kit GM"), (32, "Jazz Kit GM"), (40, "Brush Kit GM"), (48, "Orchestra Kit GM"),
           (56, "SFX Kit GM")]
XG_KITS = [(0, "Standard Kit1 XG"), (1, "Standard Kit2 XG"), (8, "Room Kit XG"), (16, "Rock Kit XG"),
           (24, "Electro Kit XG"), (25, "Analog Kit XG"), (32, "Jazz Kit1 XG"), (33, "Jazz Kit2 XG"),
           (40, "Brush Kit XG"), (48, "Classic Kit XG")]


def spread(items, n):
    """n items of the list, evenly spread, in list order."""
    if n >= len(items):
        return list(items)
    return [items[(i * len(items)) // n] for i in range(n)]


def bank_sounds(cats, total, banks, plo, phi, samples=(), every_line=False, avoid=()):
    """`banks`: (msb, lsb) pairs; every (msb, lsb, program) once. `samples`:
    (category, name, msb, lsb, program), placed first in their category."""
    used = {(s[2], s[3], s[4]) for s in samples}
    triples = [(m, l, p) for p in range(plo, phi + 1) for (m, l) in banks]
    triples = [t for t in triples if t not in used and t not in avoid]
    # The lowest and highest program are part of the list.
    chosen = spread(triples, total - len(samples))
    chosen[-1] = triples[-1]
    chosen.sort(key=lambda t: (t[2], t[0], t[1]))
    per = {c: [] for c in cats}
    for s in samples:
        per[s[0]].append((s[1], s[2], s[3], s[4]))
    # Categories by program, each holding at least one sound.
    generated = {c: [] for c in cats}
    for i, (m, l, p) in enumerate(chosen):
        c = cats[(i * len(cats)) // len(chosen)]
        generated[c].append(("Sound %d-%d-%03d" % (m, l, p), m, l, p))
    lines = []
    for c in cats:
        for j, (name, m, l, p) in enumerate(per[c] + generated[c]):
            shown = c if (j == 0 or every_line) else ""
            lines.append("\t".join([shown, name, str(m), str(l), str(p)]))
    assert len(lines) == total, (total, len(lines))
    return lines


def gm_sounds(cats, every_line):
    """128 General MIDI sounds on 121/0 and 128 variations on LSB 1-9."""
    fam = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 14]
    per = {c: [] for c in cats}
    for p in range(128):
        per[cats[fam[p // 8]]].append((GM2[p][0], 121, 0, p))
    k = 0
    for p in range(128):
        lsb = 1 + (p % 9)
        per[cats[fam[p // 8]]].append(("%s Var.%d" % (GM2[p][0], lsb), 121, lsb, p))
        k += 1
    lines = []
    for c in cats:
        for j, (name, m, l, p) in enumerate(per[c]):
            lines.append("\t".join([c if (j == 0 or every_line) else "", name, str(m), str(l), str(p)]))
    assert len(lines) == 256
    return lines


def user_sounds():
    out = []
    for n in range(512):
        out.append("\t".join(["Usersounds" if n == 0 else "", "Usersound %d" % (n + 1), "121", str(64 + n // 128),
                              str(n % 128)]))
    return out


def kit_lines(kits):
    return ["\t".join([n, str(m), str(l), str(p)]) for (n, m, l, p) in kits]


def note_name(n):
    return PERC.get(n, "Perc %d" % n)


def drum_names(kits, number_one=False, full=None):
    """One line per kit: "p name", a base marker, a few notes of its own."""
    lines = []
    marks = ["+", "++", "+++"]
    for i, (n, m, l, p) in enumerate(kits):
        head = "%d %s" % (1 if number_one else p, n)
        if full and i in full:
            lines.append("\t".join([head] + ["%d %s" % (k, note_name(k)) for k in range(0, 89)]))
        else:
            lines.append("\t".join([head, marks[i % 3], "36 Kick %d" % (i + 1), "38 Snare %d" % (i + 1)]))
    return lines


def user_drum_names(count):
    lines = ["\t".join(["0 User DrumKit 1"] + ["%d %s" % (k, note_name(k)) for k in range(13, 85)])]
    for i in range(1, count):
        lines.append("\t".join(["%d User DrumKit %d" % (i, i + 1), "+"]))
    return lines


def programs(count, lo, hi, avoid=(47,)):
    pool = [p for p in range(lo, hi + 1) if p not in avoid]
    chosen = spread(pool, count)
    # The lowest and highest program are part of the list.
    chosen[-1] = pool[-1]
    return chosen


def kits_on(msb, count, lo, hi, tag, named=None, lsb=0):
    named = named or {}
    # A kit on 120/0 leaves the General MIDI kits' programs to the GM/XG
    # list, so that a strip the converter moved there is named by that kit.
    gm = {p for p, _ in GM_KITS} if (msb, lsb) == (120, 0) else set()
    progs = programs(count, lo, hi, avoid={47} | gm)
    # A named kit's program is part of the list: it takes the place of the nearest one.
    for want in named:
        if want not in progs and lo <= want <= hi:
            near = min((q for q in progs if q not in named), key=lambda q: abs(q - want))
            progs[progs.index(near)] = want
    progs.sort()
    return [(named.get(p, "%s Kit %d" % (tag, p)), msb, lsb, p) for p in progs]


def gmxg_kits():
    return [(n, 120, 0, p) for p, n in GM_KITS] + [(n, 127, 0, p) for p, n in XG_KITS]


def write(folder, groups, user_kits):
    for name, (sounds, kits, number_one) in groups.items():
        write_set_list(folder, name + "_Sounds", sounds)
        if kits is not None:
            write_set_list(folder, name + "_Drums", kit_lines(kits))
            full = {0, 1, 6} if name == "GMXG" else None
            write_set_list(folder, name + "_DrumNames", drum_names(kits, number_one, full))
    write_set_list(folder, "User_DrumNames", user_drum_names(user_kits))


def pa4x():
    piano = [("Piano", "Konzert Fluegel", 121, 13, 0), ("Piano", "Italian Piano", 121, 14, 0)]
    piano += [("Piano", "Piano %d" % (i + 1), 121, 20 + i % 20, i // 20 + 1) for i in range(40)]
    samples = piano + [("E.Piano", "Studio E.Piano 1", 121, 13, 4), ("Orgel", "Digit.Zugriegel", 121, 127, 16),
                       ("SFX", "Sound 9-0-000", 9, 0, 0)]
    banks = [(121, l) for l in range(1, 52)] + [(99, l) for l in range(0, 18)]
    factory = bank_sounds(PA4X_CATS, 1137, banks, 0, 127, samples, every_line=True,
                          avoid={(99, l, 126) for l in range(18)})
    legacy_banks = [(121, l) for l in list(range(1, 30)) + [31, 32, 33, 35, 36, 44]]
    legacy = bank_sounds(PA4X_CATS, 329, legacy_banks, 0, 126, every_line=True)
    fk = kits_on(120, 75, 0, 126, "Pa4X", {52: "Pop Kit 1 Amb"}) + kits_on(100, 27, 0, 26, "Musikant") + \
        [("Musikant Spezial", 99, 0, 126), ("Tusche ST", 99, 1, 126)]
    lk = kits_on(120, 18, 1, 125, "Legacy")
    write("Pa4Xm", {"Factory": (factory, fk, False), "Legacy": (legacy, lk, False),
                    "GMXG": (gm_sounds(PA4X_GM, True), gmxg_kits(), False), "User": (user_sounds(), None, False)}, 256)


def pa5x():
    samples = [("Piano", "Österr.Grand 1", 121, 20, 0), ("Piano", "Italien Grand 1", 121, 16, 0),
               ("Orgel", "Digit.Zugriegel", 121, 127, 16), ("Schlagzeug", "Musikant Spezial", 99, 0, 126),
               ("Schlagzeug", "Tusche ST", 99, 1, 126)]
    banks = [(121, l) for l in range(1, 64)] + [(99, l) for l in range(0, 60)]
    factory = bank_sounds(PA5X_CATS, 1195, banks, 0, 127, samples)
    legacy_banks = [(121, l) for l in list(range(1, 40)) + [44]] + [(99, l) for l in list(range(0, 9)) + [11, 12]]
    legacy = bank_sounds(PA5X_LEGACY, 699, legacy_banks, 0, 126, avoid={(99, l, 126) for l in range(13)})
    fk = kits_on(120, 93, 0, 123, "Pa5X", {52: "Pop Kit 1 Amb"}) + kits_on(100, 27, 0, 26, "Musikant")
    lk = kits_on(120, 19, 7, 125, "Legacy")
    write("Pa5Xm", {"Factory": (factory, fk, True), "Legacy": (legacy, lk, True),
                    "GMXG": (gm_sounds(PA5X_GM, False), gmxg_kits(), False), "User": (user_sounds(), None, False)}, 256)


def pa700_like(folder, factory_count, factory_lsbs, legacy_count, factory_kits, gm_cats, musikant):
    samples = [("Organ", "DRAWBARS", 121, 127, 16)]
    factory = bank_sounds(PA_EN, factory_count, [(121, l) for l in factory_lsbs], 0, 114, samples)
    legacy_banks = [(121, l) for l in list(range(1, 40)) + [42, 44]]
    legacy = bank_sounds(PA_EN, legacy_count, legacy_banks, 1, 121)
    fk = kits_on(120, factory_kits, 1, 123, folder, {52: "Pop Kit 1 Amb"})
    lk = kits_on(120, 19, 7, 125, "Legacy")
    groups = {"Factory": (factory, fk, False)}
    if musikant:
        ms = [("Akkordeon", "Musikant Spezial", 99, 0, 126), ("Akkordeon", "Tusche ST", 99, 1, 126)]
        groups["Musikant"] = (bank_sounds(PA1000_MUSIKANT, 216, [(99, l) for l in range(18)], 0, 126, ms),
                              kits_on(100, 27, 0, 26, "Musikant"), False)
    groups["GMXG"] = (gm_sounds(gm_cats, False), gmxg_kits(), False)
    groups["Legacy"] = (legacy, lk, False)
    groups["User"] = (user_sounds(), None, False)
    write(folder, groups, 128)


def main():
    pa4x()
    pa5x()
    pa700_like("Pa700", 534, list(range(1, 46)) + [127], 505, 68, PA700_GM, False)
    pa700_like("Pa1000", 575, list(range(1, 46)) + [51, 127], 502, 71, PA1000_GM, True)


if __name__ == "__main__":
    main()
