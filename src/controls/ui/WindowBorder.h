#pragma once
// The title bars of the program's small windows. The modal tool dialogs
// (track dialogs, new song, drum splitter and merger, options) have a fixed
// size and no title-bar buttons at all: they end through their own OK and
// Cancel buttons only. The editors the main window owns keep a close button.
#include <Qt>

namespace vlx {

inline constexpr Qt::WindowFlags kFixedDialogNoIcons = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                       Qt::CustomizeWindowHint | Qt::WindowTitleHint;
inline constexpr Qt::WindowFlags kFixedToolBorder = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint;

}  // namespace vlx
