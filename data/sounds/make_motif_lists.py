#!/usr/bin/env python3
"""Writes the built-in lists of the Yamaha Motif-Rack ES (folder MotifES), the
Motif XF (MotifXF) and the Motif-Rack XS (MotifXS, the same lines as the XF):

- GM_Sounds (128) and the preset banks (ES PresetsA..PresetsF, XF/XS
  Presets1..Presets8, 128 lines each), one voice a line in program order:
  ES "cat<TAB>sub<TAB>name<TAB>MSB<TAB>LSB<TAB>program<TAB>A type<TAB>A name
  <TAB>A values<TAB>connection<TAB>B type<TAB>B name<TAB>B values" (13
  columns); XF/XS the same with a preset number and name after each type
  name (17 columns). Values are 16 comma-separated items, "-" where unset.
- User_Sounds (ES 384, XF/XS 512): "cat<TAB>sub<TAB>name".
- GMDrumsInserts (ES only, 1 line) and PresetDrumsInserts (64): the kits'
  insertion settings (ES kit names carry the program in front).
- Preset_Kits (65: "Stereo GM" and the 64 preset kits) and User_Kits (32),
  "name<TAB>MSB<TAB>LSB<TAB>program" (the kit lists as the window shows them).
- GM_DrumSets, Presets_DrumSets, User_DrumSets: the drum editors' note lists
  ("p name", then "note name" per key).

Real are the sizes, banks, category counts, the sample lines ("Full Grand",
"Full Concert Grand", "DualCoilLeadWah FC2", the kits "Stereo GM", "Hyper
Std", "Power Standard Kit 1", the user kits "Nu Orchestra Kit" and "Rock
Mono1") and the GM names (the published XG bank-0 names); every other name
and the insertion columns (thru, values "-") are generated.
Run from this folder: python3 make_motif_lists.py
"""
from make_lists import GM_PERCUSSION, XG_CAPITAL, write_set_list

DASHES = ",".join(["-"] * 16)

# The ES category keys: 41 preset categories, sorted Ap_A.Piano .. St_Synth.
ES_CATS = [
    ("Ap", "A.PIANO"), ("Ap", "E.GRAND"), ("Ap", "LAYER"),
    ("Ba", "A.BASS"), ("Ba", "E.BASS"), ("Ba", "SYN.BASS"),
    ("Br", "SOLO"), ("Br", "ENSEMBLE"), ("Br", "SYN.BRASS"),
    ("Ch", "CHOIR"), ("Ch", "VOX"),
    ("Cp", "CHROMATIC"), ("Cp", "MALLET"),
    ("Dr", "DRUMS"), ("Dr", "PERCUSSION"),
    ("Et", "ETHNIC"),
    ("Gt", "A.GUITAR"), ("Gt", "E.GUITAR"), ("Gt", "DISTORTED"),
    ("Kb", "E.PIANO"), ("Kb", "CLAVI"), ("Kb", "OTHER"),
    ("Ld", "ANALOG"), ("Ld", "DIGITAL"), ("Ld", "HARD"),
    ("Me", "MUSICAL FX"),
    ("Or", "JAZZ"), ("Or", "ROCK"), ("Or", "PIPE"),
    ("Pd", "WARM"), ("Pd", "BRIGHT"), ("Pd", "RHYTHMIC"),
    ("Rp", "SAX/REED"), ("Rp", "PIPE"),
    ("Sc", "COMPLEX"), ("Sc", "ARPEGGIO"),
    ("Se", "SOUND FX"),
    ("St", "SOLO"), ("St", "ENSEMBLE"), ("St", "PIZZICATO"), ("St", "SYNTH"),
]
ES_USER_CATS = ES_CATS[:37]

# The XF / XS category keys: 69 preset categories, sorted Bass_ABass ..
# SynLd_H Hop (the lists write a few sub-categories in small letters).
XF_CATS = [
    ("Bass", "ABass"), ("Bass", "EBass"), ("Bass", "SynBass"), ("Bass", "Slap"), ("Bass", "Fretless"),
    ("Brass", "Solo"), ("Brass", "Section"), ("Brass", "SynBrass"), ("Brass", "Horns"),
    ("ChPerc", "Mallet"), ("ChPerc", "Bell"), ("ChPerc", "Vibes"),
    ("Drum", "Kit"), ("Drum", "Perc"), ("Drum", "Loop"),
    ("Ethnic", "Plucked"), ("Ethnic", "Bowed"), ("Ethnic", "Blown"),
    ("Guitar", "AGtr"), ("Guitar", "EGtr"), ("Guitar", "Dist"), ("Guitar", "Nylon"), ("Guitar", "Steel"),
    ("Keybrd", "Clavi"), ("Keybrd", "Harpsi"), ("Keybrd", "EPno"),
    ("MusFX", "Ambient"), ("MusFX", "Hit"), ("MusFX", "Sweep"),
    ("Organ", "Tone Wheel"), ("Organ", "Combo"), ("Organ", "Pipe"), ("Organ", "Reed"),
    ("Pad", "Warm"), ("Pad", "Bright"), ("Pad", "Choir"), ("Pad", "Rhythmic"), ("Pad", "Strings"),
    ("Piano", "APno"), ("Piano", "EPno"), ("Piano", "Layer"), ("Piano", "Upright"),
    ("SndFX", "Nature"), ("SndFX", "Noise"), ("SndFX", "Machine"),
    ("Str", "Solo"), ("Str", "Ensemble"), ("Str", "Pizz"), ("Str", "SynStr"), ("Str", "Orchestra"),
    ("SynComp", "Analog"), ("SynComp", "Digital"), ("SynComp", "Arp"), ("SynComp", "Seq"),
    ("SynLd", "Analog"), ("SynLd", "Bright"), ("SynLd", "Digital"), ("SynLd", "Fat"), ("SynLd", "H hop"),
    ("Reed", "Sax"), ("Reed", "Flute"), ("Reed", "Oboe"), ("Reed", "Pipe"),
    ("Choir", "Aah"), ("Choir", "Solo"), ("Choir", "Scat"),
    ("Combi", "Layer"), ("Combi", "Split"), ("Combi", "Stack"),
]
XF_USER_CATS = XF_CATS[:64]

XG_GM = list(XG_CAPITAL)
XG_GM[3] = "Honkytonk"

NOTE_GROUPS = {35: "Bd", 36: "Bd", 38: "Sd", 40: "Sd", 42: "Hh", 44: "Hh", 46: "Hh", 49: "Cy", 51: "Cy"}


def spread(count, cats, offset=0):
    """The category of each of `count` lines: every category used, in turns."""
    return [cats[(i + offset) % len(cats)] for i in range(count)]


def es_voice(cat, sub, name, msb, lsb, prog, a=116, a_name="Thru", conn=1, b=116, b_name="Thru"):
    return "\t".join([cat, sub, name, str(msb), str(lsb), str(prog), str(a), a_name, DASHES, str(conn), str(b),
                      b_name, DASHES])


def xf_voice(cat, sub, name, msb, lsb, prog, a=53, a_name="Thru", a_preset=0, a_pname="-", conn=1, b=53,
             b_name="Thru", b_preset=0, b_pname="-"):
    return "\t".join([cat, sub, name, str(msb), str(lsb), str(prog), str(a), a_name, str(a_preset), a_pname, DASHES,
                      str(conn), str(b), b_name, str(b_preset), b_pname, DASHES])


def note_line(program, name):
    fields = ["%d %s" % (program, name)]
    for n in range(13, 86):
        if n in GM_PERCUSSION:
            fields.append("%d %s %s" % (n, NOTE_GROUPS.get(n, "Pc"), GM_PERCUSSION[n]))
        else:
            fields.append("%d Sound FX %d" % (n, n))
    return "\t".join(fields)


def write_es():
    folder = "MotifES"
    write_set_list(folder, "GM_Sounds", [es_voice("GM", "GM", XG_GM[p], 0, 0, p) for p in range(128)])
    for b, letter in enumerate("ABCDEF"):
        lines = []
        for p, (cat, sub) in enumerate(spread(128, ES_CATS, b * 7)):
            lines.append(es_voice(cat, sub, "Preset%s%03d" % (letter, p + 1), 63, b, p))
        if b == 0:
            lines[0] = es_voice("Ap", "A.PIANO", "Full Grand", 63, 0, 0, 106, "3 Band EQ", 1, 106, "3 Band EQ")
        write_set_list(folder, "Presets" + letter, lines)
    write_set_list(folder, "User_Sounds", ["\t".join([c, s, "UserVoice%03d" % (i + 1)])
                                           for i, (c, s) in enumerate(spread(384, ES_USER_CATS))])
    write_set_list(folder, "GMDrumsInserts", ["\t".join(["GM_Drumkit", "Stereo GM", "127", "0", "0", "116", "Thru",
                                                          DASHES, "2", "116", "Thru", DASHES])])
    kits = ["Hyper Std"] + ["Preset Kit %d" % (p + 1) for p in range(1, 64)]
    write_set_list(folder, "PresetDrumsInserts", ["\t".join(["%d %s" % (p, n), "116", "Thru", DASHES, "0", "116",
                                                              "Thru", DASHES]) for p, n in enumerate(kits)])
    write_kit_rows(folder, kits, ["User Kit %d" % (p + 1) if p != 5 else "Rock Mono1" for p in range(32)])
    write_set_list(folder, "GM_DrumSets", [note_line(0, "Stereo GM")] +
                   [note_line(p, "GM Kit %d" % (p - 59)) for p in range(60, 64)])
    write_set_list(folder, "Presets_DrumSets", [note_line(p, kits[p]) for p in range(60)])
    write_set_list(folder, "User_DrumSets", [note_line(p, "User Kit %d" % (p + 1) if p != 5 else "Rock Mono1")
                                             for p in range(32)])


def write_xf(folder):
    write_set_list(folder, "GM_Sounds", [xf_voice("GM", "GM", XG_GM[p], 0, 0, p) for p in range(128)])
    for b in range(8):
        lines = []
        for p, (cat, sub) in enumerate(spread(128, XF_CATS, b * 9)):
            lines.append(xf_voice(cat, sub, "Preset%d-%03d" % (b + 1, p + 1), 63, b, p))
        if b == 0:
            lines[0] = xf_voice("Piano", "APno", "Full Concert Grand", 63, 0, 0, 47, "VCM EQ 501", 0, "Flat", 1, 50,
                                "Damper Resonance", 0, "Basic")
        if b == 2:
            lines[1] = xf_voice("SynLd", "Digital", "DualCoilLeadWah FC2", 63, 2, 1)
        write_set_list(folder, "Presets%d" % (b + 1), lines)
    write_set_list(folder, "User_Sounds", ["\t".join([c, s, "UserVoice%03d" % (i + 1)])
                                           for i, (c, s) in enumerate(spread(512, XF_USER_CATS))])
    kits = ["Power Standard Kit 1"] + ["Preset Kit %d" % (p + 1) for p in range(1, 64)]
    write_set_list(folder, "PresetDrumsInserts", ["\t".join([n, "53", "Thru", "0", "-", DASHES, "0", "53", "Thru",
                                                              "0", "-", DASHES]) for n in kits])
    users = ["User Kit %d" % (p + 1) if p != 5 else "Nu Orchestra Kit" for p in range(32)]
    write_kit_rows(folder, kits, users)
    write_set_list(folder, "GM_DrumSets", [note_line(0, "Stereo GM")] +
                   [note_line(p, "GM Kit %d" % (p - 58)) for p in range(59, 64)])
    write_set_list(folder, "Presets_DrumSets", [note_line(p, kits[p]) for p in range(59)])
    write_set_list(folder, "User_DrumSets", [note_line(p, n) for p, n in enumerate(users)])


def write_kit_rows(folder, presets, users):
    write_set_list(folder, "Preset_Kits", ["Stereo GM\t127\t0\t0"] +
                   ["%s\t63\t32\t%d" % (n, p) for p, n in enumerate(presets)])
    write_set_list(folder, "User_Kits", ["%s\t63\t40\t%d" % (n, p) for p, n in enumerate(users)])


def main():
    assert len(set(ES_CATS)) == 41 and len(set(XF_CATS)) == 69
    write_es()
    write_xf("MotifXF")
    write_xf("MotifXS")


if __name__ == "__main__":
    main()
