#pragma once
// The separate lyrics window: one read-only memo with the song's lyrics and
// the karaoke highlight, the same as the main window's lyric memo. Escape
// closes it, C copies the lyrics, other keys go on to the program's shortcuts.
#include "playback/LyricsOptions.h"

#include <QWidget>

#include <functional>

class QKeyEvent;

namespace vlx {

class TLyricsMemo;

// The smallest size of the lyrics window.
constexpr int kLyricsFormMinWidth = 320;
constexpr int kLyricsFormMinHeight = 184;

class TLyricsForm : public QWidget {
    Q_OBJECT
public:
    // Created hidden; the main window owns it.
    explicit TLyricsForm(LyricsContext ctx, QWidget* mainWindow = nullptr);

    TLyricsMemo* MyMemo;
    // A syllable's line break comes this much earlier (ms), for the reading.
    int NextLineDelayCompensation = 60;

    // Takes the lyrics font and colour of the settings.
    void ApplyFont();
    // Shows the window at its stored place, or centred on `mainFrame` when it
    // has none, and brings it to the front.
    void ShowAtStoredPlace(const QRect& mainFrame);

    // Keys other than Escape and C (the program's shortcuts).
    std::function<void(QKeyEvent* event)> OtherKey;
    // After the window closed (the lyrics button goes off).
    std::function<void()> OnClosed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormPlace& place();

    LyricsContext ctx;
    FormPlace m_ownPlace;
};

}  // namespace vlx
