// The part EQ controller of the Yamaha arrangers: the editor rows of the
// eleven models, the value texts, the bytes an edit writes into the part's
// templates and sends, the keys and the wheel, the load of a part, the track
// copy's step and the one-block file, each compared with bytes written out
// here by hand.
#include "effects/PartEqController.h"

#include "app/SongIO.h"
#include "effects/BlockEditorRules.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

constexpr int kElevenModels[] = {9, 31, 54, 62, 74, 41, 59, 70, 80, 97, 87};

// A song opened for one model, with its effect track built; `extra` is put
// at the head of the one track (SysEx messages the import takes over).
struct PartEqRig {
    QTemporaryDir dir;
    HeadlessSong h;
    const EffectModelDescriptor* d;
    effecttest::SentSysex out;
    std::unique_ptr<PartEqController> c;
    explicit PartEqRig(int code, const QByteArray& extra = {}) : h(code), d(EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        const QString path = effecttest::writeOneTrackSong(dir, extra + testutil::ev(0, {0x90, 60, 100}) +
                                                                    testutil::ev(480, {0x80, 60, 0}) + testutil::eot(1440));
        EXPECT_TRUE(h.open(path)) << h.Loaded.Message.toStdString();
        c = std::make_unique<PartEqController>(h.doc, rec(), *d, &out, false);
        c->setDecimalPoint(QLatin1Char('.'));
    }
    ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    void load(int channel)
    {
        c->LoadPart(channel, QStringLiteral("Grand Piano"));
        out.Sent.clear();
        h.doc.SongChanged = false;
    }
    PtrMidiEvent tmpl(int channel, int row) const { return c->templateOf(channel, row); }
};

QString peqHexOf(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')).toUpper(); }

}  // namespace

// The "multi-part" rows of the shipped editor table: caption and flags of
// each model; the block editors' reader still reads the same file.
TEST(PartEqController, EditorRowsOfTheFourteenModels)
{
    const PartEqTable& t = PartEqEditors();
    ASSERT_TRUE(t.Error.isEmpty()) << t.Error.toStdString();
    ASSERT_TRUE(BlockEditors().Error.isEmpty()) << BlockEditors().Error.toStdString();
    struct Case {
        const char* model;
        const char* caption;
        bool raises, names, narrow, exports;
    } cases[] = {
        {"Tyros1", "Tyros - Part EQ", false, true, false, false},
        {"Tyros2", "Tyros2 - Part EQ", false, true, false, false},
        {"Tyros3", "Tyros3 - Part EQ", false, false, false, false},
        {"Tyros4", "Tyros4 - Part EQ", false, false, false, false},
        {"Tyros5", "Tyros5 - Part EQ", true, false, true, false},
        {"PSRS900", "PSR-S900 - Part EQ", false, true, false, false},
        {"PSRS910", "PSR-S910 - Part EQ", false, true, false, false},
        {"PSRS950", "PSR-S950 - Part EQ", false, true, false, false},
        {"PSRS970", "PSR-S970 - Part EQ", true, false, true, false},
        {"PSRSX900", "PSR-SX900 - Part EQ", true, false, true, true},
        {"Genos", "Genos - Part EQ", true, false, true, true},
        {"MotifES", "Motif-Rack ES - Part EQ", false, true, false, false},
        {"MotifXF", "Motif XF - Part EQ", false, true, false, false},
        {"MotifXS", "Motif-Rack XS - Part EQ", false, true, false, false},
    };
    EXPECT_EQ(t.Rows.size(), std::size(cases));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        const PartEqBehaviour* b = t.find(QLatin1String(k.model));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Caption, QLatin1String(k.caption));
        EXPECT_EQ(b->WheelRaises, k.raises);
        EXPECT_EQ(b->NameSelects, k.names);
        EXPECT_EQ(b->NarrowChannelName, k.narrow);
        EXPECT_EQ(b->CaptionExport, k.exports);
    }
    // Only the Motif XS window stays on top.
    for (const Case& k : cases) EXPECT_EQ(t.find(QLatin1String(k.model))->OnTop, k.model == std::string("MotifXS")) << k.model;
    const PartEqTable bad = ParsePartEqTable("[A]\nmulti-part = A - Part EQ | loud\n", QStringLiteral("t.txt"));
    EXPECT_EQ(bad.Error, QStringLiteral("t.txt, line 2: unknown flag \"loud\""));
    EXPECT_TRUE(bad.Rows.empty());
}

// Gains (v - 64) / 5 dB with one decimal and the given separator, "+" from
// 64; frequencies by the XG table with "Hz", the number past its end.
TEST(PartEqController, ValueTexts)
{
    struct Case {
        int row, v;
        char point;
        const char* text;
    } cases[] = {
        {1, 0, '.', "-12.8dB"},  {1, 1, '.', "-12.6dB"},  {3, 63, '.', "-0.2dB"},  {3, 64, '.', "+0.0dB"},
        {1, 65, '.', "+0.2dB"},  {1, 127, '.', "+12.6dB"}, {1, 65, ',', "+0,2dB"},  {3, 127, ',', "+12,6dB"},
        {2, 4, '.', "32Hz"},     {2, 12, '.', "80Hz"},     {2, 28, '.', "500Hz"},   {2, 34, '.', "1.0kHz"},
        {2, 40, '.', "2.0kHz"},  {4, 54, '.', "10.0kHz"},  {4, 58, '.', "16.0kHz"}, {4, 47, '.', "4.5kHz"},
        {4, 60, '.', "ThruHz"},  {4, 61, '.', "61Hz"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(PartEqController::ValueText(k.row, k.v, QLatin1Char(k.point)), QLatin1String(k.text));
    }
}

// What an edit writes and sends: byte 6 of the part's template, sent before
// the switch (a return to the default too), on away from the default, the
// song marked; the part byte is the channel.
TEST(PartEqController, EditsWriteAndSendTheirPartsTemplate)
{
    for (int code : kElevenModels) {
        SCOPED_TRACE(code);
        PartEqRig r(code);
        r.load(0);
        PtrMidiEvent bassGain = r.tmpl(0, PartEqController::kBassGain);
        ASSERT_NE(bassGain, nullptr);

        EXPECT_TRUE(r.c->SetValue(PartEqController::kBassGain, 65));
        ASSERT_EQ(r.out.Sent.size(), 1u);
        EXPECT_EQ(peqHexOf(r.out.Sent[0]), "43 10 4C 08 00 72 41 F7");
        EXPECT_EQ(peqHexOf(bassGain->Meta), "43 10 4C 08 00 72 41 F7");
        EXPECT_EQ(bassGain->DLength, 8);
        EXPECT_EQ(r.c->control(1).Text, "+0.2dB");
        EXPECT_TRUE(r.h.doc.SongChanged);

        EXPECT_TRUE(r.c->SetValue(PartEqController::kBassGain, 64));
        ASSERT_EQ(r.out.Sent.size(), 2u);
        EXPECT_EQ(peqHexOf(r.out.Sent[1]), "43 10 4C 08 00 72 40 F7");
        EXPECT_EQ(bassGain->DLength, 0);
        EXPECT_EQ(r.c->control(1).Text, "+0.0dB");
    }
}

TEST(PartEqController, DoubleClickChannelGateAndSilentOutput)
{
    PartEqRig r(74);
    r.load(0);
    // Treble frequency at 4.5kHz, then the double click: 54 sent, off, 10.0kHz.
    r.c->SetValue(PartEqController::kTrebleFreq, 47);
    PtrMidiEvent treble = r.tmpl(0, PartEqController::kTrebleFreq);
    EXPECT_EQ(treble->DLength, 8);
    EXPECT_EQ(r.c->control(4).Text, "4.5kHz");
    r.out.Sent.clear();
    EXPECT_TRUE(r.c->ResetToDefault(PartEqController::kTrebleFreq));
    ASSERT_EQ(r.out.Sent.size(), 1u);
    EXPECT_EQ(peqHexOf(r.out.Sent[0]), "43 10 4C 08 00 77 36 F7");
    EXPECT_EQ(treble->DLength, 0);
    EXPECT_EQ(r.c->control(4).Text, "10.0kHz");
    // Already at the default: nothing sent, nothing marked.
    r.out.Sent.clear();
    r.h.doc.SongChanged = false;
    EXPECT_FALSE(r.c->ResetToDefault(PartEqController::kTrebleFreq));
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_FALSE(r.h.doc.SongChanged);

    // Channel 10: element 9, part byte 09; part 1 stays.
    r.load(9);
    r.c->SetValue(PartEqController::kBassFreq, 20);
    ASSERT_EQ(r.out.Sent.size(), 1u);
    EXPECT_EQ(peqHexOf(r.out.Sent[0]), "43 10 4C 08 09 76 14 F7");
    EXPECT_EQ(r.tmpl(9, PartEqController::kBassFreq)->DLength, 8);
    EXPECT_EQ(r.tmpl(0, PartEqController::kBassFreq)->DLength, 0);

    // While loaded values are shown: the text only.
    r.out.Sent.clear();
    r.h.doc.SongChanged = false;
    r.c->SettingValues = true;
    r.c->SetValue(PartEqController::kTrebleGain, 100);
    r.c->SettingValues = false;
    EXPECT_EQ(r.c->control(3).Text, "+7.2dB");
    EXPECT_EQ(peqHexOf(r.tmpl(9, PartEqController::kTrebleGain)->Meta), "43 10 4C 08 09 73 40 F7");
    EXPECT_EQ(r.tmpl(9, PartEqController::kTrebleGain)->DLength, 0);
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_FALSE(r.h.doc.SongChanged);

    // Stopped without a held port: written and marked, not sent.
    r.out.Live = false;
    r.c->SetValue(PartEqController::kTrebleGain, 90);
    EXPECT_EQ(peqHexOf(r.tmpl(9, PartEqController::kTrebleGain)->Meta), "43 10 4C 08 09 73 5A F7");
    EXPECT_EQ(r.tmpl(9, PartEqController::kTrebleGain)->DLength, 8);
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_TRUE(r.h.doc.SongChanged);
}

// A song's bass frequency of 2 (below the slider's range) shows as 32Hz;
// its template keeps 2 and stays on until the slider moves. Loading writes
// and sends nothing; the label names the channel and the sound.
TEST(PartEqController, LoadingAnImportedPartShowsItClamped)
{
    PartEqRig r(87, testutil::sysex(0, hexText("43104C08007602F7")) + testutil::sysex(0, hexText("43104C08007250F7")));
    PtrMidiEvent freq = r.tmpl(0, PartEqController::kBassFreq);
    ASSERT_NE(freq, nullptr);
    ASSERT_EQ(peqHexOf(freq->Meta), "43 10 4C 08 00 76 02 F7");
    ASSERT_EQ(freq->DLength, 8);
    r.h.doc.SongChanged = false;
    EXPECT_EQ(r.c->partLabel(), "MIDI Channel");
    r.c->LoadPart(0, QStringLiteral("Grand Piano"));
    EXPECT_EQ(r.c->partLabel(), "Ch 1 - Grand Piano");
    EXPECT_EQ(r.c->control(PartEqController::kBassFreq).Value, 4);
    EXPECT_EQ(r.c->control(PartEqController::kBassFreq).Text, "32Hz");
    EXPECT_EQ(r.c->control(PartEqController::kBassGain).Text, "+3.2dB");
    EXPECT_EQ(r.c->control(PartEqController::kTrebleFreq).Text, "10.0kHz");
    EXPECT_EQ(peqHexOf(freq->Meta), "43 10 4C 08 00 76 02 F7");
    EXPECT_EQ(freq->DLength, 8);
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_FALSE(r.h.doc.SongChanged);
    EXPECT_FALSE(r.c->SettingValues);
    // A German controller names the part "Ch 1" until one is loaded.
    PartEqController german(r.h.doc, r.rec(), *r.d, &r.out, true);
    german.setGerman(true);
    EXPECT_EQ(german.partLabel(), "Ch 1");
}

// Left and Right step the active row inside its range (a row without a
// value: Right its minimum, Left nothing); Up and Down stop at rows 1 and 4;
// the wheel steps once per event in the model's sense, and only with a song.
TEST(PartEqController, KeysAndWheel)
{
    PartEqRig r(9);
    PartEqController& c = *r.c;
    EXPECT_EQ(c.ActiveParameter, 1);
    c.ActiveParameter = 2;
    EXPECT_FALSE(c.StepActive(-1));
    EXPECT_EQ(c.control(2).Value, EffectControlState::kUnset);
    EXPECT_TRUE(c.StepActive(+1));
    EXPECT_EQ(c.control(2).Value, 4);
    EXPECT_FALSE(c.StepActive(-1));   // at the minimum
    EXPECT_FALSE(c.MoveActive(-1) && c.MoveActive(-1));
    EXPECT_EQ(c.ActiveParameter, 1);
    for (int i = 0; i < 5; ++i) c.MoveActive(+1);
    EXPECT_EQ(c.ActiveParameter, 4);

    struct Case {
        int code;
        int from, delta, to;
    } cases[] = {
        {87, 40, +120, 40},   // raises: at the maximum nothing
        {87, 39, +120, 40},
        {87, 39, -120, 38},
        {9, 39, +120, 38},    // lowers
        {9, 39, -1, 40},
        {9, 40, -360, 40},
        {9, 4, +120, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " " << k.from << " " << k.delta);
        PartEqRig w(k.code);
        w.load(0);
        w.c->SetValue(PartEqController::kBassFreq, k.from);
        w.out.Sent.clear();
        EXPECT_FALSE(w.c->Wheel(PartEqController::kBassFreq, k.delta, false));
        EXPECT_EQ(w.c->Wheel(PartEqController::kBassFreq, k.delta, true), k.from != k.to);
        EXPECT_EQ(w.c->control(2).Value, k.to);
        EXPECT_EQ(w.out.Sent.size(), k.from != k.to ? 1u : 0u);
    }
}

// The one-block file, byte for byte as written out here.
TEST(PartEqController, ExportFiles)
{
    const QByteArray head = hexText("4D546864000000060000000101E0");
    auto file = [&](const char* length, const char* name, const char* events) {
        return head + hexText("4D54726B") + hexText(length) + hexText("00FF210100") + hexText(name) + hexText(events);
    };
    PartEqRig r(87);
    r.load(0);
    r.c->SetValue(PartEqController::kBassGain, 70);
    const QByteArray example = file("00000023", "01FF030B5F5061727445515F636831", "09F008 43104C08007246F7 0AFF2F00");
    EXPECT_EQ(example.size(), 57);
    EXPECT_EQ(peqHexOf(r.c->ExportBytes()), peqHexOf(example));

    r.c->SetValue(PartEqController::kBassGain, 64);
    EXPECT_EQ(peqHexOf(r.c->ExportBytes()), peqHexOf(file("00000018", "01FF030B5F5061727445515F636831", "09FF2F00")));
    EXPECT_EQ(r.c->ExportBytes().size(), 46);

    // All four changed: bass gain, bass frequency, treble gain, treble frequency.
    r.c->SetValue(PartEqController::kTrebleFreq, 50);
    r.c->SetValue(PartEqController::kTrebleGain, 70);
    r.c->SetValue(PartEqController::kBassFreq, 20);
    r.c->SetValue(PartEqController::kBassGain, 60);
    const QByteArray all = file("00000044", "01FF030B5F5061727445515F636831",
                                "09F00843104C0800723CF7 0AF00843104C08007614F7 0AF00843104C08007346F7 "
                                "0AF00843104C08007732F7 0AFF2F00");
    EXPECT_EQ(peqHexOf(r.c->ExportBytes()), peqHexOf(all));

    r.load(15);
    EXPECT_EQ(peqHexOf(r.c->ExportBytes()), peqHexOf(file("00000019", "01FF030C5F5061727445515F63683136", "09FF2F00")));
    EXPECT_EQ(r.c->ExportBytes().size(), 47);
    EXPECT_EQ(r.c->ExportStem(), "_PartEQ_ch16");
    r.c->SetValue(PartEqController::kTrebleFreq, 50);
    r.c->SetValue(PartEqController::kTrebleGain, 70);
    r.c->SetValue(PartEqController::kBassFreq, 20);
    r.c->SetValue(PartEqController::kBassGain, 60);

    // Written beside the song, replaced without a question.
    const BlockExportResult w1 = r.c->Export(r.dir.filePath("song.mid"));
    ASSERT_TRUE(w1.Written) << w1.Message.toStdString();
    EXPECT_EQ(w1.Path, r.dir.filePath("_PartEQ_ch16.mid"));
    r.c->SetValue(PartEqController::kBassGain, 64);
    ASSERT_TRUE(r.c->Export(r.dir.filePath("song.mid")).Written);
    QFile f(w1.Path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().size(), 91 - 11);

    // No effect track (empty links): port, name and end of track.
    SongDocument doc;
    ModelEffectRecords empty;
    PartEqController none(doc, empty, *r.d, nullptr, false);
    EXPECT_FALSE(none.hasTrack());
    none.SetValue(PartEqController::kBassGain, 90);
    EXPECT_EQ(peqHexOf(none.ExportBytes()), peqHexOf(file("00000018", "01FF030B5F5061727445515F636831", "09FF2F00")));
    EXPECT_FALSE(doc.SongChanged);
}

// The track copy: the target channel's four templates take the source's
// value byte and switch (the part byte stays the target's); strips are
// mapped to their channels, so an exchanged strip copies its new channel.
TEST(PartEqController, TrackCopyTakesTheSourceChannelsPart)
{
    PartEqRig r(62);
    r.load(2);
    r.c->SetValue(PartEqController::kBassGain, 80);
    r.c->SetValue(PartEqController::kTrebleFreq, 30);
    r.load(0);
    r.c->SetValue(PartEqController::kTrebleGain, 10);   // the target's own, switched off by the copy
    Song& song = r.h.doc.song();
    song.MidiData[3].MidiChannel = 2;   // strip 4 plays on channel 3
    song.MidiData[5].MidiChannel = 0;   // strip 6 plays on channel 1
    r.h.doc.SongChanged = false;
    r.out.Sent.clear();
    std::vector<std::pair<int, QString>> notices;
    QObject::connect(&r.h.doc.notifier(), &SongNotifier::effectsChanged,
                     [&](const EffectBlockRef& b) { notices.emplace_back(b.model, b.name()); });

    EXPECT_TRUE(CopyStripPartEq(r.h.doc, r.h.EffectRecords, PartEqGate{62, true, true}, 3, 5));
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const TypMidiEvent* s = r.tmpl(2, row);
        const TypMidiEvent* t = r.tmpl(0, row);
        EXPECT_EQ(t->Meta.left(5), hexText("43104C0800"));
        EXPECT_EQ(t->Meta.mid(5), s->Meta.mid(5));
        EXPECT_EQ(t->DLength, s->DLength);
    }
    EXPECT_EQ(r.tmpl(0, PartEqController::kTrebleGain)->DLength, 0);
    EXPECT_TRUE(r.h.doc.SongChanged);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::pair<int, QString>{62, QStringLiteral("multi-part")}));
    EXPECT_TRUE(r.out.Sent.empty());

    // Effect editing off, or a model without a part EQ: nothing.
    EXPECT_FALSE(CopyStripPartEq(r.h.doc, r.h.EffectRecords, PartEqGate{62, true, false}, 3, 5));
    EXPECT_FALSE(CopyStripPartEq(r.h.doc, r.h.EffectRecords, PartEqGate{0, true, true}, 3, 5));
}

// A sound's EQ for the active part goes through the rows' rule (sent); for
// another part straight into its templates (not sent).
TEST(PartEqController, SetPartEqForTheActiveAndAnotherPart)
{
    PartEqRig r(80);
    r.load(4);
    r.c->SetPartEq(4, {70, 12, 64, 40});
    ASSERT_EQ(r.out.Sent.size(), 2u);
    EXPECT_EQ(peqHexOf(r.out.Sent[0]), "43 10 4C 08 04 72 46 F7");
    EXPECT_EQ(peqHexOf(r.out.Sent[1]), "43 10 4C 08 04 77 28 F7");
    r.out.Sent.clear();
    r.c->SetPartEq(7, {0, 40, 127, 58});
    EXPECT_TRUE(r.out.Sent.empty());
    EXPECT_EQ(peqHexOf(r.tmpl(7, 1)->Meta), "43 10 4C 08 07 72 00 F7");
    EXPECT_EQ(peqHexOf(r.tmpl(7, 2)->Meta), "43 10 4C 08 07 76 28 F7");
    EXPECT_EQ(peqHexOf(r.tmpl(7, 3)->Meta), "43 10 4C 08 07 73 7F F7");
    EXPECT_EQ(peqHexOf(r.tmpl(7, 4)->Meta), "43 10 4C 08 07 77 3A F7");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(r.tmpl(7, row)->DLength, 8);
    EXPECT_EQ(r.c->control(1).Value, 70);   // the window still shows part 5
}
