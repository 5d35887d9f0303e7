#pragma once
// The main window's song-transposition buttons: down, reset and up, and the
// display of the amount (-9 .. +9 semitones). A press stops playback around
// the change, transposes the notes (live transpose) and the chord names of
// the lyrics, and starts playback again.
#include "playback/SongTranspose.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vlx {

class AppContext;
class TLyricsView;

class TTransposeButtons : public QWidget {
    Q_OBJECT
public:
    TTransposeButtons(AppContext& ctx, TLyricsView& lyrics, QWidget* parent);

    QPushButton* Transpose_Minus;
    QPushButton* Transpose_Null;   // its Tag is the amount
    QPushButton* Transpose_Plus;
    QLabel* Transpose;

    int Amount() const;
    // A new song: no transposition, every button off.
    void Reset();

    void Transpose_MinusClick() { press(TransposeButton::Minus); }
    void Transpose_NullClick() { press(TransposeButton::Null); }
    void Transpose_PlusClick() { press(TransposeButton::Plus); }

    // Applies the amount to the notes (the player's Transpose and its All
    // Sound Off requests). Until a player takes it over, the song's notes are
    // transposed directly.
    std::function<void(int amount)> TransposeChange;
    // After a change: the editors that show notes refresh, the mode buttons follow.
    std::function<void(int amount)> OnTransposed;

private:
    void press(TransposeButton button);
    void show(int amount);

    AppContext& ctx;
    TLyricsView& m_lyrics;
};

}  // namespace vlx
