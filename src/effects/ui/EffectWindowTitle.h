#pragma once
// The title bar of an effect window whose title is empty. On an X display
// the toolkit writes the program's name into the window's title property
// (_NET_WM_NAME) when the title is empty, and the window manager shows that;
// the window's caption label carries its title, so the bar stays empty.
class QWidget;

namespace vlx {

// Writes the empty title over the toolkit's fallback; to be called whenever
// the toolkit has written the title (the native window made, the title
// set). Does nothing off an X display, for a window not made yet or for a
// window with a title.
void KeepTitleBarEmpty(QWidget& window);

}  // namespace vlx
