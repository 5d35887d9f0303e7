#!/usr/bin/env python3
"""Writes the built-in lists of the Roland synthesizer sets: Integra-7,
Juno-Stage, BK-9, fantom XR and SD-50 (one folder per set, see README.md).

Real are the category names, the sizes, the banks, the kit names the manuals
give, the sample lines below and the names made by rule (user tones, card
sounds, SRX kit prefixes); every other tone and kit name is a neutral
generated one ("SRX-05 Tone 017", "PCM Kit 3").
Run from this folder: python3 make_roland_lists.py
"""
from make_lists import GM_PERCUSSION, GM2_PERCUSSION_EXTRA, write_set_list

PERC = dict(GM_PERCUSSION)
PERC.update(GM2_PERCUSSION_EXTRA)

GM2_KIT_PROGRAMS = [0, 8, 16, 24, 25, 32, 40, 48, 56]
GM2_KITS = ["GM2 Standard", "GM2 Room", "GM2 Power", "GM2 Electric", "GM2 Analog", "GM2 Jazz", "GM2 Brush",
            "GM2 Orchestra", "GM2 SFX"]
# Variations per LSB of the 256 GM2 tones: LSB 0 holds every program.
GM2_PER_LSB = [128, 64, 31, 18, 7, 4, 1, 1, 1, 1]


def notes(lo=27, hi=87):
    return ["%d %s" % (n, PERC.get(n, "Perc %d" % n)) for n in range(lo, hi + 1)]


def named_first_notes(lines, lo, named):
    """The first kit line with its notes from `lo` on, `named` giving the
    instruments the list is known to begin with."""
    head = lines[0].split("\t", 1)[0]
    lines[0] = "\t".join([head] + ["%d %s" % (n, named.get(n, PERC.get(n, "Perc %d" % n))) for n in range(lo, 88)])
    return lines


def kit_note_lines(programs, names, plus_after_first=True):
    out = []
    for i, (p, n) in enumerate(zip(programs, names)):
        if i == 0 or not plus_after_first:
            out.append("\t".join(["%d %s" % (p, n)] + notes()))
        else:
            out.append("\t".join(["%d %s" % (p, n), "+"]))
    return out


def gm2_pairs():
    """(lsb, program) of the 256 GM2 tones: LSB 0 all programs; higher LSBs
    spread, every one of LSB 1-3 holding program 0 or 127 as the lists say."""
    pairs = [(0, p) for p in range(128)]
    for lsb, count in enumerate(GM2_PER_LSB[1:], start=1):
        if count == 1:
            progs = [127]
        else:
            progs = sorted({(i * 128) // count for i in range(count - 1)} | {127})
            k = 1
            while len(progs) < count:
                if k not in progs:
                    progs.append(k)
                k += 1
            progs = sorted(progs)
        pairs += [(lsb, p) for p in progs]
    return pairs


def gm2_name(lsb, p):
    special = {(0, 0): "Piano 1", (1, 0): "Piano 1 w", (3, 127): "Explosion", (2, 127): "Machine Gun",
               (1, 127): "Lasergun"}
    if (lsb, p) in special:
        return special[(lsb, p)]
    return "GM2 Tone %d-%03d" % (lsb, p + 1)


def cat_of(p, cats):
    return cats[(p * len(cats)) // 128]


# ---------------------------------------------------------------------------
# Integra-7

I7_CATS = ["Ac.Bass", "Ac.Guitar", "Ac.Piano", "Accordion/Harmonica", "Beat&Groove", "Bell/Mallet", "Brass",
           "Dist.Guitar", "Drums", "E.Bass", "E.Guitar", "E.Piano", "Ensemble Strings", "Flute", "FX", "Hit", "Organ",
           "Other Keyboards", "Percussion", "Phrase", "Plucked/Stroke", "Pulsating", "Recorder", "Sax", "Sound FX",
           "Strings", "Synth Bass", "Synth Bellpad", "Synth Brass", "Synth Lead", "Synth Pad/Strings", "Synth PolyKey",
           "Synth Seq/Pop", "Vox/Choir", "Wind"]
I7_GM2 = [c for c in I7_CATS if c not in ("Beat&Groove", "Drums", "Ensemble Strings", "Phrase", "Pulsating")]
I7_PCM = [c for c in I7_CATS if c not in ("Ensemble Strings", "Phrase")]
I7_SN = [c for c in I7_CATS if c not in ("Beat&Groove", "Drums", "Ensemble Strings", "Phrase", "Sound FX")]
# Ac.Piano leads so that the first lines read as the lists do.
I7_GM2_ORDER = ["Ac.Piano"] + [c for c in I7_GM2 if c != "Ac.Piano"]
I7_PCM_ORDER = ["Ac.Piano"] + [c for c in I7_PCM if c != "Ac.Piano"]
I7_SN_ORDER = ["Ac.Piano"] + [c for c in I7_SN if c not in ("Ac.Piano", "Hit")] + ["Hit"]

SRX = [  # name, tones, first LSB
    ("SRX01", 41, 0), ("SRX02", 50, 1), ("SRX03", 128, 2), ("SRX04", 128, 3), ("SRX05", 312, 4),
    ("SRX06", 449, 7), ("SRX07", 475, 11), ("SRX08", 448, 15), ("SRX09", 414, 19), ("SRX10", 100, 23),
    ("SRX11", 42, 24), ("SRX12", 50, 26)]
SRX_KITS = [("SRX01", 79, 0), ("SRX03", 12, 2), ("SRX05", 34, 4), ("SRX06", 5, 7), ("SRX07", 11, 11),
            ("SRX08", 21, 15), ("SRX09", 12, 19)]


def tone_rows(count, msb, first_lsb, cats, prefix, first=None, last=None, one_based=True):
    rows = []
    for i in range(count):
        lsb, p = first_lsb + i // 128, i % 128
        c = cat_of(p, cats)
        name = "%s %03d" % (prefix, i + 1)
        rows.append([c, name, msb, lsb, p + (1 if one_based else 0)])
    if first:
        rows[0][0], rows[0][1] = first
    if last:
        rows[-1][0], rows[-1][1] = last
    return ["\t".join(str(x) for x in r) for r in rows]


def integra7():
    f = "RolandIntegra7"
    gm2 = []
    for lsb, p in gm2_pairs():
        gm2.append("\t".join([cat_of(p, I7_GM2_ORDER), gm2_name(lsb, p), "121", str(lsb), str(p + 1)]))
    write_set_list(f, "GM2_Sounds", gm2)
    write_set_list(f, "PCM_Sounds", tone_rows(896, 87, 64, I7_PCM_ORDER, "PCM Tone", first=("Ac.Piano", "128voicePno")))
    write_set_list(f, "ExPCM_HQ_Sounds", tone_rows(512, 97, 0, I7_PCM_ORDER, "ExPCM Tone"))
    for name, count, lsb in SRX:
        label = name[:3] + "-" + name[3:]
        write_set_list(f, name + "_Sounds", tone_rows(count, 93, lsb, I7_CATS, label + " Tone"))
    sn = tone_rows(256, 89, 64, I7_SN_ORDER, "SN-A Tone") + tone_rows(1109, 95, 64, I7_SN_ORDER, "SN-S Tone",
                                                                        last=("Hit", "LoFi Hit"))
    write_set_list(f, "SuperNATURAL_Sounds", sn)
    for k, count in zip(range(1, 6), [17, 17, 50, 12, 12]):
        write_set_list(f, "ExSN%d_Sounds" % k, tone_rows(count, 89, 95 + k, I7_SN_ORDER, "ExSN%d Tone" % k))

    def kit_list(list_name, names):
        write_set_list(f, list_name + "_DrumNames", names)
        write_set_list(f, list_name + "_DrumSets", kit_note_lines(range(len(names)), names))

    pcm = ["PopDrumSet 1"] + ["PCM Kit %d" % i for i in range(2, 15)]
    kit_list("PCM", pcm)
    kit_list("ExPCM_HQ", ["ExPCM Kit %d" % i for i in range(1, 20)])
    kit_list("SuperNATURAL", ["SN Kit %d" % i for i in range(1, 27)])
    kit_list("ExSN6", ["SFX 1"] + ["ExSN6 Kit %d" % i for i in range(2, 8)])
    for name, count, _ in SRX_KITS:
        kit_list(name, ["%s Kit %d" % (name[:3] + "-" + name[3:], i) for i in range(1, count + 1)])
    write_set_list(f, "GM2_DrumNames", GM2_KITS)
    write_set_list(f, "GM2_DrumSets", kit_note_lines(GM2_KIT_PROGRAMS, GM2_KITS))
    user = ["%d User SuperNATURAL Kit %d" % (p, p + 1) for p in range(64)] + \
           ["%d User PCM Drum Kit %d" % (p, p + 1) for p in range(32)]
    write_set_list(f, "UserDrumSets", ["\t".join([user[0]] + notes())] + [u + "\t+" for u in user[1:]])

    # The kit rows of each bank group: name, MSB, LSB, program (0-based).
    def rows(items):
        return ["\t".join([n, str(m), str(l), str(p)]) for n, m, l, p in items]
    write_set_list(f, "GM2_Kits", rows([(n, 120, 0, p) for n, p in zip(GM2_KITS, GM2_KIT_PROGRAMS)]))
    write_set_list(f, "PCM_Kits", rows([(n, 86, 64, p) for p, n in enumerate(pcm)] +
                                       [("ExPCM Kit %d" % (p + 1), 96, 0, p) for p in range(19)]))
    srx = []
    for name, count, lsb in SRX_KITS:
        label = name[:3] + "-" + name[3:]
        srx += [("%s: %s Kit %d" % (label, label, p + 1), 92, lsb, p) for p in range(count)]
    write_set_list(f, "SRX_Kits", rows(srx))
    write_set_list(f, "SuperNATURAL_Kits", rows([("SN Kit %d" % (p + 1), 88, 64, p) for p in range(26)] +
                                                [("ExSN6: " + ("SFX 1" if p == 0 else "ExSN6 Kit %d" % (p + 1)), 88,
                                                  101, p) for p in range(7)]))
    write_set_list(f, "User_Kits", rows([("User SuperNATURAL Drumkit %d" % (p + 1), 88, 0, p) for p in range(64)] +
                                        [("User PCM Drumkit %d" % (p + 1), 86, 0, p) for p in range(32)]))
    # The same kits as the User radio lists them on a drum part, spelt "Drum Kit".
    write_set_list(f, "User_RadioKits", ["User SuperNATURAL Drum Kit %d" % (p + 1) for p in range(64)] +
                   ["User PCM Drum Kit %d" % (p + 1) for p in range(32)])


# ---------------------------------------------------------------------------
# Juno-Stage

JUNO_CATS = ["Ac.Piano", "El.Piano", "Keyboards", "Bell", "Mallet", "Organ", "Accordion", "Harmonica", "Ac.Guitar",
             "El.Guitar", "Dist.Guitar", "Bass", "Synth Bass", "Strings", "Orchestra", "Hit&Stab", "Wind", "Flute",
             "Ac.Brass", "Synth Brass", "Sax", "Hard Lead", "Soft Lead", "Techno Synth", "Pulsating", "Synth FX",
             "Other Synth", "Bright Pad", "Soft Pad", "Vox", "Plucked", "Ethnic", "Fretted", "Percussion", "Sound FX",
             "Beat&Groove", "Combination", "Init"]


def category_runs(count, runs, last_run):
    """The category of each of `count` lines in bank order: the run names of
    `runs` one after another, the last run `last_run` lines long."""
    assert all(a != b for a, b in zip(runs, runs[1:]))
    out = []
    head = count - last_run
    for i, c in enumerate(runs[:-1]):
        out += [c] * ((head * (i + 1)) // (len(runs) - 1) - (head * i) // (len(runs) - 1))
    return out + [runs[-1]] * last_run


def juno():
    """Unsorted, the lists hold 55 (Presets), 65 (GM2) and 45 (User) category runs."""
    f = "RolandJunoStage"
    presets_cats = [c for c in JUNO_CATS if c != "Init"]
    cats = category_runs(1027, presets_cats + presets_cats[:17] + ["Vox"], 3)
    pre = []
    for i in range(1027):
        name = "88StageGrand" if i == 0 else "VOCODER Ens" if i == 1026 else "Preset %04d" % (i + 1)
        pre.append("\t".join([cats[i], name, "87", str(64 + i // 128), str(i % 128)]))
    write_set_list(f, "Presets", pre)
    gm2_cats = [c for c in JUNO_CATS if c not in ("Beat&Groove", "Combination", "Techno Synth", "Init", "Sound FX")]
    pairs = sorted(gm2_pairs(), key=lambda x: (x[1], x[0]))
    tail = sum(1 for l, p in pairs if p == 127)
    cats = category_runs(256, gm2_cats + gm2_cats[:31] + ["Sound FX"], tail)
    gm2 = []
    for i, (lsb, p) in enumerate(pairs):
        name = gm2_name(lsb, p).replace("Piano 1 w", "Piano 1w") + " (GM2)"
        gm2.append("\t".join([cats[i], name, "121", str(lsb), str(p)]))
    write_set_list(f, "GM2_Sounds", gm2)
    user_cats = [c for c in JUNO_CATS if c not in ("Fretted", "Hit&Stab", "Percussion", "Sound FX", "Init")]
    cats = category_runs(256, user_cats + user_cats[:11] + ["Init"], 1)
    user = []
    for i in range(256):
        name = "Init Patch" if i == 255 else "User Tone %03d" % (i + 1)
        user.append("\t".join([cats[i], name, "87", str(i // 128), str(i % 128)]))
    write_set_list(f, "User_Sounds", user)
    write_set_list(f, "SRX_Sounds", [])
    preset_kits = ["SF Std Kit"] + ["Preset Kit %d" % i for i in range(2, 33)]
    gm2_kits = ["GM2 STANDARD", "GM2 ROOM", "GM2 POWER", "GM2 ELECTRIC", "GM2 ANALOG", "GM2 JAZZ", "GM2 BRUSH",
                "GM2 ORCHSTRA", "GM2 SFX"]
    user_kits = ["USER SF Stdl Kit"] + ["USER Kit %d" % i for i in range(2, 33)]
    kits = [(n, 86, 64, p) for p, n in enumerate(preset_kits)] + \
           [(n, 120, 0, p) for n, p in zip(gm2_kits, GM2_KIT_PROGRAMS)] + \
           [(n, 86, 0, p) for p, n in enumerate(user_kits)]
    write_set_list(f, "Kits", ["\t".join([n, str(m), str(l), str(p)]) for n, m, l, p in kits])
    write_set_list(f, "DrumSets", kit_note_lines(range(32), preset_kits, False) +
                   kit_note_lines(GM2_KIT_PROGRAMS, GM2_KITS, False))


# ---------------------------------------------------------------------------
# BK-9

BK9_CATS = [("SuperNATURAL", 22), ("Piano \u2013 E.Piano", 107), ("Organ \u2013 Accord", 104),
            ("E. Guitar \u2013 Bass", 236), ("A. Guitar", 53), ("Strings \u2013 Vocal", 164), ("Sax \u2013 Brass", 216),
            ("Synth", 312), ("Pad \u2013 Ethnic", 359), ("Percuss \u2013 Sfx", 146)]


def bk9():
    f = "RolandBK9"
    sn = [(90, 67, 0), (90, 67, 1)] + [(89, 64 + (i % 8), i // 8) for i in range(20)]
    banks = [(0, 4, p) for p in range(128)]
    banks += [(m, 4, (m * 7) % 128) for m in range(1, 117)]
    banks += [(m, 5, (m * 11) % 128) for m in range(0, 108)]
    lsb2 = [2 + (i * 81) // 28 for i in range(29)]
    banks += [(m, 2, (m * 5) % 128) for m in lsb2]
    banks += [(121, 0, p) for p in range(128)]
    # Fill up with further programs on the LSB 4 and 5 banks, each bank select once.
    used = set(banks) | set(sn) | {(110, 0, 0)}
    m = 1
    while len(banks) < 1719 - 22 - 1:
        for p in range(128):
            if len(banks) >= 1719 - 22 - 1:
                break
            for lsb in (4, 5):
                key = (m, lsb, p)
                if key not in used and len(banks) < 1719 - 22 - 1 and m <= (116 if lsb == 4 else 107):
                    banks.append(key)
                    used.add(key)
        m += 1
    banks.append((110, 0, 0))
    lines = []
    for i, (m, l, p) in enumerate(sn):
        name = ["Grand Piano 1", "Grand Piano 2"][i] if i < 2 else "SN Sound %d" % (i + 1)
        lines.append("\t".join(["SuperNATURAL" if i == 0 else "", name, str(m), str(l), str(p + 1)]))
    k = 0
    for cat, count in BK9_CATS[1:]:
        for j in range(count):
            m, l, p = banks[k]
            if (m, l, p) == (0, 4, 0):
                name = "NaturalPiano"
            elif (m, l, p) == (110, 0, 0):
                name = "Harm.Bar"
            else:
                name = "BK Sound %d-%d-%03d" % (m, l, p + 1)
            lines.append("\t".join([cat if j == 0 else "", name, str(m), str(l), str(p + 1)]))
            k += 1
    write_set_list(f, "Presets", lines)
    # Kits: rows 0..60 LSB 1-4 (LSB 1, 2 and 3 one kit each), 61..89 LSB 5, 90..94 LSB 93.
    lsb4 = [0, 3] + [p for p in range(5, 127, 2)][:55] + [127]
    kits = []
    for r, p in enumerate(lsb4[:57]):
        name = {0: "Standard New 1", 3: "New Pop"}.get(p, "Kit 4-%03d" % (p + 1))
        kits.append((name, 111, 4, p))
    kits += [("Kit 1-001", 111, 1, 0), ("Kit 2-001", 111, 2, 0), ("Kit 3-001", 111, 3, 0)]
    kits.append(("CM-64/32L", 111, 4, 127))
    kits += [("WD Std Kit" if p == 0 else "Kit 5-%03d" % (p + 1), 111, 5, p) for p in range(29)]
    kits += [("RSU1-Init" if p == 33 else "RSU Kit %d" % (p + 1), 111, 93, p) for p in (29, 30, 31, 32, 33)]
    assert len(kits) == 95
    write_set_list(f, "Drums", ["\t".join([n, str(m), str(l), str(p + 1)]) for n, m, l, p in kits])
    write_set_list(f, "DrumSets", kit_note_lines([k[3] for k in kits[:32]], [k[0] for k in kits[:32]], False))
    write_set_list(f, "DrumSets2", kit_note_lines([k[3] for k in kits[32:61]], [k[0] for k in kits[32:61]], False))
    write_set_list(f, "DrumSets5", kit_note_lines([k[3] for k in kits[61:90]], [k[0] for k in kits[61:90]], False))


# ---------------------------------------------------------------------------
# fantom XR

FANTOM_CATS = ["Ac.Brass", "Ac.Guitar", "Ac.Piano", "Accordion", "Bass", "Beat&Groove", "Bell", "Bright Pad",
               "Combination", "Dist.Guitar", "El.Guitar", "El.Piano", "Ethnic", "Flute", "Fretted", "Hard Lead",
               "Harmonica", "Hit&Stab", "Keyboards", "Mallet", "Orchestra", "Organ", "Other Synth", "Percussion",
               "Plucked", "Pulsating", "Sax", "Soft Lead", "Soft Pad", "Sound Fx", "Strings", "Synth Bass",
               "Synth Brass", "Synth Fx", "Techno Synth", "Vox", "Wind"]
GM_CAPITALS = ["Piano", "Chromatic Perc.", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass", "Reed", "Pipe",
               "Synth lead", "Synth Pad", "Synth SFX", "Ethnic", "Percussive", "SFX"]


def fantom():
    f = "Fantom"
    pre = []
    order = ["Ac.Piano"] + [c for c in FANTOM_CATS if c not in ("Ac.Piano", "Pulsating")] + ["Pulsating"]
    for b in range(8):
        for q in range(128):
            if (b, q) == (0, 0):
                c, n = "Ac.Piano", "ConcertPiano"
            elif (b, q) == (7, 127):
                c, n = "Pulsating", "Minor Thirds"
            else:
                c, n = cat_of(q, order), "Preset %s-%03d" % ("ABCDEFGH"[b], q + 1)
            pre.append("\t".join([c, n, "87", str(64 + b), str(q)]))
    write_set_list(f, "Presets", pre)
    user_order = order[:34]
    user = []
    for q in range(256):
        c, n = ("Ac.Piano", "UltimatGrand") if q == 0 else (cat_of(q % 128, user_order), "User Sound %03d" % (q + 1))
        user.append("\t".join([c, n, "87", str(q // 128), str(q % 128)]))
    write_set_list(f, "User_Sounds", user)
    write_set_list(f, "Card_Sounds", ["\t".join(["Card", "Card Programm %d" % (n + 1), "87", str(32 + n // 128),
                                                  str(n % 128)]) for n in range(256)])
    # GM2 source: 129 lines, capital tone then "lsb name" variations; the names keep a trailing blank.
    var = {}
    for lsb, p in gm2_pairs():
        if lsb:
            var.setdefault(p, []).append(lsb)
    src = []
    for p in range(128):
        cap = "Piano 1 " if p == 0 else ("Steel-String Guitar " if p == 25 else "Tone %03d " % (p + 1))
        fields = [cap]
        if p == 25:
            fields += ["1 12-String Guitar ", "2 Mandolin ", "3 Steel + Body "]
        else:
            fields += ["%d %s " % (l, gm2_name(l, p).replace("GM2 Tone", "Variation")) for l in var.get(p, [])]
        src.append("\t".join(fields))
    src.append("\t".join([GM2_KITS[0]] + ["%d %s" % (p, n) for p, n in zip(GM2_KIT_PROGRAMS[1:], GM2_KITS[1:])]))
    write_set_list(f, "GM2SourceData", src)
    user_kits = ["User StudioX Kit 1"] + ["User Kit %d" % i for i in range(2, 32)] + ["User * Simple Trigger"]
    card_kits = ["Card Drumset %d" % i for i in range(1, 33)]
    preset_kits = ["Standard Kit 1"] + ["Preset Kit %d" % i for i in range(2, 40)] + ["Arpeggiate!"]
    def rows(items):
        return ["\t".join([n, str(m), str(l), str(p)]) for n, m, l, p in items]
    write_set_list(f, "User_Kits", rows([(n, 86, 0, p) for p, n in enumerate(user_kits)]))
    write_set_list(f, "Card_Kits", rows([(n, 86, 32, p) for p, n in enumerate(card_kits)]))
    write_set_list(f, "Preset_Kits", rows([(n, 86, 64, p) for p, n in enumerate(preset_kits)]))
    write_set_list(f, "GM2_Kits", rows([(n, 120, 0, p) for n, p in zip(GM2_KITS, GM2_KIT_PROGRAMS)]))
    write_set_list(f, "User_Drums", user_kits)
    write_set_list(f, "Card_Drums", card_kits)
    write_set_list(f, "Preset_Drums", preset_kits)
    write_set_list(f, "User_DrumSets", kit_note_lines(range(32), user_kits, False))
    write_set_list(f, "Card_DrumSets", kit_note_lines(range(32), card_kits, False))
    write_set_list(f, "Presets_DrumSets", named_first_notes(kit_note_lines(range(40), preset_kits, False), 28,
                                                            {28: "MaxLow Kick3", 29: "Rk CmpKick"}))
    write_set_list(f, "GM2_DrumSets", kit_note_lines(GM2_KIT_PROGRAMS, GM2_KITS, False))


# ---------------------------------------------------------------------------
# SD-50

SD50_CATS = ["Ac.Guitar", "Ac.Piano", "Accordion", "Bass", "Bass Synth", "Bell/Mallet", "Brass", "Dist.Guitar",
             "E.Guitar", "E.Piano", "Flute/Wind", "Keys", "Organ", "Percussion", "Plucked/Stroke", "Sax", "Strings",
             "Synth Beat&Groove", "Synth Bellpad", "Synth Brass", "Synth FX", "Synth Lead", "Synth Pad/Strings",
             "Synth PolyKey", "Synth Pulsating", "Synth Seq/Pop", "Vox/Choir", "XFx Hit", "XFx Sound FX"]
SD50_KITS = ["Standard 1", "Standard 2", "Standard 3", "Rock Kit", "Jazz Kit", "Brush Kit", "Machine Kit",
             "R&B T-Analog", "R&B Mini Kit", "HipHop Kit", "R&B Kit", "Dance Kit 1", "Dance Kit 2", "Dance Kit 3"]


def sd50():
    f = "RolandSD50"
    order = ["Ac.Piano"] + [c for c in SD50_CATS if c != "Ac.Piano"]
    lines = tone_rows(640, 87, 0, order, "SD Tone", first=("Ac.Piano", "St.Piano 1"))
    lines += ["Strings\tCello (Solo)\t89\t64\t39", "Strings\tContrabass (Solo)\t89\t64\t40",
              "Strings\tViolin (Solo)\t89\t64\t41"]
    for lsb, p in gm2_pairs():
        c = "XFx Sound FX" if (lsb, p) == (3, 127) else cat_of(p, order)
        lines.append("\t".join([c, gm2_name(lsb, p), "121", str(lsb), str(p + 1)]))
    assert len(lines) == 899
    write_set_list(f, "Presets", lines)
    own = named_first_notes(kit_note_lines(range(14), SD50_KITS, False), 22,
                            {22: "MC500 Beep l", 23: "MC500 Beep 2"})
    write_set_list(f, "DrumSets", own + kit_note_lines(GM2_KIT_PROGRAMS, GM2_KITS, False))
    kits = [(n, 86, 0, p) for p, n in enumerate(SD50_KITS)] + [(n, 120, 0, p) for n, p in zip(GM2_KITS,
                                                                                               GM2_KIT_PROGRAMS)]
    write_set_list(f, "Kits", ["\t".join([n, str(m), str(l), str(p)]) for n, m, l, p in kits])


if __name__ == "__main__":
    integra7()
    juno()
    bk9()
    fantom()
    sd50()
