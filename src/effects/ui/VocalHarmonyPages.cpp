// The panels, pages and menus of the vocal harmony editor: the rows of each
// page at their places, the selector fields, and which rows and sizes the
// type shown asks for.
#include "effects/ui/VocalHarmonyWindow.h"

#include "controls/ui/CustomTrackBar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vlx {

namespace {

constexpr int kVhWidth = 420;
constexpr int kVhTop = 50;
constexpr int kVhFx = 50;
constexpr int kVhBottom = 22;
constexpr int kVhThruRow = 25;   // the type row alone
constexpr int kVhNameX = 20;
constexpr int kVhSliderX = 155, kVhSliderW = 166, kVhSliderH = 21;
constexpr int kVhValueX = 322, kVhValueW = 75;
// The Part page's transpose captions as designed, shown until a type is chosen.
const char* const kDesignedTransposes[4] = {"LEAD Transpose", "HARM.1 Transpose", "HARM.2 Transpose", "HARM.3 Transpose"};
using VhCtl = VocalHarmonyController;

// What a row's value label reads as designed, until its control is given a
// value (the synth vocoder's effect depth and sends stay so after a song
// whose harmony type leaves them alone).
QString vhDesignedValue(int page, int control)
{
    using W = VocalHarmonyWindow;
    switch (page) {
    case W::kHarmonyOverview:
        switch (control) {
        case VhCtl::kBalance: return QStringLiteral("Ld=Hrm");
        case VhCtl::kLeadEffect:
        case VhCtl::kHarmonyEffect: return QStringLiteral("16");
        case VhCtl::kEffectReverb: return QStringLiteral("10");
        case 9: return QStringLiteral("Normal");
        case 11: return QStringLiteral("C");
        case 12: return QStringLiteral("Maj");
        default: return QStringLiteral("0");   // parameter 18, chorus, melody channel
        }
    case W::kPart:
        if (control == 29) return QStringLiteral("+0oct");
        if (control >= 37 && control <= 40) return QStringLiteral("C");
        if (control >= 33 && control <= 36) return QStringLiteral("100");
        if (control == 19) return QStringLiteral("Off");
        return QStringLiteral("+0");   // transposes, detunes, formants
    case W::kHarmonyDetails:
        if (control == 41 || control == 42) return QStringLiteral("as MIC");
        if (control == 43) return QStringLiteral("Basic");
        if (control == 44) return QStringLiteral("Stable");
        if (control == 47) return QStringLiteral("44");
        if (control == 48) return QStringLiteral("40");
        return QStringLiteral("0");
    case W::kVocoderOverview:
        switch (control) {
        case 3: return QStringLiteral("10ms");
        case 4: return QStringLiteral("340ms");
        case 7: return QStringLiteral("11kHz");
        case 8: return QStringLiteral("64");
        case 1:
        case 2:
        case 32: return QStringLiteral("+0");
        case 12: return QStringLiteral("70");
        case VhCtl::kSVEffectDepth: return QStringLiteral("16");
        case VhCtl::kSVEffectReverb: return QStringLiteral("10");
        default: return QStringLiteral("0");   // noise, effect chorus
        }
    case W::kSetup:
        return control == VhCtl::kHarmonyChannel ? QStringLiteral("15") : QStringLiteral("Off");
    default: return QStringLiteral("0");   // the band-pass filters
    }
}

}  // namespace

void VocalHarmonyWindow::buildPanels()
{
    using namespace vocalui;
    buildTop(m_b.Caption, m_b.Export);

    m_fx = new QWidget(this);
    m_fx->setObjectName(QStringLiteral("Panel_MiddleFx"));
    m_fx->setGeometry(0, kVhTop, kVhWidth, kVhFx);
    Paint(m_fx, kPanelMiddle);
    Label(m_fx, QStringLiteral("L_DSPType"), 20, 1, 130, Qt::AlignRight, QStringLiteral("V-Harmony Type"));
    m_typePanel = new QWidget(m_fx);
    m_typePanel->setObjectName(QStringLiteral("Panel_Effects"));
    m_typePanel->setGeometry(155, 0, 166, 23);
    m_typePanel->setCursor(Qt::PointingHandCursor);
    Paint(m_typePanel, kField);
    m_typeName = Label(m_typePanel, QStringLiteral("L_VocalHarmonyType"), 5, 3, 156, Qt::AlignLeft, QStringLiteral("No Effect"));
    m_typePanel->installEventFilter(this);
    m_typeName->installEventFilter(this);
    if (m_s.Slots) {
        m_user = Label(m_fx, QStringLiteral("L_User"), 322, 2, 75, Qt::AlignHCenter, QStringLiteral("User VH"));
        m_user->setCursor(Qt::PointingHandCursor);
        m_user->installEventFilter(this);
    }
    const char* const tabs[4] = {"Setup", "Overview", "Part", "Details"};
    const int tabX[4] = {105, 153, 228, 268}, tabW[4] = {50, 75, 40, 58};
    for (int i = 0; i < 4; ++i) {
        m_tabs[size_t(i)] = Label(m_fx, QStringLiteral("Btn_") + QLatin1String(tabs[i]), tabX[i], 28, tabW[i],
                                  Qt::AlignHCenter, QLatin1String(tabs[i]));
        m_tabs[size_t(i)]->setCursor(Qt::PointingHandCursor);
        m_tabs[size_t(i)]->installEventFilter(this);
    }
    for (int p = 0; p < kPages; ++p) {
        m_pages[size_t(p)] = new QWidget(this);
        m_pages[size_t(p)]->setObjectName(QStringLiteral("Page%1").arg(p));
        Paint(m_pages[size_t(p)], kPanelMiddle);
        m_pages[size_t(p)]->hide();
    }
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    Paint(m_bottom, kPanelTop);
}

void VocalHarmonyWindow::addRow(int page, int y, int control, const QString& caption, int nameWidth)
{
    using namespace vocalui;
    QWidget* p = m_pages[size_t(page)];
    const int index = int(m_rows.size());
    Row r;
    r.Page = page;
    r.Control = control;
    const QString stem = control <= 48 ? QStringLiteral("%1Param%2").arg(page >= kVocoderOverview && page <= kVocoderDetails ? "SV" : "")
                                             .arg(control, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("Control%1").arg(control);
    r.Name = Label(p, QStringLiteral("L_") + stem, kVhNameX + 130 - nameWidth, y, nameWidth, Qt::AlignRight, caption, 11);
    r.Designed = vhDesignedValue(page, control);
    r.Value = Label(p, QStringLiteral("L_") + stem + QStringLiteral("Value"), kVhValueX, y, kVhValueW, Qt::AlignHCenter,
                    r.Designed, 11);
    r.Slider = RowSlider(p, stem, QRect(kVhSliderX, y - 3, kVhSliderW, kVhSliderH), control);
    connect(r.Slider, &TCustomTrackBar::OnChange, this, [this, control](TCustomTrackBar* sl) {
        if (m_showing) return;
        controller().SetValue(control, sl->Value());
        ShowController();
    });
    connect(r.Slider, &TSkinnedSlider::OnMouseWheel, this,
            [this, index](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool*) { SliderWheel(index, delta); });
    m_rows.push_back(r);
}

VocalHarmonyWindow::Selector& VocalHarmonyWindow::addSelector(int page, int y, int captionY, const QString& name,
                                                              const QString& caption, const QString& text)
{
    using namespace vocalui;
    QWidget* p = m_pages[size_t(page)];
    Selector s;
    s.Page = page;
    s.Name = name;
    s.Caption = Label(p, QStringLiteral("LL_") + name, kVhNameX, captionY, 130, Qt::AlignRight, caption, 11);
    s.Panel = new QWidget(p);
    s.Panel->setObjectName(QStringLiteral("Panel_") + name);
    s.Panel->setGeometry(kVhSliderX, y, 166, 23);
    s.Panel->setCursor(Qt::PointingHandCursor);
    Paint(s.Panel, kField);
    // The longest chordal type names fill the field at 10 pixels.
    s.Text = Label(s.Panel, QStringLiteral("L_") + name, 5, 3, 158, Qt::AlignLeft, text, 10);
    s.Panel->installEventFilter(this);
    s.Text->installEventFilter(this);
    m_selectors.push_back(s);
    return m_selectors.back();
}

void VocalHarmonyWindow::buildPages()
{
    // Page 0: the overview of the harmony types.
    addSelector(kHarmonyOverview, 5, 7, QStringLiteral("VHMode"), QStringLiteral("Mode"), QStringLiteral("VH Mode"));
    addSelector(kHarmonyOverview, 30, 32, QStringLiteral("ChordalType"), QStringLiteral("Chordal Type"), QStringLiteral("Chordal Type"));
    addRow(kHarmonyOverview, 32, 18, QStringLiteral("Chordal Type"));
    // This row's labels stand 1 pixel below its slider, not 3.
    m_rows.back().Slider->move(kVhSliderX, 31);
    addRow(kHarmonyOverview, 62, VhCtl::kBalance, QStringLiteral("Balance"));
    addSelector(kHarmonyOverview, 86, 88, QStringLiteral("VocalEffect"), QStringLiteral("Vocal Effect"), QStringLiteral("Vocal Effect"));
    addRow(kHarmonyOverview, 118, VhCtl::kLeadEffect, QStringLiteral("Lead Effect"));
    addRow(kHarmonyOverview, 141, VhCtl::kHarmonyEffect, QStringLiteral("Harmony Effect"));
    addRow(kHarmonyOverview, 168, VhCtl::kEffectReverb, QStringLiteral("Reverb"));
    addRow(kHarmonyOverview, 191, VhCtl::kEffectChorus, QStringLiteral("Chorus"));
    addRow(kHarmonyOverview, 218, 9, QStringLiteral("Session Table"));
    addRow(kHarmonyOverview, 218, 11, QStringLiteral("Key Root"));
    addRow(kHarmonyOverview, 241, 12, QStringLiteral("Key Type"));
    if (m_b.LowKeyTypeValue) m_rows.back().Value->move(kVhValueX, 242);   // 4 pixels below its slider
    addRow(kHarmonyOverview, 315, VhCtl::kMelodyChannel, QStringLiteral("Melody Channel"));
    // Page 1: the lead voice and the three harmony voices, then pitch correct.
    for (int k = 0; k < 4; ++k) {
        const int y = 9 + 119 * k;
        addRow(kPart, y, 29 + k, QLatin1String(kDesignedTransposes[k]));
        addRow(kPart, y + 23, 25 + k, QStringLiteral("Detune"));
        addRow(kPart, y + 46, 21 + k, QStringLiteral("Formant"));
        addRow(kPart, y + 69, 37 + k, QStringLiteral("Panorama"));
        addRow(kPart, y + 92, 33 + k, QStringLiteral("Volume"));
    }
    addRow(kPart, 485, 19, QStringLiteral("Pitch Correct"));
    // Page 2: the details of the harmony types.
    static const std::pair<int, const char*> details[] = {
        {20, "Humanize"}, {41, "Lead Pitch Detect"}, {42, "Harm. Pitch Detect"}, {43, "Harmony Effect"},
        {44, "Harmony Stability "}, {45, "Lead Vibrato Depth"}, {46, "HarmVibrato Depth"}, {47, "Vibrato Speed"},
        {48, "Vibrato Delay"}};
    for (int r = 0; r < 9; ++r) addRow(kHarmonyDetails, 9 + 23 * r, details[r].first, QLatin1String(details[r].second));
    // Page 3: the overview of the synth vocoder types.
    // The carrier's caption stands 3 pixels below its field, the others 2.
    addSelector(kVocoderOverview, 5, 8, QStringLiteral("SVCarrier"), QStringLiteral("Carrier"), QStringLiteral("SV Carrier"));
    static const std::pair<int, const char*> vocoder[] = {
        {3, "Vocoder Attack"}, {4, "Vocoder Release"}, {7, "HPF Frequency"}, {8, "HPF Level"}, {1, "Formant Shift"},
        {2, "Formant Offset"}, {12, "Carrier Volume "}, {32, "Carrier Octave"}, {13, "Carrier Noise"}};
    static const int vocoderY[] = {40, 63, 92, 115, 144, 167, 196, 219, 242};
    for (int r = 0; r < 9; ++r) addRow(kVocoderOverview, vocoderY[r], vocoder[r].first, QLatin1String(vocoder[r].second));
    addSelector(kVocoderOverview, 266, 268, QStringLiteral("SVVocalEffect"), QStringLiteral("Vocal Effect"), QStringLiteral("Vocal Effect"));
    addRow(kVocoderOverview, 298, VhCtl::kSVEffectDepth, QStringLiteral("Vocal Effect Depth"));
    addRow(kVocoderOverview, 327, VhCtl::kSVEffectReverb, QStringLiteral("Effect Reverb"));
    addRow(kVocoderOverview, 350, VhCtl::kSVEffectChorus, QStringLiteral("Effect Chorus"));
    // Page 4: the ten band-pass filters.
    // The captions of filters 1 to 9 end in two blanks, as designed.
    for (int j = 0; j < 10; ++j)
        addRow(kVocoderDetails, 9 + 23 * j, 15 + j, QStringLiteral("Bandpass Filter %1").arg(j + 1) + (j < 9 ? QStringLiteral("  ") : QString()));
    // Page 5: the setup.
    addRow(kSetup, 9, VhCtl::kHarmonyChannel, QStringLiteral("Harmony Channel"));
    addRow(kSetup, 36, VhCtl::kKeyboardCtrl, QStringLiteral("Keyboard Control"));
    addRow(kSetup, 63, VhCtl::kSwitch, QStringLiteral("Switch"));
    m_switchCaption = m_rows.back().Name;
    m_switchCaption->setCursor(Qt::PointingHandCursor);
    m_switchCaption->installEventFilter(this);
}

void VocalHarmonyWindow::buildMenus()
{
    VocalHarmonyController& c = controller();
    m_typeMenu = new QMenu(this);
    m_typeMenu->setObjectName(QStringLiteral("PM_VHTypes"));
    if (const VocalHarmonyView* v = c.view()) {
        auto add = [this](QMenu* m, int r, QString caption) {
            // A menu would take "&" for a shortcut mark ("R&B Diva").
            QAction* a = m->addAction(caption.replace(u'&', QStringLiteral("&&")));
            a->setObjectName(QStringLiteral("PM_VH%1").arg(r));
            connect(a, &QAction::triggered, this, [this, r] { ChooseType(r); });
        };
        if (!v->Menu.empty()) {
            for (const EffectMenuCategory& cat : v->Menu) {
                QMenu* m = m_typeMenu;
                for (const QString& p : cat.Path) m = m->addMenu(p);
                for (const EffectMenuItem& it : cat.Items) add(m, it.Row, it.Caption);
            }
        } else {
            // No menu given: the rows by name, the synth vocoder types in a submenu.
            QMenu* vocoder = nullptr;
            for (int r = 0; r < v->rowCount(); ++r) {
                const VocalHarmonyPreset& p = v->Rows[size_t(r)];
                QMenu* m = m_typeMenu;
                if (p.K == VocalHarmonyPreset::Kind::Vocoder) {
                    if (!vocoder) vocoder = m_typeMenu->addMenu(QStringLiteral("Synth Vocoder"));
                    m = vocoder;
                }
                add(m, r, p.Name);
            }
        }
    }
    m_modeMenu = new QMenu(this);
    m_modeMenu->setObjectName(QStringLiteral("PM_VHMode"));
    static const char* const modes[3] = {"Chordal", "Vocoder", "Vocoder Mono"};
    for (int m = 0; m < 3; ++m)
        connect(m_modeMenu->addAction(QLatin1String(modes[m])), &QAction::triggered, this, [this, m] { ChooseMode(m); });
    m_chordalMenu = new QMenu(this);
    m_chordalMenu->setObjectName(QStringLiteral("PM_ChordalType"));
    for (int t = 0; t <= 40; ++t) {
        QString name = VhCtl::ChordalTypeName(t);
        name.remove(u'&');
        connect(m_chordalMenu->addAction(name), &QAction::triggered, this, [this, t] { ChooseChordalType(t); });
    }
    m_carrierMenu = new QMenu(this);
    m_carrierMenu->setObjectName(QStringLiteral("PM_SVCarrier"));
    // The menu's order is not the items' numbers.
    for (int item : {0, 2, 1, 3, 4, 5, 6, 7, 8, 9}) {
        int p29 = 0, p30 = 0;
        QString name;
        if (!VhCtl::CarrierOf(item, p29, p30, name)) continue;
        connect(m_carrierMenu->addAction(name), &QAction::triggered, this, [this, item] { ChooseCarrier(item); });
    }
    for (Selector& s : m_selectors) {
        if (s.Name == QLatin1String("VHMode")) s.Menu = m_modeMenu;
        else if (s.Name == QLatin1String("ChordalType")) s.Menu = m_chordalMenu;
        else if (s.Name == QLatin1String("SVCarrier")) s.Menu = m_carrierMenu;
        else s.Click = [this] {
            controller().effect().ActiveParameter = 1;
            if (m_s.ToggleVocalEffect) m_s.ToggleVocalEffect();
        };
    }
    if (!m_s.Slots) return;
    m_userMenu = new QMenu(this);
    m_userMenu->setObjectName(QStringLiteral("PM_UserFX"));
    QAction* save = m_userMenu->addAction(text("VH User speichern", "save VH User settings"));
    save->setObjectName(QStringLiteral("PMU_SaveUserVH"));
    connect(save, &QAction::triggered, this, [this] { SaveSlotClicked(); });
    for (int n = 1; n <= c.slotCount(); ++n) {
        QAction* a = m_userMenu->addAction(QString());
        a->setObjectName(QStringLiteral("PMU_SetUserVH%1").arg(n, 2, 10, QLatin1Char('0')));
        connect(a, &QAction::triggered, this, [this, n] { ApplySlotClicked(n); });
        m_slotItems.push_back(a);
    }
    refreshUserMenu();
}

void VocalHarmonyWindow::refreshUserMenu()
{
    for (size_t i = 0; i < m_slotItems.size(); ++i) {
        bool used = false;
        m_slotItems[i]->setText(controller().SlotCaption(*m_s.Slots, int(i) + 1, &used));
        m_slotItems[i]->setEnabled(used);
    }
}

void VocalHarmonyWindow::layoutView()
{
    VocalHarmonyController& c = controller();
    const VocalHarmonyPreset* p = c.preset();
    const bool thru = p && p->K == VocalHarmonyPreset::Kind::Thru;
    // "Thru" shows the synth vocoder's Overview and Details, as every type from 44 on.
    const bool sv = c.vocoderShown() || thru;
    const int row = c.HarmonyIndex();
    // The overview's height follows the rows the harmony type shows.
    // The overview's rows end at 240 with the session table, 265 with the
    // key rows, 215 with neither.
    const bool chordal = c.chordalSelectorShown();
    const bool session = c.chordalRows() == VhCtl::ChordalRows::Session;
    const bool keys = c.chordalRows() == VhCtl::ChordalRows::Keys;
    const int overview = session ? 240 : keys ? 265 : 215;
    // A chordal type chosen (from the menu or a user slot) sizes the window
    // by its overview rows whatever view is shown, until a tab is clicked.
    if (c.chordalChoices() != m_chordalSeen) {
        m_chordalSeen = c.chordalChoices();
        if (p && p->K == VocalHarmonyPreset::Kind::Harmony) m_chordalHeight = overview;
    }
    auto setRowShown = [&](int page, int control, bool shown) {
        const int i = rowOf(page, control);
        if (i < 0) return;
        for (QWidget* w : {static_cast<QWidget*>(m_rows[size_t(i)].Name), static_cast<QWidget*>(m_rows[size_t(i)].Value),
                           static_cast<QWidget*>(m_rows[size_t(i)].Slider)})
            w->setVisible(shown);
    };
    setRowShown(kHarmonyOverview, 18, !chordal);
    setRowShown(kHarmonyOverview, 9, session);
    setRowShown(kHarmonyOverview, 11, keys);
    setRowShown(kHarmonyOverview, 12, keys);
    for (Selector& s : m_selectors)
        if (s.Name == QLatin1String("ChordalType")) {
            s.Caption->setVisible(chordal);
            s.Panel->setVisible(chordal);
        } else if (s.Name == QLatin1String("VHMode")) {
            // The XG types keep their mode.
            s.Panel->setEnabled(m_b.FixedPartRows || row < 40);
        }
    // The melody channel's row lies below the overview's end in every
    // layout: out of sight. Its event stays as the song had it, so a value
    // set there would be sent but never saved.
    setRowShown(kHarmonyOverview, VhCtl::kMelodyChannel, false);
    // The synth vocoder types have no "Part" page; "Thru" keeps the tab as it was.
    if (p && !thru) m_tabs[2]->setVisible(!sv);
    if (sv && !thru && m_view == View::Part) m_view = View::Overview;
    if (thru && !m_thruPage) {
        // "Thru" has nothing to edit: the window keeps only its type row
        // until a page button is clicked.
        m_chordalHeight = -1;
        for (QWidget* pg : m_pages) pg->hide();
        m_bottom->setGeometry(0, kVhTop + kVhThruRow, kVhWidth, kVhBottom);
        m_bottom->raise();
        setFixedSize(kVhWidth, kVhTop + kVhThruRow + kVhBottom);
        return;
    }
    int page = m_page, height = 0;
    switch (m_view) {
    case View::None:
    case View::Overview:
        page = sv ? kVocoderOverview : kHarmonyOverview;
        height = sv ? 370 : overview;
        break;
    case View::Part: page = kPart; height = 505; break;
    case View::Details: page = sv ? kVocoderDetails : kHarmonyDetails; height = sv ? 240 : 215; break;
    case View::Setup: page = kSetup; height = 85; break;
    }
    if (m_chordalHeight >= 0) height = m_chordalHeight;
    m_page = page;
    for (int i = 0; i < kPages; ++i) {
        m_pages[size_t(i)]->setVisible(i == page);
        m_pages[size_t(i)]->setGeometry(0, kVhTop + kVhFx, kVhWidth, height);
    }
    static const View order[4] = {View::Setup, View::Overview, View::Part, View::Details};
    for (int i = 0; i < 4; ++i) vocalui::Colour(m_tabs[size_t(i)], order[i] == m_view ? vocalui::kYellow : vocalui::kSilver);
    m_bottom->setGeometry(0, kVhTop + kVhFx + height, kVhWidth, kVhBottom);
    setFixedSize(kVhWidth, kVhTop + kVhFx + height + kVhBottom);
}

void VocalHarmonyWindow::showRows()
{
    VocalHarmonyController& c = controller();
    const VocalHarmonyPreset* p = c.preset();
    const bool sv = c.vocoderShown() || (p && p->K == VocalHarmonyPreset::Kind::Thru);
    const int row = c.HarmonyIndex();
    // Where the model's editor says so, the rows follow the pitch correction
    // as the type's display set it, not as it is moved afterwards.
    const int pitch = m_b.PartRowsAtType ? c.pitchShown() : c.control(19).Value;
    for (Row& r : m_rows) {
        const bool vocoderPage = r.Page == kVocoderOverview || r.Page == kVocoderDetails;
        // A parameter's slider belongs to the meaning the type gives it.
        const bool live = r.Control > 48 ? c.offers(r.Control) : (vocoderPage == sv && c.offers(r.Control));
        const EffectControlState& k = c.control(r.Control);
        r.Slider->setMinValue(k.Min);
        r.Slider->setMaxValue(k.Max > k.Min ? k.Max : k.Min + 1);
        if (live && k.Value != EffectControlState::kUnset) vocalui::ShowValue(r.Slider, k.Value);
        if (k.Value == EffectControlState::kUnset) r.Value->setText(r.Designed);
        else r.Value->setText(live && !k.Text.isEmpty() ? k.Text : QStringLiteral("-----"));
        bool enabled = live;
        // Where the model's Part page follows the type and the pitch correction.
        const bool rules = !m_b.FixedPartRows && r.Page == kPart;
        if (rules && (r.Control == 21 || r.Control == 25 || r.Control == 29)) enabled = enabled && pitch != 0;
        if (rules && r.Control >= 30 && r.Control <= 32) {
            if (row == 43) enabled = false;
            else if (row != 15 && row != 16 && row != 24 && row != 39) enabled = enabled && pitch != 3;
        }
        r.Slider->setEnabled(enabled);
        // A harmony type's defaults name the transposes (a degree for one
        // type); a synth vocoder type or "Thru" leaves them as they read,
        // and until a type is chosen they read as designed.
        if (rules && r.Control >= 29 && r.Control <= 32 && p && p->K == VocalHarmonyPreset::Kind::Harmony && c.hasTrack()) {
            static const char* const transpose[4] = {"LEAD Transpose", "Harm.1 Transpose", "Harm.2 Transpose", "Harm.3 Transpose"};
            static const char* const degree[4] = {"LEAD Degree", "Harm.1 Degree", "Harm.2 Degree", "Harm.3 Degree"};
            r.Name->setText(QLatin1String((row == 19 ? degree : transpose)[r.Control - 29]));
        }
    }
    for (Selector& s : m_selectors) {
        if (s.Name == QLatin1String("VHMode") && !c.modeText().isEmpty()) s.Text->setText(c.modeText());
        else if (s.Name == QLatin1String("ChordalType") && !c.chordalText().isEmpty()) s.Text->setText(c.chordalText());
        else if (s.Name == QLatin1String("SVCarrier") && !c.carrierText().isEmpty()) s.Text->setText(c.carrierText());
    }
}

int VocalHarmonyWindow::rowOf(int page, int control) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Page == page && m_rows[i].Control == control) return int(i);
    return -1;
}

TCustomTrackBar* VocalHarmonyWindow::slider(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].Slider : nullptr; }
QLabel* VocalHarmonyWindow::nameLabel(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].Name : nullptr; }
QLabel* VocalHarmonyWindow::valueLabel(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].Value : nullptr; }

QLabel* VocalHarmonyWindow::selectorText(const QString& name) const
{
    for (const Selector& s : m_selectors)
        if (s.Name == name) return s.Text;
    return nullptr;
}

}  // namespace vlx
