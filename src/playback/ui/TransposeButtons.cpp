/*
 * Shifts the song by semitones from three buttons. Each click runs through press(), which asks
 * NextSongTranspose for the new amount, stops playback, shows the amount, passes it to the notes,
 * the lyrics and the OnTransposed listener, and then resumes playback. The current amount is
 * stored only in the "Tag" property of Transpose_Null, which show() writes and Amount() reads.
 */
#include "playback/ui/TransposeButtons.h"

#include "app/AppContext.h"
#include "core/SongLock.h"
#include "playback/ui/LyricsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vlx {

TTransposeButtons::TTransposeButtons(AppContext& context, TLyricsView& lyrics, QWidget* parent)
    : QWidget(parent), ctx(context), m_lyrics(lyrics)
{
    setObjectName(QStringLiteral("Panel_Transpose"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(27, 27);
        // A click toggles a checkable button before its handler runs, so press() has to call
        // show() on both of its ways out to set the check from the amount again.
        b->setCheckable(true);
        row->addWidget(b);
        return b;
    };
    Transpose_Minus = button("Transpose_Minus", QStringLiteral("-"));
    Transpose_Null = button("Transpose_Null", QStringLiteral("0"));
    Transpose_Plus = button("Transpose_Plus", QStringLiteral("+"));
    Transpose_Null->setCheckable(false);
    Transpose = new QLabel(this);
    Transpose->setObjectName(QStringLiteral("Transpose"));
    Transpose->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Transpose->setMinimumWidth(30);
    row->addWidget(Transpose);
    connect(Transpose_Minus, &QPushButton::clicked, this, [this] { Transpose_MinusClick(); });
    connect(Transpose_Null, &QPushButton::clicked, this, [this] { Transpose_NullClick(); });
    connect(Transpose_Plus, &QPushButton::clicked, this, [this] { Transpose_PlusClick(); });

    TransposeChange = [this](int amount) {
        // The lock is held while the notes are rewritten, and ends with this call.
        SongLock lock(ctx.song);
        vlx::Transpose(ctx.song, LiveTransposeInputOf(ctx, amount, {}));
    };
    Reset();
}

int TTransposeButtons::Amount() const { return Transpose_Null->property("Tag").toInt(); }

void TTransposeButtons::show(int amount)
{
    Transpose_Null->setProperty("Tag", amount);
    Transpose->setText(QString::number(amount));
    Transpose_Minus->setChecked(amount < 0);
    Transpose_Plus->setChecked(amount > 0);
}

void TTransposeButtons::Reset() { show(0); }

void TTransposeButtons::press(TransposeButton button)
{
    int next = 0;
    if (!NextSongTranspose(Amount(), button, ctx.song.MidiFileLoaded, next)) {
        show(Amount());  // a refused press leaves the buttons as they were
        return;
    }
    ctx.AutoBackupChanged = true;
    // Asked before the stop, because the answer also decides about the restart at the end. The
    // start comes last, when notes, lyrics and listeners all have the new amount.
    const bool playingBefore = ctx.IsPlaying && ctx.IsPlaying();
    if (playingBefore && ctx.StopPlayback) ctx.StopPlayback();
    show(next);
    if (TransposeChange) TransposeChange(next);
    m_lyrics.SetTextTranspose(next);
    if (OnTransposed) OnTransposed(next);
    if (playingBefore && ctx.StartPlayback) ctx.StartPlayback();
}

}  // namespace vlx
