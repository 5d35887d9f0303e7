#pragma once
// Two steps of the window tests that play on two outputs: strip 4 moved to
// another output through the mixer's routing menu, and the second output's
// model chosen in the settings window ("Synth B"'s row), both as the user
// takes them. Use with ASSERT_NO_FATAL_FAILURE.
#include "app/AppContext.h"
#include "app/options/ui/OptionsForm.h"
#include "app/ui/MainForm.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "support/WindowTestUtil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

namespace secondoutput {

inline void routeStrip4(vlx::AppContext& ctx, vlx::TMainForm& form, int route)
{
    vlx::SetMidiChannel(ctx.mixerContext, 3);
    ASSERT_EQ(ctx.mixer.ActiveMidiIndex, 3);
    form.Mixer->RouteItemClick(route);
    ASSERT_EQ(ctx.RouteIndex[3], route);
}

// The model of the output on `port` chosen in the settings window, OK; the
// output is then route `route`, and `routes` routes are active.
// The settings window's routing row of output port `port`; -1: none.
inline int portRow(const vlx::TOptionsForm& f, const QString& port)
{
    int row = -1;
    for (int r = 0; r < f.ASG_MidiOutputs->rowCount(); ++r)
        if (f.ASG_MidiOutputs->item(r, 2)->text() == port) row = r;
    return row;
}

inline void chooseModelOf(vlx::AppContext& ctx, vlx::TMainForm& form, const QString& port, const QString& model,
                          size_t route, size_t routes)
{
    form.MMS_ShowSettings->trigger();
    auto* f = qobject_cast<vlx::TOptionsForm*>(form.window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(f, nullptr);
    const int row = portRow(*f, port);
    ASSERT_GE(row, 0);
    windowtest::choose(f->gridModel(row), model);
    f->Btn_OK->click();
    ASSERT_FALSE(f->isVisible());
    ASSERT_EQ(ctx.MidiRouting.size(), routes);
    ASSERT_EQ(ctx.MidiRouting[route].Instrument, model);
}

inline void chooseSecondModel(vlx::AppContext& ctx, vlx::TMainForm& form, const QString& model)
{
    chooseModelOf(ctx, form, QStringLiteral("Synth B"), model, 1, 2);
}

}  // namespace secondoutput
