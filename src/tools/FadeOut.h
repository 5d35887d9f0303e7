#pragma once
// Fade out: from the first beat of a bar, over a number of seconds, volume
// (controller 7) or expression (11) of every playing channel falls in equal
// steps to 0; notes still sounding end with the fade, everything after it
// goes, and every track ends 5 ticks after it.
#include "core/SongDocument.h"
#include "tools/ToolContext.h"

namespace vlx {

struct FadeOutRequest {
    QString Bar = QStringLiteral("32");
    QString Seconds = QStringLiteral("8");
    int Steps = 16;        // 16, 24, 32, 48 or 64
    int Controller = 11;   // 7 or 11
};

// The whole command with its undo entry (code 3).
ToolResult FadeOut(SongDocument& doc, const FadeOutRequest& request, const ToolContext& ctx);

}  // namespace vlx
