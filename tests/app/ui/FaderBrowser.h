#pragma once
// A strip's sound browser as the user opens it from the mixer, and the wait
// for a Yamaha arranger browser's spaced-out sends.
#include "app/ui/MainForm.h"
#include "mixer/ui/MixerPanel.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/ui/BrowserWindowFrame.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/PatchesForm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace faderbrowser {

inline vlx::TPatchesForm* soundWindow(vlx::TMainForm& form)
{
    return qobject_cast<vlx::TPatchesForm*>(form.ensureWindow(QStringLiteral("TPatchesForm")));
}

// The browser of model `code` for `strip`, opened with the right button on
// the strip's fader; null where none shows.
inline vlx::BrowserWindowFrame* openFromFader(vlx::TMainForm& form, int strip, int code)
{
    vlx::TPatchesForm* sounds = soundWindow(form);
    if (!sounds) return nullptr;
    form.Mixer->VolumeMouseDown(strip, Qt::RightButton);
    QCoreApplication::processEvents();
    vlx::BrowserWindowFrame* w = sounds->windowOf(code);
    return w && w->isVisible() ? w : nullptr;
}

// A Yamaha arranger browser sends a voice's messages spaced out through its
// queue: they are all out once it is idle.
inline void drain(vlx::BrowserWindowFrame* w)
{
    auto* g = dynamic_cast<vlx::TGroupedBrowserForm*>(w);
    if (!g || !g->browser().Yamaha) return;
    const vlx::GroupedBrowser& b = g->browser();
    ASSERT_TRUE(QTest::qWaitFor([&b] { return !b.Yamaha->queue().Busy(); }, 20000)) << "the browser's sends";
}

}  // namespace faderbrowser
