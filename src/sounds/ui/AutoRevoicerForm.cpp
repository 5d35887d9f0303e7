/*
 * Shows the rule array held in m_rules as a five-column grid and turns the buttons into calls on
 * the rule store or on ReplaceSounds. The constructor also hooks the window into the shared
 * environment: a browser stores a choice through SaveToRevoicer, and a newly opened song can
 * reload the rules. Launch sets Tag and closeEvent clears it, so that reload acts just while the
 * window is in use. Most callbacks of the environment are tested before they are called, with an
 * empty model or code 0 as the fallback. After a change of the rules the grid is redrawn from the
 * array, which is the one source of its contents.
 */
#include "sounds/ui/AutoRevoicerForm.h"
#include "controls/ui/ActiveWindow.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/ui/PatchesForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace vlx {

namespace {
// The least number of rows the grid shows; showRow and showRules go beyond it when there are more
// rules.
constexpr int kGridRows = 128;
}

TAutoRevoicerForm::TAutoRevoicerForm(TPatchesForm& sounds, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_sounds(sounds), m_env(sounds.env())
{
    setObjectName(QStringLiteral("TAutoRevoicerForm"));
    setWindowTitle(QStringLiteral("Auto-Revoicer"));
    setFixedSize(470, 305);
    // The captions are fixed in the language of this moment, while messages ask german() again
    // each time.
    const bool de = german();
    auto label = [this](const char* name, const QString& text, int x, int w) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, 8, w, 18);
        return l;
    };
    // Column widths: the number columns wide enough for their "(MSB/LSB/PC)"
    // heading. The headings stand over the grid's columns 1 to 4 (column 0
    // holds the rule numbers).
    const int widths[5] = {30, 118, 86, 118, 86};
    // x follows the left edge of each grid column: 9 + 30 = 39 puts the first heading at 41, and
    // the next ones stand at 159, 245 and 363. A changed width therefore moves the headings along
    // with the columns.
    int x = 9 + widths[0];
    L_SourceVoice = label("L_SourceVoice", tr2(de, "alter Sound", "old Voice"), x + 2, widths[1] - 2);
    x += widths[1];
    L_SourceMSBLSBPC = label("L_SourceMSBLSBPC", QStringLiteral("(MSB/LSB/PC)"), x + 2, widths[2] - 2);
    x += widths[2];
    L_DestVoice = label("L_DestVoice", tr2(de, "neuer Sound", "new Voice"), x + 2, widths[3] - 2);
    x += widths[3];
    L_DestMSBLSBPC = label("L_DestMSBLSBPC", QStringLiteral("(MSB/LSB/PC)"), x + 2, widths[4] - 2);

    ASG_Revoicer = new QTableWidget(kGridRows, 5, this);
    ASG_Revoicer->setObjectName(QStringLiteral("ASG_Revoicer"));
    ASG_Revoicer->setGeometry(8, 28, 454, 230);
    ASG_Revoicer->horizontalHeader()->hide();
    ASG_Revoicer->verticalHeader()->hide();
    ASG_Revoicer->verticalHeader()->setDefaultSectionSize(20);
    // The five widths add up to 438 of the grid's 454 pixels, which leaves 16 for the border and a
    // scroll bar.
    for (int c = 0; c < 5; ++c) ASG_Revoicer->setColumnWidth(c, widths[c]);
    ASG_Revoicer->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Revoicer->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_Revoicer->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto button = [this](const char* name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 268, 140, 28);
        return b;
    };
    Btn_Delete = button("Btn_Delete", tr2(de, "Löschen", "Delete"), 10);
    Btn_Revoice = button("Btn_Revoice", tr2(de, "Sounds ersetzen", "replace Sounds"), 165);
    Btn_Close = button("Btn_Close", tr2(de, "Schliessen", "Close"), 320);
    connect(Btn_Delete, &QPushButton::clicked, this, &TAutoRevoicerForm::Btn_DeleteClick);
    connect(Btn_Revoice, &QPushButton::clicked, this, &TAutoRevoicerForm::Btn_RevoiceClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QWidget::close);
    // The grid keeps its arrow keys; letters, Space and the rest are the
    // shortcut keys', also while the grid or a button has the focus.
    m_keys.WatchControls();

    m_env.SaveToRevoicer = [this](const TRevoicerRec& r) { SaveChoice(r); };
    // A song opened while the window is open: the rules of the main output's
    // model, when another model's rules are shown.
    if (m_env.Doc)
        connect(&m_env.Doc->notifier(), &SongNotifier::songReplaced, this, [this] {
            const int code = m_env.MainCode ? m_env.MainCode() : 0;
            // A closed window does not reload here; Launch compares the same two codes at the next
            // opening and catches up then.
            if (Tag != 1 || m_rules.LoadedInstrumentIndex == code) return;
            LoadRevoiceData();
            raise();
        });
    m_env.RevoicerVisible = [this] { return isVisible(); };
}

bool TAutoRevoicerForm::german() const { return m_env.German && m_env.German(); }

void TAutoRevoicerForm::LoadRevoiceData()
{
    const QString model = m_env.MainModel ? m_env.MainModel() : QString();
    const int code = m_env.MainCode ? m_env.MainCode() : 0;
    setWindowTitle(QStringLiteral(" Auto Revoicer - ") + model);
    // Without a store the title still changes, but the rules in m_rules stay as they were.
    if (m_env.RevoicerStore) m_rules.LoadRevoiceData(*m_env.RevoicerStore, model, code, german());
    // The grid is filled before the message appears, so the user reads it over the new rules.
    showRules();
    if (!m_rules.Messages.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(m_rules.Messages.join(QLatin1Char('\n')));
}

void TAutoRevoicerForm::showRow(int row)
{
    // SaveChoice hands on the row it gets from the rules unchecked, so a negative one has to end
    // here.
    if (row < 0) return;
    if (row >= ASG_Revoicer->rowCount()) ASG_Revoicer->setRowCount(row + 1);  // rules past the grid's rows
    // A row past the last rule is written with five empty cells, which wipes what a deleted rule
    // left there. Row 0 shows the number 1.
    const bool rule = row < int(m_rules.RevoicerArray.size());
    const TRevoicerRec r = rule ? m_rules.RevoicerArray[size_t(row)] : TRevoicerRec{};
    const QStringList cells =
        rule ? QStringList{QString::number(row + 1), r.SourceVoiceName,
                           RevoicerNumbers(r.SourceVoiceCC00, r.SourceVoiceCC32, r.SourceVoicePatch), r.DestVoiceName,
                           RevoicerNumbers(r.DestVoiceCC00, r.DestVoiceCC32, r.DestVoicePatch)}
             : QStringList{QString(), QString(), QString(), QString(), QString()};
    // The table owns its items and deletes the one that a new item replaces, so redrawing a row
    // leaks nothing.
    for (int c = 0; c < 5; ++c) ASG_Revoicer->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void TAutoRevoicerForm::showRules()
{
    // With 3 rules the grid has 128 rows, with 200 rules it has 200, and it shrinks again once the
    // rules get fewer.
    ASG_Revoicer->setRowCount(std::max<int>(kGridRows, int(m_rules.RevoicerArray.size())));
    for (int r = 0; r < ASG_Revoicer->rowCount(); ++r) showRow(r);
}

void TAutoRevoicerForm::SaveChoice(const TRevoicerRec& rule)
{
    if (!m_env.RevoicerStore) return;
    // A choice can arrive before any rules were loaded; the model's name is then filled in first,
    // as the rules are about to be stored.
    if (m_rules.Model.isEmpty()) m_rules.Model = m_env.MainModel ? m_env.MainModel() : QString();
    // The rules report which row took the choice, and that row alone is redrawn.
    showRow(m_rules.SaveChoice(*m_env.RevoicerStore, rule));
}

void TAutoRevoicerForm::Btn_DeleteClick()
{
    // currentRow is -1 when no row is current; DeleteRule gets it as it is, and a false result
    // leaves the grid alone.
    const int row = ASG_Revoicer->currentRow();
    if (!m_env.RevoicerStore || !m_rules.DeleteRule(*m_env.RevoicerStore, row)) return;
    // The numbers in column 0 come from the position in the array, so the whole grid is redrawn
    // and not just one row.
    showRules();
}

void TAutoRevoicerForm::Btn_RevoiceClick()
{
    if (!m_env.Doc) return;
    ReplaceContext c;
    c.MainCode = m_env.MainCode ? m_env.MainCode() : 0;
    c.StripCode = m_env.StripCode;
    c.Output = m_env.Output;
    c.German = german();
    c.FileName = m_env.Doc->song().MidiFileName;
    // The rules are applied as they stand in memory, in the order of the grid's rows.
    const ReplaceResult r = ReplaceSounds(*m_env.Doc, m_rules.RevoicerArray, c);
    if (!r.StripsChanged.isEmpty()) {
        // The owner of the strips hears of the new names before the sound window refreshes its
        // rows.
        if (m_env.StripsRenamed) m_env.StripsRenamed(r.StripsChanged);
        m_sounds.RefreshRows();
    }
    if (!r.Message.isEmpty() && m_env.ShowMessage) m_env.ShowMessage(r.Message);
    // The browsers stay open after a result that is not finished; any message has been shown by
    // then.
    if (r.Finished()) m_sounds.HideBrowsers();
}

void TAutoRevoicerForm::Launch()
{
    // A second call while the window is open just brings it to the front and keeps the rules and
    // the selected row.
    if (Tag == 1 && isVisible()) {
        raise();
        return;
    }
    const int code = m_env.MainCode ? m_env.MainCode() : 0;
    // The rules are reloaded when the output's code differs from the one loaded last, so reopening
    // for the same model keeps the array in memory.
    if (m_rules.LoadedInstrumentIndex != code) LoadRevoiceData();
    m_sounds.ShowSaveToRevoicer(true);
    Tag = 1;
    ShowToWorkIn(*this);
}

// Esc closes; every other key goes to the virtual keyboard, before the grid
// or a button could take it. True when it was used up.
bool TAutoRevoicerForm::previewKey(QKeyEvent* e)
{
    const bool press = e->type() == QEvent::KeyPress;
    if (press && e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Escape is caught on its press alone; its release passes on here like any other key. Without
    // a ForwardKey the result is false and the key stays with the control.
    return m_env.ForwardKey && m_env.ForwardKey(e, press);
}

void TAutoRevoicerForm::keyPressEvent(QKeyEvent* e)
{
    m_keys.WindowKey(e);
}

void TAutoRevoicerForm::keyReleaseEvent(QKeyEvent* e)
{
    m_keys.WindowKey(e);
}

void TAutoRevoicerForm::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // The Close button, Escape and the close box all come through here. Clearing Tag stops the
    // reload on a new song, and the browser's save button goes away with the window.
    Tag = 0;
    m_sounds.ShowSaveToRevoicer(false);
}

}  // namespace vlx
