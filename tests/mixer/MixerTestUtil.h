#pragma once
// A program context with a player on recording ports and a small song built
// by hand, for the mixer's tests without a window.
#include "app/AppContext.h"
#include "core/FirstValues.h"
#include "playback/PlayerTestUtil.h"

#include <QTemporaryDir>

#include <memory>

namespace mixertest {

using namespace vlx;
using namespace playertest;
using namespace songbuilder;

// Routes: 0 "GM" on port "Port A", 1 a Yamaha Tyros on "Port B", 2 a VST instrument.
// What the song document asks of the player, counted; the rig's player only
// changes state (nothing is sent, no thread runs).
struct PlaybackSpy : vlx::IPlaybackControl {
    vlx::TMidiPlayer* player = nullptr;
    int stops = 0, starts = 0, resyncs = 0;
    bool IsPlaying() const override { return player->State == vlx::stPlaying; }
    void StopPlayback() override
    {
        ++stops;
        player->State = vlx::stStopped;
    }
    void StartPlayback() override
    {
        ++starts;
        player->State = vlx::stPlaying;
    }
    int32_t PlayPosition() const override { return player->TimePosition; }
    void Resync(int32_t) override { ++resyncs; }
    void ForgetSongEvents() override {}
    void SetEffectTrack(vlx::TMyTrack*) override {}
};

struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    Recorder rec;
    std::unique_ptr<TMidiPlayer> player;

    Rig()
    {
        ctx = std::make_unique<AppContext>(dir.path() + "/store.ini");
        ctx->MidiRouting.clear();
        ctx->MidiRouting.push_back(route("GM Soundset", 0, "Port A", 0));
        ctx->MidiRouting.push_back(route("Yamaha Tyros", 9, "Port B", 1));
        TMidiRouting vst = route("VST", 0, "Kars", 0);
        vst.VSTi = true;
        vst.VSTiHandle = 7;
        ctx->MidiRouting.push_back(vst);
        player = std::make_unique<TMidiPlayer>(ctx->song, ctx->MidiRouting,
                                               std::make_unique<FakePorts>(rec, QStringList{"Port A", "Port B"}));
        player->RebuildOutputs();
        player->VstSendMidiData = [this](uint32_t h, uint8_t s, uint8_t a, uint8_t b) {
            rec.add(QStringLiteral("VST%1").arg(h), msg({s, a, b}));
        };
        player->Options.GrabMidiDriver = false;
        ctx->settings.GrabMidiDriver = false;
        ctx->Player = player.get();
    }
    ~Rig()
    {
        ctx->Player = nullptr;
        player.reset();
    }

    static TMidiRouting route(const char* instrument, int code, const char* port, int dev)
    {
        TMidiRouting r;
        r.Instrument = QLatin1String(instrument);
        r.InstrumValue = uint8_t(code);
        r.OutputName = QLatin1String(port);
        r.OutputDevID = uint8_t(dev);
        return r;
    }

    Song& song() { return ctx->song; }
    TRealtimeChannel& rt(int s) { return player->Realtime[size_t(s)]; }
    // Playing as far as the mixer can tell: the ports are open (the start opens them).
    void playing(bool on)
    {
        if (on)
            for (int r = 0; r < 2; ++r) player->Output(r)->Open();
        player->State = on ? stPlaying : stStopped;
    }
    void grab(bool on) { player->Options.GrabMidiDriver = on; }

    // A format-1 song: a tempo track, then one track per listed channel with
    // a note or two; `events` adds more. The strips of those channels are in use.
    void load(std::initializer_list<int> channels)
    {
        Song& s = song();
        initSong(s, 480, 4000, int(channels.size()) + 1);
        s.MidiFileFormat = s.MidiFileOrgFormat = 1;
        int t = 1;
        for (int ch : channels) {
            s.MidiTrack[size_t(t)].TrkMidiIndex = int8_t(ch);
            addChannel(s, t, 0x90 + ch, 60, 80, 480);
            addChannel(s, t, 0x80 + ch, 60, 0, 960);
            s.MidiData[size_t(ch)].Active = true;
            ++t;
        }
    }
    // Finishes the song after its events were added: first values, time map, loaded.
    void finish()
    {
        SetFirstValues(song());
        ReadFirstValues(song());
        ctx->SongLength = finishSong(song());
        ctx->mixer.ActiveMidiIndex = -1;
        for (int s = 0; s < 16; ++s)
            if (song().MidiData[size_t(s)].Active) {
                ctx->mixer.ActiveMidiIndex = s;
                ctx->mixer.ActiveMidiChannel = s;
                break;
            }
        ctx->AutoBackupChanged = false;
        ctx->SongChanged = false;
    }

    std::vector<QByteArray> sent() { return rec.bytes(); }
};

// The first track that holds channel `ch`'s events.
inline int trackOf(const Song& s, int ch)
{
    for (size_t t = 0; t < s.MidiTrack.size(); ++t)
        if (s.MidiTrack[t].TrkMidiIndex == ch) return int(t);
    return -1;
}

}  // namespace mixertest
