// `smftool dump --drums [--model CODE] FILE`: what the load found for each
// drum part: its channel and block track, the kit, and per note the name and
// the settings the song gave it, then the channel's other NRPN and RPN values.
// CODE is the sound-set code every strip plays through (default 19, the XG
// set: the General MIDI set leaves drum NRPN events in the song as they are).
#include "cmd_open.h"

#include "editors/drums/DrumNames.h"

#include <QString>
#include <QTextStream>


namespace {

QString value(int8_t v) { return v < 0 ? QStringLiteral("-") : QString::number(v); }

// A note the kit has no name for is shown by its pitch in quotes ("E0"), as
// the drum editor shows it: printed once quoted, and said to be unnamed.
QString noteName(const QString& name)
{
    const bool unnamed = name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"');
    return unnamed ? name + QStringLiteral(" (unnamed)") : u'"' + name + u'"';
}

}  // namespace

QString smftoolDrumParts(vlx::HeadlessSong& t)
{
    using namespace vlx;
    QString out;
    QTextStream ts(&out);
    for (int part = 0; part < 3; ++part) {
        const DrumEditorSetup& e = t.Loaded.DrumEditors[size_t(part)];
        if (e.Strip < 0 || e.Strip > 15) continue;
        DrumNameSettings names;
        names.GermanLanguage = t.Settings.GermanLanguage;
        names.UseGermanChords = t.Settings.UseGermanChords;
        names.LimexTE200 = t.Settings.LimexTE200;
        const QString kit = ReadChannelDrumNames(t.song, e.Strip, t.Main.InstrumValue, t.Names, names);
        const TMidiChannelData& d = t.song.MidiData[size_t(e.Strip)];
        ts << "drum part " << (part + 1) << " channel " << (e.Strip + 1) << " track " << e.Track << " kit \"" << kit
           << "\"" << (e.Nrpn ? "" : " (settings left in the song)") << " notes " << d.ActiveNotes << '\n';
        for (int n = 0; n < 128; ++n) {
            const TDrumsRec& r = d.DrumArray[size_t(n)];
            if (!r.Active && r.Pitch < 0 && r.Reverb < 0 && r.LowPass < 0 && r.Level < 0) continue;
            ts << "  note " << n << ' ' << noteName(r.Name) << (r.Active ? "" : " (not played)") << " pitch "
               << value(r.Pitch) << " reverb " << value(r.Reverb) << " lowpass " << value(r.LowPass) << " level "
               << value(r.Level) << '\n';
        }
        for (bool rpn : {false, true}) {
            const auto& table = (rpn ? *t.song.RPNArray : *t.song.NRPNArray)[size_t(e.Strip)];
            for (int m = 0; m < 127; ++m)
                for (int l = 0; l < 127; ++l)
                    if (table[size_t(m)][size_t(l)] >= 0)
                        ts << "  " << (rpn ? "rpn " : "nrpn ") << m << ' ' << l << " = "
                           << table[size_t(m)][size_t(l)] << '\n';
        }
    }
    return out;
}

int smftoolDumpDrums(const QString& path, int code) { return smftoolPrintSong(path, code, smftoolDrumParts); }
