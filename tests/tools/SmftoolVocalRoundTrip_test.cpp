// The vocal messages of a corpus song through smftool for every model with
// vocal harmony: type, parameters the type's branch reads and some it does
// not, both channels Off (7E), levels no slider position gives, keyboard
// control, vocal effect with switch and level, microphone sends and five
// on/off switches. Convert and reload keep each message exactly once where
// the writers put it, the switches at their own ticks; `effects show
// --vocal-harmony` shows what the editors show; the vh slot and switch-list
// commands run the editors' code.
#include "core/SmfScan.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testutil::hexText;

// The messages in the effect track's order (each once in the saved song).
std::vector<QByteArray> vrtOrdered()
{
    return {
        hexText("43104C0400000C21F7"),     // type "Studio Vocals"
        hexText("43104C04000202F7"),       // P1 mode
        hexText("43104C04000301F7"),       // P2: no page of a chordal type shows it
        hexText("43104C04000C40F7"),       // the first switch, as the on/off template
        hexText("4373011100501002F7"),     // keyboard control Lower
        hexText("43104C0400147EF7"),       // harmony channel Off
        hexText("43104C0400157EF7"),       // melody channel: no control reads it
        hexText("43104C0400167FF7"),       // lead level
        hexText("43104C0400175BF7"),       // harmony level 91: in no balance position
        hexText("43104C0400186EF7"),       // lead dry
        hexText("43104C04001A40F7"),       // lead send
        hexText("43104C04002A46F7"),       // P21
        hexText("43104C0400457FF7"),       // P48
        hexText("43104C10001240F7"),       // microphone chorus send
        hexText("43104C10001311F7"),       // microphone reverb send
        hexText("43104C0400601500F7"),     // vocal effect type
        hexText("43104C0400620148F7"),     // vocal effect P1, two bytes
        hexText("43104C04007601F7"),       // vocal effect switch
        hexText("43104C04007750F7"),       // vocal effect level
    };
}

// What the saved song holds of them, in the effect track's order, once
// each: what the editors show after opening, and P2 as the song held it
// (no page of a chordal type shows or writes it); the balance of a level
// pair in no position stands at its first (lead 7F, harmony 00); the
// harmony effect keeps the type's depth (dry 00, send 7F); the vocal
// effect's P1 of 200 is held at "Tempo Delay"'s 19.
std::vector<QByteArray> vrtSaved()
{
    return {
        hexText("43104C0400000C21F7"), hexText("43104C04000202F7"), hexText("43104C04000301F7"),
        hexText("43104C04000C40F7"), hexText("4373011100501002F7"), hexText("43104C0400147EF7"),
        hexText("43104C0400157EF7"), hexText("43104C0400167FF7"), hexText("43104C04001700F7"),
        hexText("43104C0400186EF7"), hexText("43104C04001900F7"), hexText("43104C04001A40F7"),
        hexText("43104C04001B7FF7"), hexText("43104C04002A46F7"), hexText("43104C0400457FF7"),
        hexText("43104C10001240F7"), hexText("43104C10001311F7"), hexText("43104C0400601500F7"),
        hexText("43104C0400620013F7"), hexText("43104C04007601F7"), hexText("43104C04007750F7"),
    };
}

}  // namespace

TEST(SmftoolVocalRoundTrip, EveryVocalModelKeepsEachMessageOnce)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    const std::vector<QByteArray> ordered = vrtOrdered();
    const QByteArray sw0 = hexText("43104C04000C40F7");
    const std::vector<std::pair<uint32_t, QByteArray>> timed = {{240, sw0},
                                                                {960, hexText("43104C04000C00F7")},
                                                                {1920, hexText("43104C04000C7FF7")},
                                                                {2880, hexText("43104C04000C01F7")},
                                                                {3840, hexText("43104C04000C02F7")}};
    std::vector<QByteArray> atStart;
    for (const QByteArray& x : ordered)
        if (x != sw0) atStart.push_back(x);
    const QString inPath = dir.filePath(QStringLiteral("in.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(inPath, testutil::withSysexMessages(src, {{1, atStart}}, timed)));
    for (const char* model : {"80", "97", "62", "74", "87"}) {
        SCOPED_TRACE(model);
        const testutil::ToolRun shown = testutil::runSmftool({"effects", "show", inPath, "--model", model, "--vocal-harmony"});
        ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.contains("button vocal-harmony: on \"Studio Vocals\"\n")) << shown.out.right(900).toStdString();
        // Listed once: the load's button list leaves them to the vocal listing.
        EXPECT_EQ(shown.out.count("button vocal-harmony: "), 1);
        EXPECT_EQ(shown.out.count("button vocal-effect: "), 1);
        EXPECT_TRUE(shown.out.contains("  Harmony channel = Off\n"));
        EXPECT_TRUE(shown.out.contains("  Keyboard control = Lower\n"));
        EXPECT_TRUE(shown.out.contains("  switch list: in use\n"));
        EXPECT_TRUE(shown.out.contains("button vocal-effect: on \"Tempo Delay\"\n"));
        for (int format : {0, 1}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("out%1-%2.mid").arg(model).arg(format));
            const QString again = dir.filePath(QStringLiteral("again%1-%2.mid").arg(model).arg(format));
            const QStringList opts = {"--format", QString::number(format), "--model", model, "--vocal-harmony"};
            const testutil::ToolRun r = testutil::runSmftool(QStringList{"convert", inPath, out} + opts);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QByteArray saved = testutil::readFileBytes(out);
            const testutil::ScannedFile f = testutil::scanSmf(saved);
            const int target = format == 0 ? 0 : 1;
            int64_t last = -1;
            const std::vector<QByteArray> kept = vrtSaved();
            for (size_t i = 0; i < kept.size(); ++i) {
                SCOPED_TRACE(i);
                const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, kept[i]);
                ASSERT_EQ(hits.size(), 1u) << kept[i].toHex().toStdString();
                EXPECT_GT(hits[0].tick, last);   // in the track's order
                EXPECT_LT(hits[0].tick, 240);    // with the templates, before the song's first switch
                EXPECT_EQ(hits[0].track, target);
                last = hits[0].tick;
            }
            for (size_t k = 1; k < timed.size(); ++k) {
                const std::vector<testutil::SysexHit> hits = testutil::findSysex(f, timed[k].second);
                ASSERT_EQ(hits.size(), 1u) << timed[k].first;
                EXPECT_EQ(hits[0].tick, int64_t(timed[k].first));
                EXPECT_EQ(hits[0].track, target);
            }
            // Nothing else of the vocal blocks in the file: no default was added.
            int vocal = 0;
            for (const auto& trk : f.tracks)
                for (const testutil::ScannedEvent& e : trk)
                    if (e.status == 0xF0 && (e.data.startsWith(hexText("43104C04")) || e.data.startsWith(hexText("43104C10")) ||
                                             e.data.startsWith(hexText("4373011100"))))
                        ++vocal;
            EXPECT_EQ(vocal, int(kept.size()) + int(timed.size()) - 1);
            // A second load and save keeps what the first wrote.
            const testutil::ToolRun r2 = testutil::runSmftool(QStringList{"convert", out, again} + opts);
            ASSERT_EQ(r2.code, 0) << r2.err.toStdString();
            EXPECT_EQ(testutil::resavedChanged(saved, again, opts), "");
        }
    }
}

TEST(SmftoolVocalRoundTrip, SlotAndSwitchListCommands)
{
    QTemporaryDir dir;
    const QByteArray src = testutil::readFileBytes(QString::fromLatin1(testutil::kCorpus) + "/keep_on_rolling.mid");
    ASSERT_FALSE(src.isEmpty());
    const QString inPath = dir.filePath(QStringLiteral("in.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(
        inPath, testutil::withSysexMessages(src, {{1, {hexText("43104C0400000C21F7"), hexText("43104C0400147EF7")}}}, {})));
    // Slot 7 of the PSR-SX900 as "N", then recalled into a plain song.
    testutil::ToolRun r = testutil::runSmftool({"effects", "slot", "save", inPath, "--model", "97", "--block", "vh", "--slot", "7", "--name", "N"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("N:VH=3;")) << r.out.toStdString();
    r = testutil::runSmftool({"effects", "slot", "save", inPath, "--model", "97", "--block", "vh", "--slot", "8", "--name", "a:VH=b"});
    EXPECT_EQ(r.code, 1);
    // A slot may be named like the block.
    r = testutil::runSmftool({"effects", "slot", "save", inPath, "--model", "97", "--block", "vh", "--slot", "9", "--name", "vh"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("vh:VH=3;")) << r.out.toStdString();
    r = testutil::runSmftool({"effects", "slot", "list", "--model", "97", "--block", "vh"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("7: N\n8: VocalHarmony User 8\n9: vh\n"));
    EXPECT_EQ(r.out.count(u'\n'), 33);
    const QString plain = dir.filePath(QStringLiteral("plain.mid"));
    ASSERT_TRUE(testutil::writeFileBytes(plain, src));
    const QString recalled = dir.filePath(QStringLiteral("recalled.mid"));
    r = testutil::runSmftool({"effects", "slot", "load", plain, recalled, "--model", "97", "--block", "vh", "--slot", "7"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const testutil::ScannedFile f = testutil::scanSmf(testutil::readFileBytes(recalled));
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C0400000C21F7")).size(), 1u);
    EXPECT_EQ(testutil::findSysex(f, hexText("43104C0400147EF7")).size(), 1u);

    // The timed list: two switches in, one refused position.
    const QString switched = dir.filePath(QStringLiteral("switched.mid"));
    r = testutil::runSmftool({"effects", "vh-switch", inPath, switched, "--model", "80", "--at", "2.1.0", "on", "--at", "3.3.240", "off"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("002.01.000\tOn\n003.03.240\tOff\n"));
    const testutil::ScannedFile g = testutil::scanSmf(testutil::readFileBytes(switched));
    const std::vector<testutil::SysexHit> on = testutil::findSysex(g, hexText("43104C04000C40F7"));
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].tick, 4 * 480);
    // The on/off template holds the switch the editor shows (off),
    // with the templates before the song's first note; the list's off after it.
    const std::vector<testutil::SysexHit> off = testutil::findSysex(g, hexText("43104C04000C00F7"));
    ASSERT_EQ(off.size(), 2u);
    EXPECT_LT(off[0].tick, 4 * 480);
    EXPECT_EQ(off[1].tick, 8 * 480 + 2 * 480 + 240);
    // Opened again, the song's first switch (the template's) is the initial
    // state (entry 0, the on/off template); the list shows the switches after it.
    r = testutil::runSmftool({"effects", "vh-switch", switched, "--model", "80"});
    EXPECT_EQ(r.out, QStringLiteral("002.01.000\tOn\n003.03.240\tOff\n"));
    r = testutil::runSmftool({"effects", "vh-switch", inPath, switched, "--model", "80", "--at", "2.9.0", "on"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("beats greater than 4")) << r.err.toStdString();
}
