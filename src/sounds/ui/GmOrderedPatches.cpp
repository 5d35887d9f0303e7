/*
 * Lays out one window for many sound sets from the browser's Member record and mirrors the
 * browser's state in its controls. A user's choice calls a handler of m_b, which holds the state,
 * and ShowState then redraws everything from it. While ShowState runs, m_showing keeps the list
 * signals it causes from counting as choices. m_rowJustChanged joins the press and the release of
 * one mouse click into a single choice. Controls that a set lacks stay null, so code that touches
 * them has to allow for that.
 */
#include "sounds/ui/GmOrderedPatches.h"

#include "core/Lang.h"
#include "sounds/browser/SoundBrowser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace vlx {

namespace {

constexpr int kListHeight = 250;
constexpr int kRowHeight = 28;

QLabel* heading(QWidget* parent, const char* name, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 18);
    return l;
}

// The German headings of the sound lists: a few members' windows end them
// with a colon, as every English heading does.
QString capitalTonesHeading(GmMember m, bool german)
{
    if (!german) return QStringLiteral("Capital tones:");
    const bool colon = m == GmMember::X1 || m == GmMember::Pa1X;
    return colon ? QStringLiteral("Grund-Sounds:") : QStringLiteral("Grund-Sounds");
}

QString variationsHeading(GmMember m, bool german)
{
    if (!german) return QStringLiteral("Variations:");
    // The two headings do not follow the same rule: GEMS, Pa80 and DoX1 have the colon here but
    // not over the capital tones.
    const bool colon = m == GmMember::GEMS || m == GmMember::X1 || m == GmMember::Pa1X || m == GmMember::Pa80 ||
                       m == GmMember::DoX1;
    return colon ? QStringLiteral("Variationen:") : QStringLiteral("Variationen");
}

}  // namespace

void TGmOrderedPatches::onRows(QListWidget* list, const std::function<void(int)>& handler)
{
    // A press that moves the selection runs the handler once (the click that
    // follows on release is the same choice); a click on the row already
    // selected runs it again, as a list click does. Each press starts afresh.
    list->viewport()->installEventFilter(this);
    // With row 2 selected, a press on row 5 arrives here, runs the handler and sets the flag; the
    // click on release just clears it. A second click on row 5 changes no row, so itemClicked runs
    // the handler. Arrow keys come through here as well.
    connect(list, &QListWidget::currentRowChanged, this, [this, handler](int row) {
        // ShowState refills and selects rows, which raises this signal again; without the test it
        // would call the handler from within its own redraw.
        if (m_showing) return;
        m_rowJustChanged = true;
        handler(row);
        ShowState();
    });
    connect(list, &QListWidget::itemClicked, this, [this, list, handler](QListWidgetItem*) {
        if (m_showing) return;
        if (m_rowJustChanged) {
            m_rowJustChanged = false;
            return;
        }
        handler(list->currentRow());
        ShowState();
    });
}

TGmOrderedPatches::TGmOrderedPatches(TSoundBrowser& browser, bool german, QWidget* parent)
    : BrowserWindowFrame(browser, parent), m_b(browser)
{
    const BrowserMember& m = m_b.Member;
    // GM has a single sound list and no variations, so LB_Variations and L_CapitalTones stay null
    // there.
    const bool gm = m.Member == GmMember::GM;
    // KorgHidden counts as korg, so its radios and its User list are built, but it is left out of
    // radios because the buttons are invisible and need no row of their own.
    const bool korg = m.Banks == ExtraBanks::KorgUserExb || m.Banks == ExtraBanks::KorgUser ||
                      m.Banks == ExtraBanks::KorgHidden;
    const bool radios = m.Banks == ExtraBanks::KorgUserExb || m.Banks == ExtraBanks::KorgUser ||
                        m.Banks == ExtraBanks::G70Card;
    setObjectName(QString::fromUtf8(m_b.Set.desc().ClassName));
    setWindowTitle(m_b.Set.caption(german));

    // A visible row of radios pushes the headings and lists down by 30 pixels.
    const int top = radios ? 40 : 10;
    const int varWidth = m.Member == GmMember::Soli ? 320 : 220;
    // GM's lists end at 400, the others' variations at 370 + varWidth; 10 pixels of margin give
    // 410, 600, or 700 for Soli.
    const int width = gm ? 410 : 380 + varWidth;
    const int listsWidth = width - 20;

    // Bank buttons.
    if (korg) {
        L_SoundSets = heading(this, "L_SoundSets", QStringLiteral("DrumKits:"), 10, 12, 80);
        L_SoundSets->setVisible(m.Banks != ExtraBanks::KorgHidden);
        auto radio = [this](const char* name, const char* text, int x) {
            auto* r = new QRadioButton(QString::fromUtf8(text), this);
            r->setObjectName(QLatin1String(name));
            r->setGeometry(x, 10, 70, 22);
            return r;
        };
        RB_GM2 = radio("RB_GM2", "GM2", 100);
        RB_User = radio("RB_User", "User", 170);
        if (m.Banks == ExtraBanks::KorgUserExb) {
            RB_EXB1 = radio("RB_EXB1", "EXB1", 240);
            RB_EXB2 = radio("RB_EXB2", "EXB2", 310);
        }
        const bool hidden = m.Banks == ExtraBanks::KorgHidden;
        RB_GM2->setVisible(!hidden);
        RB_User->setVisible(!hidden);
        // The Pa80's buttons act as the mouse goes down, the others' on release.
        const bool onPress = m.Member == GmMember::Pa80;
        // The EXB radios exist for KorgUserExb alone, so a null radio is passed over. The bank is
        // captured by value and outlives this local function.
        auto bank = [this, onPress](QRadioButton* r, KorgBank b) {
            if (!r) return;
            auto act = [this, b] {
                m_b.BankButton(b);
                ShowState();
            };
            if (onPress) connect(r, &QRadioButton::pressed, this, act);
            else connect(r, &QRadioButton::clicked, this, act);
        };
        bank(RB_GM2, KorgBank::GM2);
        bank(RB_User, KorgBank::User);
        bank(RB_EXB1, KorgBank::EXB1);
        bank(RB_EXB2, KorgBank::EXB2);
    }
    if (m.Banks == ExtraBanks::G70Card) {
        RB_InternalSounds = new QRadioButton(tr2(german, "Interne Sounds", "Interne Sounds"), this);
        RB_InternalSounds->setObjectName(QStringLiteral("RB_InternalSounds"));
        RB_InternalSounds->setGeometry(10, 10, 140, 22);
        RB_SRG01 = new QRadioButton(QStringLiteral("SR-G01"), this);
        RB_SRG01->setObjectName(QStringLiteral("RB_SRG01"));
        RB_SRG01->setGeometry(160, 10, 100, 22);
        // The card buttons act as the mouse goes down.
        connect(RB_InternalSounds, &QRadioButton::pressed, this, [this] {
            m_b.RB_InternalSounds();
            ShowState();
        });
        connect(RB_SRG01, &QRadioButton::pressed, this, [this] {
            m_b.RB_SRG01();
            ShowState();
        });
    }

    // Headings and lists.
    L_Categories = heading(this, "L_Categories", german ? "Kategorien" : "Categories:", 10, top, 150);
    LB_Categories = newList("LB_Categories");
    LB_Categories->setGeometry(10, top + 20, 150, kListHeight);
    LB_Categories->addItems(categoryNames());
    if (gm) {
        L_Tones = heading(this, "L_Tones", "Sounds", 170, top, 220);
        // GM's one list is kept in the LB_CapitalTones member, though its object name is LB_Tones,
        // so the handlers and ShowState treat it like any other set's capital tones.
        LB_CapitalTones = newList("LB_Tones");
        LB_CapitalTones->setGeometry(170, top + 20, 230, kListHeight);
    } else {
        L_CapitalTones =
            heading(this, "L_CapitalTones", capitalTonesHeading(m.Member, german), 170, top, 190);
        LB_CapitalTones = newList("LB_CapitalTones");
        LB_CapitalTones->setGeometry(170, top + 20, 190, kListHeight);
        L_Tones = heading(this, "L_Tones", variationsHeading(m.Member, german), 370, top, varWidth);
        LB_Variations = newList("LB_Variations");
        LB_Variations->setGeometry(370, top + 20, varWidth, kListHeight);
    }
    // The drum list and the flat lists below lie on the same rectangle as the category and tone
    // lists; ShowState makes the ones of the current view visible and hides the others.
    LB_Drums = newList("LB_Drums");
    LB_Drums->setGeometry(10, top + 20, listsWidth, kListHeight);
    // The list comes in as a reference to the member pointer, so the call itself fills LB_User and
    // its like. The handler keeps the view by value, because it runs long after this function has
    // ended.
    auto flat = [&](QListWidget*& list, const char* name, BrowserView v) {
        list = newList(name);
        list->setGeometry(10, top + 20, listsWidth, kListHeight);
        list->addItems(m_b.flatList(v));
        onRows(list, [this, v](int row) { m_b.LB_BankClick(v, row); });
    };
    if (korg) flat(LB_User, "LB_User", BrowserView::User);
    if (m.Banks == ExtraBanks::KorgUserExb) {
        flat(LB_EXB1, "LB_EXB1", BrowserView::EXB1);
        flat(LB_EXB2, "LB_EXB2", BrowserView::EXB2);
    }
    if (m.Banks == ExtraBanks::G70Card) flat(LB_SRG01, "LB_SRG01", BrowserView::Card);

    onRows(LB_Categories, [this](int row) { m_b.LB_CategoriesClick(row); });
    // This handler moves the focus before onRows calls ShowState, so the variations are filled
    // just after they get the focus.
    onRows(LB_CapitalTones, [this](int row) {
        m_b.LB_CapitalTonesClick(row);
        // The arrow keys go on through the variations of the chosen tone
        // (the GM2 browser keeps the focus where it was).
        if (LB_Variations && m_b.CapitalRow >= 0 && m_b.Member.Member != GmMember::GM2)
            LB_Variations->setFocus(Qt::OtherFocusReason);
    });
    if (LB_Variations) onRows(LB_Variations, [this](int row) { m_b.LB_VariationsClick(row); });
    onRows(LB_Drums, [this](int row) { m_b.LB_DrumsClick(row); });

    // Buttons.
    const int y = top + 20 + kListHeight + 12;
    // The button row starts 12 pixels below the lists: y is 292 without radios and 322 with them.
    makeSolo(QRect(10, y, 60, kRowHeight), false);
    int x = 80;
    if (m.GoTo != GoToNote::None) {
        makeFirstNote(QRect(x, y, 44, kRowHeight), m.GoTo == GoToNote::ClickOnly);
        // The save button moves up to 80 when there is no first-note button, and otherwise starts
        // at 134.
        x += 54;
    }
    if (m.HasSaveToRevoicer) makeSaveToRevoicer(german, QRect(x, y, 160, kRowHeight));
    makeOk(QRect(width - 200, y, 90, kRowHeight));
    makeCancel(german, QRect(width - 100, y, 90, kRowHeight));

    // The height follows from y: 292 + 28 + 10 = 330 without radios, 360 with them.
    setFixedSize(width, y + kRowHeight + 10);
    // The window sees every key before the control that has the focus, so
    // Space plays or stops also while OK has the focus.
    watchKeys();
    // Brings the controls in line with the browser before the first showing. Until the browser is
    // opened, the title and headings set above are kept.
    ShowState();
}

void TGmOrderedPatches::ShowState()
{
    // Stays true until the last line; a return added in between would leave it set, and the lists
    // would ignore the user from then on.
    m_showing = true;
    const BrowserView v = m_b.View;
    const bool sounds = v == BrowserView::Sounds;
    setWindowTitle(m_b.Opened ? m_b.Caption : windowTitle());
    L_Categories->setText(m_b.Opened ? m_b.CategoriesLabel : L_Categories->text());
    // The heading stays over every view, the bank and card lists included.
    L_Categories->setVisible(true);
    LB_Categories->setVisible(sounds);
    LB_CapitalTones->setVisible(sounds);
    if (LB_Variations) LB_Variations->setVisible(sounds);
    // Korg banks keep their headings over the flat list.
    const bool korgFlat = v == BrowserView::User || v == BrowserView::EXB1 || v == BrowserView::EXB2;
    // The capital-tone and variation headings vanish over the drum kits and the card list, but
    // stay over the Korg banks.
    if (L_CapitalTones) L_CapitalTones->setVisible(sounds || korgFlat);
    if (L_Tones) L_Tones->setVisible(sounds || korgFlat);
    LB_Drums->setVisible(v == BrowserView::Kits);
    if (LB_User) LB_User->setVisible(v == BrowserView::User);
    if (LB_EXB1) LB_EXB1->setVisible(v == BrowserView::EXB1);
    if (LB_EXB2) LB_EXB2->setVisible(v == BrowserView::EXB2);
    if (LB_SRG01) LB_SRG01->setVisible(v == BrowserView::Card);
    if (L_SoundSets && m_b.Opened) L_SoundSets->setText(m_b.SoundSetsLabel);

    fillList(LB_Categories, categoryNames(), m_b.CategoryRow);
    fillList(LB_CapitalTones, m_b.CapitalTones, m_b.CapitalRow);
    // LB_Variations is null for GM; the list filling ignores a null list, so no test is needed
    // here.
    fillList(LB_Variations, m_b.Variations, m_b.VariationRow);
    fillList(LB_Drums, m_b.Drums, m_b.DrumRow);
    if (LB_User) fillList(LB_User, m_b.flatList(BrowserView::User), m_b.UserRow);
    if (LB_EXB1) fillList(LB_EXB1, m_b.flatList(BrowserView::EXB1), m_b.Exb1Row);
    if (LB_EXB2) fillList(LB_EXB2, m_b.flatList(BrowserView::EXB2), m_b.Exb2Row);
    if (LB_SRG01) fillList(LB_SRG01, m_b.flatList(BrowserView::Card), m_b.CardRow);

    // setChecked raises neither pressed nor clicked, so these lines do not call BankButton again.
    // Checking the current bank's radio unchecks the others, as they exclude each other.
    if (RB_GM2) RB_GM2->setChecked(m_b.Bank == KorgBank::GM2);
    if (RB_User) RB_User->setChecked(m_b.Bank == KorgBank::User);
    if (RB_EXB1) RB_EXB1->setChecked(m_b.Bank == KorgBank::EXB1);
    if (RB_EXB2) RB_EXB2->setChecked(m_b.Bank == KorgBank::EXB2);
    // Both card radios are built together, so testing one covers the other. Every view but the
    // card list counts as internal sounds.
    if (RB_InternalSounds) {
        RB_InternalSounds->setVisible(v != BrowserView::Kits);
        RB_SRG01->setVisible(v != BrowserView::Kits);
        RB_SRG01->setChecked(v == BrowserView::Card);
        RB_InternalSounds->setChecked(v != BrowserView::Card);
    }
    if (Btn_SaveToRevoicer) {
        // The browser's wish to show the button is not enough: over the drum kits it stays hidden.
        // Whether it can be clicked is a separate state.
        Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible && v != BrowserView::Kits);
        Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    }
    CB_Solo->setChecked(m_b.SoloTick);
    m_showing = false;
}

// The key routing asks this at each Enter. A true result still uses up the press, so Enter neither
// confirms nor reaches the virtual keyboard.
bool TGmOrderedPatches::enterIgnored() const { return m_b.Member.EnterIgnored; }

bool TGmOrderedPatches::windowEvent(QObject* o, QEvent* e)
{
    // The press reaches a list's viewport, whose parent is the list, before the list changes its
    // row. Clearing the flag here matters after an arrow key: the flag is still set then, and a
    // click on the selected row would be swallowed. The result is false so that the list still
    // gets the press.
    if (e->type() == QEvent::MouseButtonPress && qobject_cast<QListWidget*>(o->parent())) m_rowJustChanged = false;
    return false;
}

bool TGmOrderedPatches::controlKey(QObject* o, QKeyEvent* k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter in the category list acts as a click there (GM and GM2).
    if (o == LB_Categories && enter && m_b.Member.EnterIgnored) {
        // This has to come before ControlKey, where the general rule would drop the Enter. The
        // press chooses the current category again and redraws the window.
        if (k->type() == QEvent::KeyPress) {
            m_b.LB_CategoriesClick(LB_Categories->currentRow());
            ShowState();
        } else if (ForwardKey) {
            // The release is still passed to the virtual keyboard, but its answer does not matter,
            // as the list gets neither half of the key.
            ForwardKey(k, false);
        }
        return true;
    }
    // Other keys, and Enter in the other controls, take the shared route.
    return m_keys.ControlKey(o, k);
}

}  // namespace vlx
