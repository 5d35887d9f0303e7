#include "playback/ui/LyricsView.h"

#include "core/SongDocument.h"
#include "core/SongLock.h"
#include "playback/LyricTranspose.h"
#include "playback/Lyrics.h"
#include "playback/LyricsKaraoke.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/LyricsMemo.h"

#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlx {

TLyricsView::TLyricsView(LyricsContext context, QWidget* panelParent, const QRect& panelRect, QWidget* buttonParent,
                         const QRect& buttonRect)
    : QObject(panelParent), ctx(std::move(context))
{
    auto* panel = new QFrame(panelParent);
    panel->setObjectName(QStringLiteral("Panel_Lyrics"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(panelRect);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    LyricsMemo = new TLyricsMemo(panel);
    LyricsMemo->setObjectName(QStringLiteral("LyricsMemo"));
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(14);
    f.setBold(true);
    f.setStyleHint(QFont::Monospace);
    LyricsMemo->setFont(f);
    // The memo only shows: the mouse goes through it.
    LyricsMemo->setAttribute(Qt::WA_TransparentForMouseEvents);
    LyricsMemo->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(LyricsMemo);
    panel->hide();
    DisplayPanel = panel;

    Btn_Lyrics = new QPushButton(QStringLiteral("Lyrics"), buttonParent);
    Btn_Lyrics->setObjectName(QStringLiteral("Btn_Lyrics"));
    Btn_Lyrics->setGeometry(buttonRect);
    Btn_Lyrics->setCheckable(true);
    // The main window's keys (Space, Enter) are the shortcut table's: a
    // focused button would take them as a click.
    Btn_Lyrics->setFocusPolicy(Qt::NoFocus);
    setButton(false);
    connect(Btn_Lyrics, &QPushButton::clicked, this, [this] { Btn_LyricsClick(); });

    Memo = MessageMemo(QString());

    // An edit that touched the lyric events or the song's times shows the
    // lyrics anew, once the editing code is done.
    connect(&ctx.doc.notifier(), &SongNotifier::tracksChanged, this, [this] { SongEdited(); }, Qt::QueuedConnection);
}

void TLyricsView::SongEdited()
{
    const Song& song = ctx.doc.song();
    if (!song.MidiFileLoaded) return;
    {
        SongLock lock(song);
        if (LyricEventsStamp(song) == m_readStamp) return;
    }
    ReadAndShowLyrics();
    // The highlight stands where the position bar stands.
    ShowTBLyrics(Position ? Position() : 0);
}

void TLyricsView::SetLyricsForm(TLyricsForm* form)
{
    LyricsForm = form;
    if (!form) return;
    form->MyMemo->ShowMemo(Memo);
    form->OnClosed = [this] { setButton(false); };
}

std::vector<TLyricsMemo*> TLyricsView::memos() const
{
    // The lyrics window's memo first, then the main window's.
    std::vector<TLyricsMemo*> m;
    if (LyricsForm) m.push_back(LyricsForm->MyMemo);
    m.push_back(LyricsMemo);
    return m;
}

void TLyricsView::showMemo()
{
    for (TLyricsMemo* m : memos()) m->ShowMemo(Memo);
}

void TLyricsView::showSelection(const MemoSelection& sel)
{
    for (TLyricsMemo* m : memos()) m->ShowSelection(sel);
}

void TLyricsView::setButton(bool on)
{
    Btn_Lyrics->setProperty("Tag", on ? 1 : 0);
    Btn_Lyrics->setChecked(on);
}

bool TLyricsView::LyricsShown() const { return Btn_Lyrics->property("Tag").toInt() != 0; }

ChordContext TLyricsView::chordContext() const { return ChordContextOf(ctx.settings); }

void TLyricsView::ReadAndShowLyrics()
{
    // Reading may remove or lengthen lyric events: an edit of the song.
    const LyricsDisplayResult r = vlx::ReadAndShowLyrics(
        ctx.doc, LyricsDisplayOptionsOf(ctx.settings, ctx.doc.song().MidiFileName, ctx.SongLength));
    {
        SongLock lock(ctx.doc.song());
        m_readStamp = LyricEventsStamp(ctx.doc.song());
    }
    Highlight = r.Highlight;
    if (!r.ShowPanel) {
        DisplayPanel->hide();
        if (LyricsForm) LyricsForm->hide();
        setButton(false);
        return;
    }
    Memo = r.Memo;
    showMemo();
    showSelection(MemoSelection{});
    // The chord names keep the song's text transposition.
    if (TextTransposeAmount != 0 && !r.Failed) TextTransposeChange();
}

void TLyricsView::SongOpened()
{
    TextTransposeAmount = 0;
    ReadAndShowLyrics();
    // The first song of a run opens the lyrics where they were at the last shut-down.
    if (m_firstSongDone) return;
    m_firstSongDone = true;
    if (ctx.WindowPlace && ctx.WindowPlace().Vis && ctx.doc.song().HyphenArrayElements > 0 && !LyricsShown())
        Btn_LyricsClick();
}

void TLyricsView::ShowTBLyrics(int32_t ms)
{
    MemoSelection sel;
    {
        const Song& song = ctx.doc.song();
        SongLock lock(song);  // a tempo change while playing moves the lyric times
        if (song.HyphenArrayElements <= 0) return;
        sel = vlx::ShowTBLyrics(song, Highlight, Memo, ms);
    }
    showSelection(sel);
}

void TLyricsView::KaraokeStep(int32_t timePosition)
{
    KaraokeTick t;
    {
        Song& song = ctx.doc.song();
        SongLock lock(song);  // a tempo change while playing moves the lyric times
        t = vlx::KaraokeStep(song, Highlight, Memo, timePosition, ctx.settings.VirtualSynthDelay, chordContext());
    }
    if (t.Select) showSelection(t.Selection);
}

void TLyricsView::LoopLyrics(const TLyricPosition& noted)
{
    Highlight.CurrentHyphen = noted.CurrentHyphen;
    Highlight.CurrentLine = noted.CurrentLine;
    Highlight.FirstVisibleLine = noted.FirstVisibleLine;
    Highlight.StopCol = noted.StopCol;
    showSelection(NotedSelection(noted.NotedFirstVisibleLine, noted.NotedLine, noted.NotedStopCol, Memo));
}

void TLyricsView::LyricsReset()
{
    Highlight = LyricsHighlight{};
    showSelection(MemoSelection{});
}

void TLyricsView::Btn_LyricsClick()
{
    const Song& song = ctx.doc.song();
    const QString msg = LyricsButtonMessage(ctx.settings.ShowLyrics, song.MidiFileLoaded, song.HyphenArrayElements,
                                            ctx.settings.GermanLanguage);
    if (!msg.isEmpty()) {
        setButton(LyricsShown());  // a click does not change the button
        if (ShowMessage) ShowMessage(msg);
        else QMessageBox::information(DisplayPanel->window(), QString(), msg);
        return;
    }
    const bool on = !LyricsShown();
    setButton(on);
    if (ctx.settings.LyricsExtraWindow || ctx.settings.SmallerMainFormHeight) {
        if (!LyricsForm) return;
        if (on) {
            LyricsForm->ShowAtStoredPlace(MainFrame ? MainFrame() : DisplayPanel->window()->frameGeometry());
        } else {
            LyricsForm->OnClosed = nullptr;  // the button is off already
            LyricsForm->close();
            LyricsForm->OnClosed = [this] { setButton(false); };
        }
    } else {
        DisplayPanel->setVisible(on);
        if (on) DisplayPanel->raise();
    }
}

void TLyricsView::SetTextTranspose(int amount)
{
    TextTransposeAmount = amount;
    TextTransposeChange();
}

void TLyricsView::TextTransposeChange()
{
    {
        Song& song = ctx.doc.song();
        SongLock lock(song);
        if (!vlx::TextTransposeChange(song, TextTransposeAmount, chordContext())) return;
    }
    ShowTransposedText();
}

void TLyricsView::ShowTransposedText()
{
    {
        const Song& song = ctx.doc.song();
        SongLock lock(song);
        Memo = BuildLyricsMemo(song.HyphenArray, song.HyphenArrayElements);
    }
    showMemo();
    showSelection(RestoredSelection(Highlight, Memo));
}

}  // namespace vlx
