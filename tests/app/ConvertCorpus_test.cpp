// The corpus through the whole load and the writer: a song saved and opened
// again saves byte for byte the same. (A format-0 save of a format-1 song
// orders the texts at tick 0 as the split layout reads them back, so format 0
// is compared from its first reload on.)
#include "app/SongIO.h"
#include "sounds/SoundNameProvider.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vlx;

namespace {

QByteArray loadAndEncode(const QString& path, int format, QString& error)
{
    SettingsValues settings;
    SoundNameProvider names;
    names.createSoundSet(0);
    Song song;
    bool changed = false;
    std::array<uint8_t, 16> routeIndex{};
    QStringList recent;
    TMidiRouting main;
    main.Instrument = "GM Soundset";
    OpenSongContext ctx{song, changed, routeIndex, recent, {main}, OpenSongSettingsFrom(settings), {}, &names};
    CheckContext checks = CheckContextFrom(settings);
    checks.DataPath.clear();
    InstallLoadChecks(ctx.Hooks, settings, checks);
    const OpenSongResult r = OpenMidiFile(path, false, ctx);
    if (!r.Loaded) {
        error = r.Message;
        return {};
    }
    WriterContext w;
    ApplyWriterSettings(w, settings);
    w.MidiRouting = ctx.Routes;
    w.SoundNames = &names;
    QByteArray out;
    const SaveResult s = format == 0 ? EncodeMidiFileFormat0(song, path, w, out) : EncodeMidiFileFormat1(song, path, w, out);
    if (!s.ok()) error = s.message;
    return out;
}

}  // namespace

TEST(ConvertCorpus, SecondSaveOfEveryOpenMsxSongEqualsTheFirst)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 31) << "the openttd-openmsx package is missing";
    QTemporaryDir tmp;
    for (int format : {1, 0}) {
        for (const QString& name : files) {
            SCOPED_TRACE((name + " format " + QString::number(format)).toStdString());
            QString error;
            const QByteArray first = loadAndEncode(dir + "/" + name, format, error);
            ASSERT_FALSE(first.isEmpty()) << error.toStdString();
            auto resave = [&](const QByteArray& bytes) {
                const QString saved = tmp.path() + "/" + name;
                QFile f(saved);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
                f.close();
                return loadAndEncode(saved, format, error);
            };
            QByteArray a = first;
            if (format == 0) a = resave(a);
            const QByteArray b = resave(a);
            ASSERT_FALSE(b.isEmpty()) << error.toStdString();
            EXPECT_TRUE(a == b);
        }
    }
}
