#pragma once
// A main window whose main output plays into a JACK input port of the test
// (the "synth"), with prompts that answer Yes and show nothing. Needs the
// run's JACK server (VLX_REQUIRE_JACK first).
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "platform/midi/MidiInput.h"

#include "support/JackPorts.h"
#include "support/JackTestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace jacktest {

struct JackMainWindow {
    QTemporaryDir dir;
    std::unique_ptr<vlx::TMidiInput> synth;
    std::unique_ptr<vlx::AppContext> ctx;
    std::unique_ptr<vlx::TMainForm> form;
};

// `client`: the prefix of the test's JACK client names. Use with
// ASSERT_NO_FATAL_FAILURE.
inline void OpenJackMainWindow(JackMainWindow& w, const char* client)
{
    using namespace vlx;
    w.synth = std::make_unique<TMidiInput>(TMidiApi::Jack, clientName(client, "synth"));
    ASSERT_TRUE(w.synth->OpenVirtual(QStringLiteral("in"))) << w.synth->LastError().toStdString();
    const QString store = w.dir.path() + "/store.ini";
    {
        Settings s(store);
        s.WriteStrToUserRegistry("Lang", "en");
        s.WriteStrToUserRegistry("MidiOutput00", w.synth->Name());
        s.WriteStrToUserRegistry("MidiInstrument00", "GM Soundset");
    }
    w.ctx = std::make_unique<AppContext>(store);
    const QString name = QString::fromLatin1(client);
    w.ctx->MidiPortsFactory = [name] { return std::make_unique<JackPortSystem>(name); };
    UiPrompts prompts;
    prompts.ShowMessage = [](const QString&) {};
    prompts.AskYesNo = [](const QString&) { return true; };
    w.form = std::make_unique<TMainForm>(*w.ctx, QStringList{"velmora"}, prompts);
    w.form->show();
    w.form->RunStartupWindows();
    ASSERT_FALSE(w.ctx->MidiRouting.empty());
    ASSERT_EQ(w.ctx->MidiRouting[0].OutputName, w.synth->Name());
}

// The same with the main output playing the model of sound-set `code`, named `instrument`.
inline void OpenJackMainWindow(JackMainWindow& w, const char* client, int code, const char* instrument)
{
    OpenJackMainWindow(w, client);
    if (::testing::Test::HasFatalFailure()) return;
    w.ctx->MidiRouting[0].InstrumValue = uint8_t(code);
    w.ctx->MidiRouting[0].Instrument = QString::fromLatin1(instrument);
}

}  // namespace jacktest
