#include "app/ui/VstiToggle.h"
#include "controls/ui/ActiveWindow.h"

#include "app/AppContext.h"
#include "app/FileMenu.h"
#include "app/ui/MainForm.h"
#include "core/Lang.h"
#include "playback/ui/VstiForm.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>

namespace vlx {

namespace {

const QString kWindow = QStringLiteral("TVSTiForm");

// A left press on the label toggles the window, as the label's own click does.
class LabelPress : public QObject {
public:
    LabelPress(TMainForm& main, QLabel* label) : QObject(label), m_main(main) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) ToggleVstWindow(m_main);
        return true;
    }

private:
    TMainForm& m_main;
};

QLabel* label(TMainForm& main) { return main.findChild<QLabel*>(QStringLiteral("L_VSTi")); }

}  // namespace

QLabel* CreateVstiLabel(TMainForm& main)
{
    // Beside the strips, under the routing box above the controller panel.
    auto* l = new QLabel(QStringLiteral("VSTi"), main.Panel_Sliders);
    l->setObjectName(QStringLiteral("L_VSTi"));
    l->setGeometry(716, 110, 44, 18);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(new LabelPress(main, l));
    const bool available = main.MMS_ShowVSTSettings->isEnabled();
    l->setEnabled(available);
    QObject::connect(main.MMS_ShowVSTSettings, &QAction::triggered, &main, [&main] { ToggleVstWindow(main); });
    ShowVstiLoaded(main, false);
    return l;
}

void ToggleVstWindow(TMainForm& main)
{
    QWidget* w = main.window(kWindow);
    if (w && w->isVisible()) {
        w->close();
        return;
    }
    if (!w) w = main.ensureWindow(kWindow);
    if (!w) return;
    ShowToWorkIn(*w);
}

void ShowVstiLoaded(TMainForm& main, bool loaded)
{
    if (QLabel* l = label(main))
        l->setStyleSheet(loaded ? QStringLiteral("QLabel { color: #ff0000; font-weight: bold; }")
                                : QStringLiteral("QLabel { color: #4c5761; font-weight: bold; }"
                                                 "QLabel:disabled { color: #5f666e; }"));
}

void MarkAudioProduction(TMainForm& main)
{
    TMainForm::MarkWithoutTool(main.MMF_AudioProduction);
    main.MMF_AudioProduction->setToolTip(
        tr2(main.ctx.german(), QStringLiteral("Audiodateien entstehen mit \"Export zu MP3\" und \"Export zu WAV\"."),
            QStringLiteral("Audio files are made with \"Export zu MP3\" and \"Export zu WAV\".")));
    main.MM_File->setToolTipsVisible(true);
}

void ConnectVstWindow(TMainForm& main, QWidget* vstWindow)
{
    auto* vsti = qobject_cast<TVSTiForm*>(vstWindow);
    if (!vsti) return;
    vsti->ShowMessage = [&main](const QString& m) { main.Prompts.ShowMessage(m); };
    // While plug-ins load: the progress bar and a notice above it.
    if (main.ProgressBar) {
        QLabel* notice = main.findChild<QLabel*>(QStringLiteral("L_VSTiLoading"));
        if (!notice) {
            notice = new QLabel(QStringLiteral("VST Instrumente werden geladen"), main.ProgressBar->parentWidget());
            notice->setObjectName(QStringLiteral("L_VSTiLoading"));
            const QRect bar = main.ProgressBar->geometry();
            notice->setGeometry(bar.x(), bar.y() - 18, bar.width(), 16);
            notice->hide();
        }
        vsti->LoadingStarts = [&main, notice](int maximum) {
            main.ProgressBar->setRange(0, maximum);
            main.ProgressBar->setValue(0);
            main.ProgressBar->show();
            notice->show();
            main.repaint();
        };
        vsti->LoadingStep = [&main](int value) {
            main.ProgressBar->setValue(value);
            main.ProgressBar->repaint();
        };
        vsti->LoadingEnds = [&main, notice] {
            main.ProgressBar->hide();
            notice->hide();
        };
    }
    QObject::connect(vsti, &TVSTiForm::VstiLoadedChanged, &main, [&main](bool loaded) {
        ShowVstiLoaded(main, loaded);
        // The routes were built again: every strip plays through the new main output.
        main.ShowMainOutput();
        if (main.ctx.mixerContext.RoutesChanged) main.ctx.mixerContext.RoutesChanged();
        // The audio export follows: the strips may play through an instrument now, or no more.
        const bool audio = FileMenuStateAfterOpen(main.ctx).AudioExport;
        TMainForm::EnableItem(main.MMF_MP3Export->menuAction(), audio);
        TMainForm::EnableItem(main.MMF_WavExport->menuAction(), audio);
    });
    QObject::connect(vsti, &TVSTiForm::AudioDeviceLost, &main,
                     [&main](const QString& device) { main.ConnectionLost(device, QString(), true); });
    ShowVstiLoaded(main, vsti->vstHost().VSTiLoaded);
}

}  // namespace vlx
