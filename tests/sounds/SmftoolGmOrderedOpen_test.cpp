// smftool sounds open on the GM-ordered sets: what the browser shows when the
// sound window opens it for a strip, and what the opener's fallbacks leave in
// the strip's record, from a song built here.
#include "SoundsTestUtil.h"
#include "support/SmftoolRun.h"

#include <QTemporaryDir>

using namespace testutil;

namespace {

// Channel 2: bank 64/3, program 5. Channel 5: bank 120/0, program 0.
// Channel 10: bank 126/0, program 0. Channel 11: bank 19/0, program 27.
QByteArray openerSong()
{
    QByteArray t;
    for (const auto& [ch, msb, lsb, prog] :
         std::initializer_list<std::array<int, 4>>{{1, 64, 3, 5}, {4, 120, 0, 0}, {9, 126, 0, 0}, {10, 19, 0, 27}})
        t += ev(0, {0xB0 | ch, 0, msb}) + ev(0, {0xB0 | ch, 32, lsb}) + ev(0, {0xC0 | ch, prog}) +
             ev(0, {0x90 | ch, 60, 100});
    t += ev(480, {0x80 | 1, 60, 0}) + ev(0, {0x80 | 4, 60, 0}) + ev(0, {0x80 | 9, 60, 0}) + ev(0, {0x80 | 10, 60, 0});
    return header(0, 1, 480) + chunk(t + eot());
}

}  // namespace

TEST(SmftoolGmOrderedOpen, ViewCaptionSelectionAndFallbacks)
{
    const soundtest::ScratchDirs dirs;
    const QString song = dirs.path("opener.mid");
    ASSERT_TRUE(writeFileBytes(song, openerSong()));
    struct Case {
        QStringList args;
        QStringList lines;  // lines the output holds
    };
    const Case cases[] = {
        // The SFX bank searches the kits from the end; the kit caption names channel 10.
        {{"--model", "5", "--strip", "10", "--german"},
         {"caption Yamaha PSR-8000 - Midikanal 10", "view kits", "heading Drumsets", "kit 11 SFX Kit 1"}},
        {{"--model", "6", "--strip", "10", "--german"}, {"caption  Yamaha PSR-9000 - Midikanal 10", "heading Drumsets:"}},
        // MSB 64: the variation is looked for only under MSB 0. (With the
        // converter on, the song's opening has turned the bank to 0/0 already.)
        {{"--model", "5", "--strip", "2", "--auto-prog", "off"},
         {"caption Yamaha PSR-8000 - midi-channel 2", "view sounds", "heading Categories", "category 0",
          "capital tone 5 Voice 0-0-006", "variation -1", "old voice 64/3 program 5", "strip bank 64/3 program 5"}},
        {{"--model", "5", "--strip", "2", "--auto-prog", "on"}, {"variation 0 Voice 0-0-006", "strip bank 0/0 program 5"}},
        // The GM2 set's drum bank opens the kits on any strip, with the strip's own channel.
        {{"--model", "16", "--strip", "5"}, {"caption  GM2 sound set - midi-channel 5", "view kits", "heading Drumsets:"}},
        {{"--model", "14", "--strip", "5"}, {"caption Korg Pa1Xpro - midi-channel 5", "view kits", "bank gm2",
                                             "sound sets Drumkits"}},
        // A Soli bank outside 0 and 20..24 is refused.
        {{"--model", "21", "--strip", "11", "--auto-prog", "off"}, {"old voice 19/0 program 27", "message Edit not allowed!"}},
        {{"--model", "21", "--strip", "11", "--auto-prog", "off", "--german"}, {"message Programm nicht editierbar!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = runSmftool(QStringList{"sounds", "open", song} + c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QStringList out = r.out.split('\n');
        for (const QString& l : c.lines) EXPECT_TRUE(out.contains(l)) << l.toStdString() << "\n" << r.out.toStdString();
    }
    // The file is left alone.
    EXPECT_EQ(readFileBytes(song), openerSong());
    // A strip without a program is refused with a reason.
    const ToolRun none = runSmftool({"sounds", "open", song, "--model", "5", "--strip", "3"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "smftool: strip 3 has no program change\n");
}
