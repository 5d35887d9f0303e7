#!/usr/bin/env python3
"""Writes the built-in lists of the Yamaha S90 (folder S90) and S90 ES
(folder S90ES): the preset banks PresetsA..C (S90 ES also PresetsD), the
user voices User_Sounds (128; S90 ES 256), the GM voices GM_Sounds (128),
each line "main category<TAB>sub-category<TAB>voice name" in program order;
the kit rows Preset_Kits ("Stereo GM" and the preset kits) and User_Kits,
"name<TAB>MSB<TAB>LSB<TAB>program"; and the drum editors' note lists
GM_DrumSets, Presets_DrumSets and User_DrumSets ("p name", then
"note group name" per key from 24 to 96).

Real are the category codes, the sizes, the banks, the sample lines (the
first preset "3LayerS700", the GM "NaturlGrnd", the kit "Stereo GM" with
"24 Pc Clave"); the other GM names are the published XG bank-0 names; every other name is a
neutral generated one.
Run from this folder: python3 make_s90_lists.py
"""
from make_lists import GM_PERCUSSION, XG_CAPITAL, write_set_list

# The device's category codes with the sub-categories the preset banks use.
S90_CATS = [
    ("Ap", "A.PIANO"), ("Ap", "E.GRAND"), ("Ap", "OTHER"),
    ("Ba", "A.BASS"), ("Ba", "E.BASS"), ("Ba", "SYN.BASS"), ("Ba", "OTHER"),
    ("Br", "SOLO"), ("Br", "ENSEMBLE"), ("Br", "SYN.BRASS"),
    ("Co", "COMBINATION"), ("Co", "SPLIT"),
    ("Cp", "CHROMATIC"), ("Cp", "MALLET"),
    ("Dr", "DRUMS"), ("Dr", "PERCUSSION"),
    ("Gt", "A.GUITAR"), ("Gt", "E.GUITAR"), ("Gt", "DISTORTED"),
    ("Kb", "E.PIANO"), ("Kb", "CLAVI"), ("Kb", "OTHER"),
    ("Ld", "ANALOG"), ("Ld", "DIGITAL"), ("Ld", "SOLO"),
    ("Me", "MUSICAL FX"),
    ("Or", "JAZZ"), ("Or", "ROCK"), ("Or", "PIPE"),
    ("Pd", "WARM"), ("Pd", "BRIGHT"), ("Pd", "CHOIR"),
    ("Rp", "SAX/REED"), ("Rp", "PIPE"),
    ("Sc", "COMPLEX"),
    ("Se", "SOUND FX"),
    ("St", "SOLO"), ("St", "ENSEMBLE"), ("St", "SYN.STRINGS"),
    ("St", "PIZZICATO"), ("Ld", "HARD"),
]
# The S90 ES lists write some sub-categories in their own short forms.
ES_SUBS = {"A.PIANO": "A PIANO", "E.PIANO": "ELEC.", "ENSEMBLE": "ENSEM."}
ES_CATS = [(m, ES_SUBS.get(s, s)) for m, s in S90_CATS] + [("Kb", "SYNTH"), ("Gt", "FOLK")]

GM_FAMILIES = [("Ap", "A.PIANO"), ("Cp", "CHROMATIC"), ("Or", "ROCK"), ("Gt", "A.GUITAR"), ("Ba", "E.BASS"),
               ("St", "SOLO"), ("St", "ENSEMBLE"), ("Br", "ENSEMBLE"), ("Rp", "SAX/REED"), ("Rp", "PIPE"),
               ("Ld", "ANALOG"), ("Pd", "WARM"), ("Sc", "COMPLEX"), ("Me", "MUSICAL FX"), ("Dr", "PERCUSSION"),
               ("Se", "SOUND FX")]

NOTE_GROUPS = {35: "Bd", 36: "Bd", 38: "Sd", 40: "Sd", 42: "Hh", 44: "Hh", 46: "Hh", 49: "Cy", 51: "Cy", 52: "Cy",
               53: "Cy", 55: "Cy", 57: "Cy", 59: "Cy"}


def spread(count, cats):
    """The category of each of `count` slots: every category used, in turns."""
    return [cats[i % len(cats)] for i in range(count)]


def voice_lines(count, cats, prefix, first=None):
    lines = []
    for i, (main, sub) in enumerate(spread(count, cats)):
        name = "%s%03d" % (prefix, i % 128 + 1) if i < 128 else "%s%03d" % (prefix, i + 1)
        lines.append("\t".join([main, sub, name]))
    if first:
        lines[0] = first
    return lines


def note_fields(kit):
    """One field per key from 24 to 96: "note group name"."""
    fields = []
    for n in range(24, 97):
        if n == 24:
            fields.append("24 Pc Clave")
        elif n in GM_PERCUSSION:
            fields.append("%d %s %s" % (n, NOTE_GROUPS.get(n, "Pc"), GM_PERCUSSION[n]))
        else:
            fields.append("%d Fx Sound FX %d" % (n, n))
    return fields


def kit_note_line(program, name, plus=False):
    head = "%d %s" % (program, name)
    return "\t".join([head, "+"] if plus else [head] + note_fields(name))


def write_model(folder, es):
    cats = ES_CATS if es else S90_CATS
    banks = "ABCD" if es else "ABC"
    for b, letter in enumerate(banks):
        first = "Ap\t" + ("A PIANO" if es else "A.PIANO") + "\t3LayerS700" if b == 0 else None
        write_set_list(folder, "Presets" + letter, voice_lines(128, cats, "Preset%s" % letter, first))
    users = 256 if es else 128
    write_set_list(folder, "User_Sounds", voice_lines(users, cats, "UserVoice"))
    gm = []
    for p in range(128):
        main, sub = GM_FAMILIES[p // 8]
        gm.append("\t".join([main, sub, "NaturlGrnd" if p == 0 else XG_CAPITAL[p]]))
    write_set_list(folder, "GM_Sounds", gm)

    preset_kits = 64 if es else 48
    user_kits = 32 if es else 8
    preset_names = ["Preset Kit %d" % (p + 1) for p in range(preset_kits)]
    user_names = ["User Kit %d" % (p + 1) for p in range(user_kits)]
    write_set_list(folder, "Preset_Kits", ["Stereo GM\t127\t0\t0"] +
                   ["%s\t63\t32\t%d" % (n, p) for p, n in enumerate(preset_names)])
    write_set_list(folder, "User_Kits", ["%s\t63\t40\t%d" % (n, p) for p, n in enumerate(user_names)])

    gm_kits = [kit_note_line(0, "Stereo GM")]
    if es:
        gm_kits += [kit_note_line(p, "GM Kit %d" % (p - 59)) for p in range(60, 64)]
    write_set_list(folder, "GM_DrumSets", gm_kits)
    # The S90 ES kits 60 to 62 are the GM kits: their lines name no notes of their own.
    write_set_list(folder, "Presets_DrumSets",
                   [kit_note_line(p, n, es and 60 <= p <= 62) for p, n in enumerate(preset_names)])
    write_set_list(folder, "User_DrumSets", [kit_note_line(p, n) for p, n in enumerate(user_names)])


def main():
    assert len(set(S90_CATS)) == 41
    write_model("S90", False)
    write_model("S90ES", True)


if __name__ == "__main__":
    main()
