#pragma once
// The title bars of the program's small windows: a fixed size and only the
// close button (no minimize or maximize), for dialogs and for the editors the
// main window owns.
#include <Qt>

namespace vlx {

inline constexpr Qt::WindowFlags kFixedDialogBorder = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                      Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowCloseButtonHint;
inline constexpr Qt::WindowFlags kFixedToolBorder = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint;

}  // namespace vlx
