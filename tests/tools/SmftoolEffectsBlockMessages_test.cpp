// Block messages of the XG arranger models through `smftool`: the dry/wet
// balance (parameter 10) of the variation and insertion blocks survives the
// open and the save in both file formats and `effects set` edits it; a type
// chosen over a song's damaged type message is written whole. The saved
// files are read back here by a reader of this file's own.
#include "support/EffectTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testutil::hexText;

// One System Exclusive message of a file: its chunk and the bytes after F0.
struct DryWetSysex {
    int chunk;
    QByteArray body;
};

// A small Standard MIDI File reader: every F0 message of every track, with
// running status, meta events and F7 escapes stepped over. Empty when the
// file is not well formed.
std::vector<DryWetSysex> dryWetSysexOf(const QByteArray& f)
{
    std::vector<DryWetSysex> out;
    auto u8 = [&f](qsizetype i) { return uint8_t(f[i]); };
    auto be = [&](qsizetype i, int n) {
        uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | u8(i + k);
        return v;
    };
    if (f.size() < 14 || f.left(4) != "MThd") return {};
    qsizetype at = 8 + qsizetype(be(4, 4));
    int chunk = 0;
    while (at + 8 <= f.size()) {
        const bool track = f.mid(at, 4) == "MTrk";
        const qsizetype len = qsizetype(be(at + 4, 4)), end = at + 8 + len;
        if (end > f.size()) return {};
        qsizetype p = at + 8;
        uint8_t status = 0;
        auto varLen = [&]() {
            uint32_t v = 0;
            for (int k = 0; k < 4 && p < end; ++k) {
                const uint8_t b = u8(p++);
                v = v << 7 | (b & 0x7F);
                if (!(b & 0x80)) break;
            }
            return v;
        };
        while (track && p < end) {
            varLen();
            if (p >= end) return {};
            uint8_t b = u8(p);
            if (b & 0x80) {
                ++p;
                if (b < 0xF0) status = b;
            } else {
                b = status;
            }
            if (b == 0xFF) {
                ++p;
                p += qsizetype(varLen());
            } else if (b == 0xF0 || b == 0xF7) {
                const qsizetype n = qsizetype(varLen());
                if (b == 0xF0) out.push_back({chunk, f.mid(p, n)});
                p += n;
            } else if (b >= 0x80) {
                p += (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            } else {
                return {};
            }
        }
        if (track) ++chunk;
        at = end;
    }
    return out;
}

int dryWetCount(const std::vector<DryWetSysex>& all, const QByteArray& body)
{
    int n = 0;
    for (const DryWetSysex& s : all) n += s.body == body;
    return n;
}

// A song of one track: Hall 1 on the variation (on channel 1) and on
// insertion block 1, each with its dry/wet balance, and a note.
QString dryWetSong(const QTemporaryDir& dir, const QByteArray& variationDryWet)
{
    QByteArray t;
    t += testutil::sysex(0, hexText("43104C0201400100F7"));
    t += testutil::sysex(0, hexText("43104C02015B00F7"));
    t += testutil::sysex(0, variationDryWet);
    t += testutil::sysex(0, hexText("43104C0300000100F7"));
    t += testutil::sysex(0, hexText("43104C03000C00F7"));
    t += testutil::sysex(0, hexText("43104C03000B50F7"));
    t += testutil::ev(480, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0});
    t += testutil::eot(0);
    return effecttest::writeOneTrackSong(dir, t);
}

}  // namespace

TEST(SmftoolEffectsBlockMessages, VariationAndInsertionKeepTheirBalanceThroughASave)
{
    const QByteArray twoByte = hexText("43104C020154000AF7");
    const QByteArray oneByte = hexText("43104C0201541AF7");   // a one-byte message in the two-byte slot
    const QByteArray insertion = hexText("43104C03000B50F7");
    struct Case {
        const char* model;
        QByteArray variation;
    };
    const Case cases[] = {{"70", twoByte}, {"80", twoByte}, {"97", twoByte}, {"9", twoByte},
                          {"62", twoByte}, {"74", oneByte}, {"87", twoByte}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        QTemporaryDir dir;
        const QString song = dryWetSong(dir, c.variation);
        for (int format : {0, 1}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("out%1.mid").arg(format));
            const testutil::ToolRun r =
                testutil::runSmftool({"convert", song, out, "--format", QString::number(format), "--model", c.model});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const std::vector<DryWetSysex> all = dryWetSysexOf(testutil::readFileBytes(out));
            ASSERT_FALSE(all.empty());
            EXPECT_EQ(dryWetCount(all, c.variation), 1);
            EXPECT_EQ(dryWetCount(all, insertion), 1);
        }
    }
}

// The editor's slider: a value is written in the block's layout, the
// type's default switches the message off; the chorus and reverb have none,
// and neither has a variation connected as a system effect.
TEST(SmftoolEffectsBlockMessages, SetWritesTheBalanceWhereTheBlockHasIt)
{
    QTemporaryDir dir;
    const QString song = dryWetSong(dir, hexText("43104C020154000AF7"));
    const QString out = dir.filePath("out.mid");
    struct Case {
        QStringList args;
        int code;
        QByteArray written;   // empty: no such message in the saved file
        QByteArray absent;
    };
    const std::vector<Case> cases = {
        {{"--model", "97", "--block", "variation", "--param", "10", "100"}, 0, hexText("43104C0201540064F7"), {}},
        {{"--model", "9", "--block", "variation", "--param", "10", "100"}, 0, hexText("43104C0201540064F7"), {}},
        {{"--model", "87", "--block", "insertion1", "--param", "10", "33"}, 0, hexText("43104C03000B21F7"), {}},
        // The PSR-S and Tyros models count their insertion blocks from 2.
        {{"--model", "62", "--block", "insertion2", "--param", "10", "33"}, 0, hexText("43104C03000B21F7"), {}},
        // Hall 1's default 40 switches the message off.
        {{"--model", "80", "--block", "variation", "--param", "10", "40"}, 0, {}, hexText("43104C0201540028F7")},
        {{"--model", "80", "--block", "variation", "--connection", "system", "--param", "10", "50"}, 1, {}, {}},
        {{"--model", "97", "--block", "reverb", "--type", "1/0", "--param", "10", "50"}, 1, {}, {}},
        {{"--model", "97", "--block", "chorus", "--type", "66/17", "--param", "10", "50"}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QFile::remove(out);
        const testutil::ToolRun r = testutil::runSmftool(QStringList{"effects", "set", song, out} + c.args);
        ASSERT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code != 0) {
            const bool system = c.args.contains("system");
            EXPECT_TRUE(r.err.contains(system ? "shows no parameter 10 while it is a system effect" : "does not use parameter 10"))
                << r.err.toStdString();
            continue;
        }
        const std::vector<DryWetSysex> all = dryWetSysexOf(testutil::readFileBytes(out));
        ASSERT_FALSE(all.empty());
        if (!c.written.isEmpty()) EXPECT_EQ(dryWetCount(all, c.written), 1);
        if (!c.absent.isEmpty()) EXPECT_EQ(dryWetCount(all, c.absent), 0);
    }
}

// A type message of the song without its F7, or cut after the type MSB: the
// chosen type replaces it with a whole message, switched on.
TEST(SmftoolEffectsBlockMessages, ATypeChosenOverADamagedTypeMessageIsWritten)
{
    struct Block {
        const char* name;
        const char* address;   // the message head after 43 10 4C
        const char* type;      // what is chosen
        const char* chosen;    // the type bytes then written
    };
    const Block blocks[] = {{"reverb", "020100", "1/17", "0111"},
                            {"chorus", "020120", "66/17", "4211"},
                            {"variation", "020140", "1/17", "0111"},
                            {"insertion1", "030000", "1/17", "0111"}};
    for (const char* model : {"9", "41", "74", "80", "87", "97"}) {
        // 03 00 is the first insertion block of the Genos and the PSR-SX900;
        // the PSR-S and Tyros models count their insertion blocks from 2.
        const bool fromOne = QByteArray(model) == "87" || QByteArray(model) == "97";
        auto blockName = [fromOne](const Block& b) {
            const QString n = QString::fromLatin1(b.name);
            return n == QLatin1String("insertion1") && !fromOne ? QStringLiteral("insertion2") : n;
        };
        for (const Block& b : blocks) {
            for (const char* damaged : {"0110", "01F7"}) {
                SCOPED_TRACE(std::string(model) + " " + b.name + " " + damaged);
                const QByteArray head = hexText("43104C") + hexText(b.address);
                QTemporaryDir dir;
                QByteArray t = testutil::sysex(0, head + hexText(damaged));
                t += testutil::ev(480, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0);
                const QString song = effecttest::writeOneTrackSong(dir, t), out = dir.filePath("out.mid");
                const testutil::ToolRun r =
                    testutil::runSmftool({"effects", "set", song, out, "--model", model, "--block", blockName(b), "--type", b.type});
                ASSERT_EQ(r.code, 0) << r.err.toStdString();
                EXPECT_TRUE(r.out.contains("button on")) << r.out.toStdString();
                const std::vector<DryWetSysex> all = dryWetSysexOf(testutil::readFileBytes(out));
                ASSERT_FALSE(all.empty());
                EXPECT_EQ(dryWetCount(all, head + hexText(b.chosen) + hexText("F7")), 1);
                EXPECT_EQ(dryWetCount(all, head + hexText(damaged)), 0);
            }
        }
    }
}

// The PSR-SX900 variation export stops before the multi-effect types: row
// 298 is written, 299 ("Multi FX Distortion Solo") and 358 ("Through") not.
TEST(SmftoolEffectsBlockMessages, VariationExportEndsBeforeTheMultiEffectTypes)
{
    struct Case {
        const char* type;   // the song's variation type bytes
        const char* file;   // empty: nothing may be written
    };
    const Case cases[] = {{"6623", "_British Lead Hard_Variation.mid"}, {"5F20", ""}, {"4000", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QTemporaryDir dir;
        QByteArray t = testutil::sysex(0, hexText("43104C020140") + hexText(c.type) + hexText("F7"));
        t += testutil::ev(480, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) + testutil::eot(0);
        const QString song = effecttest::writeOneTrackSong(dir, t);
        const QString into = dir.filePath("x");
        ASSERT_TRUE(QDir().mkpath(into));
        const testutil::ToolRun r =
            testutil::runSmftool({"effects", "export", song, "--model", "97", "--block", "variation", "--dir", into});
        EXPECT_EQ(r.code, *c.file ? 0 : 1) << r.err.toStdString();
        const QStringList written = QDir(into).entryList(QDir::Files);
        EXPECT_EQ(written, *c.file ? QStringList{QString::fromLatin1(c.file)} : QStringList{});
    }
}
