// The corpus through the whole load (System Exclusive pass for the output's
// model, count-in, program and controller preparation, checks, sound
// converter) and the writers: a song saved, opened again and saved again gives
// the bytes of the first save, in format 0 and in format 1, for keyboard
// models of every family of the pass.
#include "app/SongIO.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vlx;
using namespace testutil;

namespace {

using testutil::kCorpus;

QByteArray openAndEncode(int code, const QString& path, int format, QString& error)
{
    HeadlessSong h(code);
    if (!h.open(path)) {
        error = h.Loaded.Message;
        return {};
    }
    QByteArray out;
    const SaveResult s = h.encode(format, path, out);
    if (!s.ok()) error = s.message;
    return out;
}

class ConvertCorpus : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ConvertCorpus, SecondSaveOfEveryOpenMsxSongEqualsTheFirst)
{
    const int code = GetParam();
    const QStringList files = QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    for (int format : {1, 0}) {
        for (const QString& name : files) {
            SCOPED_TRACE((name + " format " + QString::number(format)).toStdString());
            QString error;
            const QByteArray first = openAndEncode(code, QString(kCorpus) + "/" + name, format, error);
            ASSERT_FALSE(first.isEmpty()) << error.toStdString();
            // Saved under the same name, so that the song name stays.
            const QString saved = tmp.path() + "/" + name;
            QFile f(saved);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(first);
            f.close();
            const QByteArray second = openAndEncode(code, saved, format, error);
            ASSERT_FALSE(second.isEmpty()) << error.toStdString();
            EXPECT_TRUE(first == second);
        }
    }
}

// GM, GS (Sound Canvas insertion effect, delay), XG, Genos (organ flutes),
// Korg Pa (part EQ), Integra-7 (part EQ rebuild) and Ketron SD1000 (drum
// messages).
INSTANTIATE_TEST_SUITE_P(Models, ConvertCorpus, ::testing::Values(0, 1, 19, 87, 42, 71, 73),
                         [](const ::testing::TestParamInfo<int>& i) { return "code" + std::to_string(i.param); });

// A drum track whose program changes each come with bank selects at their own
// tick: the General MIDI sound converter switches the strip's first bank
// select off (General MIDI has no banks). Read back, the song must keep the
// second pair: the strip's first bank select is the one of its first program
// change, not one that belongs to a later program change.
TEST(ConvertDrumBanks, BankSelectsOfALaterProgramChangeSurviveEveryLoad)
{
    QTemporaryDir tmp;
    const QByteArray tempo = meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    const QByteArray drums = ev(192, {0xB9, 7, 80}) + ev(0, {0xB9, 32, 0}) + ev(0, {0xB9, 0, 0}) + ev(0, {0xC9, 0}) +
                             ev(0, {0x99, 36, 100}) + ev(192, {0x89, 36, 0}) + ev(1344, {0xB9, 32, 0}) +
                             ev(0, {0xB9, 0, 0}) + ev(0, {0xC9, 0}) + ev(0, {0x99, 38, 100}) + ev(192, {0x89, 38, 0}) +
                             ev(1920, {0x99, 36, 90}) + ev(160, {0x89, 36, 0});
    const QString source = tmp.path() + "/Drums.mid";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(header(1, 2, 192) + chunk(tempo + eot()) + chunk(drums + eot()));
    f.close();

    // The GM reset at tick 2; the first pair is gone, the second stands 4 and
    // 2 ticks before its program change; the song ends 10 ticks after its
    // last event.
    const QByteArray port = bytes({0x00, 0xFF, 0x21, 0x01, 0x00});
    const QByteArray expected =
        header(1, 2, 192) + chunk(port + tempo + eot(4010)) +
        chunk(port + sysex(2, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + ev(190, {0xB9, 7, 80}) + ev(0, {0xC9, 0}) +
              ev(0, {0x99, 36, 100}) + ev(192, {0x89, 36, 0}) + ev(1340, {0xB9, 0, 0}) + ev(2, {0xB9, 32, 0}) +
              ev(2, {0xC9, 0}) + ev(0, {0x99, 38, 100}) + ev(192, {0x89, 38, 0}) + ev(1920, {0x99, 36, 90}) +
              ev(160, {0x89, 36, 0}) + eot(10));
    for (int format : {1, 0}) {
        SCOPED_TRACE(format);
        QString error;
        const QByteArray saved = openAndEncode(0, source, format, error);
        if (format == 1) EXPECT_EQ(saved.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
        ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
        const QString again = tmp.path() + "/Again.mid";
        QFile g(again);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(saved);
        g.close();
        EXPECT_EQ(openAndEncode(0, again, format, error).toHex(' ').toStdString(), saved.toHex(' ').toStdString());
    }
}
