#pragma once
// What the main window's strips and the active strip's controller rows show,
// one line each, for window tests that compare the mixer before and after.
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"

#include <QLabel>
#include <QStringList>

namespace windowtest {

// "strip N: <fader value> <on|off> "<label>"" for the sixteen strips, then
// "<slider>: <value> "<label>"" for the panorama, expression, reverb and
// chorus rows.
inline QStringList stripsShown(const vlx::TMainForm& f)
{
    QStringList out;
    for (size_t s = 0; s < 16; ++s)
        out << QStringLiteral("strip %1: %2 %3 \"%4\"")
                   .arg(s + 1)
                   .arg(f.Sliders.TB_Volume[s]->Value())
                   .arg(f.Sliders.TB_Volume[s]->isEnabled() ? "on" : "off")
                   .arg(f.L_VolumeValue[s]->text());
    for (const char* name : {"TB_Panorama", "TB_Expression", "TB_Reverb", "TB_Chorus"}) {
        const auto* tb = f.findChild<vlx::TCustomTrackBar*>(QLatin1String(name));
        const auto label = f.ControllerValueLabels.find(QLatin1String(name));
        out << QStringLiteral("%1: %2 \"%3\"")
                   .arg(QLatin1String(name))
                   .arg(tb ? tb->Value() : -1)
                   .arg(label != f.ControllerValueLabels.end() && label->second ? label->second->text() : QString());
    }
    return out;
}

}  // namespace windowtest
