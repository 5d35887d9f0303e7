// The Roland SonicCell on the multi-bank view: its lists and user files of
// exact lengths, the name rules (SRX boards, the converter's fallback on
// MSB 87), the caption and the refused SRX sounds.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/RolandGrouped.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QTemporaryDir>

using namespace vlx;

namespace {

std::unique_ptr<GroupedSet> sonicCellSet(const QString& userDir, QStringList* messages = nullptr)
{
    QStringList m;
    auto set = GroupedSet::create(*groupedSetDesc(45), soundtest::sourceData(), userDir + "/", false, {}, m);
    if (messages) *messages = m;
    else EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    return set;
}

int sonicCellCount(const GroupedSet& set, const char* group)
{
    return int(set.Groups[size_t(set.groupIndex(QString::fromLatin1(group)))].Sounds.Entries.size());
}

}  // namespace

TEST(SonicCell, BuiltInListsAndKits)
{
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    EXPECT_EQ(sonicCellCount(*set, "presets"), 896);
    EXPECT_EQ(sonicCellCount(*set, "gm2"), 256);
    EXPECT_EQ(sonicCellCount(*set, "user"), 256);
    EXPECT_EQ(sonicCellCount(*set, "srx"), 0);
    const SoundGroup& presets = set->Groups[size_t(set->groupIndex("presets"))];
    EXPECT_EQ(presets.Kits.size(), 73u);
    EXPECT_EQ(presets.Kits.front().Name, "SonicCell Kit");
    EXPECT_EQ(presets.Kits[31].Name, "Scrh&Voi&Wld");
    EXPECT_EQ(presets.Kits[39].Name, "GM2 ORCHSTRA");
    EXPECT_EQ(presets.Kits[72].Name, "USER Scrh&Voi&Wld");
    EXPECT_EQ(presets.Sounds.Entries.front().Name, "Brass & Sax");
    const SoundGroup& gm2 = set->Groups[size_t(set->groupIndex("gm2"))];
    EXPECT_EQ(gm2.Sounds.Entries.front().Name, "Brass 1 (GM2)");
    EXPECT_EQ(gm2.Sounds.Categories.size(), 34);
    EXPECT_EQ(presets.Sounds.Categories.size(), 37);
}

// A user file counts only with exactly the bank's lines.
TEST(SonicCell, UserFilesOfExactLength)
{
    for (int lines : {255, 256, 257}) {
        SCOPED_TRACE(lines);
        QTemporaryDir dir;
        QByteArray text;
        for (int i = 0; i < lines; ++i)
            text += "Mine\tMy Sound " + QByteArray::number(i) + "\t87\t" + QByteArray::number(i / 128) + "\t" +
                    QByteArray::number(i % 128) + "\r\n";
        soundtest::writeFile(dir.path() + "/_Roland_SonicCell_User.txt", text);
        auto set = sonicCellSet(dir.path());
        const SoundGroup& user = set->Groups[size_t(set->groupIndex("user"))];
        ASSERT_EQ(user.Sounds.Entries.size(), 256u);
        EXPECT_EQ(user.Sounds.Entries.front().Name, lines == 256 ? "My Sound 0" : "User Patch 001");
    }
    // The SRX names come from their file of 128 lines.
    QTemporaryDir dir;
    QByteArray srx;
    for (int i = 0; i < 128; ++i) srx += "Pad\tSRX Pad " + QByteArray::number(i) + "\t93\t4\t" + QByteArray::number(i) + "\r\n";
    soundtest::writeFile(dir.path() + "/_Roland_SonicCell_SRX.txt", srx);
    EXPECT_EQ(sonicCellCount(*sonicCellSet(dir.path()), "srx"), 128);
}

TEST(SonicCell, NameRules)
{
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    const NameQuerySettings off{false, false}, on{true, false}, de{false, true};
    EXPECT_EQ(set->ProgramChangeName(93, 5, 0, off), "SRX-05 Sound 129");
    EXPECT_EQ(set->ProgramChangeName(93, 25, 0, off), "Unk.preset MSB=93,LSB=25,PC=0");
    EXPECT_EQ(set->DrumsChangeName(86, 64, 31, off), "Scrh&Voi&Wld");
    EXPECT_EQ(set->DrumsChangeName(86, 0, 0, off), "USER SonicCell Kit");
    EXPECT_EQ(set->DrumsChangeName(120, 0, 48, off), "GM2 Orchestra");

    struct Case {
        int msb, lsb, prog;
        NameQuerySettings s;
        const char* name;
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {93, 5, 0, off, "SRX-05 Sound 129", {93, 5, 0}},
        {93, 25, 0, de, "Unbek. SRX Sound", {93, 25, 0}},
        {87, 66, 126, off, "Brass & Sax", {87, 66, 126}},
        {87, 71, 5, off, "Unknown preset", {87, 71, 5}},
        {87, 71, 5, on, "Preset 64-006", {87, 0, 5}},
        {87, 1, 0, off, "User Patch 129", {87, 1, 0}},
        {85, 64, 3, off, "Preset Performance 4", {85, 64, 3}},
        {0, 0, 61, on, "Brass 1 (GM2)", {121, 0, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        soundtest::addChannel(doc.song(), 2, c.msb, c.lsb, c.prog);
        const PatchAnswer a = set->PatchName(doc.song(), 2, c.s);
        EXPECT_EQ(a.Name, c.name);
        if (a.Repair) ApplyStripRepair(doc.song(), *a.Repair);
        const TMidiChannelData& d = doc.song().MidiData[2];
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1],
                                      d.PatchEvent->Value[0]}),
                  c.after);
    }
}

TEST(SonicCell, CaptionAndRefusedSrx)
{
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    SongDocument doc;
    soundtest::addChannel(doc.song(), 2, 87, 64, 0);
    soundtest::addChannel(doc.song(), 4, 93, 4, 7);
    doc.song().MidiFileLoaded = true;
    NoBrowserOutput out;
    GroupedBrowser b(*set, doc, out);
    OpenRequest r;
    r.Strip = 2;
    EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
    EXPECT_EQ(b.Caption, "Roland ConicCell sound set - midi-channel 3");
    r.German = true;
    b.Prepare(r);
    EXPECT_EQ(b.Caption, "Roland SonicCell Soundset - Midikanal 3");
    r.Strip = 4;
    r.German = false;
    EXPECT_EQ(b.Prepare(r).Message, "Edit not allowed!");
    EXPECT_EQ(b.MidiIndex, 2);  // still the strip it was opened for
    EXPECT_EQ(doc.song().MidiData[4].CtrlArray[0].CtrlValue, 93);
}

// The kit view: the tenth strip or a kit bank (86, 92, 120) on any strip; one
// kit list of 73 rows (32 preset kits, the nine GM2 kits, 32 user kits), the
// row reckoned from the bank and program; none for a bank or program it lacks.
TEST(SonicCell, OpenerKitRows)
{
    struct Case {
        int strip;
        std::array<int, 3> v;
        bool kits;
        int row;  // the kit row, or -1
    };
    const Case cases[] = {
        {9, {87, 64, 10}, true, -1}, {9, {87, 64, 0}, true, 32}, {3, {86, 0, 5}, true, 46},
        {3, {86, 64, 9}, true, 9},   {3, {120, 7, 25}, true, 36}, {3, {120, 0, 1}, true, -1},
        {4, {92, 0, 0}, true, -1},   {3, {86, 1, 0}, true, -1},   {3, {87, 64, 0}, false, -1},
    };
    QTemporaryDir dir;
    auto set = sonicCellSet(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strip << " " << c.v[0] << "/" << c.v[1] << "/" << c.v[2]);
        SongDocument doc;
        soundtest::addChannel(doc.song(), c.strip, c.v[0], c.v[1], c.v[2]);
        NoBrowserOutput out;
        GroupedBrowser b(*set, doc, out);
        OpenRequest r;
        r.Strip = c.strip;
        r.AutoProgChange = true;
        EXPECT_TRUE(b.Prepare(r).Message.isEmpty());
        EXPECT_EQ(b.View.KitMode, c.kits);
        if (c.kits) EXPECT_EQ(b.current().KitRow, c.row);
        const TMidiChannelData& d = doc.song().MidiData[size_t(c.strip)];
        EXPECT_EQ((std::array<int, 3>{d.CtrlArray[0].CtrlValue, d.CtrlArray[32].CtrlValue, d.Patch}), c.v);
    }
}
