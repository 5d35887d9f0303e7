#pragma once
// For window tests: the program started on a fresh settings store in a
// chosen language, playing into recording ports; the artifacts folder for
// pictures a reviewer looks at; sending keys and choosing an entry of a
// drop-down as a user does.
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "playback/PlayerTestUtil.h"
#include "support/Artifacts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <memory>

namespace windowtest {

// The path of a picture kept with the build: artifacts/<name>.png beside the test binary.
inline QString artifact(const QString& name) { return testutil::artifactsDir() + "/" + name + ".png"; }

// A key press or release sent to `to` as the keyboard sends it.
inline void sendKey(QWidget* to, QEvent::Type type, int code, const QString& text = {}, Qt::KeyboardModifiers m = {})
{
    QKeyEvent e(type, code, m, text);
    QApplication::sendEvent(to, &e);
}

// Chooses `text` in a drop-down as a click on it does.
inline void choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
    emit box->textActivated(text);
}

// The program: main window and start-up windows, a player on recording
// ports named `ports`, every question answered Yes (discard for
// save/discard/cancel), messages and modal dialogs kept by the test.
struct Program {
    QTemporaryDir dir;
    playertest::Recorder rec;
    std::unique_ptr<vlx::AppContext> ctx;
    std::unique_ptr<vlx::TMainForm> form;
    QStringList messages;
    std::function<void(QDialog&)> modal = [](QDialog&) {};

    explicit Program(const char* lang = "en", QStringList ports = {"Synth A"})
    {
        const QString store = dir.path() + "/config/store.ini";
        vlx::Settings(store).WriteStrToUserRegistry("Lang", lang);
        ctx = std::make_unique<vlx::AppContext>(store);
        ctx->MidiPortsFactory = [this, ports] { return std::make_unique<playertest::FakePorts>(rec, ports); };
        vlx::UiPrompts p;
        p.AskYesNo = [](const QString&) { return true; };
        p.AskSaveDiscardCancel = [](const QString&) { return 1; };
        p.ShowMessage = [this](const QString& m) { messages << m; };
        p.ShowModal = [this](QDialog& d) { modal(d); };
        form = std::make_unique<vlx::TMainForm>(*ctx, QStringList{"velmora"}, p);
        form->show();
        form->RunStartupWindows();
    }
    ~Program() { form.reset(); }
};

}  // namespace windowtest
