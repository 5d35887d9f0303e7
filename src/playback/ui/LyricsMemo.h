#pragma once
// A read-only lyric memo: the lines of the lyrics, and the karaoke highlight
// as its selection with a chosen top line. Both lyric memos (the main
// window's and the lyrics window's) are of this kind and show the same.
#include "playback/LyricsDisplay.h"

#include <QColor>
#include <QPlainTextEdit>

namespace vlx {

class TLyricsMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLyricsMemo(QWidget* parent = nullptr);

    // The memo's lines; the selection is cleared.
    void ShowMemo(const LyricsMemoText& memo);
    // Top line, then the selection (memo offsets, two per line break).
    void ShowSelection(const MemoSelection& sel);

    // The selection colours: text in `text` on `background` also while the
    // memo has no focus.
    void SetSelectionColours(const QColor& background, const QColor& text);

    // What the memo shows now, for tests: top line and selected text.
    int TopLine() const;
    QString SelectedText() const;

private:
    LyricsMemoText m_memo;
};

}  // namespace vlx
