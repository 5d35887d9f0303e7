#pragma once
// Every window of the program fits into the free area of its screen when it
// is shown: a window placed or stored off the screen comes back onto it, one
// larger than the area shrinks where its controls allow. The main window,
// laid out at a fixed size, gives up the top of its title band on a screen
// too low for it, so that its own title bar stays on the screen.
#include <QMargins>

class QWidget;

namespace vlx {

class TMainForm;

// From now on, every window the program shows is fitted.
void InstallScreenFitting(TMainForm& main);
// Fits one window now, as showing it does.
void FitWindowIntoScreen(QWidget& window);
void FitMainWindowIntoScreen(TMainForm& main);
// Moves a window (never resizes it) so that its frame lies on the screen.
void KeepWindowOnScreen(QWidget& window);
// The border and title bar the window system gives a window: its own once
// it has been shown with them, but never less than a title bar usually takes.
QMargins WindowFrameMargins(const QWidget& window);
// How many pixels of the main window's title band are out of view (0 on a
// screen that holds the whole window).
int MainWindowBandCut(const TMainForm& main);

}  // namespace vlx
