// The program's own command line and drops name a song by its bytes: one
// whose name is no UTF-8 opens and saves under that name. A name a dialog
// gives with its bytes lost is refused with a message: nothing is opened or
// written, even where a file under Qt's reading of the name exists.
#include "app/AppContext.h"
#include "app/AppTestUtil.h"
#include "app/ui/MainForm.h"
#include "core/PathBytes.h"
#include "playback/PlayerTestUtil.h"
#include "support/RawNames.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace vlx;
using namespace apptest;
using testutil::putRaw;
using testutil::rawEntries;
using testutil::readRaw;

namespace {

struct Window {
    testutil::RawDir raw;
    QTemporaryDir& dir = raw.dir;
    QByteArray songs;  // the songs' folder, as bytes
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMainForm> form;
    QStringList messages;
    QString openPath, savePath;
    playertest::Recorder rec;

    Window() : songs(QFile::encodeName(dir.path()) + "/songs")
    {
        QDir().mkpath(dir.path() + "/songs");
        Settings(store()).WriteStrToUserRegistry("Lang", "en");
    }
    QString store() const { return dir.path() + "/config/store.ini"; }
    QString song(const QByteArray& name) const { return PathFromBytes(songs + '/' + name); }

    void start(const QStringList& args)
    {
        ctx = std::make_unique<AppContext>(store());
        ctx->MidiPortsFactory = [this] { return std::make_unique<playertest::FakePorts>(rec, QStringList{"Out"}); };
        UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        p.ShowWarning = [this](const QString&, const QString& m) { messages << m; };
        p.ChooseOpenFile = [this](const QString&, const QString&, const QString&) { return openPath; };
        p.ChooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) { return savePath; };
        p.ChooseSaveFileOf = [this](const QString&, const QString&, const QString&, const QStringList&, int) {
            return savePath;
        };
        form = std::make_unique<TMainForm>(*ctx, args, p);
        form->show();
        form->RunStartupWindows();
        ctx->StartPlayback = [] {};  // opened, not played
    }
};

}  // namespace

TEST(FileNameBytesWindow, ACommandLineSongWhoseNameIsNoUtf8OpensAndSavesUnderItsName)
{
    Window w;
    const QByteArray name = "in\xfc.mid";
    ASSERT_TRUE(putRaw(w.songs + '/' + name, smallSong(60)));
    // As main() hands the bytes of its command line over.
    QByteArray arg = w.songs + '/' + name;
    char program[] = "velmora";
    char* argv[] = {program, arg.data(), nullptr};
    w.start(ArgumentsFromArgv(2, argv));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ctx->song.MidiFileLoaded; }, 10000));
    EXPECT_EQ(PathBytes(w.ctx->song.MidiFileName), w.songs + '/' + name);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();

    // Saved over itself: the same name, no other file made.
    ASSERT_TRUE(putRaw(w.songs + '/' + name, QByteArray()));
    w.form->MMF_SaveMidifileClick();
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();
    EXPECT_EQ(rawEntries(w.songs), std::vector<QByteArray>{name});
    const QByteArray saved = readRaw(w.songs + '/' + name);
    EXPECT_TRUE(saved.startsWith("MThd"));
    // The recent files keep it for this run; the settings store no other file's name for it.
    EXPECT_EQ(w.ctx->settings.LastMidifilesList.value(0), w.ctx->song.MidiFileName);
    EXPECT_TRUE(Settings(w.store()).ReadStrFromUserRegistry("LastMidifilesList", QString()).isEmpty());

    // Save As, the dialog giving back the name it was offered: the song's own, its byte kept.
    w.savePath = w.song("again\xfc.mid");
    w.form->MMF_SaveFileAsFormat1Click();
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();
    EXPECT_TRUE(readRaw(w.songs + "/again\xfc.mid").startsWith("MThd"));
    EXPECT_EQ(rawEntries(w.songs), (std::vector<QByteArray>{"again\xfc.mid", name}));

    // A drop names the file by the bytes its URL holds.
    const QByteArray dropped = "drop\xe9.mid";
    ASSERT_TRUE(putRaw(w.songs + '/' + dropped, smallSong(62)));
    QMimeData mime;
    mime.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1((w.songs + '/' + dropped).toPercentEncoding("/")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.form.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.form.get(), &drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return PathBytes(w.ctx->song.MidiFileName) == w.songs + "/" + dropped; }, 10000));
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();
}

TEST(FileNameBytesWindow, ADialogsNameThatLostItsBytesIsRefused)
{
    Window w;
    const QString plain = w.song("plain.mid");
    ASSERT_TRUE(putRaw(PathBytes(plain), smallSong(60)));
    // The dialog lists "in\xfc.mid" as "in\uFFFD.mid"; a file truly named so lies beside it.
    ASSERT_TRUE(putRaw(w.songs + "/in\xfc.mid", smallSong(61)));
    ASSERT_TRUE(putRaw(w.songs + "/in\xef\xbf\xbd.mid", smallSong(62)));
    w.start({"velmora"});
    w.openPath = plain;
    w.form->MMF_OpenMidifileClick();
    ASSERT_TRUE(w.ctx->song.MidiFileLoaded);
    const std::vector<QByteArray> before = rawEntries(w.songs);

    const QString lost = QFile::decodeName(w.songs + "/in\xfc.mid");
    ASSERT_TRUE(lost.contains(QChar::ReplacementCharacter));
    w.openPath = lost;
    w.form->MMF_OpenMidifileClick();
    EXPECT_EQ(w.ctx->song.MidiFileName, plain);  // nothing else opened
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages[0], NameCannotBeUsedMessage(lost, false));
    EXPECT_TRUE(w.messages[0].startsWith("The file name \"")) << w.messages[0].toStdString();

    w.messages.clear();
    w.savePath = QFile::decodeName(w.songs + "/out\xfc.mid");
    w.form->MMF_SaveFileAsFormat1Click();
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages[0], NameCannotBeUsedMessage(w.savePath, false));
    EXPECT_EQ(w.ctx->song.MidiFileName, plain);
    EXPECT_EQ(rawEntries(w.songs), before);  // nothing written

    // A name typed in the dialog is text: it is saved under it.
    w.messages.clear();
    w.savePath = w.song("Gr\xc3\xbc\xc3\x9f" "e.mid");
    w.form->MMF_SaveFileAsFormat1Click();
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();
    EXPECT_EQ(w.ctx->song.MidiFileName, w.savePath);
    EXPECT_EQ(rawEntries(w.songs).size(), before.size() + 1);
}
