#pragma once
// A multi-bank set from the shipped lists (user files from an empty folder),
// one strip on a bank and program, its browser and window opened for that
// strip as the sound window opens them.
#include "sounds/SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/BrowserOutput.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/ui/MotifBrowserForm.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <utility>

namespace soundtest {

// A screenshot of a multi-bank window: the strip's sound, the caption, the
// checked bank radio and whether the kit list shows (with its selected line).
struct GroupedShot {
    const char* name;
    int code;
    bool german;
    int strip;
    std::array<int, 3> v;
    const char* title;
    const char* group;  // the checked bank's radio button
    bool kits;
    const char* row = nullptr;  // the selected line of the shown list; null: not looked at
};

struct GroupedWindowRig {
    QTemporaryDir dir;
    vlx::SongDocument doc;
    vlx::NoBrowserOutput out;
    QStringList messages;  // the set's, from its lists
    std::unique_ptr<vlx::GroupedSet> set;
    std::unique_ptr<vlx::GroupedBrowser> b;
    std::unique_ptr<vlx::TGroupedBrowserForm> w;

    // `output` and `hooks`: where the choices go (none: nowhere) and what the
    // browser asks of other windows.
    GroupedWindowRig(int code, bool german, int strip, std::array<int, 3> v, vlx::IBrowserOutput* output = nullptr,
                     vlx::BrowserHooks hooks = {})
    {
        set = vlx::GroupedSet::create(*vlx::groupedSetDesc(code), sourceData(), dir.path() + "/", german,
                                      vlx::GroupedOptions{}, messages);
        addChannel(doc.song(), strip, v[0], v[1], v[2]);
        b = std::make_unique<vlx::GroupedBrowser>(*set, doc, output ? *output : out, std::move(hooks));
        w.reset(vlx::MakeGroupedBrowserForm(*b, german));  // the Motif rows get their own window
        vlx::OpenRequest r;
        r.Strip = strip;
        r.German = german;
        b->Prepare(r);
        w->ShowState();
        w->show();
        QCoreApplication::processEvents();
    }
};

}  // namespace soundtest
