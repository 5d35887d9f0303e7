// The corpus through the whole load (System Exclusive pass for the output's
// model, count-in, program and controller preparation, checks, sound
// converter) and the writers: a song saved, opened again and saved again gives
// the bytes of the first save, in format 0 and in format 1, for keyboard
// models of every family of the pass.
#include "app/SongIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vlx;

namespace {

const char* kCorpus = "/usr/share/games/openttd/baseset/openmsx";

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

// GM, GS (Sound Canvas), XG, Tyros 3 and Genos (organ flutes), GM2, Korg Pa
// (part EQ), Integra-7 (part EQ rebuild), Ketron SD1000 and Limex (drum
// messages), Motif XF (insertion switches) and a code of no group.
INSTANTIATE_TEST_SUITE_P(Models, ConvertCorpus, ::testing::Values(0, 1, 19, 54, 87, 16, 42, 71, 73, 85, 69, 27),
                         [](const ::testing::TestParamInfo<int>& i) { return "code" + std::to_string(i.param); });
