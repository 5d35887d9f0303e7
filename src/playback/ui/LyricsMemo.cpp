#include "playback/ui/LyricsMemo.h"

#include "playback/LyricsKaraoke.h"

#include <QScrollBar>
#include <QTextBlock>

namespace vlx {

TLyricsMemo::TLyricsMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    SetSelectionColours(QColor(0, 0, 0), QColor(255, 255, 255));
}

void TLyricsMemo::ShowMemo(const LyricsMemoText& memo)
{
    m_memo = memo;
    setPlainText(memo.Lines.join(QLatin1Char('\n')));
    ShowSelection(MemoSelection{});
}

void TLyricsMemo::ShowSelection(const MemoSelection& sel)
{
    // With lines never wrapped, the scroll bar counts lines.
    verticalScrollBar()->setValue(sel.TopLine);
    QTextCursor c(document());
    const int start = PlainTextPosition(m_memo, sel.Start);
    const int end = PlainTextPosition(m_memo, sel.Start + std::max(0, sel.Length));
    const int last = std::max(0, document()->characterCount() - 1);
    c.setPosition(std::min(start, last));
    c.setPosition(std::min(std::max(start, end), last), QTextCursor::KeepAnchor);
    // Placing the cursor scrolls to it; the top line is put back afterwards.
    setTextCursor(c);
    verticalScrollBar()->setValue(sel.TopLine);
}

void TLyricsMemo::SetSelectionColours(const QColor& background, const QColor& text)
{
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, background);
        p.setColor(g, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

int TLyricsMemo::TopLine() const { return verticalScrollBar()->value(); }

QString TLyricsMemo::SelectedText() const { return textCursor().selectedText(); }

}  // namespace vlx
