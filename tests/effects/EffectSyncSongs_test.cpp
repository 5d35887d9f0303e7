// The effect sync on real songs through smftool: `effects show` on corpus
// songs without effect messages for every XG model, on songs with one type
// message per row of every view, after `convert` and after `effects set`,
// and with the stored user settings switched on.
#include "effects/EffectSync.h"

#include "app/SongIO.h"
#include "core/SmfScan.h"
#include "effects/BlockController.h"
#include "effects/EffectCatalogue.h"
#include "effects/EffectTrack.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <map>

using namespace vlx;
using testutil::hexText;

namespace {

const char* const kEssCorpusDir = "/usr/share/games/openttd/baseset/openmsx/";

// The XG models: code, first and last insertion block, the name of the
// insertion blocks' "through" row.
struct EssModel {
    int code;
    int insFirst, insLast;
    const char* thru;
};
const EssModel kEssModels[] = {
    {9, 2, 6, "Thru"},     {31, 2, 6, "Thru"},     {41, 2, 4, "Thru"},     {54, 2, 7, "Thru"},
    {59, 2, 4, "Thru"},    {62, 2, 7, "Thru"},     {70, 2, 4, "Thru"},     {74, 2, 7, "Through"},
    {80, 2, 4, "Through"}, {87, 1, 16, "Through"}, {97, 1, 6, "Through"},
};

// Whether a song holds any XG effect message of the arranger models.
bool essHasEffectMessages(const QByteArray& file)
{
    const testutil::ScannedFile f = testutil::scanSmf(file);
    for (const auto& trk : f.tracks)
        for (const testutil::ScannedEvent& e : trk)
            if (e.status == 0xF0 && e.data.size() > 4 && uint8_t(e.data[0]) == 0x43 && uint8_t(e.data[2]) == 0x4C &&
                (e.data[3] == 2 || e.data[3] == 3))
                return true;
    return false;
}

// The corpus songs without such messages, in name order.
QStringList essPlainSongs()
{
    QStringList out;
    const QDir dir{QString::fromLatin1(kEssCorpusDir)};
    for (const QString& name : dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name))
        if (!essHasEffectMessages(testutil::readFileBytes(dir.filePath(name)))) out << dir.filePath(name);
    return out;
}

struct EssButton {
    bool on = false;
    QString tag;
    QStringList lines;   // the row and value lines below it
};

// The buttons `effects show` printed: id -> state, tag and lines.
std::map<QString, EssButton> essButtons(const QString& out)
{
    std::map<QString, EssButton> r;
    EssButton* cur = nullptr;
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(QLatin1String("button "))) {
            const qsizetype colon = line.indexOf(u':');
            const QString id = line.mid(7, colon - 7);
            EssButton& b = r[id];
            b.on = line.mid(colon + 2).startsWith(QLatin1String("on "));
            const qsizetype q = line.indexOf(u'"');
            b.tag = line.mid(q + 1, line.indexOf(u'"', q + 1) - q - 1);
            cur = &b;
        } else if (cur && line.startsWith(QLatin1String("  "))) {
            cur->lines << line.trimmed();
        } else {
            cur = nullptr;
        }
    }
    return r;
}

// The sync's part of the `effects show` output.
QString essSyncText(const QString& out)
{
    const qsizetype at = out.indexOf(QLatin1String("button "));
    return at < 0 ? QString() : out.mid(at);
}

QByteArray essMsg(std::initializer_list<int> b)
{
    QByteArray m;
    for (int x : b) m.append(char(x));
    return m;
}

QString essWrite(const QTemporaryDir& dir, const QString& name, const QString& song, const std::vector<QByteArray>& msgs)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(testutil::writeFileBytes(path, testutil::withSysexMessages(testutil::readFileBytes(song), {{0, msgs}}, {})));
    return path;
}

}  // namespace

// Songs nobody here wrote, without effect messages, for every XG model: every
// button off with its block default's tag.
TEST(EffectSyncSongs, CorpusSongsWithoutEffectMessages)
{
    const QStringList songs = essPlainSongs();
    ASSERT_GE(songs.size(), 2);
    // One song per model, a different one each (smftool under the sanitizers takes its time).
    for (size_t i = 0; i < std::size(kEssModels); ++i) {
        const EssModel& m = kEssModels[i];
        const QString& song = songs[qsizetype(i) % songs.size()];
        {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(m.code).arg(song).toStdString());
            const testutil::ToolRun r = testutil::runSmftool({"effects", "show", song, "--model", QString::number(m.code)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const auto buttons = essButtons(r.out);
            std::map<QString, QString> want = {{"chorus", "Chorus 6"},
                                               {"variation", "Delay LCR2 | Off"},
                                               {"reverb", "Hall 1"}};
            for (int n = m.insFirst; n <= m.insLast; ++n)
                want[QStringLiteral("insertion%1").arg(n)] = QLatin1String(m.thru) + QStringLiteral(" | Off");
            for (const auto& [id, tag] : want) {
                const auto b = buttons.find(id);
                ASSERT_NE(b, buttons.end()) << id.toStdString() << "\n" << r.out.toStdString();
                EXPECT_FALSE(b->second.on) << id.toStdString();
                EXPECT_EQ(b->second.tag, tag) << id.toStdString();
                EXPECT_TRUE(b->second.lines.filter(QStringLiteral(" = ")).isEmpty()) << id.toStdString();
            }
            // The master EQ is not in use without its setting; the vocal
            // blocks wait for their own sync: off, their default tags.
            for (const auto& [id, b] : buttons) {
                if (want.count(id)) continue;
                EXPECT_FALSE(b.on) << id.toStdString();
                if (id == QLatin1String("master-eq")) EXPECT_EQ(b.tag, QStringLiteral("Master EQ"));
                else if (id.startsWith(QLatin1String("vocal-"))) EXPECT_EQ(b.tag, QString());
                else ADD_FAILURE() << "unexpected button " << id.toStdString();
            }
        }
    }
}

// Every row a block can take, on a real song: the chorus and reverb rows the
// block can use, every row of the variation and insertion menus. The song
// also sets the block's return (the insertion: its part and MW depth), so
// the block is in use whatever the row. Every row is named, the block is
// on and its values are shown; for a few rows per view the same through
// smftool.
TEST(EffectSyncSongs, EveryCatalogueRowIsShown)
{
    const QStringList songs = essPlainSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir;
    for (const EssModel& m : kEssModels) {
        SCOPED_TRACE(m.code);
        const EffectModelDescriptor* d = EffectDescriptor(m.code);
        ASSERT_NE(d, nullptr);
        const QString ins = QStringLiteral("insertion%1").arg(m.insFirst);
        struct Block {
            const char* block;
            QString id;
            std::vector<int> rows;
            const EffectCatalogueView* view;
        };
        std::vector<Block> blocks;
        for (const char* b : {"chorus", "reverb", "variation", "insertion"}) {
            const EffectCatalogueView* v = TheEffectCatalogue().findView(d->Row->Prefix, QLatin1String(b));
            ASSERT_NE(v, nullptr) << b;
            Block blk{b, QLatin1String(b)[0] == u'i' ? ins : QString::fromLatin1(b), {}, v};
            if (!v->Menu.empty()) blk.rows = v->menuRows();
            else
                for (int i = 0; i < v->rowCount(); ++i)
                    if (v->row(i)->Usable) blk.rows.push_back(i);
            ASSERT_FALSE(blk.rows.empty()) << b;
            blocks.push_back(std::move(blk));
        }
        const int insAddr = 0;   // the first insertion block
        const std::vector<QByteArray> uses = {hexText("43104C02012C64F7"), hexText("43104C02010C50F7"),
                                              hexText("43104C02015646F7"), hexText("43104C03000C02F7"),
                                              hexText("43104C03000D50F7")};
        SettingsValues s;
        HeadlessSong h(m.code, s);
        ASSERT_TRUE(h.open(essWrite(dir, QStringLiteral("rows%1.mid").arg(m.code), songs[0], uses)));
        ModelEffectRecords& rec = h.EffectRecords.of(d->Row->Id);
        auto typeEvent = [&](const char* b) -> PtrMidiEvent {
            const QString name = QLatin1String(b);
            if (name == QLatin1String("chorus")) return rec.Chorus.FxType;
            if (name == QLatin1String("reverb")) return rec.Reverb.FxType;
            if (name == QLatin1String("variation")) return rec.Variation.FxType;
            return *RecordSlot(rec, EffectRecordKind::Insertion, m.insFirst, EffectRole::FxType);
        };
        // Each row through the block's load as the sync runs it (one block
        // at a time keeps this quick); the whole sync follows through smftool.
        for (const Block& blk : blocks) {
            SCOPED_TRACE(blk.block);
            const PtrMidiEvent type = typeEvent(blk.block);
            ASSERT_NE(type, nullptr);
            const QByteArray was = type->Meta;
            const QString bn = QLatin1String(blk.block);
            const EffectBlockId id = bn == QLatin1String("chorus")      ? EffectBlockId::Chorus
                                     : bn == QLatin1String("reverb")    ? EffectBlockId::Reverb
                                     : bn == QLatin1String("variation") ? EffectBlockId::Variation
                                                                        : EffectBlockId::Insertion;
            BlockController c(h.doc, rec, *d, id, id == EffectBlockId::Insertion ? m.insFirst : 0, nullptr, false);
            int unnamed = 0;
            for (int row : blk.rows) {
                const YamahaEffectType* t = blk.view->row(row);
                QByteArray msg = was;
                msg[6] = char(t->MSB);
                msg[7] = char(t->LSB);
                WriteTemplate(h.doc, c.blockRef(), type, msg, true, false);
                ASSERT_TRUE(c.LoadFromTrack());
                const int found = blk.view->GetFxIndex(t->MSB, t->LSB);
                ASSERT_GE(found, 0) << row;
                EXPECT_TRUE(c.loadedKnownType()) << row;
                EXPECT_EQ(c.rowName(), blk.view->row(found)->Name) << row;
                unnamed += c.rowName() != t->Name;
                EXPECT_TRUE(c.button().On) << row;
                // The return's value; the insertion block is in use through its part.
                if (id == EffectBlockId::Insertion) EXPECT_EQ(c.partText(), QStringLiteral("Ch 3")) << row;
                else EXPECT_TRUE(c.controlActive(BlockController::kReturn) && !c.control(BlockController::kReturn).Text.isEmpty()) << row;
            }
            // Rows sharing their type bytes with an earlier row show that
            // row's name (the Tyros "Isolator" / "Real Rotary" pair); no more.
            EXPECT_LE(unnamed, 1);
            WriteTemplate(h.doc, c.blockRef(), type, was, false, false);
        }

        // Through smftool: one song per model holding the first, a middle or
        // the last row of every view, by turns.
        {
            const int pick = int(&m - kEssModels) % 3;
            std::vector<QByteArray> msgs = uses;
            std::vector<std::pair<QString, QString>> want;
            for (const Block& blk : blocks) {
                const int row = blk.rows[size_t(pick == 0 ? 0 : pick == 1 ? blk.rows.size() / 2 : blk.rows.size() - 1)];
                const YamahaEffectType* t = blk.view->row(row);
                const QString b = QLatin1String(blk.block);
                if (b == QLatin1String("chorus")) msgs.push_back(essMsg({0x43, 0x10, 0x4C, 2, 1, 0x20, t->MSB, t->LSB, 0xF7}));
                else if (b == QLatin1String("reverb")) msgs.push_back(essMsg({0x43, 0x10, 0x4C, 2, 1, 0x00, t->MSB, t->LSB, 0xF7}));
                else if (b == QLatin1String("variation")) msgs.push_back(essMsg({0x43, 0x10, 0x4C, 2, 1, 0x40, t->MSB, t->LSB, 0xF7}));
                else msgs.push_back(essMsg({0x43, 0x10, 0x4C, 3, insAddr, 0x00, t->MSB, t->LSB, 0xF7}));
                want.emplace_back(blk.id, blk.view->row(blk.view->GetFxIndex(t->MSB, t->LSB))->Name);
            }
            const QString path = essWrite(dir, QStringLiteral("pick%1_%2.mid").arg(m.code).arg(pick), songs[0], msgs);
            const testutil::ToolRun r = testutil::runSmftool({"effects", "show", path, "--model", QString::number(m.code)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const auto buttons = essButtons(r.out);
            for (const auto& [id, name] : want) {
                const auto b = buttons.find(id);
                ASSERT_NE(b, buttons.end()) << id.toStdString();
                EXPECT_TRUE(b->second.on) << id.toStdString();
                ASSERT_FALSE(b->second.lines.isEmpty());
                EXPECT_TRUE(b->second.lines[0].startsWith(QStringLiteral("row: ") + name)) << b->second.lines[0].toStdString();
                if (!id.startsWith(QLatin1String("insertion")))
                    EXPECT_EQ(b->second.lines.filter(QStringLiteral("Return = ")).size(), 1) << r.out.toStdString();
                else  // the part as its menu item names it: channel and the strip's sound
                    EXPECT_TRUE(b->second.tag.contains(QStringLiteral(" | Ch 3 - "))) << b->second.tag.toStdString();
            }
        }
    }
}

// Two-byte values: the PSR-SX900 insertion type 98/32 with parameter 8 sent
// as 4E 10 (10000) shows the slider's end and keeps the bytes through a
// save; a one-byte message in a two-byte slot is that byte.
TEST(EffectSyncSongs, TwoByteInsertionParameterOnARealSong)
{
    const QStringList songs = essPlainSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir;
    const QString in = essWrite(dir, QStringLiteral("sx.mid"), songs[0],
                                {hexText("43104C0300006220F7"), hexText("43104C03003E4E10F7"), hexText("43104C03003A07F7"),
                                 hexText("43104C03000C02F7")});
    testutil::ToolRun r = testutil::runSmftool({"effects", "show", in, "--model", "97"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    auto b = essButtons(r.out);
    ASSERT_TRUE(b.count("insertion1"));
    EXPECT_TRUE(b["insertion1"].on);
    EXPECT_EQ(b["insertion1"].tag, QStringLiteral("British Legend Blues | Ch 3 - BritePno (XG)"));
    // 10000 stands at the slider's end (100, shown as "10.0"); the one-byte
    // message is its byte 7 ("0.7"), not 7 x 128 + F7 (the end again).
    EXPECT_TRUE(b["insertion1"].lines.contains(QStringLiteral("P8 = 10.0"))) << r.out.toStdString();
    EXPECT_TRUE(b["insertion1"].lines.contains(QStringLiteral("P6 = 0.7"))) << r.out.toStdString();
    const QString out = dir.filePath("sx_out.mid");
    r = testutil::runSmftool({"convert", in, out, "--format", "1", "--model", "97"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C03003E4E10F7")).size(), 1u);
}

// Saved by convert and opened again: what the sync left on is in the file
// once where the writers put it, what it switched off is gone, and the
// buttons, rows and values read the same; a second open keeps them.
TEST(EffectSyncSongs, RoundTripThroughConvert)
{
    const QStringList songs = essPlainSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir;
    for (const EssModel& m : kEssModels) {
        SCOPED_TRACE(m.code);
        // What the sync leaves on, and what its rules switch off.
        const std::vector<const char*> kept = {
            "43104C0201204108F7",   // chorus "Chorus 8"
            "43104C02010C50F7",     // reverb return
            "43104C0300000100F7",   // first insertion block "Hall 1" ...
            "43104C03000C02F7",     // ... on channel 3
        };
        const std::vector<const char*> gone = {
            "43104C0201070AF7",     // reverb parameter 6: "Hall 1" does not use it
            "43104C0201407070F7",   // a variation type no model knows ...
            "43104C02015650F7",     // ... and its return, off with it
        };
        std::vector<const char*> extra, movedTo;
        if (m.code == 54) {
            // Tyros 3: block 6 serving the microphone moves whole into the free block 7.
            extra = {"43104C0304000100F7", "43104C03040C40F7"};
            movedTo = {"43104C0305000100F7", "43104C03050C40F7"};
        }
        std::vector<QByteArray> msgs;
        for (const char* x : kept) msgs.push_back(hexText(x));
        for (const char* x : gone) msgs.push_back(hexText(x));
        for (const char* x : extra) msgs.push_back(hexText(x));
        const QString in = essWrite(dir, QStringLiteral("rt%1.mid").arg(m.code), songs[0], msgs);
        const QString model = QString::number(m.code);
        const testutil::ToolRun first = testutil::runSmftool({"effects", "show", in, "--model", model});
        ASSERT_EQ(first.code, 0) << first.err.toStdString();
        // Format 0 and 1 by turns (smftool under the sanitizers takes its time).
        {
            const char* format = (&m - kEssModels) % 2 ? "0" : "1";
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("rt%1_%2.mid").arg(m.code).arg(QLatin1String(format)));
            testutil::ToolRun r = testutil::runSmftool({"convert", in, out, "--format", format, "--model", model});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(out));
            for (const char* x : kept) EXPECT_EQ(testutil::findSysex(f, hexText(x)).size(), 1u) << x;
            for (const char* x : movedTo) EXPECT_EQ(testutil::findSysex(f, hexText(x)).size(), 1u) << x;
            for (const char* x : gone) EXPECT_TRUE(testutil::findSysex(f, hexText(x)).empty()) << x;
            for (const char* x : extra) EXPECT_TRUE(testutil::findSysex(f, hexText(x)).empty()) << x;
            r = testutil::runSmftool({"effects", "show", out, "--model", model});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            // The second load shows what the first one did.
            EXPECT_EQ(essSyncText(r.out), essSyncText(first.out));
        }
        const auto b = essButtons(first.out);
        EXPECT_TRUE(b.at("chorus").on);
        EXPECT_TRUE(b.at("reverb").on);
        EXPECT_FALSE(b.at("variation").on);
        EXPECT_EQ(b.at("variation").tag, QStringLiteral("Delay LCR2 | Off"));
        EXPECT_TRUE(b.at(QStringLiteral("insertion%1").arg(m.insFirst)).on);
        if (m.code == 54) {
            EXPECT_EQ(b.at("insertion7").tag, QStringLiteral("Hall 1 | Mic"));
            EXPECT_EQ(b.at("insertion6").tag, QStringLiteral("Thru | Off"));
        }
    }
}

// `effects set` edits a block; the saved song opens with that block's button on.
TEST(EffectSyncSongs, BlockEditedBySetOpensWithItsButtonOn)
{
    const QStringList songs = essPlainSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir;
    const struct {
        const char* model;
        const char* block;
        QStringList args;
        const char* button;
    } cases[] = {
        {"74", "reverb", {"--return", "90"}, "reverb"},
        {"87", "chorus", {"--type", "66/17"}, "chorus"},
        {"80", "variation", {"--part", "3"}, "variation"},
        {"97", "insertion2", {"--type", "1/0", "--part", "4"}, "insertion2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const QString out = dir.filePath(QStringLiteral("set%1.mid").arg(QLatin1String(c.model)));
        testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", songs[0], out, "--model", c.model, "--block", c.block} + c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = testutil::runSmftool({"effects", "show", out, "--model", c.model});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const auto b = essButtons(r.out);
        ASSERT_TRUE(b.count(QLatin1String(c.button)));
        EXPECT_TRUE(b.at(QLatin1String(c.button)).on) << r.out.toStdString();
    }
}

// `--auto-slots`: an untouched chorus takes the stored user setting from the
// settings store; without it (the default) the song alone decides.
TEST(EffectSyncSongs, AutoSlotsSwitch)
{
    const QStringList songs = essPlainSongs();
    ASSERT_FALSE(songs.isEmpty());
    QTemporaryDir dir, config;
    const QByteArray oldConfig = qgetenv("VELMORA_CONFIG_DIR");
    qputenv("VELMORA_CONFIG_DIR", config.path().toLocal8Bit());
    const QString one = dir.filePath("one.mid");
    testutil::ToolRun r = testutil::runSmftool(
        {"effects", "set", songs[0], one, "--model", "97", "--block", "chorus", "--type", "66/17"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "slot", "save", one, "--model", "97", "--block", "chorus"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = testutil::runSmftool({"effects", "show", songs[0], "--model", "97"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    auto b = essButtons(r.out);
    EXPECT_FALSE(b.at("chorus").on);
    EXPECT_EQ(b.at("chorus").tag, QStringLiteral("Chorus 6"));
    r = testutil::runSmftool({"effects", "show", songs[0], "--model", "97", "--auto-slots"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("button chorus: on \"Chorus 1\" (user setting)"))) << r.out.toStdString();
    // A chorus the song sets is left as it is.
    r = testutil::runSmftool({"effects", "show", one, "--model", "97", "--auto-slots"});
    EXPECT_FALSE(r.out.contains(QStringLiteral("(user setting)")));
    if (oldConfig.isNull()) qunsetenv("VELMORA_CONFIG_DIR");
    else qputenv("VELMORA_CONFIG_DIR", oldConfig);
}
