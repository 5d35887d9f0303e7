#!/usr/bin/env python3
"""Writes the built-in lists of the Roland SonicCell (folder SonicCell):
Presets (896, MSB 87 LSB 64-70), GM2_Sounds (256, MSB 121), User_Sounds
(256, MSB 87 LSB 0-1), an empty SRX_Sounds, Kits (73) and DrumSets (41).

Real are the categories, the sizes, the banks, the kit names the manual
gives and the sample lines; the other names are neutral generated ones.
The GM2 and Preset names carry no suffix: the browser adds " (GM2)".
Run from this folder: python3 make_soniccell_lists.py
"""
from make_lists import write_set_list
from make_roland_lists import FANTOM_CATS, GM2_KIT_PROGRAMS, gm2_pairs, gm2_name, kit_note_lines

CATS = [c.upper() for c in FANTOM_CATS]  # "AC.BRASS" .. "WIND", 37
GM2_CATS = [c for c in CATS if c not in ("BEAT&GROOVE", "COMBINATION", "TECHNO SYNTH")]  # 34
FOLDER = "SonicCell"


def spread(count, cats):
    """The category of each of `count` lines, in category order, every category used."""
    return [cats[(i * len(cats)) // count] for i in range(count)]


def main():
    assert len(CATS) == 37 and len(GM2_CATS) == 34
    # Presets: 7 banks of 128, listed by category; the first line is the manual's.
    slots = [(64 + i // 128, i % 128) for i in range(896)]
    slots.remove((66, 126))
    slots.insert(0, (66, 126))
    cats = spread(896, CATS)
    pre = []
    for i, (lsb, p) in enumerate(slots):
        name = "Brass & Sax" if i == 0 else "Preset %d-%03d" % (lsb, p + 1)
        pre.append("\t".join([cats[i], name, "87", str(lsb), str(p)]))
    write_set_list(FOLDER, "Presets", pre)

    pairs = gm2_pairs()
    pairs.remove((0, 61))
    pairs.insert(0, (0, 61))
    cats = spread(256, GM2_CATS)
    gm2 = []
    for i, (lsb, p) in enumerate(pairs):
        name = "Brass 1" if i == 0 else gm2_name(lsb, p).replace("Piano 1 w", "Piano 1w")
        gm2.append("\t".join([cats[i], name, "121", str(lsb), str(p)]))
    write_set_list(FOLDER, "GM2_Sounds", gm2)

    cats = spread(128, CATS)
    user = ["\t".join([cats[i], "User Patch %03d" % (i + 1), "87", "0", str(i)]) for i in range(128)]
    user += ["\t".join(["NoCategory", "User Patch %d" % (129 + p), "87", "1", str(p)]) for p in range(128)]
    write_set_list(FOLDER, "User_Sounds", user)
    write_set_list(FOLDER, "SRX_Sounds", [])

    preset_kits = ["SonicCell Kit"] + ["Preset Kit %d" % i for i in range(2, 32)] + ["Scrh&Voi&Wld"]
    # Named kits: user kit 5 is "USER Standard Kit 2", preset kit 9 "Brush Jazz Kit".
    preset_kits[5] = "Standard Kit 2"
    preset_kits[9] = "Brush Jazz Kit"
    gm2_kits = ["GM2 STANDARD", "GM2 ROOM", "GM2 POWER", "GM2 ELECTRIC", "GM2 ANALOG", "GM2 JAZZ", "GM2 BRUSH",
                "GM2 ORCHSTRA", "GM2 SFX"]
    user_kits = ["USER " + n for n in preset_kits]
    kits = [(n, 86, 64, p) for p, n in enumerate(preset_kits)] + \
           [(n, 120, 0, p) for n, p in zip(gm2_kits, GM2_KIT_PROGRAMS)] + \
           [(n, 86, 0, p) for p, n in enumerate(user_kits)]
    assert len(kits) == 73
    write_set_list(FOLDER, "Kits", ["\t".join([n, str(m), str(l), str(p)]) for n, m, l, p in kits])
    note_kits = ["SonicCellKit"] + preset_kits[1:]
    lines = kit_note_lines(range(32), note_kits, False) + kit_note_lines(GM2_KIT_PROGRAMS, gm2_kits, False)
    assert len(lines) == 41
    write_set_list(FOLDER, "DrumSets", lines)


if __name__ == "__main__":
    main()
