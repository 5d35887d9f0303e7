// The effect resets as the windows that exist see them: the effect state
// posts its reset notices and the window registry hands each block's reset
// to its window (Genos records, Motif and Tyros song imports).
#include "core/SongDocument.h"
#include "core/Track.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectState.h"
#include "effects/EffectTrack.h"
#include "effects/SongEffectImport.h"
#include "effects/ui/EffectWindowSetup.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace vlx;

namespace genos_reset_test {

namespace {

constexpr int kGenos = 87;

const EffectModelDescriptor& genos()
{
    const EffectModelDescriptor* d = EffectDescriptor(kGenos);
    EXPECT_NE(d, nullptr) << EffectDescriptorsError().toStdString();
    return *d;
}

// Each window writes through a pointer into its factory's list, so the test reads the calls of all
// windows in one place and in the order they arrive.
struct ResetWindow : IEffectWindow {
    std::vector<std::tuple<int, int, QString>>* seen;
    int dsp;
    ResetWindow(std::vector<std::tuple<int, int, QString>>* s, int d) : seen(s), dsp(d) {}
    // Stores the window number given at creation, the thru index and the part label; the bool is
    // ignored, so these tests say nothing about it.
    void ResetInsertion(int thru, bool, const QString& label) override { seen->emplace_back(dsp, thru, label); }
};

struct ResetFactory : IEffectWindowFactory {
    std::vector<std::tuple<int, int, QString>> seen;
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& q) override
    {
        return std::make_unique<ResetWindow>(&seen, q.Dsp);
    }
};

}  // namespace

TEST(GenosTrack, ResetsClearTheRecordsAndShowEveryInsertionWindowAsThrough)
{
    EffectWindows w;
    ResetFactory f;
    EffectSetupOptions o;
    o.MainCode = kGenos;
    EffectSetupFlags flags;
    CreateModelEffectForms(w, f, o, flags);
    // Making the windows must not reset them by itself; otherwise the count of 16 below would
    // include calls from the set-up.
    ASSERT_TRUE(f.seen.empty());
    ScratchTrack t;
    ModelEffectRecords rec;
    BuildDefaultDspTrack(genos(), t.trk, rec, 999, false);
    // Dirty values in the last insertion block, the variation and the reverb, so that the -1
    // values checked below can only come from the reset.
    rec.DSP[16].MSB = 5;
    rec.DSP[16].Name = "Delay";
    rec.Variation.MSB = 5;
    rec.Reverb.LSB = 3;
    SongNotifier notices;
    // The windows must follow the notifier before the reset, since a notice posted earlier would
    // not reach them.
    w.Follow(notices);
    ResetDspRecords(genos(), rec, &notices);
    ASSERT_EQ(f.seen.size(), 16u);
    // Windows count from 1 and are reset in ascending order: k = 0 expects window 1, k = 15
    // expects window 16, each with thru index 358.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(f.seen[size_t(k)], std::make_tuple(k + 1, 358, QString("Off"))) << k;
    // A cleared record has -1 for both bank values and an empty name, so "Delay" must be gone too.
    EXPECT_EQ(std::make_tuple(rec.DSP[16].MSB, rec.DSP[16].LSB, rec.DSP[16].Name), std::make_tuple(-1, -1, QString()));
    EXPECT_EQ(rec.Variation.MSB, -1);
    EXPECT_EQ(rec.Reverb.LSB, -1);
    EXPECT_EQ(rec.DSP[16].FxType, nullptr);
    EXPECT_EQ(genos().Row->ResetOrder, (std::vector<QString>{"reverb", "chorus", "insertion", "variation"}));
}

}  // namespace genos_reset_test

namespace motif_song_import_test {

namespace {

// Shared by all fake windows of one model run. The window number is not kept, so a call is told
// apart only by its position in the list.
struct Calls {
    std::vector<std::pair<int, QString>> thru;   // thru index, part label
    std::vector<std::vector<int>> sliders;
};

class FakeWindow : public IEffectWindow {
public:
    explicit FakeWindow(Calls& c) : m_calls(c) {}
    void ResetInsertion(int thruIndex, bool, const QString& label) override { m_calls.thru.push_back({thruIndex, label}); }
    void ResetSliders(const std::vector<int>& values) override { m_calls.sliders.push_back(values); }

private:
    Calls& m_calls;
};

class FakeFactory : public IEffectWindowFactory {
public:
    explicit FakeFactory(Calls& c) : m_calls(c) {}
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest&) override
    {
        return std::make_unique<FakeWindow>(m_calls);
    }

private:
    Calls& m_calls;
};

}  // namespace

TEST(MotifSongImport, ResetsReachTheWindowsThatExist)
{
    // Compared as a whole vector, so the number of sliders and their order count as well as the
    // values.
    const std::vector<int> eqDefaults = {64, 12, 7, 0, 64, 20, 7, 64, 28, 7, 64, 44, 7, 64, 52, 7, 0};
    for (const int code : {26, 69}) {
        SCOPED_TRACE(code);
        Calls calls;
        FakeFactory factory(calls);
        EffectWindows windows;
        EffectSetupOptions opt;
        opt.MainCode = uint8_t(code);
        opt.MotifDSPsEnabled = true;
        EffectSetupFlags flags;
        CreateModelEffectForms(windows, factory, opt, flags);
        // Drops whatever the set-up recorded. The windows hold a reference to this object, so it
        // is emptied in place and they go on writing to it.
        calls = {};
        SongDocument doc;
        doc.song().MidiTrack.resize(1);
        doc.song().NumberOfSourceTracks = 1;
        doc.song().SourceTimeBase = 480;
        EffectState state;
        // Follows the same document's notifier that the import below is built on; this link
        // carries the resets from the rebuild to the fakes.
        windows.Follow(doc.notifier());
        SongEffectImport import(doc, state);
        RebuildEffectTrack(import, code == 26 ? EffectModelId::MotifES : EffectModelId::MotifXF);
        // One rebuild gives exactly one slider reset, for both models.
        ASSERT_EQ(calls.sliders.size(), 1u);
        EXPECT_EQ(calls.sliders[0], eqDefaults);
        if (code == 26) {
            // With code 26 no insertion reset reaches a window, while code 69 gets 32 of them.
            EXPECT_TRUE(calls.thru.empty());
        } else {
            ASSERT_EQ(calls.thru.size(), 32u);
            for (int dsp = 0; dsp < 32; ++dsp) {
                EXPECT_EQ(calls.thru[size_t(dsp)].first, 53);
                // Two blocks share a channel through the integer division: dsp 0 and 1 give "Ch.
                // 1", 30 and 31 give "Ch. 16".
                EXPECT_EQ(calls.thru[size_t(dsp)].second, QStringLiteral("Ch. %1").arg(dsp / 2 + 1));
            }
        }
    }
}

}  // namespace motif_song_import_test

namespace tyros_reset_test {

namespace {

struct TyResetCall {
    int dsp, thru;
    QString label;
    // Lets the whole list of calls be compared with the expected one in a single check, covering
    // order, count and content.
    bool operator==(const TyResetCall&) const = default;
};

class TyFakeWindow : public IEffectWindow {
public:
    TyFakeWindow(std::vector<TyResetCall>& calls, int dsp) : m_calls(calls), m_dsp(dsp) {}
    void ResetInsertion(int thruIndex, bool, const QString& label) override { m_calls.push_back({m_dsp, thruIndex, label}); }

private:
    std::vector<TyResetCall>& m_calls;
    int m_dsp;
};

class TyFakeFactory : public IEffectWindowFactory {
public:
    explicit TyFakeFactory(std::vector<TyResetCall>& calls) : m_calls(calls) {}
    std::unique_ptr<IEffectWindow> Create(const EffectWindowRequest& r) override
    {
        return std::make_unique<TyFakeWindow>(m_calls, r.Dsp);
    }

private:
    std::vector<TyResetCall>& m_calls;
};

}  // namespace

// The resets before a build: every block record loses its type, its
// TrackIndex stays, and each existing insertion window, by its window number
// DSP2 ... DSP6 (DSP7), shows "Through" with the part "Off".
TEST(TyrosSongImport, ResetsClearTheBlocksAndShowThroughInTheWindows)
{
    // The thru index differs between models, and lastDsp is the highest insertion window number: 6
    // gives five windows, 7 gives six, as numbering starts at 2.
    const struct {
        int code;
        EffectModelId id;
        int thru, lastDsp;
    } models[] = {{9, EffectModelId::Tyros1, 272, 6},
                  {31, EffectModelId::Tyros2, 272, 6},
                  {54, EffectModelId::Tyros3, 272, 7},
                  {62, EffectModelId::Tyros4, 285, 7},
                  {74, EffectModelId::Tyros5, 318, 7}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        std::vector<TyResetCall> calls;
        TyFakeFactory factory(calls);
        EffectWindows windows;
        EffectSetupOptions opt;
        opt.MainCode = uint8_t(m.code);
        EffectSetupFlags flags;
        CreateModelEffectForms(windows, factory, opt, flags);
        calls.clear();
        SongDocument doc;
        doc.song().MidiTrack.resize(1);
        doc.song().NumberOfSourceTracks = 1;
        doc.song().SourceTimeBase = 480;
        EffectState state;
        // A reference into the state that the import also uses, so the values set here are what
        // the rebuild finds and its changes show up in rec.
        ModelEffectRecords& rec = state.of(m.id);
        rec.Reverb.MSB = rec.Chorus.LSB = rec.Variation.MSB = 5;
        rec.DSP[2].MSB = rec.DSP[size_t(m.lastDsp)].MSB = 7;
        // A marker value that must survive: the reset clears the type but leaves TrackIndex alone.
        rec.Reverb.TrackIndex = rec.DSP[2].TrackIndex = -2;
        windows.Follow(doc.notifier());
        SongEffectImport import(doc, state);
        RebuildEffectTrack(import, m.id);
        std::vector<TyResetCall> want;
        for (int dsp = 2; dsp <= m.lastDsp; ++dsp) want.push_back({dsp, m.thru, QStringLiteral("Off")});
        EXPECT_EQ(calls, want);
        EXPECT_EQ(rec.Reverb.MSB, -1);
        EXPECT_EQ(rec.Chorus.LSB, -1);
        EXPECT_EQ(rec.Variation.MSB, -1);
        EXPECT_EQ(rec.DSP[2].MSB, -1);
        EXPECT_EQ(rec.DSP[size_t(m.lastDsp)].MSB, -1);
        EXPECT_EQ(rec.Reverb.TrackIndex, -2);
        EXPECT_EQ(rec.DSP[2].TrackIndex, -2);
        // Stops the test before the pointer is used below. Unlike the Genos records, which end
        // with no type, this block has one after the rebuild.
        ASSERT_NE(rec.DSP[size_t(m.lastDsp)].FxType, nullptr);
        // The block number inside the message counts from 0 while windows count from 2: lastDsp 7
        // gives 5, so the expected text is 43104C0305004000F7. toHex writes lower case, hence
        // toUpper.
        EXPECT_EQ(rec.DSP[size_t(m.lastDsp)].FxType->Meta.toHex().toUpper(),
                  "43104C030" + QByteArray::number(m.lastDsp - 2) + "004000F7");
    }
}

}  // namespace tyros_reset_test
