/*
 * Drives the export window as a user would, with real clicks, against the fake bank and the
 * fixture's 1000 ms song. A click on Start runs the whole export before it returns, so what
 * happens during the export is checked from the OnProgress callback and the outcome right after
 * the click. ShowMessage is replaced to collect the texts in a list.
 */
#include "support/Artifacts.h"
#include "playback/ui/AudioExportForm.h"

#include "../ExportTestUtil.h"
#include "../FakeBank.h"
#include "../RenderFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vlx;
using namespace exporttest;

using testutil::artifactsDir;

TEST(AudioExportForm, ShowsFileFormatAndChoices)
{
    RenderFixture f;
    FakeBank bank;
    for (auto [german, kind, name] : {std::tuple{true, AudioExportJob::Wav, "audio_export_wav.png"},
                                      std::tuple{false, AudioExportJob::Mp3, "audio_export_mp3.png"}}) {
        const QString file = kind == AudioExportJob::Mp3 ? QStringLiteral("/home/user/Songs/Ein langer Liedname.mp3")
                                                         : QStringLiteral("/home/user/Songs/Ein langer Liedname.wav");
        AudioExportJob job{kind, file, 2, 5, 12000};
        TAudioExportForm form(german, job, f.sources(), bank, {});
        // Has to come before the visibility check: isVisible() is false for a child of a window
        // that is not shown.
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.L_Format->text(), kind == AudioExportJob::Mp3 ? QString("MP3 320 kbit") : QString("WAV 16-Bit Dithering"));
        EXPECT_EQ(form.CB_HiQuality->isVisible(), kind == AudioExportJob::Mp3);
        EXPECT_TRUE(form.CB_FromPosition->isEnabled());
        EXPECT_EQ(form.Btn_Cancel->text(), german ? QString("Abbrechen") : QString("Cancel"));
        EXPECT_TRUE(form.grab().save(artifactsDir() + "/" + name));
    }
}

TEST(AudioExportForm, ExportRunsModalAndBlocksTheMainWindow)
{
    QTemporaryDir dir;
    RenderFixture f;
    FakeBank bank;
    QWidget main;
    auto* play = new QPushButton("Play", &main);
    main.show();
    QSignalSpy clicked(play, &QPushButton::clicked);
    // Sent to the window instead of the button, so that it takes the route that a modal window
    // blocks. This first click proves that the position hits the button; without it the unchanged
    // count later would mean nothing.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, play->geometry().center());
    ASSERT_EQ(clicked.count(), 1);  // reaches the button while no export runs

    const QString path = dir.filePath("song.wav");
    // Declared after `main`, its parent, and so destroyed first; the other way round `main` would
    // try to delete a form that lives on the stack.
    TAudioExportForm form(false, {AudioExportJob::Wav, path, 1, 3, 0}, f.sources(), bank, {}, &main);
    bool seenModal = false;
    std::vector<int32_t> steps;
    form.OnProgress = [&](int32_t step) {
        steps.push_back(step);
        if (step == 500) {
            seenModal = QApplication::activeModalWidget() == &form;
            // The main window takes no input now (a click as the window system delivers it).
            QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, play->geometry().center());
            form.close();                             // nor does the export window close under it
            EXPECT_TRUE(form.isVisible());
        }
    };
    form.open();
    // The start position in the job is 0, so there is nothing to choose; the job with 12000 above
    // has the box enabled.
    EXPECT_FALSE(form.CB_FromPosition->isEnabled());
    QStringList shown;
    form.ShowMessage = [&](const QString& m) { shown << m; };
    QTest::mouseClick(form.Btn_Start, Qt::LeftButton);
    EXPECT_TRUE(seenModal);
    EXPECT_EQ(clicked.count(), 1);
    // Closing during the export asked it to stop: no file, nothing shown.
    EXPECT_EQ(form.result().status, ExportResult::Cancelled);
    // No progress call follows the close at 500, so the request takes effect before the next
    // report.
    EXPECT_EQ(steps.back(), 500);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(form.isVisible());
    // The offline render is ended once on the cancelled path too.
    EXPECT_EQ(bank.ends, 1);

    // Started again, it runs to the end and writes the file.
    TAudioExportForm again(false, {AudioExportJob::Wav, path, 3, 3, 0}, f.sources(), bank, {}, &main);
    again.ShowMessage = [&](const QString& m) { shown << m; };
    again.open();
    again.CB_Mono->setChecked(true);
    QTest::mouseClick(again.Btn_Start, Qt::LeftButton);
    EXPECT_EQ(again.result().status, ExportResult::Done);
    EXPECT_EQ(again.result().FramesWritten, RenderFrameCount(1000, 0));
    // Mono float: 4 bytes per frame after a header of 46 bytes, so 176445 * 4 + 46 = 705826.
    EXPECT_EQ(again.result().FramesWritten * 4 + 46, QFileInfo(path).size());
    // The bar is full at the song's end (1000 ms) and stays full through the decay after it.
    EXPECT_EQ(again.ProgressBar->maximum(), 1000);
    EXPECT_EQ(again.ProgressBar->value(), 1000);
    EXPECT_EQ(again.result().status == ExportResult::Done, again.result().Messages.isEmpty());
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AudioExportForm, FailureIsShown)
{
    QTemporaryDir dir;
    RenderFixture f;
    FakeBank bank;
    // The folder "no" does not exist, so the output file cannot be opened.
    TAudioExportForm form(true, {AudioExportJob::Wav, dir.filePath("no/song.wav"), 1, 3, 0}, f.sources(), bank, {});
    QStringList shown;
    form.ShowMessage = [&](const QString& m) { shown << m; };
    form.open();
    QTest::mouseClick(form.Btn_Start, Qt::LeftButton);
    EXPECT_EQ(form.result().status, ExportResult::Failed);
    // Exactly one message, and an ASSERT because the next line reads shown[0].
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Kann ")) << shown[0].toStdString();
}
