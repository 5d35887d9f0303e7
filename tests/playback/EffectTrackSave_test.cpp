// Saving while the player plays the effect track: the automatic backup may
// save at any moment of playback. The writers place the templates of the
// main output's model in the file, the Motif part selects included, on their
// own copies; the player thread meanwhile reads the same templates (this
// binary also runs under the thread sanitizer, which sees any unguarded
// write).
#include "core/MidiFileWriter.h"
#include "core/SmfScan.h"
#include "effects/EffectTrack.h"
#include "effects/SongEffectImport.h"
#include "playback/MidiPlayerPorts.h"
#include "playback/EffectPlayTestUtil.h"

#include "core/SongDocument.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <tuple>

using namespace vlx;
using namespace playertest;
using namespace songbuilder;

namespace {

// Every event of the track as position, length and bytes.
std::vector<std::tuple<int32_t, int32_t, QByteArray>> trackState(const TMyTrack& t)
{
    std::vector<std::tuple<int32_t, int32_t, QByteArray>> v;
    for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) v.emplace_back(e->Position, e->DLength, e->Meta);
    return v;
}

}  // namespace

TEST(EffectTrackSave, SavingWhilePlayingLeavesTheMotifTrackAsItIs)
{
    EffectPlayRig rig;
    SongDocument& doc = rig.doc;
    std::unique_ptr<TMidiPlayer>& player = rig.player;
    EffectState& effects = rig.effects;
    SongEffectImport& import = rig.import;

    // A fast song, so that the part selects (four beats in) are due while the
    // saves run: part 0 with a program change, part 5 without.
    rig.fastSong([](Song& s) {
        addChannel(s, 1, 0x95, 64, 100, 960);
        addChannel(s, 1, 0x85, 64, 0, 40000);
    });
    Song& s = doc.song();
    RebuildEffectTrack(import, EffectModelId::MotifXF);
    TMyTrack* fx = doc.effectTrack();
    ASSERT_NE(fx, nullptr);
    TMotifInsertArray& rack = effects.MotifXF.Inserts;
    ASSERT_NE(rack[0].DSPData.FxType, nullptr);
    ASSERT_NE(rack[10].DSPData.FxType, nullptr);
    ASSERT_NE(rack[10].PartSetControl, nullptr);
    const QByteArray type0 = QByteArray::fromHex("43107F124003000203F7");
    const QByteArray type5 = QByteArray::fromHex("43107F124003000405F7");
    WriteTemplate(doc, {69, EffectBlockId::Insertion, 0}, rack[0].DSPData.FxType, type0, true);
    WriteTemplate(doc, {69, EffectBlockId::Insertion, 10}, rack[10].DSPData.FxType, type5, true);
    const auto before = trackState(*fx);

    WriterContext w;
    w.MidiRouting[0].InstrumValue = 69;
    w.MotifDSPsEnabled = true;
    w.MainEffects = WriterEffectsOf(doc, effects);
    ASSERT_NE(w.MainEffects.MotifInserts, nullptr);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("backup.mid"));
    player->Play();
    // Saves one after the other, as a backup timer would, without waiting
    // for the player: nothing here orders them against its thread.
    for (int i = 0; i < 40; ++i) {
        const SaveResult saved = i % 2 ? SaveMidiFileFormat1(s, path, w) : SaveMidiFileFormat0(s, path, w);
        ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    }
    player->Stop();
    player->Detach();

    // The document's track is as it was: no save moved a template or
    // switched a part select.
    EXPECT_EQ(trackState(*fx), before);
    // The last file has both parts' insertion types, each behind its part select.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const testutil::ScannedFile file = testutil::scanSmf(f.readAll());
    std::vector<QByteArray> sysex;
    for (const auto& t : file.tracks)
        for (const testutil::ScannedEvent& e : t)
            if (e.status == 0xF0) sysex.push_back(e.data);
    const auto at = [&](const QByteArray& b) { return std::find(sysex.begin(), sysex.end(), b) - sysex.begin(); };
    const auto select0 = at(QByteArray::fromHex("43107F120D000000F7")), select5 = at(QByteArray::fromHex("43107F120D000005F7"));
    ASSERT_LT(size_t(select5), sysex.size());
    EXPECT_LT(select0, at(type0));
    EXPECT_LT(at(type0), select5);
    EXPECT_LT(select5, at(type5));
    EXPECT_LT(size_t(at(type5)), sysex.size());
}
