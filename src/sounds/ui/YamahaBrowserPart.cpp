// The Yamaha arranger part of the multi-bank window (PSR-S900 to SX900,
// Tyros 2 to 5, Genos): the controls at the places of the model's row, the
// set-up 800 ms after creation, the layout for any height, the search panel
// and its slide, and showing the state. The handlers call the browser's and
// the Yamaha part's core functions and then show the state.
#include "core/Lang.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaExtras.h"
#include "sounds/browser/YamahaSearch.h"
#include "sounds/ui/GroupedBrowserForm.h"
#include "sounds/browser/YamahaBrowserLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace vlx {

namespace {

constexpr int kNeverStored = -9999;

// The radio place of a group by its token (-1: the group has no radio).
int radioSlot(const QString& token)
{
    static const char* const tokens[] = {"panel", "legacy", "xg", "gm2", "custom"};
    for (int i = 0; i < 5; ++i)
        if (token == QLatin1String(tokens[i])) return i;
    return -1;
}

QLabel* yamahaLabel(const QString& text, const char* name, QWidget* parent, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

}  // namespace

void TGroupedBrowserForm::buildYamaha(const YamahaWindowRow& row, bool german)
{
    m_yamaha = &row;
    const GroupedSetDesc& d = m_b.Set.desc();
    setWindowTitle(german ? row.CaptionDe : row.CaptionEn);
    m_search = std::make_unique<YamahaSearch>(m_b, [this](int ms, std::function<void()> done) {
        auto shown = [this, done = std::move(done)] {
            done();
            ShowState();
        };
        if (After) After(ms, std::move(shown));
        else QTimer::singleShot(ms, this, std::move(shown));
    });

    // The top row: the label with the menu, the group radios, Solo.
    L_Voices = yamahaLabel(row.VoicesLabel, "L_Voices", this, QRect(15, 5, 44, 18));
    L_Voices->setCursor(Qt::PointingHandCursor);
    L_Voices->installEventFilter(this);
    for (size_t i = 0; i < d.Groups.size(); ++i) {
        auto* rb = new QRadioButton(d.Groups[i].LabelDe, this);
        rb->setObjectName(QStringLiteral("RB_") + d.Groups[i].Token);
        const int slot = radioSlot(d.Groups[i].Token);
        const int x = slot < 0 ? -1 : row.RadioX[size_t(slot)];
        rb->setGeometry(std::max(0, x), 5, std::max(56, rb->sizeHint().width()), 18);
        rb->setVisible(x >= 0);
        rb->setCursor(Qt::PointingHandCursor);
        // The press searches at once on the group still shown and switches;
        // the release searches the new group 100 ms later.
        connect(rb, &QRadioButton::pressed, this, [this, i] { radioPressed(int(i), PressButton::Left); });
        connect(rb, &QRadioButton::released, this, [this] {
            if (m_showing) return;
            m_search->RadioRelease();
        });
        // The radio itself answers the left button only: the other buttons'
        // presses and releases reach the window here (windowEvent).
        rb->installEventFilter(this);
        RB_Groups.push_back(rb);
    }
    makeSolo(QRect(row.SoloX, 5, 50, 17), true);

    // The lists: one set for every group, filled with the shown group's.
    L_Categories = yamahaLabel(tr2(german, row.CategoriesDe, QStringLiteral("Categories:")), "L_Categories", this,
                               QRect(15, 25, row.Categories.width() - 5, 18));
    L_Sounds = yamahaLabel(row.SoundsLabel, "L_Sounds", this, QRect(row.SoundsLabelX, 25, 150, 18));
    LB_Categories = makeList("LB_Categories", row.Categories);
    LB_Sounds = makeList("LB_Sounds", row.Sounds);
    LB_Drums = makeList("LB_Drums", row.Kits);
    onClick(LB_Categories, [this](int r) { m_b.LB_CategoriesClick(r); });
    onClick(LB_Sounds, [this](int r) {
        if (Yamaha.SoundClick) Yamaha.SoundClick(r);
        else m_b.LB_SoundsClick(r);
    });
    onClick(LB_Drums, [this](int r) {
        if (Yamaha.KitClick) Yamaha.KitClick(r);
        else m_b.LB_DrumsClick(r);
    });

    CB_WithDSP = new QCheckBox(german ? row.BoxDe : row.BoxEn, this);
    CB_WithDSP->setObjectName(QStringLiteral("CB_WithDSP"));
    CB_WithDSP->setGeometry(10, row.BoxY, row.Width - 20, 18);
    CB_WithDSP->setChecked(true);
    connect(CB_WithDSP, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing) return;
        if (Yamaha.WithDspChanged) Yamaha.WithDspChanged(on);
        ShowState();
    });

    if (row.VoicesY >= 0) {
        // The labels stand at the buttons' top, as high as they, so that
        // their text sits beside the buttons' captions.
        L_OldVoice = yamahaLabel(tr2(german, "alt", "old"), "L_OldVoice", this,
                                 QRect(row.OldLabelX, row.VoicesY, 20, row.ButtonH));
        L_NewVoice = yamahaLabel(tr2(german, "neu", "new"), "L_NewVoice", this,
                                 QRect(row.NewLabelX, row.VoicesY, 26, row.ButtonH));
        Btn_OldVoice = new QPushButton(QStringLiteral("Old Voice"), this);
        Btn_OldVoice->setObjectName(QStringLiteral("Btn_OldVoice"));
        Btn_OldVoice->setGeometry(row.OldX, row.VoicesY, row.VoiceW, row.ButtonH);
        const bool hintsDe = german || row.VoiceHintsGermanOnly;
        const bool noHint = !row.ButtonHints || (german && row.VoiceHintsEnglishOnly);
        if (!row.VoiceHintsGermanOnly && !noHint) Btn_OldVoice->setToolTip(tr2(hintsDe, "alte Voice", "old voice"));
        Btn_NewVoice = new QPushButton(QStringLiteral("New Voice"), this);
        Btn_NewVoice->setObjectName(QStringLiteral("Btn_NewVoice"));
        Btn_NewVoice->setGeometry(row.NewX, row.VoicesY, row.VoiceW, row.ButtonH);
        if (!noHint) Btn_NewVoice->setToolTip(tr2(hintsDe, "neue Voice", "new voice"));
        connect(Btn_OldVoice, &QPushButton::clicked, this, [this] {
            if (Yamaha.OldVoice) Yamaha.OldVoice();
            ShowState();
        });
        connect(Btn_NewVoice, &QPushButton::clicked, this, [this] {
            if (Yamaha.NewVoice) Yamaha.NewVoice();
            ShowState();
        });
    }

    // The bottom row.
    const int y = row.ButtonsY, h = row.ButtonH;
    makeSaveToRevoicer(german, QRect(row.RevoicerX, y, row.RevoicerW, h));
    makeFirstNote(QRect(row.FirstNoteX, y, 40, h));
    if (row.ButtonHints && !(german && row.VoiceHintsEnglishOnly))
        Btn_GoToFirstNote->setToolTip(tr2(german || row.VoiceHintsGermanOnly, "zur ersten Note", "goto first note"));
    Btn_Search = new QPushButton(tr2(german, "Suchen", "Search"), this);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setGeometry(row.SearchX, y, row.SearchW, h);
    if (row.ButtonHints) Btn_Search->setToolTip(QStringLiteral("Suche nach Sounds"));
    makeCancel(german, QRect(row.CancelX, y, row.CancelW, h));
    makeOk(QRect(row.OkX, y, row.OkW, h));
    connect(Btn_Search, &QPushButton::clicked, this, [this] {
        m_search->Btn_SearchClick();
        startSlide();
        ShowState();
    });

    // The search panel over the lists, shut.
    Panel_SoundsCover = new QWidget(this);
    Panel_SoundsCover->setObjectName(QStringLiteral("Panel_SoundsCover"));
    Panel_SoundsCover->setAutoFillBackground(true);
    Panel_SoundsCover->setGeometry(10, kYamahaPanelTop, row.PanelW, 0);
    Panel_SoundsCover->setVisible(false);
    L_SearchForSounds = yamahaLabel(row.SearchTitleGermanOnly ? QStringLiteral("Suche nach Sounds")
                                                              : tr2(german, "Suche nach Sounds", "Search for sounds"),
                                    "L_SearchForSounds", Panel_SoundsCover, QRect(0, 0, row.PanelW, 32));
    L_SearchForSounds->setAlignment(Qt::AlignCenter);
    QFont big = L_SearchForSounds->font();
    big.setPointSize(24);
    L_SearchForSounds->setFont(big);
    L_SoundName = yamahaLabel(QStringLiteral("Sound-Name"), "L_SoundName", Panel_SoundsCover, QRect(14, 34, 89, 17));
    E_SelectSoundName = new QLineEdit(Panel_SoundsCover);
    E_SelectSoundName->setObjectName(QStringLiteral("E_SelectSoundName"));
    E_SelectSoundName->setGeometry(100, 35, row.FieldW, 22);
    E_SelectSoundName->installEventFilter(this);
    connect(E_SelectSoundName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showing) return;
        m_search->TextChanged(text);
        ShowState();
    });
    SelectedSoundsList = new QListWidget(Panel_SoundsCover);
    SelectedSoundsList->setObjectName(QStringLiteral("SelectedSoundsList"));
    SelectedSoundsList->setGeometry(10, kYamahaHitsTop, row.HitsW, 181);
    connect(SelectedSoundsList, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (m_showing) return;
        m_search->HitClick(SelectedSoundsList->currentRow());
        ShowState();
    });
    Panel_SoundsCover->raise();

    SearchPanelTimer = new QTimer(this);
    SearchPanelTimer->setObjectName(QStringLiteral("SearchPanelTimer"));
    SearchPanelTimer->setInterval(SearchSlide::kTickMs);
    connect(SearchPanelTimer, &QTimer::timeout, this, &TGroupedBrowserForm::SearchPanelTimerTimer);

    buildLabelMenu(german);
    m_menuLabel = L_Voices;
    if (row.Setup) {
        resize(row.Width, row.Height);
        SetupTimer = new QTimer(this);
        SetupTimer->setObjectName(QStringLiteral("SetupTimer"));
        SetupTimer->setSingleShot(true);
        SetupTimer->setInterval(800);
        connect(SetupTimer, &QTimer::timeout, this, &TGroupedBrowserForm::SetupTimerTimer);
        SetupTimer->start();
    } else {
        // The PSR-S900 keeps its design layout.
        setFixedSize(row.Width, row.Height);
    }
}

// ---------------------------------------------------------------------------
// Set-up, layout, storing the height

void TGroupedBrowserForm::radioPressed(int group, PressButton button)
{
    if (m_showing || (m_b.Yamaha && m_b.Yamaha->PressIgnored(button))) return;
    m_search->RadioPress(group);
    if (Yamaha.GroupPress) Yamaha.GroupPress(group, button);
    else m_b.SwitchGroup(group);
    // A press on Custom offers the reset of the Custom names, any other takes it away.
    if (PM_ResetCustomVoices)
        PM_ResetCustomVoices->setEnabled(m_b.Set.desc().Groups[size_t(group)].Token == QLatin1String("custom"));
    ShowState();
}

void TGroupedBrowserForm::SetupTimerTimer()
{
    if (!m_yamaha || m_setupDone) return;
    if (SetupTimer) SetupTimer->stop();
    m_setupDone = true;
    const YamahaWindowRow& row = *m_yamaha;
    if (ClientWidthAtStart == -1) ClientWidthAtStart = std::max(386, width());
    int h = ReadSetting ? ReadSetting(QStringLiteral("PatchesFormHeight"), row.DefaultHeight) : row.DefaultHeight;
    int left = ReadSetting ? ReadSetting(QStringLiteral("PatchesFormLeft"), kNeverStored) : kNeverStored;
    int top = ReadSetting ? ReadSetting(QStringLiteral("PatchesFormTop"), kNeverStored) : kNeverStored;
    int w = width();
    if (FitToDesktop) FitToDesktop(h, left, top, w);
    setFixedWidth(ClientWidthAtStart);
    setMinimumHeight(row.MinHeight);
    setMaximumHeight(QWIDGETSIZE_MAX);
    const int shown = std::max(h, row.MinHeight);
    if (height() == shown) layoutYamaha();
    else resize(ClientWidthAtStart, shown);  // lays out through the resize
    if (left <= kNeverStored || top <= kNeverStored) {
        centreOnMainWindow();
    } else {
        move(left, top);
    }
    m_search->Slide.Shut();
    SearchPanelTimer->stop();
    showSearchPanel();
}

void TGroupedBrowserForm::resizeEvent(QResizeEvent* e)
{
    BrowserWindowFrame::resizeEvent(e);
    if (m_yamaha && m_setupDone) layoutYamaha();
}

void TGroupedBrowserForm::layoutYamaha()
{
    if (!m_yamaha || !m_yamaha->Setup || m_laying) return;
    const YamahaWindowRow& row = *m_yamaha;
    const YamahaLayout l = yamahaLayout(row, height());
    if (ClientWidthAtStart >= 0 && width() != ClientWidthAtStart) {
        // Only the height follows the user.
        m_laying = true;
        resize(ClientWidthAtStart, l.ClientHeight);
        m_laying = false;
    }
    for (QWidget* b : {static_cast<QWidget*>(Btn_OK), static_cast<QWidget*>(Btn_Cancel),
                       static_cast<QWidget*>(Btn_Search), static_cast<QWidget*>(Btn_GoToFirstNote),
                       static_cast<QWidget*>(Btn_SaveToRevoicer)})
        b->move(b->x(), l.ButtonsY);
    if (Btn_OldVoice) {
        Btn_OldVoice->move(Btn_OldVoice->x(), l.VoiceButtonsY);
        Btn_NewVoice->move(Btn_NewVoice->x(), l.VoiceButtonsY);
        L_OldVoice->move(L_OldVoice->x(), l.VoiceLabelsY);
        L_NewVoice->move(L_NewVoice->x(), l.VoiceLabelsY);
    }
    CB_WithDSP->move(CB_WithDSP->x(), l.BoxY);
    for (QListWidget* list : {LB_Categories, LB_Sounds, LB_Drums})
        list->resize(list->width(), std::max(0, l.ListHeight));
    if (m_search->Slide.Opening) {
        // A resize during the slide opens the panel fully at once.
        m_search->Slide.Fit(l.BoxY, kYamahaPanelTop);
        SearchPanelTimer->stop();
    }
    SelectedSoundsList->resize(SelectedSoundsList->width(), std::max(0, l.HitsHeight));
    showSearchPanel();
}

void TGroupedBrowserForm::StoreHeight()
{
    if (!m_yamaha) return;
    if (m_yamaha->Setup && m_setupDone && WriteSetting) WriteSetting(QStringLiteral("PatchesFormHeight"), height());
    if (!WriteTextSetting) return;
    // Names as designed leave nothing to store.
    const std::map<QString, QString> names = yamahaCustomSettingsToStore(m_b.Set);
    if (names.empty()) return;
    for (const auto& [key, value] : names) WriteTextSetting(key, value);
}

// ---------------------------------------------------------------------------
// The search panel

void TGroupedBrowserForm::startSlide()
{
    if (m_search->Slide.Running) SearchPanelTimer->start();
}

void TGroupedBrowserForm::SearchPanelTimerTimer()
{
    if (!m_search) return korgSlideTick();
    const SearchSlide::Tick t = m_search->Slide.Step(LB_Sounds->height(), CB_WithDSP->y(), Panel_SoundsCover->y());
    if (!m_search->Slide.Running) SearchPanelTimer->stop();
    showSearchPanel();
    if (t == SearchSlide::Tick::Opened) E_SelectSoundName->setFocus(Qt::OtherFocusReason);
    else if (t == SearchSlide::Tick::Closed) Btn_Search->setFocus(Qt::OtherFocusReason);
}

void TGroupedBrowserForm::showSearchPanel()
{
    const int h = m_search->Slide.Height;
    Panel_SoundsCover->setGeometry(Panel_SoundsCover->x(), Panel_SoundsCover->y(), Panel_SoundsCover->width(), h);
    Panel_SoundsCover->setVisible(h > 0);
}

void TGroupedBrowserForm::showEvent(QShowEvent* e)
{
    BrowserWindowFrame::showEvent(e);
    if (!m_yamaha) return;
    // Every opening starts with the panel shut; its text and hits stay.
    m_search->Shut();
    m_b.Search.Open = false;
    SearchPanelTimer->stop();
    showSearchPanel();
}

// ---------------------------------------------------------------------------
// OK, Cancel and the state

void TGroupedBrowserForm::Btn_OKClick()
{
    if (!Yamaha.Ok) return BrowserWindowFrame::Btn_OKClick();
    hide();
    Yamaha.Ok();
}

void TGroupedBrowserForm::Btn_CancelClick()
{
    if (!Yamaha.Cancel) return BrowserWindowFrame::Btn_CancelClick();
    Yamaha.Cancel();
    hide();
}

// A Yamaha arranger's close box ends the visit as Esc does, whatever its
// clicks write: the opening voice and its effects come back (OK and Cancel
// hide the window without a close).
void TGroupedBrowserForm::closeEvent(QCloseEvent* e)
{
    if (!Yamaha.Cancel) return BrowserWindowFrame::closeEvent(e);
    if (isVisible()) Btn_CancelClick();
    QWidget::closeEvent(e);
}

void TGroupedBrowserForm::showYamahaState()
{
    m_showing = true;
    const YamahaWindowRow& row = *m_yamaha;
    const GroupedView& v = m_b.View;
    if (!m_b.Caption.isEmpty()) setWindowTitle(m_b.Caption);
    for (size_t i = 0; i < RB_Groups.size(); ++i) {
        const int slot = radioSlot(m_b.Set.desc().Groups[i].Token);
        const bool placed = slot >= 0 && row.RadioX[size_t(slot)] >= 0;
        RB_Groups[i]->setVisible(placed && v.offered(int(i)));
        RB_Groups[i]->setChecked(int(i) == v.Current);
    }
    const bool kits = v.KitMode;
    // The heading the opening and the group radios gave ("Drumsets:",
    // "Sounds" over the Custom voices ...); the design's before any opening.
    L_Categories->setText(!v.Heading.isEmpty() ? v.Heading
                          : kits               ? QStringLiteral("Drumsets")
                                               : tr2(m_german, row.CategoriesDe, QStringLiteral("Categories:")));
    L_Voices->setVisible(!kits);
    L_Sounds->setVisible(!kits && (!m_b.Yamaha || m_b.Yamaha->SoundsLabelShown));
    // A group whose voices are one list (the Tyros 2 to 4 Custom voices) shows
    // its voice list alone.
    const YamahaArrangerDesc* arranger = m_b.Set.desc().Arranger.get();
    const bool oneList = arranger && v.Current >= 0 && v.Current < int(arranger->Groups.size()) &&
                         arranger->Groups[size_t(v.Current)].OneList;
    LB_Categories->setVisible(!kits && !oneList);
    LB_Sounds->setVisible(!kits);
    // That list stands where the categories start, under their heading, as
    // wide as the kit list; else at the design's voice list place.
    const QRect soundsPlace = oneList ? row.Kits : row.Sounds;
    LB_Sounds->setGeometry(soundsPlace.x(), LB_Sounds->y(), soundsPlace.width(), LB_Sounds->height());
    LB_Drums->setVisible(kits);
    if (v.Current >= 0 && v.Current < int(v.Groups.size())) {
        const CategoryView& c = m_b.current();
        if (kits) {
            fillList(LB_Drums, c.Kits, c.KitRow);
        } else {
            fillList(LB_Categories, c.Categories, c.CategoryRow);
            fillList(LB_Sounds, c.Sounds, c.SoundRow);
        }
    }
    YamahaWindowState s;
    if (Yamaha.State) {
        s = Yamaha.State();
    } else if (m_b.Opened) {
        s.OldVoice = m_b.BackupName.isEmpty() ? QStringLiteral("???") : m_b.BackupName;
        s.NewVoice = QStringLiteral("---");
    }
    YamahaShown = s;
    CB_WithDSP->setVisible(s.BoxVisible);
    CB_WithDSP->setEnabled(s.BoxEnabled);
    CB_WithDSP->setChecked(s.BoxChecked);
    CB_WithDSP->setToolTip(s.BoxHint);
    if (Btn_OldVoice) {
        // A "&" of a name is shown, not taken as a shortcut mark.
        Btn_OldVoice->setText(QString(s.OldVoice).replace(u'&', QStringLiteral("&&")));
        Btn_NewVoice->setText(s.NewVoice);
        Btn_NewVoice->setEnabled(s.NewVoiceEnabled);
    }
    Btn_SaveToRevoicer->setVisible(m_b.SaveToRevoicerVisible && !kits);
    Btn_SaveToRevoicer->setEnabled(m_b.SaveToRevoicerEnabled);
    CB_Solo->setChecked(m_b.SoloTick);

    // The search: "Suchen" only over the voices; a closed browser shuts the panel.
    Btn_Search->setVisible(!kits);
    if (!m_b.Search.Open && m_search->Slide.Opening) {
        m_search->Shut();
        SearchPanelTimer->stop();
    }
    if (E_SelectSoundName->text() != m_b.Search.Text) E_SelectSoundName->setText(m_b.Search.Text);
    fillList(SelectedSoundsList, m_b.Search.Lines, m_b.Search.Picked);
    showSearchPanel();
    m_showing = false;
}

}  // namespace vlx
