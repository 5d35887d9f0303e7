// `smftool dump --names CODE [--auto-prog on|off] FILE`: the sound name each
// channel track's strip shows once the song is opened as the program opens
// it, with every strip playing through a route of sound-set code CODE and
// the automatic program change on (the default) or off.
#include "cmd_open.h"
#include "smftool_err.h"
#include "sounds/SoundSetDesc.h"

#include <QString>
#include <QTextStream>


// One line per track that holds a channel message: its first channel and the
// name that channel's strip shows.
QString smftoolStripNames(const vlx::Song& song, const std::array<QString, 16>& stripNames)
{
    QString out;
    QTextStream ts(&out);
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        int ch = -1;
        for (vlx::PtrMidiEvent ev = song.MidiTrack[t].TrkFirstEvent; ev; ev = ev->NextEvent)
            if (ev->isChannelMessage()) {
                ch = ev->channel();
                break;
            }
        if (ch < 0) continue;
        ts << "track " << t << " channel " << (ch + 1) << ": " << stripNames[size_t(ch)] << '\n';
    }
    return out;
}

int smftoolDumpNames(const QString& path, int code, bool autoProgChange)
{
    // A damaged row or name-rule file leaves names out; say why first.
    if (const QString fault = vlx::soundSetRowsError(); !fault.isEmpty())
        smftoolErr(QStringLiteral("smftool: ") + fault + QLatin1Char('\n'));
    vlx::SettingsValues settings;
    settings.AutoProgChange = autoProgChange;
    return smftoolPrintSong(
        path, code,
        [](vlx::HeadlessSong& t) {
            QString out;
            for (const QString& m : t.Names.takeMessages()) out += "warning: " + m + '\n';
            return out + smftoolStripNames(t.song, t.Loaded.StripNames);
        },
        settings);
}
