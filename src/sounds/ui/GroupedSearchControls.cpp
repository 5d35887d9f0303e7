// The controls only the Korg Pa models with search have: the "Sounds" label
// that opens the label menu, the radio row at the model's
// places, "Suchen" and the search panel over the lists.
#include "core/Lang.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/ui/GroupedBrowserForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace vlx {

namespace {

// A label that opens its menu on a press of any mouse button.
class TVoiceTypeLabel final : public QLabel {
public:
    TVoiceTypeLabel(const QString& text, QWidget* parent, std::function<void()> pressed)
        : QLabel(text, parent), m_pressed(std::move(pressed))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        if (m_pressed) m_pressed();
    }

private:
    std::function<void()> m_pressed;
};

}  // namespace

// The search texts read the same in both languages.
void TGroupedBrowserForm::buildSearchControls()
{
    const GroupedSetDesc& d = m_b.Set.desc();
    L_VoiceType = new TVoiceTypeLabel(QStringLiteral("Sounds"), this, [this] { L_CategoriesMouseDown(); });
    L_VoiceType->setObjectName(QStringLiteral("L_VoiceType"));
    L_VoiceType->setGeometry(15, 5, 55, 18);
    L_VoiceType->setCursor(Qt::PointingHandCursor);
    // The radio row: four buttons, or five with the Musikant bank.
    const bool five = d.Groups.size() == 5;
    const int xs4[] = {80, 170, 250, 310}, ws4[] = {90, 80, 60, 60};
    const int xs5[] = {70, 142, 225, 295, 350}, ws5[] = {70, 80, 70, 50, 55};
    for (size_t i = 0; i < RB_Groups.size() && i < 5; ++i)
        RB_Groups[i]->setGeometry(five ? xs5[i] : xs4[i], 5, five ? ws5[i] : ws4[i], 20);
    placeSearchWindow();

    Btn_Search = new QPushButton(QStringLiteral("Suchen"), this);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setGeometry(220, 285, 60, 22);
    SearchPanelTimer = new QTimer(this);
    SearchPanelTimer->setObjectName(QStringLiteral("SearchPanelTimer"));
    SearchPanelTimer->setInterval(SearchPanel::kTickMs);
    connect(SearchPanelTimer, &QTimer::timeout, this, &TGroupedBrowserForm::SearchPanelTimerTimer);
    connect(Btn_Search, &QPushButton::clicked, this, [this] {
        m_b.Btn_SearchClick();
        SearchPanelTimer->start();
        ShowState();
    });

    Panel_SoundsCover = new QWidget(this);
    Panel_SoundsCover->setObjectName(QStringLiteral("Panel_SoundsCover"));
    Panel_SoundsCover->setAutoFillBackground(true);
    Panel_SoundsCover->setGeometry(10, 28, 440, 0);
    L_SearchForSounds = new QLabel(QStringLiteral("Suche nach Sounds"), Panel_SoundsCover);
    L_SearchForSounds->setObjectName(QStringLiteral("L_SearchForSounds"));
    L_SearchForSounds->setGeometry(0, 0, 440, 32);
    L_SearchForSounds->setAlignment(Qt::AlignCenter);
    QFont big = L_SearchForSounds->font();
    big.setPointSize(24);
    L_SearchForSounds->setFont(big);
    L_SoundName = new QLabel(QStringLiteral("Sound-Name"), Panel_SoundsCover);
    L_SoundName->setObjectName(QStringLiteral("L_SoundName"));
    L_SoundName->setGeometry(14, 37, 84, 20);
    E_SelectSoundName = new QLineEdit(Panel_SoundsCover);
    E_SelectSoundName->setObjectName(QStringLiteral("E_SelectSoundName"));
    E_SelectSoundName->setGeometry(100, 35, 330, 22);
    connect(E_SelectSoundName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showing) return;
        m_b.E_SelectSoundNameChange(text);
        ShowState();
    });
    SelectedSoundsList = choosingList("SelectedSoundsList", QRect(10, 60, 420, 181), Panel_SoundsCover,
                                      [this](int row) { m_b.SelectedSoundsListClick(row); });
    Panel_SoundsCover->raise();
}

// The designed places of the search models' window, 460 by 315.
void TGroupedBrowserForm::placeSearchWindow()
{
    CB_Solo->setGeometry(m_b.Set.desc().Groups.size() == 5 ? 402 : 400, 5, 55, 20);
    L_Categories->setGeometry(15, 25, 175, 18);
    L_Sounds->setGeometry(205, 25, 150, 18);
    LB_Categories->setGeometry(10, 45, m_catW, 231);
    LB_Sounds->setGeometry(m_soundsX, 45, m_soundsW, 231);
    LB_Drums->setGeometry(10, 45, m_fullW, 231);
    if (Btn_SaveToRevoicer) Btn_SaveToRevoicer->setGeometry(10, 285, 150, 22);
    if (Btn_GoToFirstNote) Btn_GoToFirstNote->setGeometry(170, 285, 40, 22);
    Btn_Cancel->setGeometry(290, 285, 80, 22);
    Btn_OK->setGeometry(380, 285, 70, 22);
    setFixedSize(460, 315);
}

// One tick of the panel's slide; at its end the focus moves to the box
// (open) or to "Suchen" (closed).
void TGroupedBrowserForm::korgSlideTick()
{
    if (!Panel_SoundsCover) return;
    const GroupedBrowser::SlideTick t = m_b.SearchPanelTimerTimer();
    if (!m_b.Search.Sliding) SearchPanelTimer->stop();
    // A tick moves the panel only; its text and hits stay as shown.
    const int h = m_b.Search.Height;
    Panel_SoundsCover->setFixedHeight(std::max(0, h));
    Panel_SoundsCover->setVisible(h > 0);
    if (t == GroupedBrowser::SlideTick::Opened) E_SelectSoundName->setFocus(Qt::OtherFocusReason);
    else if (t == GroupedBrowser::SlideTick::Closed) Btn_Search->setFocus(Qt::OtherFocusReason);
}

// Enter and Esc in the search box act as everywhere in the window; other
// keys stay in the box and play no notes.
bool TGroupedBrowserForm::searchBoxKey(QObject* o, QEvent* e)
{
    if (!E_SelectSoundName || o != E_SelectSoundName || e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
        Btn_CancelClick();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Btn_OKClick();
        return true;
    }
    return false;
}

void TGroupedBrowserForm::showSearchState()
{
    const SearchPanel& s = m_b.Search;
    Btn_Search->setVisible(s.ButtonVisible);
    // Every opening of the window shuts the panel at once.
    if (!s.Sliding && SearchPanelTimer) SearchPanelTimer->stop();
    Panel_SoundsCover->setFixedHeight(std::max(0, s.Height));
    Panel_SoundsCover->setVisible(s.Height > 0);
    if (E_SelectSoundName->text() != s.Text) E_SelectSoundName->setText(s.Text);
    fillList(SelectedSoundsList, s.Lines, s.Picked);
}

}  // namespace vlx
