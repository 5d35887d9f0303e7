#pragma once
// Shared by the shell's tests: a fresh settings store per test, small song
// files built by hand, and the corpus songs.
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace apptest {

inline const char* kCorpusDir = "/usr/share/games/openttd/baseset/openmsx";

// The corpus songs, sorted by name.
inline QStringList corpusSongs()
{
    QStringList out;
    const QDir d(QString::fromLatin1(kCorpusDir));
    for (const QString& f : d.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name))
        out << d.filePath(f);
    return out;
}

// A three-track format-1 song: a tempo track, a piano part and a drum part.
inline QByteArray smallSong(int note)
{
    using namespace testutil;
    QByteArray t1 = meta(0, 0x03, "Piano") + ev(0, {0xC0, 4}) + ev(0, {0xB0, 7, 90}) + ev(0, {0x90, note, 100}) +
                    ev(1480, {0x80, note, 0});
    QByteArray t2 = ev(0, {0x99, 36, 90}) + ev(1100, {0x89, 36, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1 + eot()) +
           chunk(t2 + eot());
}

inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// A song file a reader must refuse: a status byte no file may hold, inside a track.
inline QByteArray damagedSong()
{
    QByteArray d = smallSong(61);
    d[30] = char(0xF4);
    return d;
}

// Three tracks at 96 ticks: the tempo, a piano note on channel 1 and two
// drum notes on channel 10.
inline QByteArray pianoAndKitSong()
{
    using namespace testutil;
    const QByteArray piano = ev(0, {0xC0, 0}) + ev(0, {0x90, 60, 90}) + ev(384, {0x80, 60, 0}) + eot();
    const QByteArray kit = ev(0, {0xC9, 0}) + ev(0, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(96, {0x89, 36, 0}) +
                           ev(0, {0x89, 42, 0}) + eot();
    return header(1, 3, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(piano) + chunk(kit);
}

// Two tracks at 96 ticks and 120 BPM: channel 16 plays a note on every beat
// for 8 seconds, with program 10 and volume 100 from the start and program
// 20 and volume 60 from 2 seconds (tick 384) on.
inline QByteArray laterProgramSong()
{
    using namespace testutil;
    QByteArray t = ev(0, {0xCF, 10}) + ev(0, {0xBF, 7, 100});
    for (int beat = 0; beat < 16; ++beat) {
        const uint32_t gap = beat == 0 ? 0 : 48;  // from the last note's end to this beat
        if (beat == 4)
            t += ev(gap, {0xCF, 20}) + ev(0, {0xBF, 7, 60}) + ev(0, {0x9F, 60, 90});
        else
            t += ev(gap, {0x9F, 60, 90});
        t += ev(48, {0x8F, 60, 0});
    }
    return header(1, 2, 96) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot()) + chunk(t + eot(48));
}

// A piano with lyrics on channel 1 and a kit of bass drum, closed and pedal
// hi-hat on channel 10, which the drum splitter can split twice.
inline QByteArray lyricsAndKitSong()
{
    using namespace testutil;
    QByteArray piano = ev(0, {0xC0, 0});
    uint32_t delta = 0;
    for (const char* syllable : {"One ", "two ", "three\r", "four ", "five ", "six\r", "seven ", "eight"}) {
        piano += meta(delta, 0x05, QByteArray(syllable)) + ev(0, {0x90, 60, 100}) + ev(400, {0x80, 60, 0});
        delta = 80;
    }
    QByteArray kit = ev(0, {0xB9, 0, 0}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xC9, 0});
    for (int bar = 0; bar < 4; ++bar)
        kit += ev(bar ? 200 : 10, {0x99, 36, 90}) + ev(0, {0x99, 42, 80}) + ev(0, {0x99, 44, 70}) +
               ev(200, {0x89, 36, 0}) + ev(0, {0x89, 42, 0}) + ev(0, {0x89, 44, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(piano + eot()) +
           chunk(kit + eot());
}

}  // namespace apptest
