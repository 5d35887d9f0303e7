// A Motif voice chosen while the player sends the effect track: the voice's
// insertion settings go into the part's templates (type bytes, connection,
// every insertion event off) through the blocks' edit under the song lock,
// while the player thread reads the same templates (this binary also runs
// under the thread sanitizer, which sees any unguarded write).
#include "effects/EffectTrack.h"
#include "effects/RecordStripEffects.h"
#include "effects/SongEffectImport.h"
#include "playback/EffectPlayTestUtil.h"
#include "sounds/MotifVoiceInserts.h"

#include "core/SongDocument.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vlx;
using namespace playertest;
using namespace songbuilder;

TEST(MotifVoiceWhilePlaying, ChoosingVoicesWhileTheTrackPlaysWritesUnderTheLock)
{
    EffectPlayRig rig;
    SongDocument& doc = rig.doc;
    std::unique_ptr<TMidiPlayer>& player = rig.player;
    EffectState& effects = rig.effects;
    SongEffectImport& import = rig.import;

    // The rack's part selects and insertion messages are due while the voices are chosen.
    rig.fastSong();
    RebuildEffectTrack(import, EffectModelId::MotifXF);
    ASSERT_NE(doc.effectTrack(), nullptr);
    const EffectModelDescriptor* d = EffectDescriptor(69);
    ASSERT_NE(d, nullptr);
    MotifInsertState* rack = effects.motifRack(d->Row->Id);
    ASSERT_NE(rack, nullptr);
    ASSERT_NE(rack->Inserts[0].DSPData.FxType, nullptr);
    // Part 0's own insertion messages, on: the player sends them.
    const QByteArray type0 = QByteArray::fromHex("43107F124003000203F7");
    const EffectBlockRef part0A{69, EffectBlockId::Insertion, 0};
    WriteTemplate(doc, part0A, rack->Inserts[0].DSPData.FxType, type0, true);
    WriteTemplate(doc, part0A, rack->Inserts[0].ConnectType, rack->Inserts[0].ConnectType->Meta, true);

    QTemporaryDir user;
    auto voices = MotifVoiceInserts::create(MotifModel::XF, QStringLiteral(VELMORA_SOURCE_DIR "/data"), user.path());
    ASSERT_NE(voices, nullptr);
    RecordStripEffects fx(doc, effects.of(d->Row->Id), *d, nullptr, rack);
    const MotifInsertSwitches on{true, true};

    player->Play();
    // Voices one after the other, as a user trying sounds would, without
    // waiting for the player: nothing here orders them against its thread.
    // Full Concert Grand (insertion A VCM EQ 501, B Damper Resonance), then
    // a GM voice (thru on both slots).
    for (int i = 0; i < 40; ++i) {
        const std::optional<QString> mark = i % 2 ? voices->Step(0, 63, 0, 0, false, on, &fx) : voices->Step(0, 0, 0, 0, false, on, &fx);
        ASSERT_TRUE(mark.has_value()) << i;
    }
    player->Stop();
    player->Detach();

    // The last choice is the Full Concert Grand's: its type bytes in both
    // slots, every insertion event of the part off.
    const TMotifInsertRecord& a = rack->Inserts[0];
    const TMotifInsertRecord& b = rack->Inserts[1];
    EXPECT_EQ(a.DSPData.FxType->Meta, QByteArray::fromHex("43107F124003000D00F7"));
    EXPECT_EQ(b.DSPData.FxType->Meta, QByteArray::fromHex("43107F124004000D30F7"));
    EXPECT_EQ(a.DSPData.FxType->DLength, 0);
    EXPECT_EQ(a.ConnectType->DLength, 0);
    EXPECT_EQ(rack->Connection[0], 1);
}
