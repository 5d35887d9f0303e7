#!/usr/bin/env python3
"""Writes the built-in sound lists of the GM-ordered sound sets.

Real names come only from public standards: General MIDI (program names in
the Roland GS capital-tone wording the program shows, the GM percussion map),
General MIDI Level 2, and the published XG bank-0 voice names. Everything
else is a neutral generated name with exactly the list sizes, banks and
programs the sets have. Run from this folder: python3 make_lists.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

GS_CAPITAL = [
    "Piano 1", "Piano 2", "Piano 3", "Honky-tonk", "E.Piano 1", "E.Piano 2", "Harpsichord", "Clav.",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular-bell", "Santur",
    "Organ 1", "Organ 2", "Organ 3", "Church Org.1", "Reed Organ", "Accordion Fr", "Harmonica", "Bandneon",
    "Nylon-str.Gt", "Steel-str.Gt", "Jazz Gt.", "Clean Gt.", "Muted Gt.", "Overdrive Gt", "DistortionGt", "Gt.Harmonics",
    "Acoustic Bs.", "Fingered Bs.", "Picked Bs.", "Fretless Bs.", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Str", "PizzicatoStr", "Harp", "Timpani",
    "Strings", "Slow Strings", "Syn.Strings1", "Syn.Strings2", "Choir Aahs", "Voice Oohs", "SynVox", "OrchestraHit",
    "Trumpet", "Trombone", "Tuba", "MutedTrumpet", "French Horn", "Brass 1", "Synth Brass1", "Synth Brass2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
    "Square Wave", "Saw Wave", "Syn.Calliope", "Chiffer Lead", "Charang", "Solo Vox", "5th Saw Wave", "Bass & Lead",
    "Fantasia", "Warm Pad", "Polysynth", "Space Voice", "Bowed Glass", "Metal Pad", "Halo Pad", "Sweep Pad",
    "Ice Rain", "Soundtrack", "Crystal", "Atmosphere", "Brightness", "Goblin", "Echo Drops", "Star Theme",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag Pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko", "Melo. Tom 1", "Synth Drum", "Reverse Cym.",
    "Gt.FretNoise", "Breath Noise", "Seashore", "Bird", "Telephone 1", "Helicopter", "Applause", "Gun Shot",
]

XG_CAPITAL = [
    "GrandPno", "BritePno", "E.Grand", "HnkyTonk", "E.Piano1", "E.Piano2", "Harpsi.", "Clavi.",
    "Celesta", "Glocken", "MusicBox", "Vibes", "Marimba", "Xylophon", "TubulBel", "Dulcimer",
    "DrawOrgn", "PercOrgn", "RockOrgn", "ChrchOrg", "ReedOrgn", "Acordion", "Harmnica", "TangoAcd",
    "NylonGtr", "SteelGtr", "Jazz Gtr", "CleanGtr", "Mute.Gtr", "Ovrdrive", "Dist.Gtr", "GtrHarmo",
    "Aco.Bass", "FngrBass", "PickBass", "Fretless", "SlapBas1", "SlapBas2", "SynBass1", "SynBass2",
    "Violin", "Viola", "Cello", "Contrabs", "Trem.Str", "Pizz.Str", "Harp", "Timpani",
    "Strings1", "Strings2", "Syn.Str1", "Syn.Str2", "ChoirAah", "VoiceOoh", "SynVoice", "Orch.Hit",
    "Trumpet", "Trombone", "Tuba", "Mute.Trp", "Fr.Horn", "BrasSect", "SynBras1", "SynBras2",
    "SprnoSax", "Alto Sax", "TenorSax", "Bari.Sax", "Oboe", "Eng.Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "PanFlute", "Bottle", "Shakhchi", "Whistle", "Ocarina",
    "SquareLd", "Saw.Lead", "CaliopLd", "Chiff Ld", "CharanLd", "Voice Ld", "Fifth Ld", "Bass &Ld",
    "NewAgePd", "Warm Pad", "PolySyPd", "ChoirPad", "BowedPad", "MetalPad", "Halo Pad", "SweepPad",
    "Rain", "SoundTrk", "Crystal", "Atmosphr", "Bright", "Goblins", "Echoes", "Sci-Fi",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "TnklBell", "Agogo", "SteelDrm", "WoodBlok", "TaikoDrm", "MelodTom", "Syn.Drum", "RevCymbl",
    "FretNoiz", "BrthNoiz", "Seashore", "Tweet", "Telphone", "Helicptr", "Applause", "Gunshot",
]

# General MIDI Level 2 melodic sounds: program -> [(bank LSB, name)], LSB 0 first.
GM2 = {
    0: ["Acoustic Grand Piano", "Acoustic Grand Piano (wide)", "Acoustic Grand Piano (dark)"],
    1: ["Bright Acoustic Piano", "Bright Acoustic Piano (wide)"],
    2: ["Electric Grand Piano", "Electric Grand Piano (wide)"],
    3: ["Honky-tonk Piano", "Honky-tonk Piano (wide)"],
    4: ["Electric Piano 1", "Detuned Electric Piano 1", "Electric Piano 1 (velocity mix)", "60's Electric Piano"],
    5: ["Electric Piano 2", "Detuned Electric Piano 2", "Electric Piano 2 (velocity mix)", "EP Legend", "EP Phase"],
    6: ["Harpsichord", "Harpsichord (octave mix)", "Harpsichord (wide)", "Harpsichord (with key off)"],
    7: ["Clavi", "Pulse Clavi"],
    8: ["Celesta"], 9: ["Glockenspiel"], 10: ["Music Box"],
    11: ["Vibraphone", "Vibraphone (wide)"],
    12: ["Marimba", "Marimba (wide)"],
    13: ["Xylophone"],
    14: ["Tubular Bells", "Church Bell", "Carillon"],
    15: ["Dulcimer"],
    16: ["Drawbar Organ", "Detuned Drawbar Organ", "Italian 60's Organ", "Drawbar Organ 2"],
    17: ["Percussive Organ", "Detuned Percussive Organ", "Percussive Organ 2"],
    18: ["Rock Organ"],
    19: ["Church Organ", "Church Organ (octave mix)", "Detuned Church Organ"],
    20: ["Reed Organ", "Puff Organ"],
    21: ["Accordion", "Accordion 2"],
    22: ["Harmonica"], 23: ["Tango Accordion"],
    24: ["Acoustic Guitar (nylon)", "Ukulele", "Acoustic Guitar (nylon + key off)", "Acoustic Guitar (nylon 2)"],
    25: ["Acoustic Guitar (steel)", "12-Strings Guitar", "Mandolin", "Steel Guitar with Body Sound"],
    26: ["Electric Guitar (jazz)", "Electric Guitar (pedal steel)"],
    27: ["Electric Guitar (clean)", "Electric Guitar (detuned clean)", "Mid Tone Guitar"],
    28: ["Electric Guitar (muted)", "Electric Guitar (funky cutting)", "Electric Guitar (muted velo-sw)", "Jazz Man"],
    29: ["Overdriven Guitar", "Guitar Pinch"],
    30: ["Distortion Guitar", "Distortion Guitar (with feedback)", "Distorted Rhythm Guitar"],
    31: ["Guitar Harmonics", "Guitar Feedback"],
    32: ["Acoustic Bass"],
    33: ["Electric Bass (finger)", "Finger Slap Bass"],
    34: ["Electric Bass (pick)"], 35: ["Fretless Bass"], 36: ["Slap Bass 1"], 37: ["Slap Bass 2"],
    38: ["Synth Bass 1", "Synth Bass (warm)", "Synth Bass 3 (resonance)", "Clavi Bass", "Hammer"],
    39: ["Synth Bass 2", "Synth Bass 4 (attack)", "Synth Bass (rubber)", "Attack Pulse"],
    40: ["Violin", "Violin (slow attack)"],
    41: ["Viola"], 42: ["Cello"], 43: ["Contrabass"], 44: ["Tremolo Strings"], 45: ["Pizzicato Strings"],
    46: ["Orchestral Harp", "Yang Chin"],
    47: ["Timpani"],
    48: ["String Ensembles 1", "Strings and Brass", "60s Strings"],
    49: ["String Ensembles 2"],
    50: ["Synth Strings 1", "Synth Strings 3"],
    51: ["Synth Strings 2"],
    52: ["Choir Aahs", "Choir Aahs 2"],
    53: ["Voice Oohs", "Humming"],
    54: ["Synth Voice", "Analog Voice"],
    55: ["Orchestra Hit", "Bass Hit Plus", "6th Hit", "Euro Hit"],
    56: ["Trumpet", "Dark Trumpet Soft"],
    57: ["Trombone", "Trombone 2", "Bright Trombone"],
    58: ["Tuba"],
    59: ["Muted Trumpet", "Muted Trumpet 2"],
    60: ["French Horn", "French Horn 2 (warm)"],
    61: ["Brass Section", "Brass Section 2 (octave mix)"],
    62: ["Synth Brass 1", "Synth Brass 3", "Analog Synth Brass 1", "Jump Brass"],
    63: ["Synth Brass 2", "Synth Brass 4", "Analog Synth Brass 2"],
    64: ["Soprano Sax"], 65: ["Alto Sax"], 66: ["Tenor Sax"], 67: ["Baritone Sax"], 68: ["Oboe"],
    69: ["English Horn"], 70: ["Bassoon"], 71: ["Clarinet"], 72: ["Piccolo"], 73: ["Flute"],
    74: ["Recorder"], 75: ["Pan Flute"], 76: ["Blown Bottle"], 77: ["Shakuhachi"], 78: ["Whistle"], 79: ["Ocarina"],
    80: ["Lead 1 (square)", "Lead 1a (square 2)", "Lead 1b (sine)"],
    81: ["Lead 2 (sawtooth)", "Lead 2a (sawtooth 2)", "Lead 2b (saw + pulse)", "Lead 2c (double sawtooth)",
         "Lead 2d (sequenced analog)"],
    82: ["Lead 3 (calliope)"], 83: ["Lead 4 (chiff)"],
    84: ["Lead 5 (charang)", "Lead 5a (wire lead)"],
    85: ["Lead 6 (voice)"], 86: ["Lead 7 (fifths)"],
    87: ["Lead 8 (bass + lead)", "Lead 8a (soft wire lead)"],
    88: ["Pad 1 (new age)"],
    89: ["Pad 2 (warm)", "Pad 2a (sine pad)"],
    90: ["Pad 3 (polysynth)"],
    91: ["Pad 4 (choir)", "Pad 4a (itopia)"],
    92: ["Pad 5 (bowed)"], 93: ["Pad 6 (metallic)"], 94: ["Pad 7 (halo)"], 95: ["Pad 8 (sweep)"],
    96: ["FX 1 (rain)"], 97: ["FX 2 (soundtrack)"],
    98: ["FX 3 (crystal)", "FX 3a (synth mallet)"],
    99: ["FX 4 (atmosphere)"], 100: ["FX 5 (brightness)"], 101: ["FX 6 (goblins)"],
    102: ["FX 7 (echoes)", "FX 7a (echo bell)", "FX 7b (echo pan)"],
    103: ["FX 8 (sci-fi)"],
    104: ["Sitar", "Sitar 2 (bend)"],
    105: ["Banjo"], 106: ["Shamisen"],
    107: ["Koto", "Taisho Koto"],
    108: ["Kalimba"], 109: ["Bagpipe"], 110: ["Fiddle"], 111: ["Shanai"], 112: ["Tinkle Bell"], 113: ["Agogo"],
    114: ["Steel Drums"],
    115: ["Woodblock", "Castanets"],
    116: ["Taiko Drum", "Concert Bass Drum"],
    117: ["Melodic Tom", "Melodic Tom 2 (power)"],
    118: ["Synth Drum", "Rhythm Box Tom", "Electric Drum"],
    119: ["Reverse Cymbal"],
    120: ["Guitar Fret Noise", "Guitar Cutting Noise", "Acoustic Bass String Slap"],
    121: ["Breath Noise", "Flute Key Click"],
    122: ["Seashore", "Rain", "Thunder", "Wind", "Stream", "Bubble"],
    123: ["Bird Tweet", "Dog", "Horse Gallop", "Bird Tweet 2"],
    124: ["Telephone Ring", "Telephone Ring 2", "Door Creaking", "Door", "Scratch", "Wind Chime"],
    125: ["Helicopter", "Car Engine", "Car Stop", "Car Pass", "Car Crash", "Siren", "Train", "Jetplane",
          "Starship", "Burst Noise"],
    126: ["Applause", "Laughing", "Screaming", "Punch", "Heart Beat", "Footsteps"],
    127: ["Gunshot", "Machine Gun", "Lasergun", "Explosion"],
}

GM_PERCUSSION = {
    35: "Acoustic Bass Drum", 36: "Bass Drum 1", 37: "Side Stick", 38: "Acoustic Snare", 39: "Hand Clap",
    40: "Electric Snare", 41: "Low Floor Tom", 42: "Closed Hi Hat", 43: "High Floor Tom", 44: "Pedal Hi-Hat",
    45: "Low Tom", 46: "Open Hi-Hat", 47: "Low-Mid Tom", 48: "Hi-Mid Tom", 49: "Crash Cymbal 1",
    50: "High Tom", 51: "Ride Cymbal 1", 52: "Chinese Cymbal", 53: "Ride Bell", 54: "Tambourine",
    55: "Splash Cymbal", 56: "Cowbell", 57: "Crash Cymbal 2", 58: "Vibraslap", 59: "Ride Cymbal 2",
    60: "Hi Bongo", 61: "Low Bongo", 62: "Mute Hi Conga", 63: "Open Hi Conga", 64: "Low Conga",
    65: "High Timbale", 66: "Low Timbale", 67: "High Agogo", 68: "Low Agogo", 69: "Cabasa", 70: "Maracas",
    71: "Short Whistle", 72: "Long Whistle", 73: "Short Guiro", 74: "Long Guiro", 75: "Claves",
    76: "Hi Wood Block", 77: "Low Wood Block", 78: "Mute Cuica", 79: "Open Cuica", 80: "Mute Triangle",
    81: "Open Triangle",
}
GM2_PERCUSSION_EXTRA = {
    27: "High Q", 28: "Slap", 29: "Scratch Push", 30: "Scratch Pull", 31: "Sticks", 32: "Square Click",
    33: "Metronome Click", 34: "Metronome Bell", 82: "Shaker", 83: "Jingle Bell", 84: "Belltree",
    85: "Castanets", 86: "Mute Surdo", 87: "Open Surdo",
}


def write(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="ascii", newline="\r\n") as f:
        for line in lines:
            f.write(line + "\n")


def write_set_list(folder, name, lines):
    """A built-in list of a category-list set: data/sounds/<folder>/<name>.txt,
    Windows-1252, CR LF after every line (the format the save commands write)."""
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name + ".txt"), "w", encoding="cp1252", newline="\r\n") as f:
        for line in lines:
            f.write(line + "\n")


def voice(msb, lsb, prog, prefix="Voice"):
    return "%s %d-%d-%03d" % (prefix, msb, lsb, prog + 1)


def spread_programs(count):
    return sorted({(i * 128) // count for i in range(count)})


def numbers(k, lo, hi):
    if k <= 1:
        return [lo]
    return [lo + round(j * (hi - lo) / (k - 1)) for j in range(k)]


def counts(total, progs):
    base, extra = divmod(total, len(progs))
    return {p: base + (1 if i < extra else 0) for i, p in enumerate(progs)}


def program_lines(cap, cap_name, with_vars, total, lo, hi, var_name, fixed=None):
    """cap: (msb, lsb) of capital tones; var_name(p, n) -> name of variation n of p."""
    fixed = fixed or {}
    free = [p for p in spread_programs(with_vars) if p not in fixed]
    if fixed:
        # keep the program count: replace missing programs by the lowest unused
        want = with_vars - len(fixed)
        pool = [p for p in range(128) if p not in fixed]
        free = [pool[(i * len(pool)) // want] for i in range(want)]
    remaining = total - sum(len(v) for v in fixed.values())
    cnt = counts(remaining, free)
    lines = []
    for p in range(128):
        fields = [cap_name(p)]
        if p in fixed:
            fields += ["%d %s" % (n, nm) for n, nm in fixed[p]]
        elif p in cnt:
            fields += ["%d %s" % (n, var_name(p, n)) for n in numbers(cnt[p], lo, hi)]
        lines.append("\t".join(fields))
    return lines


def kit_programs(count, required=(), prefer=(0, 8, 16, 24, 25, 32, 40, 48, 56), start=1):
    progs = list(dict.fromkeys(list(required) + [p for p in prefer]))
    p = start
    while len(progs) < count:
        if p not in progs:
            progs.append(p)
        p += 1
    progs = progs[:count]
    first = progs[0]
    return [first] + sorted(progs[1:])


def program_set(*ranges):
    """Programs given as single numbers and (first, last) ranges."""
    out = set()
    for r in ranges:
        lo, hi = r if isinstance(r, tuple) else (r, r)
        out.update(range(lo, hi + 1))
    return out


# The programs the load's drum-channel repair turns into other kits on the
# Korg Pa1X (with and without the XMS-1) and Pa80/DoX-1 on bank 120/0 (their
# program lists), and the programs it leaves on the M-Live Merish 5 and
# Okyweb4. On the Korg user and expansion banks (LSB 64, 68, 70) it leaves
# the programs up to 63. A generated kit stands on a program the repair
# leaves, so that a kit chosen in the browser is still that kit when the song
# is opened again.
KORG_H_CHANGED = program_set((20, 23), (36, 39), (43, 47), 49, (52, 55), (57, 63), (68, 71), (75, 87), (91, 95),
                             (98, 116), (118, 127))
KORG_I_CHANGED = program_set((5, 7), (18, 23), 30, 31, (33, 39), (42, 47), 49, 51, (52, 55), (57, 63), (68, 115),
                             118, 127)
MLIVE_KEPT = program_set((0, 14), (16, 18), (24, 34), 40, 41, (48, 50), 53, 56, 127)


def korg_h_keeps(p):
    return p not in KORG_H_CHANGED


def korg_i_keeps(p):
    return p not in KORG_I_CHANGED


def korg_bank_keeps(p):
    return p <= 63


def mlive_keeps(p):
    return p in MLIVE_KEPT


def onto_kept(programs, keeps, fixed=(), prefer=(), avoid=()):
    """The programs, each one the repair would change moved onto a free program
    it leaves: the changed ones in ascending order take the free ones in
    ascending order, those in `prefer` first, none of `avoid`. `fixed` never
    move; a changed program left without a free one stays. Returns the new
    programs in the same order and the moves {old: new}."""
    changed = sorted(p for p in programs if not keeps(p) and p not in fixed)
    free = [p for p in range(128) if keeps(p) and p not in programs and p not in avoid]
    free = [p for p in free if p in prefer] + [p for p in free if p not in prefer]
    moves = dict(zip(changed, free))
    return [moves.get(p, p) for p in programs], moves


def kit_name(prog):
    return "Kit %03d" % (prog + 1)


def drum_line(kits):
    """kits: [(number, name)], first kit's number implicit."""
    return "\t".join([kits[0][1]] + ["%d %s" % (n, nm) for n, nm in kits[1:]])


def notes_field(perc):
    return "\t".join("%d %s" % (n, perc[n]) for n in sorted(perc))


def drumset_lines(kits, count, perc=GM_PERCUSSION, by_name=False, extra_prog=None, whole=()):
    """whole: programs whose lines carry the whole map instead of "+" (for a
    set that takes no base kit)."""
    lines = []
    for i in range(count):
        if i < len(kits):
            prog, name = kits[i]
        else:
            prog = extra_prog(i) if extra_prog else i
            name = kit_name(prog)
        head = name if by_name else "%d %s" % (prog, name)
        lines.append(head + "\t" + (notes_field(perc) if i == 0 or prog in whole else "+"))
    return lines


def main():
    # General MIDI: program names alone, nine kits.
    gm_kits = [(0, "Standard"), (8, "Room"), (16, "Power"), (24, "Electronic"), (25, "TR-808"), (32, "Jazz"),
               (40, "Brush"), (48, "Orchestra"), (56, "SFX")]
    write("GM_Soundset.txt", GS_CAPITAL + [drum_line(gm_kits)])
    # The General MIDI set takes no base kit: the kits that follow the General
    # MIDI percussion map carry it whole; Orchestra and SFX do not follow it.
    write("GM_Soundset_DrumSet.txt", drumset_lines(gm_kits, 9, whole=(8, 16, 24, 25, 32, 40)))

    # GM2
    gm2_lines = []
    for p in range(128):
        names = GM2[p]
        gm2_lines.append("\t".join([names[0]] + ["%d %s" % (i, nm) for i, nm in enumerate(names) if i]))
    gm2_kits = [(0, "Standard"), (8, "Room"), (16, "Power"), (24, "Electronic"), (25, "Analog"), (32, "Jazz"),
                (40, "Brush"), (48, "Orchestra"), (56, "Sound FX")]
    write("GM2_Soundset.txt", gm2_lines + [drum_line(gm2_kits)])
    gm2_perc = dict(GM_PERCUSSION)
    gm2_perc.update(GM2_PERCUSSION_EXTRA)
    write("GM2_Soundset_DrumSet.txt", drumset_lines(gm2_kits, 9, gm2_perc))

    # Sets with MSB variations and program-numbered kits (CC00 = program).
    def msb_set(fname, cap, with_vars, total, lo, hi, nkits, kit_required=(), drumset=None, kit_first=None,
                kit_names=None):
        lines = program_lines(cap, lambda p: voice(cap[0], cap[1], p), with_vars, total, lo, hi,
                              lambda p, n: voice(n, cap[1], p))
        progs = kit_programs(nkits, kit_required)
        kits = [(k, (kit_names or {}).get(k, kit_name(k))) for k in progs]
        write(fname + ".txt", lines + [drum_line(kits)])
        ds = drumset or nkits
        order = kits
        if kit_first is not None:
            order = [k for k in kits if k[0] == kit_first] + [k for k in kits if k[0] != kit_first]
        write(fname + "_DrumSet.txt", drumset_lines(order, ds, extra_prog=lambda i: 60 + i))
        return kits

    msb_set("Ketron_X1", (0, 0), 128, 588, 1, 7, 20, kit_required=(0, 123), kit_names={8: "Folk"})
    msb_set("Solton_SGX", (0, 0), 70, 220, 1, 127, 16, kit_required=(0, 64), kit_first=64)
    msb_set("Soli_TraditionXL", (0, 0), 76, 104, 20, 22, 3, kit_required=(0, 22, 23))
    msb_set("Roland_DisCover5", (0, 4), 121, 1293, 1, 127, 44, drumset=45)

    # Roland G-70: 48 built-in kits, the last "CM-64/32L" on program 127, and
    # the six SR-G01 card kits (programs 0..5), the first "StudioX Kit1 (SR-G01)".
    lines = program_lines((0, 4), lambda p: voice(0, 4, p), 121, 1457, 1, 116, lambda p, n: voice(n, 4, p))
    progs = kit_programs(47) + [127]
    kits = [(k, "CM-64/32L" if k == 127 else kit_name(k)) for k in progs]
    card = [(k, "StudioX Kit1 (SR-G01)" if k == 0 else "SR-G01 Kit %d" % (k + 1)) for k in range(6)]
    write("Roland_G70.txt", lines + [drum_line(kits + card)])
    write("Roland_G70_DrumSet.txt", drumset_lines(kits, 50, extra_prog=lambda i: 60 + i))
    write("Roland_G70_SRGDrumSet.txt", drumset_lines(card, 6))
    write("Roland_G70_SRG01.txt", ["SR-G01 Voice %03d" % (i + 1) for i in range(76)])

    # GEM GM-X and HDS Pro.Sound.1: MSB variations, kits with the program in CC32.
    for fname, with_vars, total, lo, hi in (("GEM_GMX", 60, 119, 11, 13), ("HDS_ProSound1", 59, 99, 11, 15)):
        lines = program_lines((0, 0), lambda p: voice(0, 0, p), with_vars, total, lo, hi,
                              lambda p, n: voice(n, 0, p))
        progs = kit_programs(16, (0, 1))
        kits = [(k, "Standard 2" if k == 1 else kit_name(k)) for k in progs]
        write(fname + ".txt", lines + [drum_line(kits)])
        write(fname + "_DrumSet.txt", drumset_lines(kits, 16))

    # GEM Genesys Pro (and S/XP): program 0 with its four variations on banks
    # 1 to 4; 112 kits in their own bank/program/name list.
    gem_fixed = {0: [(1, "PianoMk1"), (2, "PickPiano"), (3, "PianoStage"), (4, "InharPiano")]}
    lines = program_lines((0, 0), lambda p: "Piano1" if p == 0 else voice(0, 0, p), 128, 1502, 1, 15,
                          lambda p, n: voice(n, 0, p), gem_fixed)
    unused = ["Standard GM2"] + ["%d %s" % (k, kit_name(k)) for k in (8, 16, 24, 25, 32, 40)]
    write("GEM_Genesys.txt", lines + ["\t".join(unused)])
    gem = []
    for msb in range(1, 8):
        gem += [(msb, p) for p in range(112, 120)]
    for msb in range(12, 15):
        gem += [(msb, p) for p in range(48, 56)] + [(msb, p) for p in range(88, 96)]
    gem += [(15, p) for p in range(88, 96)]
    gem_names = []
    for msb, p in gem:
        if (msb, p) == (1, 112):
            nm = "DK_Stand.1"
        elif (msb, p) == (15, 88):
            nm = "DK_STN_GM2"
        else:
            nm = "Kit %d-%03d" % (msb, p + 1)
        gem_names.append(nm)
    write("GEM_Genesys_Drums.txt", ["%d\t%d\t%s" % (msb + 1, p + 1, nm) for (msb, p), nm in zip(gem, gem_names)])
    write("GEM_Genesys_DrumSet.txt",
          drumset_lines([(p, nm) for (msb, p), nm in zip(gem, gem_names)], 112, by_name=True))

    # GM2-numbered Korg and Miditemp sets: LSB variations on MSB 121, kits on MSB 120.
    def lsb_set(fname, with_vars, total, lo, hi, nkits, keeps, prefer=()):
        lines = program_lines((121, 0), lambda p: voice(121, 0, p), with_vars, total, lo, hi,
                              lambda p, n: voice(121, n, p))
        progs, _ = onto_kept(kit_programs(nkits, start=64), keeps, prefer=prefer)
        kits = [(k, kit_name(k)) for k in [progs[0]] + sorted(progs[1:])]
        write(fname + ".txt", lines + [drum_line(kits)])
        return kits

    global GM2_PERC
    GM2_PERC = gm2_perc
    # List H leaves 52 programs for the Pa1X's 61 kits: the nine kits left
    # without a free program keep theirs.
    pa1x_kits = lsb_set("Korg_Pa1X", 109, 727, 1, 31, 61, korg_h_keeps)
    write("Korg_Pa1X_DrumSet.txt", drumset_lines(pa1x_kits, 61, GM2_PERC))
    # The Pa80 and the DoX-1 share one kit row, on programs the Pa1X kits use
    # where list I leaves enough of them.
    pa80_kits = lsb_set("Korg_Pa80", 108, 535, 1, 127, 33, korg_i_keeps, prefer={p for p, _ in pa1x_kits})
    write("Miditemp_DoX1_DrumSet.txt", drumset_lines(pa80_kits, 34, GM2_PERC, extra_prog=lambda i: 60 + i))
    # The Pa80 names its kits with the Pa1X kit instrument list; a Pa80 kit
    # that list lacks takes the place of the last Pa1X kit the Pa80 lacks.
    own = [k for k in pa80_kits if k not in pa1x_kits]
    lacking = [k for k in pa1x_kits if k not in pa80_kits]
    dropped = set(lacking[len(lacking) - len(own):])
    pa80_lines = sorted([k for k in pa1x_kits if k not in dropped] + own)
    write("Korg_Pa80_DrumSet.txt", drumset_lines(pa80_lines, 61, GM2_PERC))
    write("Korg_Pa1X_EXB1_B1.txt", [voice(121, 68, p) for p in range(128)])
    write("Korg_Pa1X_EXB1_B2.txt", [voice(121, 69, p) for p in range(128)])
    write("Korg_Pa1X_EXB1_Drums.txt", ["EXB1 DrumKit %d" % (k + 1) for k in range(64)])

    # XG-numbered Yamaha sets: LSB variations, "SFX" voices on MSB 64, kits on MSB 127 / 126.
    xg_fixed = {0: [(1, "GrndPnoK"), (18, "MelloGrP"), (40, "PianoStr")]}
    lines = program_lines((0, 0), lambda p: XG_CAPITAL[p], 87, 298, 1, 65, lambda p, n: voice(0, n, p), xg_fixed)
    xg_kits = [(k, kit_name(k)) for k in kit_programs(18)] + [(0, "SFX Kit 1"), (1, "SFX Kit 2")]
    write("Yamaha_XG.txt", lines + [drum_line(xg_kits)])
    write("Yamaha_XG_DrumSet.txt", drumset_lines(xg_kits, 20))

    def yamaha_name(p, n):
        return voice(64, n, p, "SFX Voice") if n == 0 else voice(0, n, p)

    def yamaha_set(fname, total, lo, hi, nkits, drumset, with_vars=119, name=yamaha_name, fixed=None,
                   kits_extra=()):
        lines = program_lines((0, 0), lambda p: voice(0, 0, p), with_vars, total, lo, hi, name, fixed)
        kits = [(k, kit_name(k)) for k in kit_programs(nkits - 2 - len(kits_extra))]
        kits += list(kits_extra) + [(0, "SFX Kit 1"), (1, "SFX Kit 2")]
        write(fname + ".txt", lines + [drum_line(kits)])
        write(fname + "_DrumSet.txt", drumset_lines(kits, drumset, extra_prog=lambda i: 60 + i))

    yamaha_set("Yamaha_PSR8000", 599, 1, 124, 13, 13)
    yamaha_set("Yamaha_PSR9000", 721, 0, 126, 16, 18, fixed={0: [(0, "SFX CuttngNz")] + [
        (n, voice(0, n, 0)) for n in numbers(6, 1, 126)]})
    yamaha_set("Yamaha_PSR9000Pro", 733, 0, 126, 26, 26)

    def psr3000_name(p, n):
        if n == 0:
            return voice(121, 0, p, "GM2 Voice") if p % 2 == 0 else voice(64, 0, p, "SFX Voice")
        if 24 <= p <= 39 and n == 126:
            return "MegaVoice %d-%d-%03d" % (8, n, p + 1)
        return voice(0, n, p)

    yamaha_set("Yamaha_PSR3000", 929, 0, 126, 26, 26, with_vars=128, name=psr3000_name,
               fixed={0: [(0, "GM2 GrandPiano")] + [(n, voice(0, n, 0)) for n in numbers(6, 1, 126)]},
               kits_extra=[(0, "GM2 Standard"), (8, "GM2 Room Set")])


if __name__ == "__main__":
    main()
