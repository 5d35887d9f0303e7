#pragma once
// For the song-event editor window tests: the window as the program sets it
// up, on a song of the test's own with its bindings and an output that
// records or drops what the window sends.
#include "effects/SongEventEditor.h"
#include "effects/ui/SongEventWindow.h"
#include "sysex/SysexTestUtil.h"

#include <QString>

#include <memory>
#include <utility>

namespace songeventtest {

// The window of `kind` for model `code`, made but not shown; part 1 is the
// active part and plays "Grand Piano".
inline std::unique_ptr<vlx::SongEventWindow> makeWindow(vlx::SongDocument& doc, sxt::Pass& p,
                                                        vlx::ISongEventOutput& out, vlx::SongEventEditorKind kind,
                                                        int code, bool german, const QString& title)
{
    vlx::SongEventWindowSetup s;
    s.Doc = &doc;
    s.Bindings = &p.b;
    s.Desc = &vlx::SongEventEditorDescOf(kind);
    s.Model = code;
    s.Out = &out;
    s.German = german;
    s.Title = title;
    s.ActivePart = [] { return 0; };
    s.PartSound = [](int) { return QStringLiteral("Grand Piano"); };
    return std::make_unique<vlx::SongEventWindow>(nullptr, std::move(s));
}

}  // namespace songeventtest
