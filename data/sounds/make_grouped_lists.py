#!/usr/bin/env python3
"""Writes the built-in lists of the multi-bank Korg sets and the Miditemp MP11:
PA-800, Pa2Xpro, Pa500 Musikant, Pa3X Musikant, Pa900 Musikant, Kronos, MP11
(one folder per set, see README.md).

Real are the category names and their order, the sizes, the bank numbers, the
kit programs and the named kits, the first lines and the sample lines below;
user sounds ("Usersound n") and user kits ("User Drumkit n") follow their
rule. Every other sound, kit and note name is a neutral generated one.
Run from this folder: python3 make_grouped_lists.py
"""
from make_lists import GM_PERCUSSION, GM2_PERCUSSION_EXTRA, write_set_list

PERC = dict(GM_PERCUSSION)
PERC.update(GM2_PERCUSSION_EXTRA)


def note_name(n):
    return PERC.get(n, "Perc %d" % n)


def ranges(*spans):
    out = []
    for s in spans:
        if isinstance(s, tuple):
            out.extend(range(s[0], s[1] + 1))
        else:
            out.append(s)
    return out


GM_KITS = {0: "Standard Kit GM", 8: "Room Kit GM", 16: "Power Kit GM", 24: "Electro Kit GM", 25: "Analog Kit GM",
           32: "Jazz Kit GM", 40: "Brush Kit GM", 48: "Orchestra Kit GM", 56: "SFX Kit GM"}
XG_ORDER = [0, 9, 8, 16, 24, 25, 32, 48, 40, 17]
XG_NAMES = ["Standard Kit1 XG", "Standard Kit2 XG", "Room Kit XG", "Rock Kit XG", "Electro Kit XG", "Analog Kit XG",
            "Jazz Kit1 XG", "Jazz Kit2 XG", "Brush Kit XG", "Classic Kit XG"]


def kit_names(programs, special):
    names = []
    for p in programs:
        names.append(special.get(p, GM_KITS.get(p, "Drum Kit %d" % p)))
    return names


def full_notes(lo=13, hi=84):
    return ["%d %s" % (n, note_name(n)) for n in range(lo, hi + 1)]


def drum_note_lines(programs, names, bases=(0, 8, 40), marks=None):
    """Base kits first with every note, then the others with a marker.
    `marks`: the marker of each further kit in order ("+", "++", "+++", or
    None for a kit with every note of its own); by default they take turns."""
    by = dict(zip(programs, names))
    lines = []
    for b in bases:
        if b in by:
            lines.append("\t".join(["%d %s" % (b, by[b].rstrip())] + full_notes()))
    turns = ["+", "++", "+++"]
    k = 0
    for i, p in enumerate(programs):
        if p in bases:
            continue
        mark = turns[i % 3] if marks is None else marks[k]
        k += 1
        if mark is None:
            lines.append("\t".join(["%d %s" % (p, by[p].rstrip())] + full_notes()))
        else:
            lines.append("\t".join(["%d %s" % (p, by[p].rstrip()), mark, "%d %s %d" % (36, "Kick", p)]))
    return lines


def user_lines(count, lsbs, cat="Usersounds", named=0, named_cat="Musikant", every_line=False):
    out = []
    n = 0
    for lsb in lsbs:
        for p in range(128):
            n += 1
            if n > count:
                return out
            if n <= named:
                c = named_cat if (n == 1 or every_line) else ""
                out.append("\t".join([c, "Musikant %d" % n, "121", str(lsb), str(p)]))
            else:
                c = cat if (n == 1 or n == named + 1 or every_line) else ""
                out.append("\t".join([c, "Usersound %d" % n, "121", str(lsb), str(p)]))
    return out


def banked_sounds(cats, total, lsb_max, samples, every_line=False, extra_lsbs=(), category_of=None,
                  spread_lsbs=False, sort_names=False):
    """`samples`: (category, name, msb, lsb, program) lines, placed first in
    their category. The other lines use each (lsb, program) pair once: every
    program's LSB-0 pair first, then LSB 1, 2 ... (with `spread_lsbs` the
    pairs after LSB 0 are taken evenly from LSB 1 up to `lsb_max`); a pair's
    category is chosen by its program. With `sort_names` every category lists
    its lines, the samples among them, in ascending order of their names."""
    used = {(s[3], s[4]) for s in samples}
    pairs = [(l, p) for l in list(range(0, lsb_max + 1)) + list(extra_lsbs) for p in range(128)]
    pairs = [x for x in pairs if x not in used]
    need = total - len(samples)
    if spread_lsbs:
        first = [x for x in pairs if x[0] == 0]
        rest = [x for x in pairs if x[0] != 0]
        more = need - len(first)
        chosen = first + [rest[(i * (len(rest) - 1)) // (more - 1)] for i in range(more)]
    else:
        chosen = pairs[:need]
    per = {c: [] for c in cats}
    for s in samples:
        per[s[0]].append((s[1], s[2], s[3], s[4]))
    count = {c: 0 for c in cats}
    generated = {c: [] for c in cats}
    for (l, p) in chosen:
        c = (category_of or {}).get(p, cats[(p * len(cats)) // 128])
        count[c] += 1
        generated[c].append(("%s %03d" % (c, count[c]), 121, l, p))
    lines = []
    for c in cats:
        entries = per[c] + sorted(generated[c])
        if sort_names:
            entries.sort(key=lambda e: e[0])
        for j, (name, m, l, p) in enumerate(entries):
            shown = c if (j == 0 or every_line) else ""
            lines.append("\t".join([shown, name, str(m), str(l), str(p)]))
    return lines


PA_EN = ["Accordion", "Bass", "Brass", "Digit.Drawbars", "Drum & Perc.", "E.Piano", "Guitar", "Mallet & Bell", "Organ",
         "Piano", "Sax", "SFX", "Strings & Vocal", "Synth 1", "Synth 2", "Trumpet & Trbn.", "Woodwind"]


def pa800():
    # "Ac. Piano Dark" (LSB 2) is the first sound of program 0 in list order:
    # the program's other sounds stand with it under "Piano". "Dark Organ 1V."
    # is the one pair the set holds twice, behind the drawbar sound of MSB 123.
    # The LSBs run from 0 to 36, and each category lists its names in
    # ascending order.
    samples = [("Accordion", "2 Voices Musette", 121, 16, 21), ("Digit.Drawbars", "Digital Drawbars", 123, 7, 16),
               ("Organ", "Dark Organ 1V.", 121, 7, 16), ("Piano", "Ac. Piano Dark", 121, 2, 0)]
    s = banked_sounds(PA_EN, 972, 36, samples, category_of={0: "Piano"}, spread_lsbs=True, sort_names=True)
    progs = ranges((0, 19), (24, 28), (30, 35), (40, 44), 48, 50, 51, 56, 57, (64, 68), (72, 76), 89, 90, 96, 97,
                   (117, 123), 125)
    names = kit_names(progs, {3: "Ambient Kit RX", 125: "Brush Kit 1 "})
    shown = [n.rstrip() for n in names]
    shown[3] = "Ambient Kit"
    return s, user_lines(256, [64, 65]), progs, names, shown


def pa2x():
    samples = [("Accordion", "2 Voices Musette", 121, 16, 21), ("Digit.Drawbars", "Digital Drawbars", 123, 7, 16)]
    s = banked_sounds(PA_EN, 1010, 36, samples)
    # "DNC" repeats twenty sounds of other categories.
    dnc = [l for l in s if not l.startswith("Digit") and "\t121\t" in l][::50][:20]
    for j, l in enumerate(dnc):
        f = l.split("\t")
        s.append("\t".join(["DNC" if j == 0 else "", f[1], f[2], f[3], f[4]]))
    progs = ranges((0, 19), (24, 28), (30, 35), (40, 44), 48, 50, 51, (56, 58), (64, 68), (72, 76), 89, 90, 96, 97,
                   (117, 123), 125)
    names = kit_names(progs, {125: "Brush Kit 1 "})
    shown = [n.rstrip() for n in names]
    shown[3] = "Ambient Kit"
    shown[37] = "Bdrum & Sdrum"
    return s, user_lines(256, [64, 65]), progs, names, shown


PA500_CATS = ["Piano", "E.Piano", "Akkordeon", "Orgel", "Gitarre", "Streicher Chor", "Blech Solo", "Blech Ensemble",
              "Saxophon", "Holzblaeser", "Synth", "Bass", "Percussion", "Spezial"]


def pa500():
    samples = [("Piano", "Konzert Fluegel", 121, 3, 0)]
    s = banked_sounds(PA500_CATS, 997, 46, samples)
    progs = ranges((0, 19), (24, 28), (30, 37), (40, 46), 48, 50, 51, 56, (64, 67), (72, 74), (89, 93), 96, 97, 117,
                   (120, 123), 125)
    names = kit_names(progs, {0: "Std. GM Kit RX", 8: "Raum Kit GM", 37: "2nd Line Kit", 125: "Brush Kit 1 "})
    shown = [n.rstrip() for n in names]
    shown[3] = "Akustik Kit"
    shown[47] = "i30 Perc.Kit"
    shown[48] = "HipHop Kit RX"
    shown[61] = "Electro Kit"
    return s, user_lines(128, [64]), progs, names, shown


PA3X_CATS = ["Akkordeon", "Bass", "Blaeser", "Blechblaeser", "Chor", "Drawbars", "Drums", "E.Gitarre", "E.Piano",
             "Ensemble", "Flöten", "Gitarre", "Harmonika", "Holz", "Keyboard", "Mallets", "Orgel", "Pads", "Piano",
             "Saxophon", "SFX", "Streicher", "Synth", "Trompete", "Welt"]


def pa3x():
    samples = [("Akkordeon", "2 Stimm. Musette", 121, 16, 21)]
    s = banked_sounds(PA3X_CATS, 1302, 53, samples, every_line=True)
    s.append("Welt\tWelt Spezial\t121\t127\t0")
    progs = ranges((0, 28), (30, 46), (48, 51), (56, 60), (64, 69), (72, 77), (80, 82), (88, 90), (93, 101),
                   (103, 110), (117, 127))
    return s, user_lines(512, [64, 65, 66, 67]), progs, kit_names(progs, {})


def pa900_headers():
    kinds = ["Piano", "E.Piano", "Mallet", "Accordion", "Harmonica", "Organ", "Guitar", "Strings", "Vocal", "Brass",
             "Trumpet", "Sax", "Woodwind", "Synth", "Bass", "Drum & SFX"]
    out = ["Factory " + k for k in kinds] + ["Legacy " + k for k in kinds] + ["GM " + k for k in kinds[:14]]
    out.append("GM SFX")
    return out


def pa900():
    heads = pa900_headers()
    counts = [24] + [26] * 46
    extra = 1201 - sum(counts)
    i = 1
    while extra != 0:
        step = 1 if extra > 0 else -1
        counts[i] += step
        extra -= step
        i = i % 46 + 1
    lines = []
    pairs = [(l, p) for l in range(128) for p in range(128)]
    k = 0
    for h, n in zip(heads, counts):
        lines.append(h)
        for j in range(n):
            l, p = pairs[k]
            k += 1
            name = "Grand Piano RX" if k == 1 else "%s %02d" % (h.split(" ", 1)[1], j + 1)
            if k == 1:
                l, p = 10, 0
            lines.append("%s\t121\t%d %d" % (name, l, p))
    progs = ranges((0, 19), (24, 28), (30, 35), (40, 44), (48, 51), (56, 60), (64, 69), (72, 76), 89, 90, 96, 97,
                   (117, 123), 125)
    users = user_lines(512, [64, 65, 66, 67], named=162)
    return lines, users, progs, kit_names(progs, {})


def write_pa(folder, sounds, users, progs, names, shown=None, xg=False, extra_split=None, user_kits=64,
             user_kit_names=None, gm2_count=None, extra_count=None, named_user_kits=0, user_kit_notes=None,
             kit_marks=None):
    write_set_list(folder, "GM2_Sounds", sounds)
    write_set_list(folder, "User_Sounds", users)
    drum = ["%d %s" % (p, n) for p, n in zip(progs, names)]
    shown = shown or [n.rstrip() for n in names]
    lb = list(shown)
    if xg:
        drum += ["%d %s" % (p, n) for p, n in zip(XG_ORDER, XG_NAMES)]
        lb += XG_NAMES
        xg_lines = drum_note_lines(XG_ORDER, XG_NAMES, bases=(0, 9, 8))
        write_set_list(folder, "XG_DrumSets", xg_lines)
    write_set_list(folder, "DrumSets", drum)
    write_set_list(folder, "LB_Drums", lb)
    if extra_split is None:
        write_set_list(folder, "GM2_DrumSets", drum_note_lines(progs, names, marks=kit_marks))
    else:
        base = {p: n for p, n in zip(progs, names) if p in (0, 8, 40)}
        low = [(p, n) for p, n in zip(progs, names) if p < 64 or p in base]
        high = [(p, n) for p, n in zip(progs, names) if p >= 64]
        gm2 = drum_note_lines([p for p, _ in low], [n for _, n in low])
        ext_p = [0, 8, 40] + [p for p, _ in high]
        ext_n = [base[0], base[8], base[40]] + [n for _, n in high]
        ext = drum_note_lines(ext_p, ext_n)
        while len(ext) < extra_count:
            ext.append(ext[-1])
        assert len(gm2) == gm2_count, (folder, len(gm2))
        assert len(ext) == extra_count, (folder, len(ext))
        write_set_list(folder, "GM2_DrumSets", gm2)
        write_set_list(folder, "Extra_DrumSets", ext)
    names_u = user_kit_names or ["User Drumkit %d" % (n + 1) for n in range(user_kits)]
    write_set_list(folder, "LB_UserDrums", names_u)
    # The first user kits' lines carry the names the list shows for them.
    heads = ["%d %s" % (n, names_u[n] if n < named_user_kits else "User DrumKit %d" % (n + 1)) for n in range(user_kits)]
    named = user_kit_notes or {}
    ud = ["\t".join([heads[0]] + ["%d %s" % (n, named.get(n, note_name(n))) for n in range(13, 85)])]
    ud += ["%s\t+" % heads[n] for n in range(1, user_kits)]
    write_set_list(folder, "User_DrumSets", ud)


# ---------------------------------------------------------------------------
# Miditemp MP11

MP11_FAMILY = (["Ac. Piano"] * 2 + ["El. Piano"] + ["Ac. Piano"] + ["El. Piano"] * 2 + ["Chromatic Perc."] * 10 +
               ["Organ"] * 5 + ["Accordion"] + ["Harmonica"] + ["Accordion"] + ["Guitar"] * 3 + ["Bass"] + ["Guitar"] * 4 + ["Bass"] * 8 +
               ["Strings"] * 7 + ["Percussive"] + ["Ensemble"] * 4 + ["Choir"] * 3 + ["Orchestra Hit"] +
               ["Brass"] * 4 + ["Reed"] + ["Brass"] * 3 + ["Reed"] * 8 + ["Pipe"] * 8 + ["Synth Lead"] * 8 + ["Synth Pad"] * 8 +
               ["Synth FX"] * 8 + ["Ethnic"] * 8 + ["Percussive"] * 8 + ["SFX"] * 8)
MP11_KITS = [(0, "Standard Set 1"), (1, "Standard Set 2"), (2, "Standard Set 3"), (3, "Standard Set 4"),
             (4, "Standard Set 5"), (5, "Standard Set 6"), (6, "Standard Set 7"), (7, "Standard Set 8"),
             (8, "Room Set"), (16, "Power Set"), (24, "Electronic Set"), (25, "TR-808 Set"), (26, "Dance Set"),
             (27, "CR-78 Set"), (28, "TR-606 Set"), (29, "TR-707 Set"), (30, "TR-909 Set"), (32, "Jazz Set"),
             (33, "Jazz Set 2"), (40, "Brush Set"), (48, "Orchestra Set"), (49, "Ethnic Set"), (50, "Kick & Snare"),
             (53, "Asia Set"), (56, "SFX Set"), (127, "CM-64/32 Set")]


def mp11():
    assert len(MP11_FAMILY) == 128, len(MP11_FAMILY)
    variations = {}
    extra = 316 - 128
    p = 0
    while extra > 0:
        variations[p] = variations.get(p, 0) + 1
        extra -= 1
        p = (p + 3) % 128
    lines = []
    for p in range(128):
        cat = MP11_FAMILY[p]
        lines.append("\t".join([cat, "St.GrandPiano" if p == 0 else "%s %d" % (cat, p + 1), "0", str(p + 1)]))
        msbs = sorted({(8 if p == 4 else 1 + (p * 7 + k * 5) % 40) for k in range(variations.get(p, 0))})
        k = 1
        while len(msbs) < variations.get(p, 0):
            if k not in msbs:
                msbs.append(k)
            k += 1
        for m in sorted(msbs):
            name = "Detuned EP 1" if (p == 4 and m == 8) else "%s %d v%d" % (cat, p + 1, m)
            lines.append("\t".join([cat, name, str(m), str(p + 1)]))
    kits = ["%d %s" % (p, n) for p, n in MP11_KITS]
    notes = ["\t".join(["0 Standard Set 1"] + full_notes(27, 87))]
    for p, n in MP11_KITS[1:]:
        if p in (56, 127, 48):
            notes.append("\t".join(["%d %s" % (p, n)] + full_notes(27, 87)))
        else:
            notes.append("%d %s\t+\t36 Kick %d" % (p, n, p))
    return lines, kits, notes


# ---------------------------------------------------------------------------
# Korg Kronos

GM2_KRONOS_KITS = [(0, "GM2 Standard"), (8, "GM2 Room"), (16, "GM2 Power"), (24, "GM2 Electronic"),
                   (25, "GM2 Analog"), (32, "GM2 Jazz"), (40, "GM2 Brush"), (48, "GM2 Orchestra"), (56, "GM2 SFX")]
KRONOS_CATS = [("Keyboard", "A.Piano"), ("Keyboard", "E.Piano"), ("Organ", "Drawbar"), ("Bell/Mallet", "Mallet"),
               ("Guitar", "Acoustic"), ("Bass", "Synth"), ("Strings", "Ensemble"), ("Brass", "Section"),
               ("Woodwind", "Reed"), ("Lead Synth", "Lead"), ("Slow Synth", "Pad"), ("Fast Synth", "Arp"),
               ("Drums", "Kit"), ("SFX", "Hit"), ("Vocal", "Choir"), ("Motion", "Sequence")]


def kronos_cats(n):
    """n category and sub-category pairs: the named ones, then neutral ones."""
    return (KRONOS_CATS + [("Category %d" % (i + 1), "Sub %d" % (i + 1)) for i in range(len(KRONOS_CATS), n)])[:n]


def kronos_gm2(ncats=37):
    cats = kronos_cats(ncats)
    lines = ["Keyboard\tA.Piano\tAcoustic Piano\t121\t0\t1"]
    n = 1
    for lsb in range(10):
        for p in range(128):
            if len(lines) >= 256 or (lsb == 0 and p == 0):
                continue
            if lsb > 0 and p % 10 != lsb - 1:
                continue
            c, s = cats[(p * len(cats)) // 128]
            lines.append("\t".join([c, s, "GM2 %s %d-%d" % (s, lsb, p + 1), "121", str(lsb), str(p + 1)]))
    # Fill up to 256 with further LSB 0 variations of the low programs.
    p = 0
    while len(lines) < 256:
        lsb = 9
        c, s = cats[(p * len(cats)) // 128]
        line = "\t".join([c, s, "GM2 %s x%d" % (s, p + 1), "121", str(lsb), str(p + 1)])
        if line not in lines:
            lines.append(line)
        p += 1
    return lines[:256]


def kronos_banks(lsbs, tag, ncats, first=None):
    """Bank lines; `first`: the name of the first bank's program 0."""
    cats = kronos_cats(ncats)
    out = []
    for lsb in lsbs:
        for p in range(128):
            c, s = cats[(p * len(cats)) // 128]
            out.append("\t".join(["%s_%s" % (c, s), "%s %s %d-%d" % (tag, s, lsb, p), str(p), str(lsb)]))
    if first:
        out[0] = "\t".join(["Keyboard_A.Piano", first, "0", str(lsbs[0])])
    return out


KRONOS_KITS = ['Trance Kit', 'House Kit', 'Hard House Kit', 'Psycho/Chill Kit', 'Hip Hop Kit', 'Mashed Kit', 'Tricki Kit', 'Electro Rock Kit', 'Nu Style Kit', 'Insane FX Kit', "Drum'n'Bass Kit", 'Studio Standard Kit (Mono)', 'Acoustic Pop Kit (Mono)', 'Wild Rock Kit (Mono)', 'New Processed Kit (Mono)', 'Jazz/Brush Kit (Mono)', 'Funk Kit (Mono)', 'Orch./Ethnic Kit (Mono)', 'Original Perc Kit (Mono)', 'Brazilian Perc Kit (Mono)', 'Cuban Perc Kit (Mono)', 'Studio Standard Kit', 'Acoustic Pop Kit', 'Wild Rock Kit', 'New Processed Kit', 'Jazz/Brush Kit', 'Funk Kit', 'Orch./Ethnic Kit', 'Original Perc. Kit', 'Brazilian Perc. Kit', 'Cuban Perc. Kit', 'Conga Variation Kit', 'Misc. Perc. Kit', 'Rap/Gospel Hits', 'DJ Set', 'Industry/Vocoder Set', 'Vinyl Loop Kit', 'BD/SD/Cym Kit 1', 'BD/SD/Cym Kit 2', 'Cymbal Kit', 'JazzAmbi Kit Dry', 'JazzAmbi Kit Amb1', 'JazzAmbi Kit Amb2', 'JazzAmbi Kit Amb3', 'RockAmbi Kit SnOn Dry', 'RockAmbi Kit SnOn Amb1', 'RockAmbi Kit SnOn Amb2', 'RockAmbi Kit SnOn Amb3', 'RockAmbi Kit SnOff Dry', 'RockAmbi Kit SnOff Amb1', 'RockAmbi Kit SnOff Amb2', 'RockAmbi Kit SnOff Amb3', 'Human Beat Box Kit', 'Urban Hip Hop Kit', 'R&B Kit', 'NuHop Kit', 'Granular Acid Kit', 'Granular 80008 Kit', 'Granular 90009 Kit', 'Tekno Klub Kit', 'Mad Analog Kit', 'Acoustik Freak Kit', 'Middle East Perc. Kit', 'Cajon Kit', 'Djembe Kit', 'Darabukka 9" Kit', 'Darabukka 10" Kit', 'Darabukka Perc. Kit', 'Tar Perc. Kit', 'Daf 21" Perc. Kit', 'Daf 16" Perc. Kit', 'Bendir 14" Perc. Kit', 'Doyra 15" Perc. Kit', 'Tabil Perc. Kit', 'Rek Perc. Kit 1', 'Rek Perc. Kit 2', 'Sagat Perc. Kit 1', 'Sagat Perc. Kit 2']


def kronos_kit_names():
    names = KRONOS_KITS
    assert len(names) == 78
    return names


NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def kronos_note(n):
    return "%s%d" % (NOTE_NAMES[n % 12], n // 12 - 2)


def kronos_drumset(k):
    if k <= 16:
        count = 93 + (k % 8)
        return ["%s\t%s %02d" % (kronos_note(28 + i), "Hi-Hat Dance" if i % 2 else "Drum", (i + k) % 100)
                for i in range(count)]
    if k == 17:
        return ["%s\tPerc %d" % (kronos_note(n), n) for n in range(45, 121)]
    return ["E0\tHi-Hat WS-Closed b"]


def main():
    s, u, progs, names, shown = pa800()
    assert len(s) == 972 and len(progs) == 63
    write_pa("PA800", s, u, progs, names, shown=shown, user_kits=64)
    s, u, progs, names, shown = pa2x()
    assert len(s) == 1030 and len(progs) == 64
    # The first user kit of the Pa2Xpro and Pa500 names its lowest and highest note.
    user_notes = {13: "Surdo Mute", 84: "Bell Tree"}
    # The Pa2Xpro's kits: 40 on the first base kit, 8 on the second, 11 on the third, 2 with notes of their own.
    write_pa("PA2X", s, u, progs, names, shown=shown, user_kit_notes=user_notes,
             kit_marks=["+"] * 40 + ["++"] * 8 + ["+++"] * 11 + [None] * 2)
    s, u, progs, names, shown = pa500()
    assert len(s) == 997 and len(progs) == 64
    # The Pa500 Musikant's: 39, 8 and 12 on the three base kits, 2 with notes of their own.
    write_pa("PA500m", s, u, progs, names, shown=shown, user_kit_notes=user_notes,
             kit_marks=["+"] * 39 + ["++"] * 8 + ["+++"] * 12 + [None] * 2)
    s, u, progs, names = pa3x()
    assert len(s) == 1303 and len(progs) == 101
    write_pa("Pa3Xm", s, u, progs, names, xg=True, extra_split=True, user_kits=128, gm2_count=55, extra_count=50)
    s, u, progs, names = pa900()
    assert len(s) == 1248 and len(progs) == 68
    musikant = (["Entertn. Kit RX"] + ["Musikant Kit %d" % (n + 1) for n in range(1, 8)] + ["Groove Kit"] +
                ["User Drumkit %d" % (n + 1) for n in range(9, 128)])
    write_pa("Pa900m", s, u, progs, names, xg=True, extra_split=True, user_kits=128, user_kit_names=musikant,
             gm2_count=45, extra_count=26, named_user_kits=9)
    s, kits, notes = mp11()
    assert len(s) == 316 and len(kits) == 26
    write_set_list("MiditempMP11", "GM2_Sounds", s)
    write_set_list("MiditempMP11", "DrumSetsList", kits)
    write_set_list("MiditempMP11", "GM2_DrumSets", notes)
    write_set_list("KorgKronos", "GM2_Sounds", kronos_gm2())
    write_set_list("KorgKronos", "Presets", kronos_banks(range(6), "Preset", 39))
    write_set_list("KorgKronos", "Presets2015", kronos_banks(range(6), "Preset15", 38, first="Berlin Grand SW2 U.C."))
    write_set_list("KorgKronos", "User", kronos_banks(range(8, 14), "User", 39))
    write_set_list("KorgKronos", "User2015", kronos_banks(list(range(8, 14)) + [15, 16], "User15", 39))
    write_set_list("KorgKronos", "LB_Drums", kronos_kit_names())
    write_set_list("KorgKronos", "GM2_DrumSets",
                   ["\t".join(["%d %s" % (p, n)] + ["%d SD Wood %d pp" % (36 + i, i)])
                    for i, (p, n) in enumerate(GM2_KRONOS_KITS)][:2] +
                   ["%d %s\t+\t%d Kick %d" % (p, n, 36, i) for i, (p, n) in enumerate(GM2_KRONOS_KITS)][2:])
    for k in range(78):
        write_set_list("KorgKronos", "Drumset%02d" % k, kronos_drumset(k))


if __name__ == "__main__":
    main()
