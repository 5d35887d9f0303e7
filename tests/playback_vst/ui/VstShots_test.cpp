// Screenshots on a real X display (an Xvfb of the test's own): the VST
// window with Kars loaded and its editor open, and amsynth's own editor
// embedded in its window. vstshot takes them in a process of its own, as the
// other tests here run without a display.
#include "support/Artifacts.h"
#include "platform_audio/AudioTestUtil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

using namespace audiotest;

namespace {

QString tool() { return QCoreApplication::applicationDirPath() + "/../tools/vstshot/vstshot"; }

using testutil::artifactsDir;

// Runs vstshot on the display; its exit code, its output in `out`.
int shot(const QStringList& args, QString* out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_QPA_PLATFORMTHEME", "generic");  // no second toolkit beside the plug-ins'
    // The X11 platform's session bus keeps a buffer to the end; the tool's
    // own code is covered by the tests that run in process. What the
    // sanitizer costs here is the plug-ins' toolkit allocating its skins:
    // without filling and quarantining those blocks the shot takes a fifth
    // less processor time.
    env.insert("ASAN_OPTIONS",
               env.value("ASAN_OPTIONS") + ":detect_leaks=0:max_malloc_fill_size=0:quarantine_size_mb=0");
    p.setProcessEnvironment(env);
    p.start(tool(), args);
    // A shot takes a few seconds; the limit only ends a hang, and what the
    // tool printed until then goes with the failure.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()) +
               QStringLiteral("\n(vstshot did not end within 180 s)");
        return -1;
    }
    *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// Not one flat colour: something was drawn.
bool hasContent(const QString& png)
{
    QImage img(png);
    if (img.isNull()) return false;
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixel(x, y) != first) return true;
    return false;
}

}  // namespace

TEST(VstShots, WindowWithKarsUnderXvfb)
{
    if (!QFileInfo::exists(tool())) GTEST_SKIP() << "vstshot is not built";
    VLX_REQUIRE_PLUGIN(karsPath());
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    QString out;
    const QString window = artifactsDir() + "/vsti_window_kars_xvfb.png";
    ASSERT_EQ(shot({"window", window, karsPath()}, &out), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains("Kars (VSTi)")) << qPrintable(out);
    EXPECT_TRUE(hasContent(window));
}

// amsynth's own GTK editor embedded under Xvfb.
TEST(VstShots, AmsynthEditorUnderXvfb)
{
    if (!QFileInfo::exists(tool())) GTEST_SKIP() << "vstshot is not built";
    if (!QFileInfo::exists(amsynthPath())) GTEST_SKIP() << "amsynth is not installed";
    XDisplay display;
    ASSERT_TRUE(display.ok()) << "no X display and no Xvfb to start; run scripts/setup";
    QString out;
    TempHome home;
    const QString editor = artifactsDir() + "/vsti_editor_amsynth_xvfb.png";
    ASSERT_EQ(shot({"editor", amsynthPath(), editor}, &out), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains("embedded")) << qPrintable(out);
    EXPECT_TRUE(hasContent(editor));
}
