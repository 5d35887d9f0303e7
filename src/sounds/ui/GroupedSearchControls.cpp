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

namespace vlx {

namespace {

constexpr int kSearchPanelOpen = 250;

// A label that opens its menu on a mouse press.
class TVoiceTypeLabel final : public QLabel {
public:
    TVoiceTypeLabel(const QString& text, QWidget* parent, std::function<void()> pressed)
        : QLabel(text, parent), m_pressed(std::move(pressed))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && m_pressed) m_pressed();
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
        RB_Groups[i]->setGeometry(five ? xs5[i] : xs4[i], 4, five ? ws5[i] : ws4[i], 20);

    const int y = Btn_OK->y();
    Btn_Search = new QPushButton(QStringLiteral("Suchen"), this);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setGeometry(174, y, 48, Btn_OK->height());
    connect(Btn_Search, &QPushButton::clicked, this, [this] {
        m_b.Btn_SearchClick();
        ShowState();
        if (m_b.Search.Open) E_SelectSoundName->setFocus(Qt::OtherFocusReason);
    });

    Panel_SoundsCover = new QWidget(this);
    Panel_SoundsCover->setObjectName(QStringLiteral("Panel_SoundsCover"));
    Panel_SoundsCover->setAutoFillBackground(true);
    Panel_SoundsCover->setGeometry(10, 28, 480, 0);
    L_SearchForSounds = new QLabel(QStringLiteral("Suche nach Sounds"), Panel_SoundsCover);
    L_SearchForSounds->setObjectName(QStringLiteral("L_SearchForSounds"));
    L_SearchForSounds->setGeometry(0, 0, 480, 32);
    L_SearchForSounds->setAlignment(Qt::AlignCenter);
    QFont big = L_SearchForSounds->font();
    big.setPointSize(18);
    L_SearchForSounds->setFont(big);
    L_SoundName = new QLabel(QStringLiteral("Sound-Name"), Panel_SoundsCover);
    L_SoundName->setObjectName(QStringLiteral("L_SoundName"));
    L_SoundName->setGeometry(14, 37, 84, 20);
    E_SelectSoundName = new QLineEdit(Panel_SoundsCover);
    E_SelectSoundName->setObjectName(QStringLiteral("E_SelectSoundName"));
    E_SelectSoundName->setGeometry(100, 35, 370, 22);
    connect(E_SelectSoundName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showing) return;
        m_b.E_SelectSoundNameChange(text);
        ShowState();
    });
    SelectedSoundsList = new QListWidget(Panel_SoundsCover);
    SelectedSoundsList->setObjectName(QStringLiteral("SelectedSoundsList"));
    SelectedSoundsList->setGeometry(10, 60, 460, 181);
    connect(SelectedSoundsList, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (m_showing) return;
        m_b.SelectedSoundsListClick(SelectedSoundsList->currentRow());
        ShowState();
    });
    Panel_SoundsCover->raise();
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
    Panel_SoundsCover->setFixedHeight(s.Open ? kSearchPanelOpen : 0);
    Panel_SoundsCover->setVisible(s.Open);
    if (E_SelectSoundName->text() != s.Text) E_SelectSoundName->setText(s.Text);
    fillList(SelectedSoundsList, s.Lines, s.Picked);
}

}  // namespace vlx
