// vstshot: screenshots of VST windows on a real X display (Xvfb in tests):
//   vstshot editor PLUGIN.so OUT.png   the plug-in's editor window
//   vstshot window OUT.png PLUGIN.so   the VST window with the plug-in loaded
//                                      in row 1 and its editor open beside it
// A plug-in with an editor of its own draws into the window's X11 window;
// the picture is taken from the screen, so that shows what the plug-in drew.
// Exit code 0 on success, 3 when the editor could not be embedded.
#include "app/AppContext.h"
#include "app/ui/PlaybackWiring.h"
#include "platform/vst/VstPlugin.h"
#include "playback/ui/VstEditorForm.h"
#include "playback/ui/VstiForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace vlx;

namespace {

// Lets the plug-in's editor draw for a while.
void settle(VstPlugin* p, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (p) p->idle();
        QThread::msleep(20);
    }
}

QPixmap shoot(QWidget* w) { return QApplication::primaryScreen()->grabWindow(w->winId()); }

// Not one flat colour: the plug-in has drawn.
bool drawn(const QPixmap& p)
{
    const QImage img = p.toImage();
    if (img.isNull()) return false;
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixel(x, y) != first) return true;
    return false;
}

// The window's picture once the plug-in has drawn into it: on a busy machine
// a toolkit editor may take many seconds for its first paint.
QPixmap shootWhenDrawn(QWidget* w, VstPlugin* p)
{
    settle(p, 1500);
    QPixmap shot = shoot(w);
    QElapsedTimer t;
    t.start();
    while (!drawn(shot) && t.elapsed() < 90000) {
        settle(p, 500);
        shot = shoot(w);
    }
    return shot;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("editor")) {
        QString error;
        auto plugin = VstPlugin::Load(args[1], 44100, 512, &error);
        if (!plugin) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        TVSTVAForm form(plugin.get(), plugin->effectName());
        if (!form.embed()) return 3;
        form.show();
        const QPixmap shot = shootWhenDrawn(&form, plugin.get());
        const bool native = form.hasNativeEditor();
        if (!shot.save(args[2])) return 1;
        std::printf("%s editor %dx%d %s\n", qPrintable(plugin->effectName()), form.width(), form.height(),
                    native ? "embedded" : "parameter panel");
        return native || !plugin->hasEditor() ? 0 : 3;
    }
    if (args.size() == 3 && args[0] == QLatin1String("window")) {
        QTemporaryDir dir;
        qputenv("VELMORA_CONFIG_DIR", dir.path().toUtf8());
        AppContext ctx(dir.path() + "/store.ini");
        ctx.settings.GermanLanguage = false;
        ctx.settings.WriteStrToUserRegistry("x64_VSTi1FileName", args[2]);
        VstHost host;
        TVSTiForm form(VstiWindowContextOf(ctx), host);
        VstHost::LoadReport report;
        if (!host.SwitchOnOffline(false, &report)) return 1;
        form.ShowLoaded(report);
        form.move(20, 20);
        form.show();
        form.ToggleEditor(1);
        TVSTVAForm* editor = form.VSTiEditor[0].get();
        if (!editor) return 3;
        editor->move(form.x() + form.width() + 20, 20);
        settle(host.instrument(0), 1500);
        // The two windows side by side in one picture.
        const QPixmap a = shoot(&form), b = shoot(editor);
        QPixmap both(a.width() + 20 + b.width(), std::max(a.height(), b.height()));
        both.fill(Qt::darkGray);
        QPainter p(&both);
        p.drawPixmap(0, 0, a);
        p.drawPixmap(a.width() + 20, 0, b);
        p.end();
        if (!both.save(args[1])) return 1;
        std::printf("window with %s, editor %s\n", qPrintable(host.table.VSTiArray[0].Name),
                    editor->hasNativeEditor() ? "embedded" : "parameter panel");
        return 0;
    }
    std::fprintf(stderr, "usage: vstshot editor PLUGIN.so OUT.png | window OUT.png PLUGIN.so\n");
    return 2;
}
