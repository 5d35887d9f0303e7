#pragma once
// A program context on a fresh settings store, with a player whose ports
// record what they are sent, for the settings window's tests.
#include "app/ActiveRoutes.h"
#include "app/AppContext.h"
#include "app/options/OptionsApply.h"
#include "app/options/OptionsModel.h"
#include "playback/PlayerTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace optionstest {

using namespace vlx;

// The player as the song document sees it: what it was asked, in `calls`.
struct PlaybackLog : IPlaybackControl {
    QStringList* calls = nullptr;
    bool* playing = nullptr;
    bool IsPlaying() const override { return *playing; }
    void StopPlayback() override
    {
        *calls << QStringLiteral("stop");
        *playing = false;
    }
    void StartPlayback() override { *calls << QStringLiteral("start"); }
    int32_t PlayPosition() const override { return 500; }
    void Resync(int32_t t) override { *calls << QStringLiteral("resync %1").arg(t); }
    void ForgetSongEvents() override {}
    void SetEffectTrack(TMyTrack*) override {}
};

struct Env {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    playertest::Recorder rec;
    std::unique_ptr<TMidiPlayer> player;
    OptionsState st;
    OptionsHost host;
    QStringList messages;
    QStringList calls;  // what the host was asked to do, in order

    explicit Env(const QStringList& ports = {}) { restart(ports); }

    QString store() const { return dir.path() + "/store.ini"; }

    // A new context on the same store, as at a program start.
    void restart(const QStringList& ports)
    {
        player.reset();
        ctx = std::make_unique<AppContext>(store());
        ctx->settings.ReadSettings();
        player = std::make_unique<TMidiPlayer>(ctx->song, ctx->MidiRouting,
                                               std::make_unique<playertest::FakePorts>(rec, ports));
        ctx->Player = player.get();
        BuildActiveRoutes(*ctx, *player);
        host = OptionsHost{};
        host.ShowMessage = [this](const QString& m) { messages << m; };
        host.DiscardSongWindows = [this] { calls << QStringLiteral("discard"); };
        host.ArrangeEffectPanel = [this](const EffectPanelArrangement&) { calls << QStringLiteral("panel"); };
        ctx->StopPlayback = [this] { calls << QStringLiteral("stop"); };
        ctx->IsPlaying = [this] { return playing; };
        log.calls = &calls;
        log.playing = &playing;
        ctx->doc.setPlayback(&log);
    }
    PlaybackLog log;

    void fill() { FillOptions(st, *ctx, {&player->MidiInDeviceList, &player->MidiOutDeviceList, playing}); }
    OptionsApplyResult ok() { return ApplyOptions(st, *ctx, host); }

    // Stores a route as the settings window would have, for the next start.
    void storeRoute(int i, const QString& model, const QString& port)
    {
        ctx->settings.WriteStrToUserRegistry(TwoDigitName("MidiInstrument", i), model);
        ctx->settings.WriteStrToUserRegistry(TwoDigitName("MidiOutput", i), port);
    }
    bool has(const QString& name) { return ctx->settings.KeyInUserRegistry(name); }
    QString str(const QString& name) { return ctx->settings.ReadStrFromUserRegistry(name, QStringLiteral("<none>")); }

    int row(const QString& port) const
    {
        for (size_t i = 0; i < st.Rows.size(); ++i)
            if (st.Rows[i].Port == port) return int(i);
        return -1;
    }

    bool playing = false;

    // The VST window's instrument "Kars (VSTi)" (handle 7) loaded after the
    // ports, and the routes built again as the window does, with `main`
    // stored as route 0's port and 15 ms of audio latency.
    static QString kars() { return QStringLiteral("Kars (VSTi)"); }
    void loadKars(const QString& main)
    {
        player->MidiOutDeviceList.push_back({0, kars(), true, 7, 4007});
        std::array<TVSTiSlot, 5> instruments{};
        instruments[0] = {true, -1, kars(), 7, 4007};
        ctx->settings.MidiRouteLoad[0].OutputName = main;
        ctx->settings.MidiRouteLoad[0].Instrument = QStringLiteral("GM Soundset");
        BuildActiveRoutes(*ctx, *player, &instruments, 15);
    }
};

}  // namespace optionstest
