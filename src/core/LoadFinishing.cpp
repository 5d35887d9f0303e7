#include "core/LoadFinishing.h"

#include "core/EffectModelTable.h"
#include "core/Lang.h"
#include "core/PathBytes.h"
#include "core/SoundSets.h"

#include <algorithm>

namespace vlx {

int ChooseDrumTrack(const Song& song, int strip)
{
    if (song.MidiFileFormat == 0) return 0;
    int best = -1;
    int32_t most = -1;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkMidiIndex == strip && trk.TrkEventCounter > most) {
            most = trk.TrkEventCounter;
            best = int(t);
        }
    }
    if (best >= 0) return best;
    return song.NumberOfSourceTracks == 1 ? 0 : 1;
}

int DrumEditorClientHeight(int activeNotes) { return activeNotes > 19 ? 558 : activeNotes * 23 + 96; }


int ChooseSecondDrumStrip(const Song& song, const DrumStripChoice& c)
{
    auto firstOnMain = [&](uint8_t part) {
        for (int s = 0; s < 16; ++s)
            if (s != 9 && c.RouteIndex[s] == 0 && song.MidiData[s].DrumPart == part) return s;
        return 16;
    };
    int strip = 16;
    if (c.AutoSysex && IsRolandGsSet(c.MainCode)) {
        strip = firstOnMain(2);
        if (strip == 16) strip = firstOnMain(1);
    }
    if (strip == 16 && c.AutoSysex && c.YamahaDSPsEnabled && HasXgEffectTrack(c.MainCode)) {
        strip = firstOnMain(3);
        if (strip == 16) strip = firstOnMain(1);
    }
    if (strip == 16)
        for (int s = 0; s < 16 && strip == 16; ++s)
            if (s != 9 && song.MidiData[s].DrumPart != 0) strip = s;
    return strip;
}

int ChooseThirdDrumStrip(const Song& song, int secondStrip)
{
    for (int s = 0; s < 16; ++s)
        if (s != 9 && s != secondStrip && song.MidiData[s].DrumPart != 0) return s;
    return 16;
}

QString DrumEditorCaption(int editor, bool german, bool withModel, const QString& instrument, const QString& kit,
                          int strip, bool quotedKit)
{
    const QString base = tr2(german, QStringLiteral("zeige %1. Drum Editor"), QStringLiteral("show %1. Drum Editor")).arg(editor);
    if (strip < 0) return base;
    const QString tail = tr2(german, QStringLiteral("\" auf Midikanal "), QStringLiteral("\" on midi channel "));
    if (withModel) return base + QStringLiteral(" - (") + instrument + QStringLiteral(") \"") + kit + tail + QString::number(strip + 1);
    if (!quotedKit) return base + QStringLiteral(" - ") + kit + tail.mid(1) + QString::number(strip + 1);
    return base + QStringLiteral(" - \"") + kit + tail + QString::number(strip + 1);
}

QString FileNameLabelText(const QString& path)
{
    if (path.size() <= 88) return path;
    // Windows paths use backslashes, ours slashes: either separates folders.
    auto firstSep = [](const QString& s) {
        const qsizetype a = s.indexOf(QLatin1Char('\\')), b = s.indexOf(QLatin1Char('/'));
        if (a < 0) return b;
        if (b < 0) return a;
        return std::min(a, b);
    };
    QString rest = path;
    qsizetype sep = firstSep(rest);
    if (sep >= 0) {
        rest = rest.mid(sep + 1);
        while (rest.size() > 91 && (sep = firstSep(rest)) >= 0) rest = rest.mid(sep + 1);
    }
    const QString lead = QStringLiteral(".../");
    if (rest.size() > 91) return lead + rest.left(88) + QStringLiteral(" ...");
    return lead + rest;
}

QString RangeMessageCaption(const QString& message)
{
    const qsizetype comma = message.indexOf(QLatin1Char(','));
    if (message.size() > 100 && comma >= 0) return message.left(comma);
    return message;
}

void AddRecentFile(QStringList& list, const QString& path)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > 9) list.removeLast();
}

QString JoinRecentFiles(const QStringList& list)
{
    // A name that is no UTF-8 is kept for this run only: stored as text it
    // would come back as another file's name.
    QStringList stored;
    for (const QString& p : list)
        if (PathStoresAsText(p)) stored << p;
    return stored.join(QLatin1Char('\t'));
}

QStringList SplitRecentFiles(const QString& stored)
{
    QStringList out;
    for (const QString& p : stored.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        if (out.contains(p)) continue;
        out << p;
        if (out.size() == 9) break;
    }
    return out;
}

}  // namespace vlx
