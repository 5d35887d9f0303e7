/*
 * Builds the settings dialog from a table of controls and keeps its widgets a mirror of State. A
 * click or an edit changes State, mostly through the model's functions, and where other controls
 * may depend on it ShowState writes State back into the widgets, with m_showing set so that their
 * signals do not count as input. Opening the hidden window refills State from the program; OK
 * hands State and a set of callbacks to ApplyOptions and closes the window only when that reports
 * success. The lyrics font goes past State: its handlers write to the settings at once.
 */
#include "app/options/ui/OptionsForm.h"

#include "effects/ui/EffectWindowSetup.h"
#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/WindowBorder.h"
#include "core/Instruments.h"
#include "core/Lang.h"
#include "core/SoundSets.h"
#include "effects/PartEqController.h"
#include "effects/ui/PartEqWindow.h"
#include "mixer/StripRouting.h"
#include "playback/MidiPlayer.h"
#include "playback/ui/LyricsForm.h"
#include "playback/ui/LyricsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vlx {

namespace {

// How the window is laid out: one row per control, tab by tab and group by group.
// Column: the next groups stand in a column beside the earlier ones.
// CheckBeside: a check box at the end of the row before. CheckListBelow: the
// list on its own row under its check box.
enum class K { Tab, Column, Group, Check, CheckBeside, Indented, LabelEdit, LabelList, CheckList, CheckListBelow, Triple,
               Grid, Headings };

// Name becomes the widget's object name and is also the key under which State.Controls holds the
// control. The two sides meet through this text alone, so a name changed here has to change in the
// model's functions as well.
struct Item {
    K Kind;
    const char* Name;     // the control (for LabelEdit, LabelList and Triple: the label)
    const char* German;
    const char* English;  // null: the same in both languages
    const char* Field = nullptr;  // LabelEdit and CheckList: the field or list; Triple: the fields' stem
};

// The order of the entries is the layout: BuildControls reads them from the top, and each goes
// into the tab, column or group opened last. A Group therefore needs a Tab before it, a control
// needs a Group, and CheckBeside needs a row to join.
const std::vector<Item>& Layout()
{
    static const std::vector<Item> items = {
        {K::Tab, "TI_Options", "Optionen ", " General "},
        {K::Group, "GB_General", " Allgemein ", " Extras "},
        {K::Check, "CB_IntelligentTranspose", "Intelligente Transponierung", "Inteligent transpose"},
        {K::Check, "CB_RemoveCountIn", "Vorzähler entfernen", "Remove Count In"},
        {K::Indented, "CB_RemoveCountInRadical", "Radikal entfernen", "Radical remove"},
        {K::Check, "CB_AutoProgChange", "Sounds automatisch anpassen", "Automatic sounds converter"},
        {K::Check, "CB_AutoSysex", "Sysexs automatisch anpassen", "Automatic sysex insert"},
        {K::Check, "CB_SysexsOnExtraTrack", "Sysexs auf extra Spur (Format 1)", "Sysexs on extra track"},
        {K::Check, "CB_InsertSongname", "Songname als Meta einfügen", "Insert song name as Meta"},
        {K::Check, "CB_ShowLyrics", "Lyrics importieren und zeigen", "Import and show lyrics"},
        {K::Column, "", nullptr, nullptr},
        {K::Group, "GB_Lyrics", " Lyrics-Einstellungen ", " Lyrics settings "},
        {K::Check, "CB_ShowXFChords", "Zeige XF-Akkorde", "Show XF chords"},
        {K::Check, "CB_UseGermanChords", "Deutsche Akkorde (H)", "Use german chords"},
        {K::Check, "CB_LyricsExtraWindow", "in Extra-Fenster", "in extra window"},
        {K::LabelEdit, "L_VirtualSynthDelay", "Versatz", "Offset", "E_VirtualSynthDelay"},
        {K::LabelList, "L_LyricsFontSize", "Schriftgrad", nullptr, "LyricsFontSizePicker"},
        {K::LabelList, "L_LyricsFontName", "Schriftart", nullptr, "LyricsFontNamePicker"},
        {K::Tab, "TI_MIDI", "MIDI ", nullptr},
        {K::Group, "GB_MIDIin", " Eingang ", " Input "},
        {K::LabelList, "L_MidiInput", "MIDI-Port", nullptr, "CB_MidiInput"},
        {K::CheckBeside, "CB_MIDIThru", "MIDI-Thru", nullptr},
        {K::Group, "GB_MIDIout", " Ausgang ", " Output "},
        {K::LabelList, "L_MidiOutput", "MIDI-Port", nullptr, "CB_MidiOutput"},
        {K::LabelList, "L_Instrument", "Instrument", nullptr, "CB_Instrument"},
        {K::Check, "CB_MultiMidi", "Erweitertes MIDI-Routing", "Extended MIDI routing"},
        {K::CheckList, "CB_RolandSCDefaultMap", "Roland Default Tone Map", nullptr, "CB_RolandSCDefaultMapIdx"},
        {K::Check, "CB_KorgDSPsEnabled", "Korg PA-xxx Spuren-Equalizer", "Korg PaXXX Track equalizer"},
        {K::Check, "CB_LimexTE200", "Limex HQ2x0 Trad-Excl.200v3", "with Tradition Exclusiv 200v3"},
        {K::Check, "CB_GrabMidiDriver", "MIDI-Verbindung offen halten", "Grab MIDI driver"},
        {K::Tab, "TI_MidiRouting", "Routing ", nullptr},
        {K::Group, "GB_MidiOutputs", " Einstellungen ", " Options "},
        {K::Headings, "L_MidiOutputsHeadings", nullptr, nullptr},
        {K::Grid, "ASG_MidiOutputs", nullptr, nullptr},
        {K::Tab, "TI_YamahaDSPs", "Yamaha DSPs", nullptr},
        {K::Group, "GB_TyrosDSPs", " Yamaha DSPs ", nullptr},
        {K::Check, "CB_YamahaDSPsEnabled", "DSP Verwaltung", "DSP management"},
        {K::Check, "CB_YamahaDSPShowAllParams", "Alle DSP-Parameter zeigen", "Show all DSP parameters"},
        {K::Check, "CB_YamahaMasterEQ", "Master Equalizer", nullptr},
        {K::Check, "CB_YamahaVocalHarmony", "Vocal Harmony", nullptr},
        {K::Triple, "L_XGSystemOnPosition", "XG System On Pos.", nullptr, "E_XGSystemOnPosition"},
        {K::Triple, "L_DSPsFromPosition", "DSP Sysex Position", nullptr, "E_DSPsFromPosition"},
        {K::LabelEdit, "L_SysexsDeltaPosition", "Abstand zwischen Sysexs", "Distance between sysexs", "E_SysexsDeltaPosition"},
        {K::Column, "", nullptr, nullptr},
        {K::Group, "GB_YamahaAutoFX", " Automatisch anpassen ", " Automatic set "},
        {K::Check, "CB_YamahaAutoReverb", "Reverb mit User Fx", "Reverb to User FX"},
        {K::Check, "CB_YamahaAutoChorus", "Chorus mit User Fx", "Chorus to User FX"},
        {K::Check, "CB_YamahaAutoMasterEQ", "MasterEQ mit User Fx", "MasterEQ to User FX"},
        {K::CheckListBelow, "CB_YamahaAutoVocalHarmony", "VocalHarmony User #", nullptr, "CB_YamahaAutoVocalHarmonyIdx"},
        {K::Tab, "TI_MotifDSPs", "Motif DSPs", nullptr},
        {K::Group, "GB_YamahaMotifDSPs", " Yamaha Motif DSPs ", nullptr},
        {K::Check, "CB_MotifDSPsEnabled", "DSP Verwaltung", "DSP management"},
        {K::Check, "CB_MotifMasterEQFX", "Master EQ / FX", nullptr},
        {K::Triple, "L_MotifGMResetPosition", "GM Reset Position", nullptr, "E_MotifGMResetPosition"},
        {K::Triple, "L_MotifDSPsFromPosition", "DSP Sysex Position", nullptr, "E_MotifDSPsFromPosition"},
        {K::LabelEdit, "L_MotifSysexsDeltaPosition", "Abstand zwischen Sysexs", "Distance between sysexs",
         "E_MotifSysexsDeltaPosition"},
        {K::Column, "", nullptr, nullptr},
        {K::Group, "GB_MotifAutoFX", " Automatisch anpassen ", " Automatic set "},
        {K::Check, "CB_MotifAutoReverb", "Reverb mit User Fx", "Reverb to User FX"},
        {K::Check, "CB_MotifAutoChorus", "Chorus mit User Fx", "Chorus to User FX"},
        {K::Check, "CB_MotifAutoMasterEQ", "MasterEQ mit User Fx", "MasterEQ to User FX"},
        {K::Check, "CB_MotifAutoMasterFX", "MasterFX mit User Fx", "MasterFX to User FX"},
        {K::Check, "CB_MotifAutoPartEQ", "PartEQ auf Kanal 10", nullptr},
        {K::Tab, "TI_MotifAudioRouting", "Audio Routing", nullptr},
        {K::Group, "GB_MotifAudioRouting", " Audio Routing ", nullptr},
        {K::Check, "CB_MotifAutoRouting", "Motif Audio Routing automatisch anpassen", "Automatic insert Motif audio routing"},
        {K::Indented, "CB_MotifAlwaysNewRouting", "immer überschreiben", "always overwrite"},
        {K::Grid, "ASG_MotifAudioRouting", nullptr, nullptr},
        {K::Tab, "TI_Integra7AudioRouting", "Audio Routing", nullptr},
        {K::Group, "GB_Integra7AudioRouting", "", nullptr},
        {K::Check, "CB_Integra7AutoRouting", "Integra7 Audio Routing automatisch anpassen", "Automatic insert audio routing"},
        {K::Indented, "CB_Integra7AlwaysNewRouting", "immer überschreiben", "always overwrite"},
        {K::Grid, "ASG_Integra7AudioRouting", nullptr, nullptr},
    };
    return items;
}

// Controls hidden as designed.
constexpr const char* kHiddenByDesign[] = {"LyricsFontNamePicker", "L_LyricsFontName", "Btn_LyricsFont",
                                           "CB_GrabMidiDriver", "CB_MotifAutoPartEQ", "TI_Integra7AudioRouting"};

// Without an English text the German one serves both languages, as for "MIDI-Thru". An entry with
// neither, such as a grid, gives an empty text.
QString textOf(const Item& i, bool german)
{
    const QString de = QString::fromUtf8(i.German ? i.German : "");
    return german || !i.English ? de : QString::fromUtf8(i.English);
}

// ShowState runs after nearly every click, so the box is refilled only when its entries differ. A
// refill drops the selection, which is why the callers set the index afterwards and not before.
void setItems(QComboBox* box, const QStringList& items)
{
    QStringList now;
    for (int i = 0; i < box->count(); ++i) now << box->itemText(i);
    if (now != items) {
        box->clear();
        box->addItems(items);
    }
}

void showList(QComboBox* box, const ListState& l)
{
    // Entries first, then the index: filling an emptied box makes Qt select its first entry, and
    // the index set afterwards overrides that. An index of -1 leaves the box without a selection.
    setItems(box, l.Items);
    box->setCurrentIndex(l.Index);
    box->setEnabled(l.Enabled);
    box->setVisible(l.Visible);
}

// A combo box cell showing `text`, which may lie outside its list ("-").
void showChoice(QComboBox* box, const QStringList& choices, const QString& text)
{
    // With the choices "A" and "B" and the text "-", the box gets "-", "A", "B" and shows position
    // 0. Once the text is "A", the list is back to "A", "B", so the extra entry disappears as soon
    // as it is no longer the value.
    QStringList items = choices;
    if (!items.contains(text)) items.prepend(text);
    setItems(box, items);
    box->setCurrentIndex(int(items.indexOf(text)));
}

QRadioButton* radioOf(QWidget* w) { return qobject_cast<QRadioButton*>(w); }

}  // namespace

// The steps build on each other: BuildControls creates the widgets, ApplyTexts finds them by name
// to label them, and ShowState copies the designed values into them. Those values stand until the
// first opening, when FillFromMain refills State.
TOptionsForm::TOptionsForm(AppContext& context, TMainForm& mainForm)
    : QDialog(&mainForm, kFixedDialogNoIcons), ctx(context), main(mainForm)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setModal(true);
    BuildControls();
    ApplyTexts();
    // The designed state of the controls, before any filling.
    for (const char* n : kHiddenByDesign) State.c(QLatin1String(n)).Visible = false;
    const bool german = ctx.german();
    // The German text has a space after the plus sign, the English one has none. showChoice
    // compares whole texts, so a spelling that is not among the choices would appear as an
    // additional entry on top of the list.
    for (int r = 0; r < kAudioRoutingEntries; ++r) {
        State.Integra7Audio[size_t(r)] = QStringLiteral("Stereo Output A");
        State.MotifAudio[size_t(r)] = german ? QStringLiteral("Output L+ R") : QStringLiteral("Output L+R");
    }
    // Each stem stands for three fields, named as the Triple case of BuildControls names them:
    // "E_XGSystemOnPosition" gives E_XGSystemOnPositionMeasure with "001",
    // E_XGSystemOnPositionBeat with "1" and E_XGSystemOnPositionTicks with "020".
    for (const auto& [stem, ticks] : {std::pair{"E_XGSystemOnPosition", "020"}, std::pair{"E_DSPsFromPosition", "100"},
                                      std::pair{"E_MotifGMResetPosition", "020"},
                                      std::pair{"E_MotifDSPsFromPosition", "100"}}) {
        State.c(QLatin1String(stem) + QLatin1String("Measure")).Text = QStringLiteral("001");
        State.c(QLatin1String(stem) + QLatin1String("Beat")).Text = QStringLiteral("1");
        State.c(QLatin1String(stem) + QLatin1String("Ticks")).Text = QLatin1String(ticks);
    }
    State.c(QStringLiteral("E_SysexsDeltaPosition")).Text = QStringLiteral("4");
    State.c(QStringLiteral("E_MotifSysexsDeltaPosition")).Text = QStringLiteral("4");
    State.c(QStringLiteral("E_VirtualSynthDelay")).Text = QStringLiteral("0");
    State.German = german;
    ShowState();
}

// ---------------------------------------------------------------------------
// Building

void TOptionsForm::BuildControls()
{
    // Every tab fits the window's fixed size: close rows, narrow margins,
    // and the tabs with two groups of many rows show them side by side.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    TC_Settings = new QTabWidget(this);
    TC_Settings->setObjectName(QStringLiteral("TC_Settings"));
    outer->addWidget(TC_Settings);

    // These five variables mark the place where the next entry goes: the tab page, its row of
    // columns, the current column, the current group's layout and the row added last. The helpers
    // below capture them by reference, so a Tab, Column or Group entry redirects what follows it.
    QWidget* page = nullptr;
    QHBoxLayout* columns = nullptr;
    QVBoxLayout* pageLayout = nullptr;
    QVBoxLayout* box = nullptr;
    QHBoxLayout* lastRow = nullptr;
    auto newColumn = [&] {
        pageLayout = new QVBoxLayout;
        pageLayout->setSpacing(4);
        columns->addLayout(pageLayout, 1);
    };
    auto row = [&](QWidget* first, QWidget* second = nullptr, int indent = 0) {
        auto* h = new QHBoxLayout;
        if (indent) h->addSpacing(indent);
        h->addWidget(first);
        if (second) h->addWidget(second);
        // The stretch keeps the widgets at the left. It must stay the last item of the row,
        // because CheckBeside inserts its box just in front of it.
        h->addStretch();
        box->addLayout(h);
        lastRow = h;
    };
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto check = [&](const char* name) {
        auto* c = new QCheckBox(page);
        named(c, name);
        // clicked comes from the user's action and not from setChecked, so showing State does not
        // run the rules again. One box can change others, hence the full ShowState; the message
        // follows it, so the window already shows the outcome while the text is read.
        connect(c, &QCheckBox::clicked, this, [this, c](bool on) {
            if (m_showing) return;
            const auto msg = CheckBoxClick(State, c->objectName(), on);
            ShowState();
            if (msg) Message(*msg);
        });
        return c;
    };
    auto edit = [&](const QString& name, int width) {
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        e->setFixedWidth(width);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        // textChanged, unlike clicked, is also emitted when ShowState calls setText. Without the
        // m_showing test such a call would be taken for typing, run the field's rules again and
        // start a second ShowState inside the first.
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            if (m_showing) return;
            if (e->objectName() == QLatin1String("E_VirtualSynthDelay")) {
                // The rules may leave a text in State other than the one typed; ShowState then
                // puts it into the field, before a conversion error is reported.
                const auto err = VirtualSynthDelayChange(State, t);
                ShowState();
                if (err) Message(*err);
            } else {
                // The other fields go into State exactly as typed, with no check at this point.
                State.c(e->objectName()).Text = t;
            }
        });
        return e;
    };
    // Makes the list control for a name, connects the handler that belongs to it and keeps the
    // pointer that ShowState and FillFromMain use later. A new list in Layout() needs a branch
    // here, or its box appears without a handler and its choice never reaches State. The result is
    // a QWidget because the font size is a spin box and not a combo box.
    auto list = [&](const char* name) -> QWidget* {
        if (!qstrcmp(name, "LyricsFontSizePicker")) {
            LyricsFontSizePicker = new QSpinBox(page);
            // The range comes before the connection: a new spin box holds 0, so raising its
            // minimum to 6 changes the value and emits valueChanged. Connected earlier,
            // LyricsFontSizeSelected would store 6 as the font size while the window is still
            // being built.
            LyricsFontSizePicker->setRange(6, 72);
            connect(LyricsFontSizePicker, &QSpinBox::valueChanged, this, &TOptionsForm::LyricsFontSizeSelected);
            return named(LyricsFontSizePicker, name);
        }
        auto* c = new QComboBox(page);
        named(c, name);
        if (!qstrcmp(name, "LyricsFontNamePicker")) {
            LyricsFontNamePicker = c;
            c->addItems(QFontDatabase::families());
            connect(c, &QComboBox::textActivated, this, &TOptionsForm::LyricsFontNameSelected);
        } else if (!qstrcmp(name, "CB_MidiInput")) {
            CB_MidiInput = c;
            // activated is emitted for the user's choice and not for setCurrentIndex, so this
            // handler and the other ones on activated need no m_showing test. The input port has
            // no ShowState call here; its index is just noted.
            connect(c, &QComboBox::activated, this, [this](int i) { State.MidiInput.Index = i; });
        } else if (!qstrcmp(name, "CB_MidiOutput")) {
            CB_MidiOutput = c;
            // The choice of an output or an instrument is passed to the model's rules, which can
            // change further controls, so the whole window is shown again afterwards.
            connect(c, &QComboBox::activated, this, [this](int i) {
                MidiOutputChange(State, i);
                ShowState();
            });
        } else if (!qstrcmp(name, "CB_Instrument")) {
            CB_Instrument = c;
            c->setMaxVisibleItems(16);
            connect(c, &QComboBox::activated, this, [this](int i) {
                InstrumentChange(State, i);
                ShowState();
            });
        } else if (!qstrcmp(name, "CB_RolandSCDefaultMapIdx")) {
            CB_RolandSCDefaultMapIdx = c;
            connect(c, &QComboBox::activated, this, [this](int i) { RolandSCDefaultMapIdxChange(State, i); });
        } else if (!qstrcmp(name, "CB_YamahaAutoVocalHarmonyIdx")) {
            CB_YamahaAutoVocalHarmonyIdx = c;
            connect(c, &QComboBox::activated, this, [this](int i) { State.VocalHarmonySlots.Index = i; });
        }
        return c;
    };

    for (const Item& it : Layout()) {
        switch (it.Kind) {
        case K::Tab:
            page = new QWidget(TC_Settings);
            page->setObjectName(QLatin1String(it.Name));
            columns = new QHBoxLayout(page);
            columns->setContentsMargins(4, 4, 4, 4);
            columns->setSpacing(6);
            newColumn();
            // The tab gets its text from ApplyTexts, which finds it through the page's object
            // name.
            TC_Settings->addTab(page, QString());
            break;
        case K::Column: newColumn(); break;
        case K::Group: {
            auto* g = new QGroupBox(page);
            g->setObjectName(QLatin1String(it.Name));
            // The controls are created as children of the page, but adding their row to this
            // layout makes the group box their parent. Lookups by name still work, since findChild
            // searches through all levels.
            box = new QVBoxLayout(g);
            box->setContentsMargins(6, 2, 6, 4);
            box->setSpacing(2);
            pageLayout->addWidget(g);
            break;
        }
        case K::Check: row(check(it.Name)); break;
        // The position count() - 1 is that of the row's closing stretch. After a LabelList row of
        // label, list and stretch the count is 3, so the box is inserted at 2: right beside the
        // list and not at the far edge.
        case K::CheckBeside: lastRow->insertWidget(lastRow->count() - 1, check(it.Name)); break;
        case K::Indented: row(check(it.Name), nullptr, 20); break;
        case K::LabelEdit: row(named(new QLabel(page), it.Name), edit(QLatin1String(it.Field), 60)); break;
        case K::LabelList: row(named(new QLabel(page), it.Name), list(it.Field)); break;
        case K::CheckList: row(check(it.Name), list(it.Field)); break;
        case K::CheckListBelow:
            row(check(it.Name));
            row(list(it.Field), nullptr, 20);
            break;
        case K::Triple: {
            auto* h = new QHBoxLayout;
            h->addWidget(named(new QLabel(page), it.Name));
            // The stem and the part together make the field's name, for example
            // E_DSPsFromPositionBeat, and the model finds the text under it. Beat is the one part
            // beginning with B and gets the narrow field of 24 pixels; the others get 40.
            for (const char* part : {"Measure", "Beat", "Ticks"})
                h->addWidget(edit(QLatin1String(it.Field) + QLatin1String(part), part[0] == 'B' ? 24 : 40));
            h->addStretch();
            box->addLayout(h);
            lastRow = h;
            break;
        }
        case K::Headings: {
            // The headings stand over the grid's columns (AlignGridHeadings places them).
            auto* h = new QWidget(page);
            h->setObjectName(QLatin1String(it.Name));
            h->setFixedHeight(18);
            for (const char* n : {"L_HeadingUse", "L_HeadingDefault", "L_HeadingPort", "L_HeadingModel"})
                named(new QLabel(h), n);
            box->addWidget(h);
            break;
        }
        case K::Grid: {
            auto* t = new QTableWidget(page);
            t->setObjectName(QLatin1String(it.Name));
            t->horizontalHeader()->hide();
            t->verticalHeader()->hide();
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setFocusPolicy(Qt::NoFocus);
            t->setWordWrap(false);
            t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            if (!qstrcmp(it.Name, "ASG_MidiOutputs")) {
                ASG_MidiOutputs = t;
                t->setColumnCount(4);
                // The port column takes what the others leave: the grid fits its
                // width and never needs to scroll sideways.
                t->horizontalHeader()->setMinimumSectionSize(24);
                for (int c : {0, 1}) {
                    t->setColumnWidth(c, 26);
                    t->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
                }
                t->setColumnWidth(3, 190);
                t->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Fixed);
                t->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
                t->setTextElideMode(Qt::ElideMiddle);
                // The headings are separate labels above the grid, so eventFilter has to move them
                // when the grid is resized, shown or laid out again.
                t->installEventFilter(this);
            } else {
                (it.Name[4] == 'M' ? ASG_MotifAudioRouting : ASG_Integra7AudioRouting) = t;
                t->setColumnCount(2);
                t->setRowCount(16);
                t->setColumnWidth(0, 130);  // "Midi channel 16" whole
                t->setColumnWidth(1, 166);
                t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
                t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                // Scrolling by whole rows completes what FitWholeRows does for the height: neither
                // the first nor the last visible row is cut.
                t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
                for (int r = 0; r < 16; ++r) {
                    // ApplyTexts writes the channel's text into this item without a null test, so
                    // each of the 16 rows must have one.
                    t->setItem(r, 0, new QTableWidgetItem);
                    auto* c = new QComboBox(t);
                    // Rows of 22 pixels, or what the style's drop-down needs.
                    t->setRowHeight(r, std::max(22, c->sizeHint().height()));
                    t->setCellWidget(r, 1, c);
                    // Both audio grids share the handler below; the flag, captured by value, tells
                    // it which of State's two arrays the row belongs to.
                    const bool motif = t == ASG_MotifAudioRouting;
                    connect(c, &QComboBox::textActivated, this, [this, motif, r](const QString& text) {
                        if (m_showing) return;
                        (motif ? State.MotifAudio : State.Integra7Audio)[size_t(r)] = text;
                    });
                }
            }
            if (t == ASG_MidiOutputs) {
                box->addWidget(t);
            } else {
                // The grid shows whole rows only: it sits in a holder that takes
                // the room there is and is cut to the rows that fit (FitWholeRows).
                t->setParent(nullptr);
                auto* holder = new QWidget(page);
                holder->setObjectName(QLatin1String(it.Name) + QLatin1String("Holder"));
                t->setParent(holder);
                // Room for at least four rows and the frame: with rows of 22 pixels and a frame 1
                // pixel wide that is 4 * 22 + 2 = 90. The row heights must be set by now, as they
                // are read here.
                holder->setMinimumHeight(4 * t->rowHeight(0) + 2 * t->frameWidth());
                // The holder has no layout, so the grid does not follow its size by itself.
                // eventFilter calls FitWholeRows when the holder is resized.
                holder->installEventFilter(this);
                box->addWidget(holder, 1);
            }
            break;
        }
        }
    }
    // Each tab's groups stand at the top of their column; a grid takes the room there is.
    for (int t = 0; t < TC_Settings->count(); ++t) {
        QLayout* l = TC_Settings->widget(t)->layout();
        // The search goes down through groups and holders, so a grid is found wherever it stands
        // on the page. On such a tab a stretch at the end of the column would compete with the
        // grid for the free height.
        if (!l || TC_Settings->widget(t)->findChild<QTableWidget*>()) continue;
        for (int c = 0; c < l->count(); ++c)
            if (auto* column = qobject_cast<QVBoxLayout*>(l->itemAt(c)->layout())) column->addStretch(1);
    }
    auto* lyricsFont = new QPushButton(this);
    // ApplyTexts looks this button up by name and sets its text without a null test, so it has to
    // exist although it is not shown. Its entry in kHiddenByDesign keeps ShowState from making it
    // visible.
    lyricsFont->setObjectName(QStringLiteral("Btn_LyricsFont"));
    lyricsFont->hide();

    auto* buttons = new QHBoxLayout;
    auto* english = new QCheckBox(this);
    english->setObjectName(QStringLiteral("CB_SwitchToEnglish"));
    // This box is outside Layout(), since it belongs to the dialog and not to a tab. Its click
    // changes State and shows the message; the texts on the screen stay, because neither
    // ApplyTexts nor ShowState is called.
    connect(english, &QCheckBox::clicked, this, [this](bool on) {
        if (m_showing) return;
        if (const auto msg = CheckBoxClick(State, QStringLiteral("CB_SwitchToEnglish"), on)) Message(*msg);
    });
    buttons->addWidget(english);
    buttons->addStretch();
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    outer->addLayout(buttons);
    connect(Btn_OK, &QPushButton::clicked, this, &TOptionsForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TOptionsForm::Btn_CancelClick);
    // The client area as designed; the main window's layout is never
    // scaled, so this is also its scaled size.
    setFixedSize(500, 290);
}

// Finds each entry's widget by its name and tries the types in turn: tab page, group box, check
// box, label. Entries that are none of these, such as the grids, are passed over. The buttons and
// grid items further down are used without a null test, so BuildControls must have run before.
void TOptionsForm::ApplyTexts()
{
    const bool german = ctx.german();
    setWindowTitle(german ? QStringLiteral("Einstellungen ") : QStringLiteral(" Options"));
    for (const Item& it : Layout()) {
        // A Column entry only steers the layout and has no widget to label.
        if (it.Kind == K::Column) continue;
        const QString text = textOf(it, german);
        if (it.Kind == K::Tab) {
            TC_Settings->setTabText(TC_Settings->indexOf(findChild<QWidget*>(QLatin1String(it.Name))), text);
        } else if (auto* g = findChild<QGroupBox*>(QLatin1String(it.Name))) {
            g->setTitle(text);
        } else if (auto* c = findChild<QCheckBox*>(QLatin1String(it.Name))) {
            c->setText(text);
        } else if (auto* l = findChild<QLabel*>(QLatin1String(it.Name))) {
            l->setText(text);
        }
    }
    // The heading labels are created in the Headings case and have no entries of their own in
    // Layout(), so their texts are set from this list.
    const std::pair<const char*, QString> more[] = {
        {"L_HeadingUse", tr2(german, QStringLiteral("B"), QStringLiteral("U"))},
        {"L_HeadingDefault", QStringLiteral("D")},
        {"L_HeadingPort", tr2(german, QStringLiteral("MIDI-Port"), QStringLiteral("MIDI output"))},
        {"L_HeadingModel", tr2(german, QStringLiteral("Instrument auswählen"), QStringLiteral("Select instrument"))},
    };
    for (const auto& [name, text] : more)
        if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->setText(text);
    findChild<QPushButton*>(QStringLiteral("Btn_LyricsFont"))->setText(tr2(german, QStringLiteral("Schrift"), QStringLiteral("Font")));
    findChild<QCheckBox*>(QStringLiteral("CB_SwitchToEnglish"))
        ->setText(tr2(german, QStringLiteral("Menüs und Texte in Englisch"), QStringLiteral("Menues and text in english")));
    Btn_OK->setText(QStringLiteral("OK"));
    Btn_Cancel->setText(tr2(german, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    // Rows count from 0 and channels from 1: row 0 is labelled 1 and row 15 is labelled 16.
    for (QTableWidget* t : {ASG_MotifAudioRouting, ASG_Integra7AudioRouting})
        for (int r = 0; r < 16; ++r)
            t->item(r, 0)->setText(tr2(german, QStringLiteral("Midikanal "), QStringLiteral("Midi channel ")) +
                                   QString::number(r + 1));
}

// ---------------------------------------------------------------------------
// State to controls

void TOptionsForm::ShowState()
{
    // While the flag is set, the handlers that test it ignore the signals caused here. It is a
    // plain bool and not a counter: a ShowState called by code that has set the flag itself would
    // clear it too early.
    m_showing = true;
    for (const auto& [name, c] : State.Controls) {
        // State.c() creates an entry for any name it is asked for, so a name without a widget is
        // possible and is skipped. The other way round, a widget without an entry keeps the look
        // it has.
        QWidget* w = findChild<QWidget*>(name);
        if (!w) continue;
        // A page is shown or hidden through its tab, because the tab widget itself decides which
        // page is visible; calling setVisible on a page would interfere with that. The continue
        // therefore skips the generic calls below, so Enabled has no effect on a tab.
        const int tab = TC_Settings->indexOf(w);
        if (tab >= 0) {
            TC_Settings->setTabVisible(tab, c.Visible);
            continue;
        }
        w->setVisible(c.Visible);
        w->setEnabled(c.Enabled);
        if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(c.Checked);
        // setText moves the cursor to the end and discards the undo history. Comparing first
        // leaves the field alone while the user types in its middle and State already holds the
        // same text.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text() != c.Text) e->setText(c.Text);
    }
    // The lists come after the loop, so for a list's box the ListState decides, even if Controls
    // has an entry of the same name.
    showList(CB_MidiInput, State.MidiInput);
    showList(CB_MidiOutput, State.MidiOutput);
    showList(CB_Instrument, State.Instrument);
    showList(CB_RolandSCDefaultMapIdx, State.RolandSCDefaultMapIdxList);
    showList(CB_YamahaAutoVocalHarmonyIdx, State.VocalHarmonySlots);
    ShowGrid();
    ShowAudioGrids();
    m_showing = false;
}

// Replaces the cell widgets of the outputs grid to match State.Rows. The handlers capture the row
// number, which must stay a valid index into Rows as long as the widgets live; ShowGrid therefore
// calls this when the number of rows or a port name has changed. Ticks and chosen models are not
// set here but by ShowGrid directly afterwards.
void TOptionsForm::RebuildGridRows()
{
    ASG_MidiOutputs->clearContents();
    ASG_MidiOutputs->setRowCount(int(State.Rows.size()));
    QStringList models;
    for (const TInstrument& m : InstrumentArray) models << QLatin1String(m.Name);
    for (int r = 0; r < int(State.Rows.size()); ++r) {
        auto* use = new QCheckBox(ASG_MidiOutputs);
        // A tick can affect more than its own row, for instance whether a model may be chosen, so
        // the model's rule runs first and the whole state is shown after it.
        connect(use, &QCheckBox::clicked, this, [this, r](bool on) {
            if (m_showing) return;
            GridCheckBoxClick(State, r, on);
            ShowState();
        });
        auto* def = new QRadioButton(ASG_MidiOutputs);
        // The buttons share one parent, so Qt would treat them as one exclusive group and refuse
        // to clear the set one. Which row is the default is decided in State, and ShowGrid must be
        // able to show that no row is.
        def->setAutoExclusive(false);
        connect(def, &QRadioButton::clicked, this, [this, r](bool on) {
            if (m_showing) return;
            // Without exclusion a click on the button already set clears it, and on is false.
            // State is left as it was then, and ShowState sets the button again, so a click cannot
            // take the default away.
            if (on) GridRadioButtonClick(State, r);
            ShowState();
        });
        auto* model = new QComboBox(ASG_MidiOutputs);
        model->setMaxVisibleItems(16);
        model->addItems(models);
        connect(model, &QComboBox::textActivated, this, [this, r](const QString& text) {
            if (m_showing) return;
            GridModelEditDone(State, r, text);
            ShowState();
        });
        auto* port = new QTableWidgetItem(State.Rows[size_t(r)].Port);
        port->setFlags(Qt::ItemIsEnabled);
        port->setToolTip(State.Rows[size_t(r)].Port);
        // The narrow columns' boxes stand in their middle.
        use->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 6px; }"));
        def->setStyleSheet(QStringLiteral("QRadioButton { margin-left: 6px; }"));
        ASG_MidiOutputs->setCellWidget(r, 0, use);
        ASG_MidiOutputs->setCellWidget(r, 1, def);
        ASG_MidiOutputs->setItem(r, 2, port);
        ASG_MidiOutputs->setCellWidget(r, 3, model);
        // A row is as high as its drop-down needs.
        ASG_MidiOutputs->setRowHeight(r, std::max(ASG_MidiOutputs->rowHeight(r), model->sizeHint().height() + 2));
    }
    // The grid, and with it the window, is wide enough for the longest port
    // name, up to the screen's width; past that the name is elided and its
    // hint holds it whole.
    int port = 0;
    // The widest port name decides, with 8 pixels to spare; without rows the port part stays 0.
    for (const auto& row : State.Rows)
        port = std::max(port, ASG_MidiOutputs->fontMetrics().horizontalAdvance(row.Port) + 8);
    // An example: columns of 26 and 26, a name of 300 plus 8, the model column of 190, a frame of
    // 1 on each side and a scroll bar of 16 make 26 + 26 + 308 + 190 + 2 + 16 = 568. The scroll
    // bar is counted whether it shows or not, so its appearance does not narrow the port column
    // below the name.
    int wide = ASG_MidiOutputs->columnWidth(0) + ASG_MidiOutputs->columnWidth(1) + port +
               ASG_MidiOutputs->columnWidth(3) + 2 * ASG_MidiOutputs->frameWidth() +
               style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ASG_MidiOutputs);
    // With 560 pixels available on the screen the limit is 480. The other columns are fixed, so
    // the port column, the one that stretches, gives way.
    if (const QScreen* screen = this->screen()) wide = std::min(wide, screen->availableGeometry().width() - 80);
    ASG_MidiOutputs->setMinimumWidth(std::max(0, wide));
    AlignGridHeadings();
}

// Places the four heading labels over the grid's columns. It reads the grid's present geometry, so
// it has to run again after each change of the layout; RebuildGridRows calls it directly and
// eventFilter through the event loop.
void TOptionsForm::AlignGridHeadings()
{
    QWidget* row = findChild<QWidget*>(QStringLiteral("L_MidiOutputsHeadings"));
    if (!row || !ASG_MidiOutputs) return;
    const char* names[] = {"L_HeadingUse", "L_HeadingDefault", "L_HeadingPort", "L_HeadingModel"};
    for (int c = 0; c < 4; ++c) {
        auto* l = row->findChild<QLabel*>(QLatin1String(names[c]));
        if (!l) continue;
        // The heading row and the grid's viewport are not parent and child, so the column's left
        // edge is mapped up to the window they share and from there down into the row. This
        // includes the grid's frame and the group's margins without naming them.
        const QPoint at = ASG_MidiOutputs->viewport()->mapTo(row->window(), QPoint(ASG_MidiOutputs->columnViewportPosition(c), 0));
        const int x = row->mapFrom(row->window(), at).x();
        const int w = ASG_MidiOutputs->columnWidth(c);
        // A heading longer than its column may extend past it, so that its text is not cut.
        l->setGeometry(x, 0, std::max(w, l->sizeHint().width()), row->height());
        l->setAlignment(c < 2 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // The two narrow headings get exactly the column's width again. They are centred, and in a
        // label wider than the column the letter would stand to the right of the boxes below it.
        if (c < 2) l->setGeometry(x, 0, w, row->height());
    }
}

void TOptionsForm::ShowGrid()
{
    // The rows are kept as long as their number and the port names match. This matters for the
    // handlers: a click in a cell ends in ShowState, and a rebuild on each call would replace the
    // widget whose signal is still being handled.
    bool same = ASG_MidiOutputs->rowCount() == int(State.Rows.size());
    for (int r = 0; same && r < ASG_MidiOutputs->rowCount(); ++r)
        same = ASG_MidiOutputs->item(r, 2) && ASG_MidiOutputs->item(r, 2)->text() == State.Rows[size_t(r)].Port;
    if (!same) RebuildGridRows();
    QStringList models;
    for (const TInstrument& m : InstrumentArray) models << QLatin1String(m.Name);
    for (int r = 0; r < int(State.Rows.size()); ++r) {
        const RoutingRow& row = State.Rows[size_t(r)];
        gridUse(r)->setChecked(row.Used);
        radioOf(gridDefault(r))->setChecked(row.Default);
        // A row not in use has the model "-", which is not in the instrument list; showChoice adds
        // it as the first entry for as long as it is the value.
        showChoice(gridModel(r), models, row.Model);
        // A model can be chosen only in a row that is in use, and not while the grid as a whole is
        // disabled.
        gridModel(r)->setEnabled(row.Used && State.GridEnabled);
    }
    ASG_MidiOutputs->setEnabled(State.GridEnabled);
}

void TOptionsForm::ShowAudioGrids()
{
    const QStringList integra = Integra7AudioChoices();
    // The Motif choices depend on the instrument chosen in the window, so the ShowState after a
    // change of instrument exchanges them. A routing text the new model does not offer is still
    // shown, as an extra first entry, and is not replaced silently.
    const QStringList motif = MotifAudioChoices(State.Instrument.current());
    for (int r = 0; r < 16; ++r) {
        showChoice(qobject_cast<QComboBox*>(ASG_Integra7AudioRouting->cellWidget(r, 1)), integra,
                   State.Integra7Audio[size_t(r)]);
        auto* m = qobject_cast<QComboBox*>(ASG_MotifAudioRouting->cellWidget(r, 1));
        showChoice(m, motif, State.MotifAudio[size_t(r)]);
        // Without a chosen model the cell is plain text.
        m->setEditable(State.Instrument.Index < 0);
    }
}

// These three give null for a row without cell widgets. ShowGrid uses their results without a
// test, which holds because it has just matched the rows to State.Rows.
QCheckBox* TOptionsForm::gridUse(int row) const { return qobject_cast<QCheckBox*>(ASG_MidiOutputs->cellWidget(row, 0)); }
QWidget* TOptionsForm::gridDefault(int row) const { return ASG_MidiOutputs->cellWidget(row, 1); }
QComboBox* TOptionsForm::gridModel(int row) const { return qobject_cast<QComboBox*>(ASG_MidiOutputs->cellWidget(row, 3)); }

// ---------------------------------------------------------------------------
// Opening, OK, Cancel

void TOptionsForm::setVisible(bool visible)
{
    // show() and exec() both pass through here, so opening the hidden window always starts from
    // the program's present settings, and what a cancelled visit left in State is gone. A window
    // already visible is not refilled, since that would throw away the user's entries; m_filling
    // stops a nested call while the filling is under way.
    if (visible && !isVisible() && !m_filling) FillFromMain();
    QDialog::setVisible(visible);
}

void TOptionsForm::FillFromMain()
{
    m_filling = true;
    OptionsSources src;
    // Without a player both pointers stay null, the default of OptionsSources.
    if (ctx.Player) {
        src.Inputs = &ctx.Player->MidiInDeviceList;
        src.Outputs = &ctx.Player->MidiOutDeviceList;
    }
    // The callback is tested before the call; when none is set, the program counts as not playing.
    src.Playing = ctx.IsPlaying && ctx.IsPlaying();
    FillOptions(State, ctx, src);
    ShowState();
    // ShowState has just cleared the flag, and setValue emits valueChanged. Without the flag,
    // opening the window would write the font size back to the settings, and a stored 80 would
    // even become 72, the top of the box's range.
    m_showing = true;
    LyricsFontSizePicker->setValue(ctx.settings.LyricsFontSize);
    // The box is not editable, so a stored font name that is not in its list leaves the selection
    // as it was.
    LyricsFontNamePicker->setCurrentText(ctx.settings.LyricsFontName);
    m_showing = false;
    TC_Settings->setCurrentIndex(0);
    m_filling = false;
}

void TOptionsForm::EnableOutputs(bool enabled)
{
    // The qualifier is needed: inside the class the bare name would find this method itself and
    // not the model's function.
    vlx::EnableOutputs(State, enabled);
    // A hidden window is filled anew at its next opening.
    if (isVisible()) ShowState();
}

void TOptionsForm::Message(const QString& text)
{
    // Messages go through the main window's prompt callback; when none is set, the text is
    // dropped.
    if (main.Prompts.ShowMessage)
        main.Prompts.ShowMessage(text);
}

// Gives ApplyOptions its access to the windows as a set of callbacks, so the applying code works
// without knowing any widget. The lambdas capture this, so the host must not outlive the dialog;
// Btn_OKClick keeps it as a local variable.
OptionsHost TOptionsForm::MakeHost()
{
    OptionsHost h;
    h.ShowMessage = [this](const QString& t) { Message(t); };
    // What the main window has of the routing display, the effect panel and
    // the song's labels; parts it does not have yet are left alone.
    h.ShowRouting = [this](const RoutingDisplay& d) {
        if (auto* p = main.findChild<QWidget*>(QStringLiteral("Panel_MidiRouting"))) p->setVisible(d.PanelVisible);
        // The labels show the active strip's route, as choosing a route does.
        const int active = ctx.mixer.ActiveMidiIndex;
        // Strips are numbered 0 to 15. For any other index, such as -1 when no strip is active,
        // the label names the main instrument and its hint below stays empty.
        const QString label = active >= 0 && active < 16 ? RoutingLabelText(ctx, active) : d.MainInstrument;
        if (auto* l = main.findChild<QLabel*>(QStringLiteral("L3_ActiveInstrument"))) {
            // The instrument label and the routing panel take turns: one is visible exactly when
            // the other is not.
            l->setVisible(!d.PanelVisible);
            l->setText(label);
        }
        if (auto* l = main.findChild<QLabel*>(QStringLiteral("L_MidiRouting"))) {
            l->setText(label);
            l->setToolTip(active >= 0 && active < 16 ? RoutingLabelHint(ctx, active) : QString());
        }
        if (main.Panel_Controllers) main.Panel_Controllers->setFixedHeight(d.ControllerPanelHeight);
        TMainForm::EnableItem(main.MMF_MP3Export->menuAction(), d.AudioExport);
        TMainForm::EnableItem(main.MMF_WavExport->menuAction(), d.AudioExport);
        if (auto* a = main.findChild<QAction*>(QStringLiteral("MME_RolandInsertFX"))) {
            a->setEnabled(d.RolandInsertFxEnabled);
            a->setVisible(d.RolandInsertFxVisible);
        }
    };
    h.RestoreLostConnections = [this] { return main.RestoreLostConnections(); };
    h.HideSoundBrowsers = [this] {
        // Goes through the sound sets and not through the open windows. A browser that has no
        // window is passed over, and hiding one twice does no harm if two codes lead to the same
        // class.
        for (int code = 0; code < kSoundSetCount; ++code)
            if (QWidget* w = main.window(QLatin1String(soundSetInfo(browserCodeFor(code)).BrowserClass))) w->hide();
    };
    h.IntelligentTransposeChanged = [this](bool on) {
        if (auto* p = main.findChild<QWidget*>(QStringLiteral("Panel_ITModes"))) p->setVisible(on);
    };
    // The shown lyrics move between the lyrics window and the main window's panel.
    h.LyricsExtraWindowChanged = [this](bool on) {
        TLyricsView* v = main.Lyrics;
        // Without shown lyrics there is nothing to move between the two places.
        if (!v || !v->LyricsShown() || !v->LyricsForm) return;
        if (on) {
            v->LyricsForm->ShowAtStoredPlace(main.frameGeometry());
            v->DisplayPanel->hide();
        } else {
            // Closed by the switch, not by the user: the lyrics button stays on.
            const std::function<void()> closed = v->LyricsForm->OnClosed;
            // The callback is taken out just for this close() and put back afterwards, so a later
            // close by the user is reported again. The copy has to be made before the member is
            // emptied.
            v->LyricsForm->OnClosed = nullptr;
            v->LyricsForm->close();
            v->LyricsForm->OnClosed = closed;
            v->DisplayPanel->show();
            v->DisplayPanel->raise();
        }
    };
    // The chord names in the other language: the lyrics read again, in the
    // song's text transposition, the highlight where the position bar stands.
    h.RereadLyrics = [this] {
        TLyricsView* v = main.Lyrics;
        if (!v) return;
        // The text is read first and highlighted afterwards, since the highlight belongs to the
        // newly read lyrics. Without a Position callback they stay unmarked.
        v->ReadAndShowLyrics();
        if (v->Position) v->ShowTBLyrics(v->Position());
    };
    // The panels themselves are placed by the main window's effect panel when
    // the dialog is accepted, with the same layout a start and a song open
    // give them; here only the effect windows the new settings no longer serve go.
    h.ArrangeEffectPanel = [this](const EffectPanelArrangement& a) {
        // A part EQ window that effect editing no longer serves goes.
        if (ctx.effectWindows) {
            // The first route is the main output, so its instrument decides which part EQ windows
            // stay; with no routes, 0 is passed instead.
            HideInapplicablePartEqWindows(*ctx.effectWindows,
                                          {ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue,
                                           ctx.settings.AutoSysex, ctx.settings.YamahaDSPsEnabled,
                                           ctx.settings.MotifDSPsEnabled});
            const bool masterEqFx = ctx.settings.MotifMasterEQFX;
            // The predicate refers to the caller's arrangement by reference, so Hide has to be
            // finished with it when it returns. The master setting is copied beforehand, so the
            // inner lambda needs no access to the dialog.
            ctx.effectWindows->Hide([&a, masterEqFx](EffectModelId model, EffectWindowKind kind) {
                return ArrangementHidesWindow(a, masterEqFx, model, kind);
            });
        }
    };
    h.RefreshRoutedChannel = [this](int, int code) {
        // The channel number is not needed here: the browser window depends on the sound-set code
        // alone.
        main.ensureWindow(QLatin1String(soundSetInfo(browserCodeFor(code)).BrowserClass));
    };
    h.DiscardSongWindows = [this] {
        const bool german = ctx.german();
        main.L_FileName->setText(tr2(german, QStringLiteral("... Midifile wurde entfernt ..."),
                                     QStringLiteral("... Midifile discarded ...")));
        for (int s = 0; s < 16; ++s) {
            // Slider and number are set separately, as either pointer can be null without the
            // other. Both end at 100, so the shown number matches the slider.
            if (TCustomTrackBar* tb = main.Sliders.TB_Volume[size_t(s)]) {
                tb->setEnabled(true);
                tb->setValue(100);
            }
            if (QLabel* l = main.L_VolumeValue[size_t(s)]) l->setText(QStringLiteral("100"));
        }
        main.SongTakenOff();
    };
    h.AskAboutChangedSong = [this] { return main.AskAboutChangedSong(); };
    return h;
}

void TOptionsForm::Btn_OKClick()
{
    // A change the loaded song cannot follow takes it off: unsaved work is
    // asked about (after the messages that say why) before anything is
    // applied. Cancel keeps the old model, the song and every setting, and
    // the window stays open.
    const OptionsHost host = MakeHost();
    setCursor(Qt::WaitCursor);
    const OptionsApplyResult r = ApplyOptions(State, ctx, host);
    // The normal cursor returns before the outcome is looked at, so a window that stays open for
    // correction does not keep the wait cursor.
    unsetCursor();
    if (r.Applied) accept();  // a failed check keeps the window open for correction
}

void TOptionsForm::Btn_CancelClick() { reject(); }

void TOptionsForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) Btn_CancelClick();
    QDialog::keyReleaseEvent(event);
}

// Cuts the grid to the whole rows that fit its holder. With a holder 210 pixels high, a frame of 2
// and rows of 22, (210 - 2) / 22 gives 9 rows and a height of 9 * 22 + 2 = 200; the last 10 pixels
// stay empty. The height of row 0 stands for all, so the rows must be equally high.
void TOptionsForm::FitWholeRows(QTableWidget* grid)
{
    QWidget* holder = grid ? grid->parentWidget() : nullptr;
    // An empty grid has to be left out: clamp would get a lower bound of 1 above an upper bound of
    // 0, which is undefined.
    if (!holder || grid->rowCount() == 0) return;
    const int frame = 2 * grid->frameWidth();
    const int row = grid->rowHeight(0);
    const int rows = std::clamp((holder->height() - frame) / std::max(1, row), 1, grid->rowCount());
    grid->setGeometry(0, 0, holder->width(), rows * row + frame);
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Text fields and the outputs grid are filtered here too, so the comparison with the grids'
    // parents picks out the two holders.
    if (event->type() == QEvent::Resize)
        for (QTableWidget* t : {ASG_MotifAudioRouting, ASG_Integra7AudioRouting})
            if (t && watched == t->parentWidget()) FitWholeRows(t);
    // The filter sees the event before the grid does, when the columns still have their old
    // widths. The queued call runs from the event loop, after the grid has laid itself out.
    if (watched == ASG_MidiOutputs && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                       event->type() == QEvent::LayoutRequest))
        QMetaObject::invokeMethod(this, [this] { AlignGridHeadings(); }, Qt::QueuedConnection);
    // Handled as the focus arrives, so the text kept is the one from before the first keystroke.
    if (event->type() == QEvent::FocusIn && watched->objectName() == QLatin1String("E_VirtualSynthDelay"))
        VirtualSynthDelayEnter(State);
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Lyrics font: stored at once, also when the window is cancelled.

void TOptionsForm::LyricsFontSizeSelected(int size)
{
    // The spin box also reports values set by the program, as FillFromMain does at each opening;
    // those must not be stored again.
    if (m_showing) return;
    ctx.settings.LyricsFontSize = size;
    ctx.settings.WriteIntToUserRegistry(QStringLiteral("LyricsFontSize"), size);
    if (QWidget* lyrics = main.window(QStringLiteral("TLyricsForm")))
        if (auto* memo = lyrics->findChild<QWidget*>(QStringLiteral("MyMemo"))) {
            // Starts from a copy of the memo's own font, so its family survives the change of
            // size. The change becomes visible with setFont, and only if the lyrics window and its
            // memo exist; otherwise the stored value is all that changes.
            QFont f = memo->font();
            f.setPointSize(size);
            f.setBold(true);
            memo->setFont(f);
        }
}

// The counterpart for the family: the name goes to the settings in memory and to the stored ones,
// and the memo's font is then changed with its size kept.
void TOptionsForm::LyricsFontNameSelected(const QString& name)
{
    if (m_showing) return;
    ctx.settings.LyricsFontName = name;
    ctx.settings.WriteStrToUserRegistry(QStringLiteral("LyricsFontName"), name);
    if (QWidget* lyrics = main.window(QStringLiteral("TLyricsForm")))
        if (auto* memo = lyrics->findChild<QWidget*>(QStringLiteral("MyMemo"))) {
            QFont f = memo->font();
            f.setFamily(name);
            f.setBold(true);
            memo->setFont(f);
        }
}

}  // namespace vlx
