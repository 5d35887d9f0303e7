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

inline void chooseSecondModel(vlx::AppContext& ctx, vlx::TMainForm& form, const QString& model)
{
    form.MMS_ShowSettings->trigger();
    auto* f = qobject_cast<vlx::TOptionsForm*>(form.window(QStringLiteral("TOptionsForm")));
    ASSERT_NE(f, nullptr);
    int row = -1;
    for (int r = 0; r < f->ASG_MidiOutputs->rowCount(); ++r)
        if (f->ASG_MidiOutputs->item(r, 2)->text() == QLatin1String("Synth B")) row = r;
    ASSERT_GE(row, 0);
    windowtest::choose(f->gridModel(row), model);
    f->Btn_OK->click();
    ASSERT_FALSE(f->isVisible());
    ASSERT_EQ(ctx.MidiRouting.size(), 2u);
    ASSERT_EQ(ctx.MidiRouting[1].Instrument, model);
}

}  // namespace secondoutput
