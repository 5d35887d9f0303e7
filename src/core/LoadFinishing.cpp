#include "core/OneOf.h"
#include "core/LoadFinishing.h"

#include "core/Lang.h"

#include <algorithm>
#include <initializer_list>

namespace vlx {
namespace {


bool inRanges(int v, std::initializer_list<std::pair<int, int>> ranges)
{
    for (auto [lo, hi] : ranges)
        if (v >= lo && v <= hi) return true;
    return false;
}

bool isSoundCanvasDrums(int code) { return OneOf(code, {1, 2, 3, 4, 15, 17, 22, 38, 83}); }

}  // namespace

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

bool IsDrumNrpnModel(int code)
{
    return !OneOf(code, {0, 26, 37, 44, 45, 51, 53, 56, 57, 58, 68, 69, 71, 78, 85, 86, 93, 98, 99, 105});
}

bool DrumModelHasLevel(int code)
{
    return inRanges(code, {{1, 11}, {14, 15}, {17, 20}, {22, 22}, {30, 32}, {36, 38}, {40, 43}, {46, 50}, {52, 52},
                           {54, 55}, {59, 67}, {70, 70}, {72, 77}, {79, 84}, {87, 92}, {94, 97}, {100, 104}});
}

bool DrumModelHasLowPass(int code)
{
    return inRanges(code, {{5, 9}, {18, 19}, {31, 31}, {33, 34}, {41, 41}, {54, 54}, {59, 59}, {62, 64}, {70, 70},
                           {74, 75}, {80, 82}, {87, 91}, {94, 97}, {100, 104}});
}

bool DrumModelHasReverb(int code) { return code != 73 && code != 76; }

bool IsYamahaPartModeModel(int code) { return OneOf(code, {9, 31, 41, 54, 59, 62, 70, 74, 80, 87, 97}); }

int ChooseSecondDrumStrip(const Song& song, const DrumStripChoice& c)
{
    auto firstOnMain = [&](uint8_t part) {
        for (int s = 0; s < 16; ++s)
            if (s != 9 && c.RouteIndex[s] == 0 && song.MidiData[s].DrumPart == part) return s;
        return 16;
    };
    int strip = 16;
    if (c.AutoSysex && isSoundCanvasDrums(c.MainCode)) {
        strip = firstOnMain(2);
        if (strip == 16) strip = firstOnMain(1);
    }
    if (strip == 16 && c.AutoSysex && c.YamahaDSPsEnabled && IsYamahaPartModeModel(c.MainCode)) {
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
                          int strip)
{
    const QString base = tr2(german, QStringLiteral("zeige %1. Drum Editor"), QStringLiteral("show %1. Drum Editor")).arg(editor);
    if (strip < 0) return base;
    const QString tail = tr2(german, QStringLiteral("\" auf Midikanal "), QStringLiteral("\" on midi channel "));
    if (withModel) return base + QStringLiteral(" - (") + instrument + QStringLiteral(") \"") + kit + tail + QString::number(strip + 1);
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

void AddRecentFile(QStringList& list, const QString& path)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > 9) list.removeLast();
}

QString JoinRecentFiles(const QStringList& list) { return list.join(QLatin1Char('\t')); }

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
