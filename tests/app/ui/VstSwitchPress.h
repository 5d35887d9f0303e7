#pragma once
// The VST instruments window's switch pressed as the user presses it, with
// the instrument loading without an audio device.
#include "playback/ui/VstiForm.h"
#include "support/WindowTestUtil.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace vstswitch {

inline vlx::TVSTiForm* vstWindow(windowtest::Program& p)
{
    return qobject_cast<vlx::TVSTiForm*>(p.form->window("TVSTiForm"));
}

// The switch pressed with `path` as the first instrument; `whileLoading`
// runs as the engine starts.
inline void pressVstSwitch(windowtest::Program& p, const QString& path, const std::function<void()>& whileLoading = {})
{
    vlx::TVSTiForm* w = vstWindow(p);
    ASSERT_NE(w, nullptr);
    w->vstHost().VSTiFileName[0] = path;
    w->StartEngine = [w, whileLoading](const vlx::TAudioDevice&, bool german, vlx::VstHost::LoadReport* report) {
        if (whileLoading) whileLoading();
        return w->vstHost().SwitchOnOffline(german, report);
    };
    vlx::TAudioDevice device;
    device.Name = "Output A";
    w->AudioOutDeviceList = {device};
    w->AudioOutDeviceIndex = 0;
    QTest::mouseClick(w->Btn_VSTiEnabled, Qt::LeftButton);
    QApplication::processEvents();
}

}  // namespace vstswitch
