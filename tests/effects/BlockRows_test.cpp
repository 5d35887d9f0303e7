// The fixed controls of the block editors as rows of blocks.txt: what a
// control row gives, the refusal of every damaged one, and a controller that
// takes its range, default, value text, off-at-default rule and kind from
// the rows alone (a block kind changed in a copy of the shipped file).
#include "effects/BlockController.h"

#include "app/SongIO.h"
#include "core/ShippedData.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vlx;
using testutil::hexText;

namespace {

// A frame and a chorus block with three controls.
const char* const kKinds = R"([frame XG]
header = 43 10 4C
reset = 50 : 43 10 4C 00 00 7E 00 F7
templates = 100 +2

[block chorus]
record = chorus
address = 02 01
FxType = 20 : 41 00 : source
Parameter 1-10 = 22 : 00
ChorusReturn = 2C : 40
ChorusPanorama = 2D : 40
SendToReverb = 2E : 00
control 17 = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan | off-at-default
control 18 = ChorusReturn | Chorus Level | 10-100 | 40 | offset 64 dB
control 21 = SendToReverb | Send | 0-127 | 0 | plain | depth off-at-default
editor-height = 113
editor-height-all = 150
)";

QString shippedBlocks()
{
    QFile f(EffectBlockKindsPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(BlockRows, ControlRowsRead)
{
    const EffectBlockKinds k = ParseEffectBlockKinds(QByteArray(kKinds), QStringLiteral("blocks.txt"));
    ASSERT_TRUE(k.Error.isEmpty()) << k.Error.toStdString();
    const BlockControlRows& rows = k.kind(QStringLiteral("chorus"))->Controls;
    ASSERT_EQ(rows.Rows.size(), 3u);
    EXPECT_EQ(rows.last(), 21);
    EXPECT_TRUE(rows.hasDepths());
    EXPECT_EQ(rows.find(19), nullptr);
    const BlockControlRow& pan = *rows.find(17);
    EXPECT_EQ(pan.Role, EffectRole::ChorusPanorama);
    EXPECT_EQ(pan.Name, QStringLiteral("Chorus Pan"));
    EXPECT_TRUE(pan.OffAtDefault);
    EXPECT_FALSE(pan.depth());
    const BlockControlRow& level = *rows.find(18);
    EXPECT_EQ(level.Name, QStringLiteral("Chorus Level"));
    EXPECT_EQ(level.Min, 10);
    EXPECT_EQ(level.Max, 100);
    EXPECT_EQ(level.Default, 40);
    EXPECT_FALSE(level.OffAtDefault);
    EXPECT_TRUE(rows.find(21)->depth());
    EXPECT_TRUE(rows.find(21)->OffAtDefault);
    const std::tuple<int, int, const char*> texts[] = {
        {17, 64, "C"}, {17, 10, "L54"}, {17, 127, "R63"}, {18, 40, "-24dB"}, {18, 64, "+0dB"}, {21, 7, "7"},
    };
    for (const auto& [n, v, text] : texts)
        EXPECT_EQ(BlockControlText(*rows.find(n), v, nullptr, u'.'), QString::fromLatin1(text)) << n << " " << v;

    // The panel: 23 a parameter row and the height the kind gives; with the
    // depth rows the other one.
    EXPECT_EQ(BlockEditorPanelHeight(rows, 4, false, 2, 37), 23 * 4 + 113);
    EXPECT_EQ(BlockEditorPanelHeight(rows, 4, true, 3, 37), 23 * 4 + 150);
    EXPECT_EQ(BlockEditorPanelHeight(rows, 0, false, 0, 37), 113);   // no empty height given

    // The shipped rows: chorus, reverb, variation, insertion.
    const EffectBlockKinds shipped = LoadEffectBlockKinds(EffectBlockKindsPath());
    ASSERT_TRUE(shipped.Error.isEmpty()) << shipped.Error.toStdString();
    const std::pair<const char*, std::vector<int>> blocks[] = {
        {"chorus", {17, 18, 19}}, {"reverb", {17, 18}}, {"variation", {17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"insertion", {21, 22, 23, 24, 25}}, {"part-eq", {}},
    };
    for (const auto& [name, numbers] : blocks) {
        const BlockControlRows& r = shipped.kind(QString::fromLatin1(name))->Controls;
        std::vector<int> got;
        for (const BlockControlRow& row : r.Rows) {
            got.push_back(row.N);
            EXPECT_EQ(row.depth(), row.N >= 21) << name << " " << row.N;
            EXPECT_TRUE(row.OffAtDefault);
            EXPECT_EQ(row.Default, 64);
        }
        EXPECT_EQ(got, numbers) << name;
    }
}

// Every damaged control or height line is refused with its line and what is wrong.
TEST(BlockRows, DamagedControlRowsAreRefused)
{
    const QString good = QString::fromLatin1(kKinds);
    const QString panLine = QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan | off-at-default");
    const struct {
        QString from, to;
        const char* message;
    } damages[] = {
        {panLine, QStringLiteral("control 16 = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan"), "N from 17 to 48"},
        {panLine, QStringLiteral("control 49 = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan"), "N from 17 to 48"},
        {panLine, QStringLiteral("control x = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan"), "N from 17 to 48"},
        {panLine, QStringLiteral("control 19 = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan"), "rising order"},
        {panLine, QStringLiteral("control 17 = ChorusPan | Chorus Pan | 0-127 | 64 | pan"), "\"ChorusPan\" is no role"},
        {panLine, QStringLiteral("control 17 = Parameter | Chorus Pan | 0-127 | 64 | pan"), "\"Parameter\" is no role"},
        {panLine, QStringLiteral("control 17 = ChorusPanorama |  | 0-127 | 64 | pan"), "has no label"},
        {panLine, QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 0-200 | 64 | pan"), "\"0-200\" is not min-max"},
        {panLine, QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 90-10 | 64 | pan"), "\"90-10\" is not min-max"},
        {panLine, QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 0-127 | 130 | pan"), "default \"130\""},
        {panLine, QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 0-127 | 64 | sideways"), "rule \"sideways\""},
        {panLine, QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 0-127 | 64 | pan | loud"), "flag \"loud\""},
        {panLine, QStringLiteral("control 17 = ChorusPanorama | Chorus Pan | 0-127 | 64"), "a control row is"},
        {panLine, QStringLiteral("control 17 = ChorusReturn | Chorus Pan | 0-127 | 64 | pan"), "two controls write ChorusReturn"},
        {panLine, QStringLiteral("control 17 = SendToChorus | Chorus Pan | 0-127 | 64 | pan"), "control 17 writes SendToChorus, which has no template"},
        {QStringLiteral("editor-height = 113"), QStringLiteral("editor-height = tall"), "a number of pixels"},
        {QStringLiteral("editor-height-all = 150"), QStringLiteral("editor-height = 150"), "given twice"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.message);
        QString text = good;
        ASSERT_TRUE(text.contains(d.from));
        text.replace(d.from, d.to);
        const EffectBlockKinds k = ParseEffectBlockKinds(text.toUtf8(), QStringLiteral("blocks.txt"));
        EXPECT_TRUE(k.Kinds.empty());
        EXPECT_TRUE(k.Error.startsWith(QStringLiteral("blocks.txt, line "))) << k.Error.toStdString();
        EXPECT_TRUE(k.Error.contains(QString::fromLatin1(d.message))) << k.Error.toStdString();
    }
}

// A controller built over changed rows: the return (range 10-100, default
// 40, shown as an offset, never off) and the send made a depth row (kept
// over type changes).
TEST(BlockRows, ControllerFollowsTheRows)
{
    QString text = shippedBlocks();
    const QString ret = QStringLiteral("control 18 = ChorusReturn | Chorus Return | 0-127 | 64 | plain | off-at-default");
    const QString send = QStringLiteral("control 19 = SendToReverb | Send To Reverb | 0-127 | 64 | plain | off-at-default");
    ASSERT_TRUE(text.contains(ret) && text.contains(send));
    text.replace(ret, QStringLiteral("control 18 = ChorusReturn | Chorus Return | 10-100 | 40 | offset 64 dB"));
    text.replace(send, QStringLiteral("control 19 = SendToReverb | Send To Reverb | 0-127 | 0 | plain | off-at-default depth"));
    const EffectBlockKinds kinds = ParseEffectBlockKinds(text.toUtf8(), QStringLiteral("blocks.txt"));
    ASSERT_TRUE(kinds.Error.isEmpty()) << kinds.Error.toStdString();
    const EffectModelDescriptor* shipped = EffectDescriptor(41);
    ASSERT_NE(shipped, nullptr);
    QString error;
    const auto d = ResolveEffectDescriptor(*shipped->Row, kinds, error);
    ASSERT_NE(d, nullptr) << error.toStdString();

    QTemporaryDir dir;
    HeadlessSong h(41);
    ASSERT_TRUE(h.open(effecttest::writeOneTrackSong(dir, testutil::ev(0, {0x90, 60, 100}) + testutil::eot(480))));
    effecttest::SentSysex out;
    ModelEffectRecords& rec = h.EffectRecords.of(d->Row->Id);
    BlockController c(h.doc, rec, *d, EffectBlockId::Chorus, &out, false);
    ASSERT_TRUE(c.LoadFromTrack());
    const int chorus1 = c.view()->GetFxIndex(66, 17);
    const int chorus2 = c.view()->GetFxIndex(66, 8);
    ASSERT_GE(chorus1, 0);
    ASSERT_GE(chorus2, 0);
    out.Sent.clear();

    c.ChooseType(chorus1);
    const EffectControlState& r = c.control(BlockController::kReturn);
    EXPECT_EQ(r.Min, 10);
    EXPECT_EQ(r.Max, 100);
    EXPECT_EQ(r.Value, 40);
    EXPECT_EQ(r.Text, QStringLiteral("-24dB"));
    // Not off at its default: back at 40 (28 hex) the return's template stays on, and is sent.
    EXPECT_TRUE(c.SetValue(BlockController::kReturn, 41));
    EXPECT_TRUE(c.SetValue(BlockController::kReturn, 40));
    EXPECT_EQ(rec.Chorus.ChorusReturn->Meta, hexText("43104C02012C28F7"));
    EXPECT_EQ(rec.Chorus.ChorusReturn->DLength, 8);
    EXPECT_NE(std::find(out.Sent.begin(), out.Sent.end(), hexText("43104C02012C28F7")), out.Sent.end());
    // Clamped to the row's range; the double click goes back to the row's default.
    EXPECT_TRUE(c.SetValue(BlockController::kReturn, 5));
    EXPECT_EQ(r.Value, 10);
    EXPECT_EQ(r.Text, QStringLiteral("-54dB"));
    EXPECT_TRUE(c.ResetToDefault(BlockController::kReturn));
    EXPECT_EQ(r.Value, 40);

    // The send as a depth row: 30 stays when another type is shown.
    EXPECT_EQ(c.control(BlockController::kSend).Value, 0);
    EXPECT_EQ(rec.Chorus.SendToReverb->DLength, 0);   // at its default 0: off
    EXPECT_TRUE(c.SetValue(BlockController::kSend, 30));
    EXPECT_EQ(rec.Chorus.SendToReverb->DLength, 8);
    c.ChooseType(chorus2);
    EXPECT_EQ(c.control(BlockController::kSend).Value, 30);
    EXPECT_EQ(c.control(BlockController::kReturn).Value, 40);
    // The user slot keeps its old form: row; pan; return; send; sixteen values.
    EXPECT_TRUE(c.SlotText().startsWith(QString::number(c.row()) + QStringLiteral(";64;40;30;"))) << c.SlotText().toStdString();
}
