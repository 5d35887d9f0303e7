#pragma once
// The lyrics on the main window: the lyric memo in its panel, the lyrics
// button, the lyrics window, and the karaoke highlight that both memos show
// alike. It keeps the display state (memo lines, highlight, text-transpose
// amount) and calls the lyrics functions of the core; the transport calls its
// karaoke, seek, loop and reset handlers.
#include "playback/LyricsDisplay.h"
#include "playback/LyricsOptions.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace vlx {

class TLyricsForm;
class TLyricsMemo;
struct TLyricPosition;

class TLyricsView : public QObject {
    Q_OBJECT
public:
    // Builds the lyric panel and memo on `panelParent` at `panelRect`, hidden,
    // and the lyrics button on `buttonParent` at `buttonRect`.
    TLyricsView(LyricsContext ctx, QWidget* panelParent, const QRect& panelRect, QWidget* buttonParent,
                const QRect& buttonRect);

    // The lyrics window, once created; the view shows it and keeps its memo.
    void SetLyricsForm(TLyricsForm* form);

    QWidget* DisplayPanel;
    TLyricsMemo* LyricsMemo;
    QPushButton* Btn_Lyrics;
    TLyricsForm* LyricsForm = nullptr;

    // ---- Display state ------------------------------------------------------
    LyricsMemoText Memo;
    LyricsHighlight Highlight;
    int TextTransposeAmount = 0;  // semitones, -9 .. +9

    // ---- Handlers -------------------------------------------------------------
    // After every song change: lyrics, chords, both memos, the highlight at rest.
    void ReadAndShowLyrics();
    // A new song: no text transposition, then ReadAndShowLyrics. The first
    // song of a run with syllables shows the lyrics when they were shown at
    // the last shut-down (the window's stored visibility).
    void SongOpened();
    // The highlight for the position bar's time (ms).
    void ShowTBLyrics(int32_t ms);
    // One display tick while playing.
    void KaraokeStep(int32_t timePosition);
    // After a loop jump: the highlight where the player placed it.
    void LoopLyrics(const TLyricPosition& noted);
    // Back at the song start: nothing highlighted, top line 0.
    void LyricsReset();
    // The lyrics button: a message, or the lyrics window or panel toggled.
    void Btn_LyricsClick();
    // The chord names shown again, moved by `amount` semitones.
    void SetTextTranspose(int amount);
    void TextTransposeChange();
    // The song's lyric texts were transposed elsewhere (the song transposition):
    // shows them, the highlight where it was.
    void ShowTransposedText();

    // Messages to the user; the main window's message box when empty.
    std::function<void(const QString& text)> ShowMessage;
    // The main window's frame, for centring the lyrics window.
    std::function<QRect()> MainFrame;
    // The position bar's time (ms), where the highlight stands after an edit.
    std::function<int32_t()> Position;

    // Whether the lyrics are shown (the button's Tag).
    bool LyricsShown() const;

private:
    std::vector<TLyricsMemo*> memos() const;
    void showMemo();
    void showSelection(const MemoSelection& sel);
    void setButton(bool on);
    ChordContext chordContext() const;
    // After an edit of the song: the lyrics read again when what they are read from changed.
    void SongEdited();

    LyricsContext ctx;
    bool m_firstSongDone = false;
    uint64_t m_readStamp = 0;  // LyricEventsStamp of the song the lyrics were last read from
};

}  // namespace vlx
