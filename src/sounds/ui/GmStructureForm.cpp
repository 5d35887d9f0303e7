#include "sounds/ui/GmStructureForm.h"

#include "core/Lang.h"
#include "sounds/browser/GmStructureBrowser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace vlx {

namespace {

constexpr int kGsListHeight = 231;

// Where the lists and buttons stand: the banked sets' window, or the window
// of a set with map buttons at its client size, its lists and buttons drawn
// up to the bottom edge.
struct GsLayout {
    int W1, W2, W3, Gap, Width, Height, ButtonHeight, LabelY, ListTop, ButtonY;
    int SaveW, FirstX, FirstW, CancelX, CancelW, OkX, OkW;
    QRect Solo;
    bool Colons;  // the German list headings end in a colon too
};

GsLayout gsLayout(const MapWindowLook& look, const GmBankedLook& banked, bool mega)
{
    // The MegaVoice window is the small one: its two view radios side by
    // side on the top line, the headings and lists right below them.
    if (mega)
        return {120, 120, 130, 5, 400, 315, 22, 25, 45, 285, 140, 165, 40, 220, 80, 310, 80, QRect(340, 5, 50, 17), false};
    if (look.Width <= 0)
        return {120, 120, 130, 5, 400, 340, 22, 50, 70, 310, 140, 165, 40, banked.CancelX, 80, 310, 80,
                QRect(340, banked.SoloY, 50, 17), false};
    constexpr int buttonHeight = 22, margin = 5;
    const int width = look.Width, buttons = look.Height - margin - buttonHeight;
    const int top = buttons - margin - kGsListHeight;
    return {look.Lists[0], look.Lists[1], look.Lists[2], 5, width, look.Height, buttonHeight, top - 18, top, buttons,
            140, 160, look.FirstNoteWidth, width - 180, 85, width - 90, 80, QRect(width - 65, 5, 55, 22), true};
}

}  // namespace

QListWidget* TGmStructureForm::makeList(const char* name, int x, int y, int w, int h,
                                        const std::function<void(int)>& click)
{
    QListWidget* l = BrowserWindowFrame::makeList(name, QRect(x, y, w, h));
    onClick(l, click);
    return l;
}

TGmStructureForm::TGmStructureForm(GmViewBrowser& browser, bool german, QWidget* parent)
    : BrowserWindowFrame(browser, parent), m_b(browser), m_german(german)
{
    setObjectName(m_b.FormClassName());
    setWindowTitle(m_b.FormCaption(german));
    const bool mega = m_b.HasMegaVoices();
    const QStringList& mapCaptions = m_b.View.Maps.Captions;
    const MapWindowLook look = m_b.MapLook();
    const GmBankedLook banked = m_b.BankedLook();
    const GsLayout g = gsLayout(mapCaptions.isEmpty() ? MapWindowLook{} : look, banked, mega);
    // The banked sets' window: neither MegaVoices nor map buttons.
    const bool bankedWindow = mapCaptions.isEmpty() && !mega;
    const bool hand = bankedWindow && banked.HandCursor;

    // The view switch: the MegaVoice list or the bank-wise view beside the GM structure.
    RB_GMList = new QRadioButton(mega ? tr2(german, "GM-Struktur", "GM Structure") : QStringLiteral("GM Struktur"), this);
    RB_GMList->setObjectName(QStringLiteral("RB_GMList"));
    RB_GMList->setGeometry(mega ? QRect(15, 5, 100, 17) : QRect(10, 25, 100, 17));
    RB_Bankweise = new QRadioButton(mega ? tr2(german, "nur MegaVoices", "only MegaVoices") : QStringLiteral("Bankweise"), this);
    RB_Bankweise->setObjectName(QStringLiteral("RB_Bankweise"));
    RB_Bankweise->setGeometry(mega ? QRect(120, 5, 125, 17) : QRect(10, 5, 100, 17));
    // The window shows the browser's state: every radio is checked by ShowState alone.
    RB_GMList->setAutoExclusive(false);
    RB_Bankweise->setAutoExclusive(false);
    // The banked sets' radios act on the press of the mouse button (the
    // Alpin Master 16's on its release); the radio's own toggling at the
    // release is then put back to the state shown.
    const bool onPress = bankedWindow && !banked.RadiosOnRelease;
    const auto onRadio = [this, onPress](QRadioButton* rb, std::function<void()> act) {
        if (!onPress) {
            connect(rb, &QRadioButton::clicked, this, std::move(act));
            return;
        }
        connect(rb, &QRadioButton::pressed, this, std::move(act));
        connect(rb, &QRadioButton::clicked, this, [this] { ShowState(); });
    };
    onRadio(RB_GMList, [this] {
        m_b.ShowStructure();
        ShowState();
        LB_Variations->setFocus();
    });
    onRadio(RB_Bankweise, [this, mega] {
        if (mega) m_b.ShowFlat();
        else m_b.ShowBanks();
        ShowState();
        (mega ? LB_Flat : LB_BankList)->setFocus();
    });

    L_Banks = new QLabel(QStringLiteral("Bänke"), this);
    L_Banks->setObjectName(QStringLiteral("L_Banks"));
    L_Banks->setGeometry(bankedWindow ? QRect(120, 5, 40, 17) : QRect(150, 7, 44, 18));
    int x = 195;
    for (size_t i = 0; i < m_b.View.BankRadios.size(); ++i) {
        const int bank = m_b.View.BankRadios[i];
        auto* rb = new QRadioButton(bank == 0 ? QStringLiteral("GM") : QString::number(bank), this);
        rb->setObjectName(QStringLiteral("RB_Bank%1").arg(bank == 0 ? QStringLiteral("GM") : QString::number(bank)));
        // The banked window places each radio; another window lines them up.
        if (bankedWindow && i < banked.BankX.size() && i < banked.BankW.size())
            rb->setGeometry(banked.BankX[i], 5, banked.BankW[i], 17);
        else
            rb->setGeometry(x, 5, bank == 0 ? 50 : 44, 20);
        rb->setAutoExclusive(false);
        if (hand) rb->setCursor(Qt::PointingHandCursor);
        x += bank == 0 ? 52 : 46;
        onRadio(rb, [this, bank] {
            m_b.BankRadioClick(bank);
            ShowState();
            LB_BankList->setFocus();
        });
        BankRadios.push_back(rb);
    }

    if (!mapCaptions.isEmpty()) {
        L_SoundSets = new QLabel(m_b.MapHeadingColon() ? QStringLiteral("Sound-Sets:") : QStringLiteral("Sound-Sets"), this);
        L_SoundSets->setObjectName(QStringLiteral("L_SoundSets"));
        L_SoundSets->setGeometry(10, 8, 75, 18);
    }
    // The map buttons, own map first: in one row, or in two columns with the
    // newest maps above. A press (or release) acts through the event filter;
    // the browser's map is what is checked.
    const int maps = int(mapCaptions.size());
    MapRadios.resize(size_t(maps));
    // In one row the heading is as wide as its text and the buttons stand close.
    if (look.OneRow && L_SoundSets) L_SoundSets->resize(L_SoundSets->sizeHint().width(), L_SoundSets->height());
    int rowX = L_SoundSets ? L_SoundSets->geometry().right() + 7 : 90;
    for (int m = maps; m >= 1; --m) {
        auto* rb = new QRadioButton(mapCaptions[m - 1], this);
        rb->setObjectName(QStringLiteral("RB_") + QString(mapCaptions[m - 1]).remove(u'-'));
        const int slot = maps - m;  // 0: the own map
        if (look.OneRow) {
            const int w = rb->sizeHint().width();
            rb->setGeometry(rowX, 5, w, 22);
            rowX += w + 6;
        } else {
            rb->setGeometry(90 + (slot / 2) * 100, 5 + (slot % 2) * 24, 96, 22);
        }
        rb->setAutoExclusive(false);
        rb->installEventFilter(this);
        MapRadios[size_t(m - 1)] = rb;
    }

    makeSolo(g.Solo, hand);
    if (hand) {
        RB_GMList->setCursor(Qt::PointingHandCursor);
        RB_Bankweise->setCursor(Qt::PointingHandCursor);
    }

    const QString colon = g.Colons && m_b.HeadingColons() ? QStringLiteral(":") : QString();
    const int x2 = 10 + g.W1 + g.Gap, x3 = x2 + g.W2 + g.Gap, full = g.Width - 20;
    L_Categories = new QLabel(tr2(german, "Kategorien" + colon, "Categories:"), this);
    L_Categories->setObjectName(QStringLiteral("L_Categories"));
    L_CapitalTones = new QLabel(tr2(german, "Grund-Sounds" + colon, "Capital tones:"), this);
    L_CapitalTones->setObjectName(QStringLiteral("L_CapitalTones"));
    L_Tones = new QLabel(tr2(german, "Variationen" + colon, "Variations:"), this);
    L_Tones->setObjectName(QStringLiteral("L_Tones"));
    // The banked window indents its headings a little.
    const int indent = g.Colons ? 0 : 5;
    L_Categories->setGeometry(10 + indent, g.LabelY, g.Colons ? g.W1 : 150, 18);
    L_CapitalTones->setGeometry(x2 + indent, g.LabelY, g.Colons ? g.W2 : 150, 18);
    L_Tones->setGeometry(x3 + indent, g.LabelY, g.Colons ? g.W3 : 150, 18);

    LB_Categories = makeList("LB_Categories", 10, g.ListTop, g.W1, kGsListHeight, [this](int r) { m_b.LB_CategoriesClick(r); });
    LB_CapitalTones =
        makeList("LB_CapitalTones", x2, g.ListTop, g.W2, kGsListHeight, [this](int r) { m_b.LB_CapitalTonesClick(r); });
    LB_Variations =
        makeList("LB_Variations", x3, g.ListTop, g.W3, kGsListHeight, [this](int r) { m_b.LB_VariationsClick(r); });
    LB_BankList = makeList("LB_BankList", 10, g.ListTop, full, kGsListHeight, [this](int r) { m_b.LB_BankListClick(r); });
    LB_Flat = makeList("LB_SAVoices", 10, g.ListTop, full, kGsListHeight, [this](int r) { m_b.LB_FlatClick(r); });
    LB_Drums = makeList("LB_Drums", 10, g.ListTop, full, kGsListHeight, [this](int r) { m_b.LB_DrumsClick(r); });

    const int y = g.ButtonY;
    makeSaveToRevoicer(german, QRect(bankedWindow ? banked.RevoicerX : 10, y, g.SaveW, g.ButtonHeight));
    makeFirstNote(QRect(g.FirstX, y, g.FirstW, g.ButtonHeight));
    if (mega && !german) Btn_GoToFirstNote->setToolTip(QStringLiteral("goto first note"));
    makeCancel(german, QRect(g.CancelX, y, g.CancelW, g.ButtonHeight));
    makeOk(QRect(g.OkX, y, g.OkW, g.ButtonHeight));

    setFixedSize(g.Width, g.Height);
    watchKeys();
    ShowState();
}

void TGmStructureForm::ShowState()
{
    m_showing = true;
    const GmStructureView& v = m_b.View;
    if (m_b.Opened) {
        setWindowTitle(m_b.Caption);
        L_Categories->setText(v.Heading);
    }
    using M = GmStructureView::Mode;
    const bool structure = v.Shown == M::Structure, banks = v.Shown == M::Banks, flat = v.Shown == M::Flat,
               kits = v.Shown == M::Kits;
    RB_GMList->setVisible(v.SwitchVisible && !kits);
    RB_Bankweise->setVisible(v.SwitchVisible && !kits);
    RB_GMList->setChecked(structure);
    RB_Bankweise->setChecked(banks || flat);
    L_Banks->setVisible(banks);
    for (size_t i = 0; i < BankRadios.size(); ++i) {
        BankRadios[i]->setVisible(banks);
        BankRadios[i]->setChecked(v.BankRadios[i] == v.Bank);
    }
    for (size_t i = 0; i < MapRadios.size(); ++i) MapRadios[i]->setChecked(int(i) + 1 == v.Maps.Checked);
    // The MegaVoice list stands alone, without headings.
    L_Categories->setVisible(!flat);
    L_CapitalTones->setVisible(structure);
    L_Tones->setVisible(structure);
    LB_Categories->setVisible(structure);
    LB_CapitalTones->setVisible(structure);
    LB_Variations->setVisible(structure);
    LB_BankList->setVisible(banks);
    LB_Flat->setVisible(flat);
    LB_Drums->setVisible(kits);
    fillList(LB_Categories, v.Categories, v.CategoryRow);
    fillList(LB_CapitalTones, v.CapitalTones, v.CapitalRow);
    fillList(LB_Variations, v.Variations, v.VariationRow);
    fillList(LB_BankList, v.BankList, v.BankListRow);
    fillList(LB_Flat, v.Flat, v.FlatRow);
    fillList(LB_Drums, v.Kits, v.KitRow);
    Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible && !kits);
    Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    CB_Solo->setChecked(m_b.SoloTick);
    m_showing = false;
}

void TGmStructureForm::MapButtonMouse(int map, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (button != Qt::LeftButton) return;
    if (mods & Qt::ControlModifier) {
        const QString q = m_b.AllChannelsQuestion(map);
        const bool yes = Ask ? Ask(q)
                             : QMessageBox::question(this, QString(), q, QMessageBox::Yes | QMessageBox::No,
                                                     QMessageBox::Yes) == QMessageBox::Yes;
        if (!yes) return;
        const std::vector<int> refreshed = m_b.SwitchAllChannels(map);
        if (OnChannelsSwitched) OnChannelsSwitched(refreshed);
        ShowState();
        return;
    }
    m_b.MapButtonClick(map);
    ShowState();
}

bool TGmStructureForm::windowEvent(QObject* o, QEvent* e)
{
    for (size_t i = 0; i < MapRadios.size(); ++i) {
        if (o != MapRadios[i]) continue;
        const QEvent::Type acts = m_b.MapButtonsOnRelease() ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress;
        if (e->type() == acts) {
            auto* me = static_cast<QMouseEvent*>(e);
            MapButtonMouse(int(i) + 1, me->button(), me->modifiers());
            return true;
        }
        // The radio's own click behaviour stays out: the browser's map is what is checked.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return false;
}

}  // namespace vlx
