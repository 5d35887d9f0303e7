// The effect track's templates change while the player sends them: an effect
// window writes a template on the user-interface thread while the player
// thread plays the track. Every message that leaves must be one the window
// wrote whole, never one half rewritten (this binary also runs under the
// thread sanitizer, which sees any unguarded access).
#include "effects/SongEffectImport.h"
#include "playback/MidiPlayerPorts.h"
#include "playback/EffectPlayTestUtil.h"

#include "core/SongDocument.h"

#include <gtest/gtest.h>

#include <set>

using namespace vlx;
using namespace playertest;
using namespace songbuilder;

TEST(EffectTemplatePlay, TemplatesRewrittenWhilePlayingGoOutWhole)
{
    EffectPlayRig rig;
    Recorder& rec = rig.rec;
    SongDocument& doc = rig.doc;
    std::unique_ptr<TMidiPlayer>& player = rig.player;
    EffectState& effects = rig.effects;
    SongEffectImport& import = rig.import;
    import.Options.Track.MasterEQ = true;
    import.Options.Track.VocalHarmony = true;

    // Fifty seconds of song: the templates (ticks 100 to 864) go out in its
    // first second, the song goes on long after the last has gone out.
    Song& s = doc.song();
    initSong(s, 480, 48000, 1);
    addChannel(s, 0, 0x90, 60, 100, 40000);
    addChannel(s, 0, 0x80, 60, 0, 44000);
    player->SongLength = finishSong(s);
    RebuildEffectTrack(import, EffectModelId::Tyros4);
    TMyTrack* fx = doc.effectTrack();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->TrkEventCounter, 386);

    // Two whole forms of every template: as built (one data byte or two) and
    // with one more data byte. Each template is switched on in its first form.
    std::vector<PtrMidiEvent> templates;
    std::vector<std::pair<QByteArray, QByteArray>> forms;
    std::set<QByteArray> allowed = {QByteArray::fromHex("F043104C00007E00F7")};
    for (PtrMidiEvent e = fx->TrkFirstEvent; e; e = e->NextEvent) {
        if (e->Command != 0xF0 || e->DLength > 0) continue;
        QByteArray longer = e->Meta;
        longer.insert(longer.size() - 1, char(0x55));
        templates.push_back(e);
        forms.emplace_back(e->Meta, longer);
        allowed.insert(char(0xF0) + e->Meta);
        allowed.insert(char(0xF0) + longer);
    }
    ASSERT_EQ(templates.size(), 383u);
    // Which block the notices name does not matter to the player.
    const EffectBlockRef block{62, EffectBlockId::Chorus};
    for (size_t i = 0; i < templates.size(); ++i) WriteTemplate(doc, block, templates[i], forms[i].first, true);

    auto sentSysex = [&] {
        int n = 0;
        for (const QByteArray& b : rec.bytes()) n += !b.isEmpty() && uint8_t(b[0]) == 0xF0;
        return n;
    };
    player->Play();
    // The window keeps rewriting every template until the player has sent them all.
    bool flip = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sentSysex() < 384 && std::chrono::steady_clock::now() < end) {
        flip = !flip;
        for (size_t i = 0; i < templates.size(); ++i)
            WriteTemplate(doc, block, templates[i], flip ? forms[i].second : forms[i].first, true);
        // The player skips a step while an edit holds the song: leave it room.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    player->Stop();
    player->Stop();
    player->Detach();

    int sysex = 0;
    for (const QByteArray& b : rec.bytes()) {
        if (b.isEmpty() || uint8_t(b[0]) != 0xF0) continue;
        ++sysex;
        EXPECT_TRUE(allowed.count(b)) << "torn message " << b.toHex().toStdString();
    }
    EXPECT_EQ(sysex, 384);   // XG On and every template once
}
