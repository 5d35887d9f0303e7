#pragma once
// A song with one track per used channel, built with the list primitives,
// and the channel records as song loading fills them.
#include "core/MidiFileReader.h"
#include "core/Song.h"
#include "sounds/browser/BrowserOutput.h"
#include "support/TestUtil.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <vector>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace soundtest {

// A hand-driven clock: timers wait until `advance` reaches them, then run in
// their order, each at its own time.
struct FakeClock {
    int Now = 0;
    std::multimap<int, std::function<void()>> Timers;
    void after(int ms, std::function<void()> done) { Timers.emplace(Now + ms, std::move(done)); }
    void advance(int ms)
    {
        const int until = Now + ms;
        while (!Timers.empty() && Timers.begin()->first <= until) {
            auto it = Timers.begin();
            Now = it->first;
            auto done = std::move(it->second);
            Timers.erase(it);
            done();
        }
        Now = until;
    }
};


// Channel `ch` selects bank `msb`/`lsb` (-1: no such event) and program `prog`.
inline void addChannel(vlx::Song& song, int ch, int msb, int lsb, int prog)
{
    using namespace vlx;
    song.MidiTrack.emplace_back();
    song.NumberOfSourceTracks = int32_t(song.MidiTrack.size());
    TMyTrack& t = song.MidiTrack.back();
    AppendEvent(t, NewAnchorEvent());
    TMidiChannelData& d = song.MidiData[size_t(ch)];
    d.Active = true;
    if (msb >= 0) {
        PtrMidiEvent e = NewChannelEvent(uint8_t(0xB0 | ch), 0, uint8_t(msb), 0);
        e->DLength = 3;
        AppendEvent(t, e);
        d.CtrlArray[0] = {e, uint8_t(msb)};
    }
    if (lsb >= 0) {
        PtrMidiEvent e = NewChannelEvent(uint8_t(0xB0 | ch), 32, uint8_t(lsb), 0);
        e->DLength = 3;
        AppendEvent(t, e);
        d.CtrlArray[32] = {e, uint8_t(lsb)};
    }
    PtrMidiEvent pc = NewChannelEvent(uint8_t(0xC0 | ch), uint8_t(prog), 0, 0);
    pc->DLength = 2;
    AppendEvent(t, pc);
    d.Patch = int8_t(prog);
    d.PatchEvent = pc;
    AppendEvent(t, NewChannelEvent(uint8_t(0x90 | ch), 60, 100, 10));
    AppendEvent(t, NewEndOfTrackEvent(100));
}

// A format 1 song: channel 1 with its program from the start; channel 3
// plays from tick 960 without a program change of its own.
inline QByteArray laterStripSong()
{
    using namespace testutil;
    const QByteArray t1 = ev(0, {0xC0, 4}) + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0});
    const QByteArray t2 = ev(960, {0x92, 64, 90}) + ev(240, {0x82, 64, 0});
    return header(1, 3, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + eot()) + chunk(t1 + eot()) +
           chunk(t2 + eot());
}

inline QString sourceData() { return QStringLiteral(VELMORA_SOURCE_DIR "/data"); }

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Records what leaves for the instrument; every message can leave now.
class SentMessages final : public vlx::IBrowserOutput {
public:
    std::vector<std::array<int, 3>> Sent;
    bool CanSendNow(int, bool) override { return true; }
    void Send(int, uint8_t status, uint8_t d1, uint8_t d2) override { Sent.push_back({status, d1, d2}); }
    void KeepController(int, int, int) override {}
    void KeepProgram(int, int) override {}
    int StripChannel(int strip) const override { return strip; }
    int StripRoute(int) const override { return 0; }
};

// The "group …" head lines of `smftool sounds pages`, joined by "|".
inline QString groupHeads(const QString& pages)
{
    QStringList heads;
    for (const QString& line : pages.split(u'\n'))
        if (line.startsWith(QLatin1String("group "))) heads << line;
    return heads.join(u'|');
}

// The openttd-openmsx songs (full paths, by name); empty without the package.
inline QStringList corpusSongs()
{
    const QDir dir(QStringLiteral("/usr/share/games/openttd/baseset/openmsx"));
    QStringList out;
    for (const QString& f : dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name)) out << dir.filePath(f);
    return out;
}

struct FirstSound {
    int Program = -1, Msb = -1, Lsb = -1;
    int32_t Tick = -1;
};

// The sound the keyboard plays from `channel`'s first program change on: in
// playing order (tick, track, place), the last program change of the
// earliest tick that has one, with the active bank selects last sent before it.
inline FirstSound firstSound(const vlx::Song& song, int channel)
{
    using namespace vlx;
    struct At {
        int32_t tick;
        size_t track, place;
        PtrMidiEvent e;
    };
    std::vector<At> all;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        size_t i = 0;
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent, ++i)
            if (e->isChannelMessage() && e->channel() == channel && e->isActive()) all.push_back({e->Position, t, i, e});
    }
    std::sort(all.begin(), all.end(), [](const At& a, const At& b) {
        return std::tie(a.tick, a.track, a.place) < std::tie(b.tick, b.track, b.place);
    });
    FirstSound f;
    int msb = -1, lsb = -1;
    for (const At& a : all) {
        if (f.Tick >= 0 && a.tick > f.Tick) break;
        const PtrMidiEvent e = a.e;
        if (e->kind() == 0xB0 && e->Value[0] == 0) msb = e->Value[1];
        if (e->kind() == 0xB0 && e->Value[0] == 32) lsb = e->Value[1];
        if (e->kind() == 0xC0) f = {e->Value[0], msb, lsb, e->Position};
    }
    return f;
}

// Data and settings folders of one test's own, so that no user list or
// setting of another test (or of the machine) reaches it.
struct ScratchDirs {
    QTemporaryDir dir;
    ScratchDirs()
    {
        qputenv("VELMORA_DATA_DIR", dir.path().toUtf8());
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
    }
    QString path(const char* name) const { return dir.path() + "/" + name; }
};

inline vlx::Song readSongFile(const QString& path)
{
    vlx::Song song;
    vlx::DecodeOptions opt;
    vlx::DecodeState st;
    EXPECT_TRUE(vlx::ReadMidiFile(path, song, opt, st, nullptr)) << path.toStdString();
    return song;
}

// Every event of the song as text (track, position, kind, bytes), the
// program changes of `channel` left out, and its bank selects too unless
// `keepBankSelects`: what a sound choice on that strip must leave alone.
inline QStringList eventsBesideSound(const vlx::Song& song, int channel, bool keepBankSelects = false)
{
    QStringList out;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (vlx::PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent) {
            const bool mine = e->isChannelMessage() && e->channel() == channel;
            if (mine && e->kind() == 0xC0) continue;
            if (mine && !keepBankSelects && e->kind() == 0xB0 && (e->Value[0] == 0 || e->Value[0] == 32)) continue;
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(t)
                       .arg(e->Position)
                       .arg(e->isChannelMessage() ? e->kind() : -1)
                       .arg(e->Value[0])
                       .arg(e->Value[1])
                       .arg(QString::fromLatin1(e->Meta.toHex()));
        }
    return out;
}

}  // namespace soundtest
