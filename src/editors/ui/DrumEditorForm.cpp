// The drum editor window: its controls, loading a part, the kit and rows of
// the page, the column headers, the page switch, reset, channel solo and the
// channel-10 switch. The row handlers are in DrumEditorRows.cpp, the remap
// popup in DrumEditorRemap.cpp.
#include "editors/ui/DrumEditorForm.h"
#include "controls/ui/ActiveWindow.h"

#include "controls/CursorService.h"
#include "controls/ui/CustomTrackBar.h"
#include "controls/ui/OwnedKeys.h"
#include "core/Lang.h"
#include "core/LoadFinishing.h"
#include "core/SongDocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace vlx {

namespace {

// These are full ARGB values, but the style sheets are given only the lower six hex digits:
// TDrumLabel::setColor and LightPeaks mask the alpha byte away.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kPeakDark = 0xFF822828;
constexpr QRgb kPeakLit = 0xFFC7D8D2;
constexpr int kTopHeight = 77;
// Row r starts at y = 2 + 23 * r inside the middle panel. The last row, 19, starts at 439 and its
// 17 pixel labels end at 456, just inside the panel's height of 459.
constexpr int kRowPitch = 23;
constexpr int kWidth = 429;       // the client area
constexpr int kPanelWidth = 430;  // the top and middle panels, one pixel wider
constexpr int kBottomHeight = 22;

// The client height follows the notes; the bottom panel stays at the bottom edge.
void setClientHeight(QWidget* w, int height)
{
    // The size is fixed, so the user cannot resize the window. The bottom panel is found by its
    // object name among the direct children: renaming it or nesting it deeper would leave it at
    // its old height. At a height of 556 it is moved to 534.
    w->setFixedSize(kWidth, height);
    if (auto* bottom = w->findChild<QWidget*>(QStringLiteral("Panel_Bottom"), Qt::FindDirectChildrenOnly))
        bottom->move(0, height - kBottomHeight);
}

// One slot per part, indexed 0 to 2; callers check the part before indexing. A QPointer turns null
// when its window is destroyed, so a slot can be tested and filled again without any clean-up by
// the window.
std::array<QPointer<TDrumEditorForm>, 3>& windows()
{
    static std::array<QPointer<TDrumEditorForm>, 3> w;
    return w;
}

}  // namespace

TDrumLabel::TDrumLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text, int tag)
    : QLabel(text, parent), fTag(tag)
{
    setObjectName(name);
    setGeometry(geometry);
    setColor(kBlack);
}

// The colour is written as six zero-padded hex digits: black gives "#000000", where an unpadded 0
// would not be a valid colour. The call replaces the label's whole style sheet, so it would wipe
// the background that the peak marks get through theirs.
void TDrumLabel::setColor(QRgb argb)
{
    fColor = argb;
    setStyleSheet(QStringLiteral("color: #%1;").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

void TDrumLabel::mousePressEvent(QMouseEvent* e)
{
    emit pressed(this, e->button(), e->position().toPoint());
    QLabel::mousePressEvent(e);
}

// Qt delivers the second press of a double click here. QWidget's base handler then passes it on to
// mousePressEvent, so `pressed` follows `doubleClicked` and two quick clicks on Solo still count
// as two.
void TDrumLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit doubleClicked(this);
    QLabel::mouseDoubleClickEvent(e);
}

// Builds the controls once and hooks them to the song's notifier, but fills in nothing of a
// channel: that is the work of Load, which can run again on the same window. `partIndex` counts
// from 0, while Config.Part counts from 1.
TDrumEditorForm::TDrumEditorForm(SongDocument& d, int part, DrumEditorServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), Config(DrumPartConfigOf(part)), doc(d), svc(std::move(services)),
      partIndex(Config.Part - 1)
{
    setObjectName(QString::fromLatin1(Config.SettingsName));
    setWindowTitle(QString::fromLatin1(Config.Caption));
    // Its keys are told by their code alone, whatever the modifier; all the
    // others go on to the program's keyboard.
    OwnKeys(*this, TOwnedKeyTable{{Qt::Key_Return, {}, true},
                                  {Qt::Key_Enter, {}, true},
                                  {Qt::Key_Escape, {}, true},
                                  {Qt::Key_Up, {}, true},
                                  {Qt::Key_Down, {}, true}});
    // A starting size that Load replaces. It has to be set before the bottom panel is made,
    // because that panel is placed by height(): 556 - 22 = 534.
    setFixedSize(kWidth, 556);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x8C, 0x93, 0x9A));
    setPalette(pal);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel_Top"));
    top->setGeometry(0, 0, kPanelWidth, kTopHeight);
    top->setAutoFillBackground(true);
    QPalette topPal = pal;
    topPal.setColor(QPalette::Window, QColor(0x4A, 0x50, 0x58));
    top->setPalette(topPal);
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel_Middle"));
    middle->setGeometry(0, kTopHeight, kPanelWidth, 459);
    auto* bottom = Panel_Bottom = new QWidget(this);
    // setClientHeight looks the panel up by this exact name.
    bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    bottom->setGeometry(0, height() - kBottomHeight, Config.Part == 1 ? 430 : 429, kBottomHeight);
    bottom->setAutoFillBackground(true);
    bottom->setPalette(topPal);
    // It holds nothing and, like the header panel, takes its own releases:
    // they do not give the focus back to the main window.
    BuildHeader(top);
    BuildRows(middle);
    BuildRemapPopup();

    SongNotifier& n = doc.notifier();
    // A new song only marks the window. The mark makes OpenDrumEditor call Load, and until then
    // NotesRecounted returns at once and does not rebuild the rows for a song the window was not
    // loaded for.
    links.push_back(connect(&n, &SongNotifier::songReplaced, this, [this] { Stale = true; }));
    // A hidden window skips these changes; Reopen catches up on them before the window is shown
    // again.
    links.push_back(connect(&n, &SongNotifier::tracksChanged, this, [this](const QList<int>&) {
        if (isVisible()) RefreshFromSong();
    }));
    // Unlike track changes, this one is followed while hidden too. Other strips are ignored, and a
    // window without a channel holds 16, which no strip from 0 to 15 matches.
    links.push_back(connect(&n, &SongNotifier::channelStateChanged, this, [this](int strip) {
        if (strip != DrumMidiChannel) return;
        SetSoloLabel();
        NotesRecounted();
    }));
    // Creating the window changes nothing of the song.
}

TDrumEditorForm::~TDrumEditorForm()
{
    // Qt itself would cut these connections only in the QObject destructor, when the members of
    // this class are already gone. Cutting them first keeps a late song signal from running a
    // lambda on a half-destroyed window.
    for (const QMetaObject::Connection& c : links) disconnect(c);
}

void TDrumEditorForm::BuildHeader(QWidget* top)
{
    const bool de = svc.German;
    // The second and third parts' windows draw the kit name a little lower and flatter.
    const QRect kitName = Config.Part == 1 ? QRect(10, 10, 410, 32) : QRect(10, 12, 410, 28);
    L_DrumSetName = new TDrumLabel(top, QStringLiteral("L_DrumSetName"), kitName, QStringLiteral("DrumSet Name"));
    L_DrumSetName->setColor(kSilver);
    L_DrumSetName->setAlignment(Qt::AlignCenter);
    L_DrumSetName->setCursor(Qt::PointingHandCursor);
    QFont f = L_DrumSetName->font();
    f.setPixelSize(24);
    L_DrumSetName->setFont(f);
    // The service may be left empty, as may the others that are tested before use; without it, or
    // without a channel, the double click does nothing.
    connect(L_DrumSetName, &TDrumLabel::doubleClicked, this, [this] {
        if (svc.OpenKitBrowser && DrumMidiChannel <= 15) svc.OpenKitBrowser(DrumMidiChannel);
    });
    L_MidiChannel = new TDrumLabel(top, QStringLiteral("L_MidiChannel"), QRect(371, 51, 44, 17), QStringLiteral("Ch 10"));
    L_MidiChannel->setColor(kSilver);
    L_MidiChannel->setCursor(Qt::PointingHandCursor);
    L_MidiChannel->setVisible(false);
    L_Solo = new TDrumLabel(top, QStringLiteral("L_Solo"), QRect(224, 51, 36, 17), QStringLiteral("Solo"));
    L_Solo->setColor(kSilver);
    L_Solo->setCursor(Qt::PointingHandCursor);
    connect(L_Solo, &TDrumLabel::pressed, this, [this](TDrumLabel*, Qt::MouseButton b, QPoint) {
        if (b == Qt::LeftButton) ChannelSoloClick();
    });

    // Each entry holds the address of the member pointer to fill, so one loop can create the five
    // labels, store them in their members and connect them.
    struct Head {
        TDrumLabel** label;
        const char* name;
        const char* text;
        DrumColumn column;
        int x, width;
    };
    const Head heads[] = {
        {&L_Velocity, "L_Velocity", "Velo", DrumColumn::Velocity, 30, 36}, {&L_Pitch, "L_Pitch", "Pitch", DrumColumn::Pitch, 106, 36},
        {&L_Reverb, "L_Reverb", "Rev", DrumColumn::Reverb, 152, 28},         {&L_LowPass, "L_LowPass", "LP", DrumColumn::LowPass, 188, 20},
        {&L_Level, "L_Level", "Lev", DrumColumn::Level, 70, 30},
    };
    for (const Head& h : heads) {
        *h.label = new TDrumLabel(top, QString::fromLatin1(h.name), QRect(h.x, 51, h.width, 17), QString::fromLatin1(h.text));
        (*h.label)->setAlignment(Qt::AlignCenter);
        (*h.label)->setColor(kSilver);
        (*h.label)->setCursor(Qt::PointingHandCursor);
        // The column is copied for the lambda to capture by value: `h` refers to the local table,
        // which is gone by the time a header is clicked.
        const DrumColumn c = h.column;
        connect(*h.label, &TDrumLabel::pressed, this, [this, c](TDrumLabel*, Qt::MouseButton b, QPoint) {
            if (b == Qt::LeftButton) SelectColumn(c);
        });
    }
    L_Reset = new TDrumLabel(top, QStringLiteral("L_Reset"), QRect(280, 51, 44, 17), QStringLiteral("Reset"));
    L_Reset->setColor(kSilver);
    L_Reset->setCursor(Qt::PointingHandCursor);
    connect(L_Reset, &TDrumLabel::doubleClicked, this, [this] {
        const QString q = tr2(svc.German, QStringLiteral("Wollen Sie die Ursprungswerte wiederherstellen?"),
                              QStringLiteral("Restore to default values?"));
        // Without a Confirm service the reset runs at once; with one, only a yes lets it run.
        if (!svc.Confirm || svc.Confirm(q)) DoReset();
    });
    Switch = new QPushButton(QStringLiteral("1/2"), top);
    Switch->setObjectName(QStringLiteral("Switch"));
    Switch->setGeometry(335, 38, 27, 29);
    // The button takes no focus, so a click on it does not draw the arrow, Return and Escape keys
    // away from the window's keyPressEvent.
    Switch->setFocusPolicy(Qt::NoFocus);
    Switch->setVisible(false);
    connect(Switch, &QPushButton::clicked, this, &TDrumEditorForm::SwitchClick);

    // The second and third part may play on MIDI channel 10: the channel
    // label's menu sends the part there. Nothing in the window takes it
    // back; the next song loaded brings its own choice.
    PM_ForceChannel = new QMenu(this);
    PM_FC10 = PM_ForceChannel->addAction(
        tr2(de, QStringLiteral("auf Midikanal 10 setzen"), QStringLiteral("Set to midi channel 10")));
    connect(PM_FC10, &QAction::triggered, this, [this] { SetChannel10(true); });
    // Any mouse button opens the menu, at the point pressed. The label's local position is mapped
    // to the screen because popup expects global coordinates.
    connect(L_MidiChannel, &TDrumLabel::pressed, this, [this](TDrumLabel*, Qt::MouseButton, QPoint at) {
        if (Config.ChannelLabel && DrumMidiChannel <= 15) PM_ForceChannel->popup(L_MidiChannel->mapToGlobal(at));
    });

    PM_Sliders = new QMenu(this);
    PMS_InsDel = PM_Sliders->addAction(QString());
    connect(PMS_InsDel, &QAction::triggered, this, &TDrumEditorForm::InsertDeleteClick);
}

void TDrumEditorForm::BuildRows(QWidget* middle)
{
    // The 20 rows are made once and reused by both pages. Each control carries its row number as
    // its tag, so one handler serves all rows and asks RowNote or the page for the note behind it.
    for (int r = 0; r < 20; ++r) {
        const QString rr = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        const int y = 2 + kRowPitch * r;
        Peak[size_t(r)] = new TDrumLabel(middle, "Peak" + rr, QRect(26, y, 8, 17), QString(), r);
        Peak[size_t(r)]->setAutoFillBackground(true);
        // Written exactly as LightPeaks formats its dark style, so that its text comparison finds
        // an unlit mark unchanged and does not restyle it on the first tick.
        Peak[size_t(r)]->setStyleSheet(QStringLiteral("background: #822828;"));
        Peak[size_t(r)]->setCursor(Qt::PointingHandCursor);
        connect(Peak[size_t(r)], &TDrumLabel::pressed, this, [this](TDrumLabel* l, Qt::MouseButton b, QPoint) {
            if (b == Qt::LeftButton) PeakClick(l->Tag());
        });

        auto* tb = new TCustomTrackBar(middle);
        tb->setObjectName("Dr_Slider" + rr);
        tb->setTrackBitmap(QStringLiteral("TBH_bgr"));
        // The slider takes its size from the track bitmap, so only its position is given, two
        // pixels above the labels to sit level with them.
        tb->move(38, y - 2);  // sized to its track bitmap
        tb->setTag(r);
        connect(tb, &TCustomTrackBar::OnChange, this, [this](TCustomTrackBar* s) { SliderChanged(s->Tag()); });
        connect(tb, &TSkinnedSlider::OnMouseWheel, this,
                [this](TSkinnedSlider* s, Qt::KeyboardModifiers, int delta, bool*) { SliderWheel(s->Tag(), delta); });
        tb->setThumbBitmap(QStringLiteral("TBH_thumb"));
        tb->setThumbCross(2);
        tb->setMinValue(0);
        tb->setMaxValue(127);
        // OnChange is already connected to SliderChanged, so the flag is raised around this
        // starting value to mark it as set by the program and not by the user.
        UpdatingSliders = true;
        tb->setValue(100);
        UpdatingSliders = false;
        Dr_Slider[size_t(r)] = tb;

        L_VelocityRow[size_t(r)] = new TDrumLabel(middle, "L_Velocity" + rr, QRect(223, y, 28, 17), QStringLiteral("0"), r);
        L_VelocityRow[size_t(r)]->setAlignment(Qt::AlignCenter);
        connect(L_VelocityRow[size_t(r)], &TDrumLabel::pressed, this,
                [this](TDrumLabel* l, Qt::MouseButton b, QPoint at) { ValueLabelPress(l->Tag(), b, at); });
        L_DrumName[size_t(r)] = new TDrumLabel(middle, "L_DrumName" + rr, QRect(260, y, 145, 17), QStringLiteral("Drums Sound %1").arg(r + 1, 2, 10, QLatin1Char('0')), r);
        connect(L_DrumName[size_t(r)], &TDrumLabel::pressed, this,
                [this](TDrumLabel* l, Qt::MouseButton b, QPoint) { NameLabelPress(l->Tag(), b); });
    }
    // All rows start hidden; UpdateDrumsNames shows the ones that have a note.
    HideAllControls();
}

void TDrumEditorForm::HideAllControls()
{
    for (int r = 0; r < 20; ++r) {
        Dr_Slider[size_t(r)]->setVisible(false);
        L_DrumName[size_t(r)]->setVisible(false);
        L_VelocityRow[size_t(r)]->setVisible(false);
        Peak[size_t(r)]->setVisible(false);
    }
}

// Put together afresh for each use, so that it carries the channel, track and settings of the last
// Load. A stored copy would still point at the former channel after another Load.
DrumPartRef TDrumEditorForm::PartRef()
{
    DrumPartRef p{doc};
    p.Strip = DrumMidiChannel;
    p.Track = DrumTrackNumber;
    p.German = svc.German;
    p.Out = svc.Out;
    p.KeepsBlock = KeepsBlock;
    return p;
}

// Gives the song's own record, not a copy, or null when there is no channel or the note lies
// outside 0 to 127. RowNote answers -1 for an empty row, so Rec(RowNote(r)) can be called for
// every row as long as the result is tested.
TDrumsRec* TDrumEditorForm::Rec(int note)
{
    if (DrumMidiChannel < 0 || DrumMidiChannel > 15 || note < 0 || note > 127) return nullptr;
    return &doc.song().MidiData[size_t(DrumMidiChannel)].DrumArray[size_t(note)];
}

// The list is read from the song at each call and not from `notesShown`, so the answer follows the
// song even before the rows have been rebuilt. It is -1 for a row outside 0 to 19 or a window
// without a channel.
int TDrumEditorForm::RowNote(int row) const
{
    if (row < 0 || row >= 20) return -1;
    if (DrumMidiChannel > 15) return -1;
    const std::vector<int> shown = ShownDrumNotes(doc.song().MidiData[size_t(DrumMidiChannel)]);
    return DrumRowNote(shown, Page, row);
}

// Brings the window to the start state for a part: first page, velocity column, no note solo. The
// channel is settled first, since everything after it reads the song through DrumMidiChannel.
void TDrumEditorForm::Load(const DrumEditorSetup& setup)
{
    Stale = false;
    // Hidden before the channel changes, so that anything done on its closing still meets the
    // channel it was opened for.
    if (DrumNotesPopupShowing) DrumNotesPopup->hide();
    // 16 stands for "no channel": it is one past the last index of the channel data, and the `<=
    // 15` and `> 15` tests throughout the class keep it from being used as an index.
    DrumMidiChannel = setup.Enabled ? setup.Strip : 16;
    DrumTrackNumber = setup.Track;
    KeepsBlock = setup.Nrpn;
    ForceToChannel10 = Config.ChannelLabel && setup.ForceToChannel10 && DrumMidiChannel <= 15;
    // The window fits the notes the channel plays now (the key editor may
    // have added some since the load).
    const int notes = DrumMidiChannel <= 15 ? doc.song().MidiData[size_t(DrumMidiChannel)].ActiveNotes : 0;
    // With active notes the height is computed from their number. With none, a height given in the
    // setup is taken, and failing that 558: 0 notes and a setup height of 300 give 300, 0 notes
    // and 0 give 558.
    setClientHeight(this, notes > 0 ? DrumEditorClientHeight(notes) : setup.ClientHeight > 0 ? setup.ClientHeight : 558);
    DrumSolo = false;
    Page = 0;
    const std::pair<TDrumLabel*, DrumColumn> headers[] = {{L_Velocity, DrumColumn::Velocity},
                                                           {L_Pitch, DrumColumn::Pitch},
                                                           {L_Reverb, DrumColumn::Reverb},
                                                           {L_LowPass, DrumColumn::LowPass},
                                                           {L_Level, DrumColumn::Level}};
    for (auto [label, column] : headers)
        label->setVisible(DrumHeaderShown(partIndex, svc.Code, setup.Headers, setup.Nrpn, column));
    // The header is placed at 34 or 68 on every load, never left where it was, because the same
    // window may be loaded with another setup. At 68 it stands about where the Level header has
    // its place (70).
    L_Velocity->move(DrumVelocityHeaderMoves(partIndex, svc.Code, setup.Headers) ? 68 : 34, L_Velocity->y());
    L_MidiChannel->setVisible((Config.ChannelLabel || svc.OtherPartInUse) && DrumMidiChannel <= 15);
    // Strips count from 0 and are shown from 1, so strip 9 reads "Ch 10". The min only matters for
    // the value 16, for which the label is hidden anyway.
    L_MidiChannel->setText(ForceToChannel10 ? QStringLiteral("Ch 10")
                                            : QStringLiteral("Ch %1").arg(std::min(DrumMidiChannel, 15) + 1));
    L_MidiChannel->setColor(ForceToChannel10 ? kYellow : kSilver);
    // The host is told the choice in both cases, on and off, so that it does not keep the one of
    // an earlier load.
    if (svc.SetForcedToChannel10 && Config.ChannelLabel)
        svc.SetForcedToChannel10(partIndex, DrumMidiChannel, ForceToChannel10);
    const int active = DrumMidiChannel <= 15 ? doc.song().MidiData[size_t(DrumMidiChannel)].ActiveNotes : 0;
    Switch->setVisible(active > 20);
    Switch->setText(QStringLiteral("1/2"));
    SetSoloLabel();
    // ForceUpdate makes the name lookup below run whatever the new bank and patch values are; the
    // -1 values alone could match a controller value cast to int8_t.
    LastCtrl00 = LastCtrl32 = LastPatch = -1;
    ForceUpdate = true;
    // The column is chosen before the rows are shown because ShowRow builds its view for
    // DisplayMode.
    SelectColumn(DrumColumn::Velocity);
    if (DrumMidiChannel <= 15) {
        const TMidiChannelData& d = doc.song().MidiData[size_t(DrumMidiChannel)];
        UpdateDrumsNames(int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
    } else {
        // The part has no channel in this song: nothing to show.
        HideAllControls();
        hide();
    }
    UpdateColumn();
    // A note solo may have left some values yellow; the solo was dropped above, so they all go
    // back to black.
    for (TDrumLabel* l : L_VelocityRow) l->setColor(kBlack);
}

// Looks up the kit name and rebuilds the rows of the current page. It returns early when bank,
// patch and page are those of the last run, unless ForceUpdate is set. It does not fill the
// sliders and value labels, so its callers follow it with UpdateColumn, and it leaves LastPage to
// them.
void TDrumEditorForm::UpdateDrumsNames(int8_t ctrl00, int8_t ctrl32, int8_t patch)
{
    if (ctrl00 == LastCtrl00 && ctrl32 == LastCtrl32 && patch == LastPatch && Page == LastPage && !ForceUpdate) return;
    ForceUpdate = false;
    if (DrumMidiChannel > 15) return;
    // The busy cursor lasts for the lookup only, with or without a song.
    SetForcedCursor(crHourGlass);
    Song& song = doc.song();
    DrumSetName = svc.ReadNames ? svc.ReadNames(song, DrumMidiChannel, ctrl00, ctrl32, patch) : QString();
    L_DrumSetName->setText(DrumSetName);
    // Painting is held back while all rows are hidden and shown again; otherwise the rebuild would
    // flicker.
    setUpdatesEnabled(false);
    HideAllControls();
    const std::vector<int> shown = ShownDrumNotes(song.MidiData[size_t(DrumMidiChannel)]);
    // Kept as the list the rows were built from: NotesRecounted compares it with the song's to
    // tell whether a rebuild is needed.
    notesShown = shown;
    // At most 40 notes are stored, the two pages of 20 rows.
    for (size_t k = 0; k < shown.size() && k < 40; ++k) DrumNotesShowing[k] = shown[k];
    for (int r = 0; r < 20; ++r) {
        const int note = DrumRowNote(shown, Page, r);
        // A row without a note stays hidden, as HideAllControls left it.
        if (note >= 0) ShowRow(r, note);
    }
    setUpdatesEnabled(true);
    LastCtrl00 = ctrl00;
    LastCtrl32 = ctrl32;
    LastPatch = patch;
    SetForcedCursor(crDefault);
}

// Neither the row nor the channel is checked here: callers pass a row from 0 to 19 with a real
// note and have ruled out the missing channel. A yellow name marks a remapped note.
void TDrumEditorForm::ShowRow(int row, int note)
{
    const DrumRowView v = MakeDrumRowView(doc.song().MidiData[size_t(DrumMidiChannel)], note, DisplayMode);
    Dr_Slider[size_t(row)]->setVisible(true);
    L_DrumName[size_t(row)]->setText(v.Name);
    L_DrumName[size_t(row)]->setColor(v.Remapped ? kYellow : kBlack);
    L_DrumName[size_t(row)]->setVisible(true);
    L_VelocityRow[size_t(row)]->setVisible(true);
    Peak[size_t(row)]->setVisible(true);
}

// Fills sliders and value labels of the current page for the chosen column; rows without a note
// keep their old values, which are out of sight.
void TDrumEditorForm::UpdateColumn()
{
    if (DrumMidiChannel > 15 || DisplayMode == DrumColumn::None) return;
    // Setting range and value can fire OnChange, so the flag stays up over the whole loop and
    // marks these changes as the program's own.
    UpdatingSliders = true;
    const TMidiChannelData& d = doc.song().MidiData[size_t(DrumMidiChannel)];
    const std::vector<int> shown = ShownDrumNotes(d);
    for (int r = 0; r < 20; ++r) {
        const int note = DrumRowNote(shown, Page, r);
        if (note < 0) continue;
        const DrumRowView v = MakeDrumRowView(d, note, DisplayMode);
        TCustomTrackBar* tb = Dr_Slider[size_t(r)];
        // The range goes in before the value: each column has its own limits, and a value set
        // first would meet those of the column shown before.
        tb->setMaxValue(v.Max);
        tb->setMinValue(v.Min);
        tb->setValue(v.Slider);
        L_VelocityRow[size_t(r)]->setText(v.Label);
    }
    UpdatingSliders = false;
}

void TDrumEditorForm::SelectColumn(DrumColumn c)
{
    // Set first, since UpdateColumn at the end reads it to choose the values.
    DisplayMode = c;
    const std::pair<TDrumLabel*, DrumColumn> heads[] = {{L_Velocity, DrumColumn::Velocity},
                                                         {L_Pitch, DrumColumn::Pitch},
                                                         {L_Reverb, DrumColumn::Reverb},
                                                         {L_LowPass, DrumColumn::LowPass},
                                                         {L_Level, DrumColumn::Level}};
    for (auto [label, col] : heads) label->setColor(col == c ? kYellow : kSilver);
    // Reset acts on offsets and remaps: it is offered with the velocity column.
    L_Reset->setVisible(c == DrumColumn::Velocity);
    UpdateColumn();
}

// Renews names and values of the rows already on view, without adding or removing any; a changed
// set of notes is the business of NotesRecounted.
void TDrumEditorForm::RefreshFromSong()
{
    if (DrumMidiChannel > 15) return;
    const TMidiChannelData& d = doc.song().MidiData[size_t(DrumMidiChannel)];
    const std::vector<int> shown = ShownDrumNotes(d);
    for (int r = 0; r < 20; ++r) {
        // The row the remap popup edits keeps its red name until the popup closes.
        if (DrumNotesPopupShowing && r == PopupRow) continue;
        const int note = DrumRowNote(shown, Page, r);
        // isVisibleTo asks whether the row would show if the window did. A plain isVisible would
        // be false for every row while the window is closed, and Reopen, which runs before it is
        // shown, would then renew no names.
        if (note >= 0 && L_DrumName[size_t(r)]->isVisibleTo(this)) ShowRow(r, note);
    }
    UpdateColumn();
}

// Keeps the column, and the page too unless the notes now fit on one. It runs before the window is
// shown, so the user does not see the old rows first.
void TDrumEditorForm::Reopen()
{
    if (DrumMidiChannel > 15) return;
    SetSoloLabel();
    // Other notes than the rows show: the rows are built anew; the names
    // and values shown again in any case (edits made while it was closed).
    NotesRecounted();
    RefreshFromSong();
}

void TDrumEditorForm::NotesRecounted()
{
    if (DrumMidiChannel > 15 || Stale) return;
    const TMidiChannelData& d = doc.song().MidiData[size_t(DrumMidiChannel)];
    // The same notes in the same order need only their values renewed, which spares the name
    // lookup and the rebuild.
    if (ShownDrumNotes(d) == notesShown) {
        UpdateColumn();
        return;
    }
    // Other notes: the window's size, the pages and the rows with their names.
    if (d.ActiveNotes > 0) setClientHeight(this, DrumEditorClientHeight(d.ActiveNotes));
    // 20 notes fit on one page, 21 need the second. If the count falls from 25 to 18 while page 2
    // is shown, the window goes back to page 1, as its button is hidden and could not lead back.
    const bool twoPages = d.ActiveNotes > 20;
    Switch->setVisible(twoPages);
    if (!twoPages && Page != 0) {
        Page = 0;
        Switch->setText(QStringLiteral("1/2"));
    }
    // Bank, patch and page may all be unchanged when notes come or go, so the rebuild has to be
    // forced past the early return.
    ForceUpdate = true;
    UpdateDrumsNames(int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
    UpdateColumn();
    LastPage = Page;
}

void TDrumEditorForm::SwitchClick()
{
    // The arrow keys call this too, so the button's visibility also decides for them whether there
    // is a second page to go to.
    if (!Switch->isVisible()) return;
    Page = Page == 0 ? 1 : 0;
    Switch->setText(Page == 0 ? QStringLiteral("1/2") : QStringLiteral("2/2"));
    if (DrumMidiChannel <= 15) {
        const TMidiChannelData& d = doc.song().MidiData[size_t(DrumMidiChannel)];
        // No force is needed: Page now differs from LastPage, which takes the call past its early
        // return. LastPage is brought level at the end.
        UpdateDrumsNames(int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
    }
    UpdateColumn();
    // The value labels are shared by both pages, so during a note solo their colours must be set
    // again for the notes now behind them: yellow for a note that is not muted, black for a muted
    // one or an empty row.
    if (DrumSolo)
        for (int r = 0; r < 20; ++r) {
            const TDrumsRec* rec = Rec(RowNote(r));
            L_VelocityRow[size_t(r)]->setColor(rec && !rec->Mute ? kYellow : kBlack);
        }
    LastPage = Page;
}

void TDrumEditorForm::DoReset()
{
    if (DrumMidiChannel > 15) return;
    DrumPartRef p = PartRef();
    DrumResetDefaults(p);
    // A reset need not change the bank or patch, so the names and their yellow remap marks are
    // only renewed if the rebuild is forced.
    ForceUpdate = true;
    const TMidiChannelData& d = doc.song().MidiData[size_t(DrumMidiChannel)];
    UpdateDrumsNames(int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch);
    UpdateColumn();
}

void TDrumEditorForm::ChannelSoloClick()
{
    if (DrumMidiChannel > 15 || !doc.song().MidiData[size_t(DrumMidiChannel)].Active) return;
    if (svc.ChannelSolo) svc.ChannelSolo(DrumMidiChannel);
    // The label reads the state back from the song instead of toggling itself, so it stays right
    // if the request was not carried out.
    SetSoloLabel();
}

void TDrumEditorForm::SetSoloLabel()
{
    const bool solo = DrumMidiChannel <= 15 && doc.song().MidiData[size_t(DrumMidiChannel)].Solo;
    L_Solo->setColor(solo ? kYellow : kSilver);
}

void TDrumEditorForm::SetChannel10(bool on)
{
    if (!Config.ChannelLabel || DrumMidiChannel > 15) return;
    ForceToChannel10 = on;
    // The song is changed first, then the host is told, then the label follows. "Ch 10" in yellow
    // means the part was sent there; in silver it is simply the channel of strip 9.
    SetDrumPartChannel10(doc, partIndex, on);
    if (svc.SetForcedToChannel10) svc.SetForcedToChannel10(partIndex, DrumMidiChannel, on);
    L_MidiChannel->setText(on ? QStringLiteral("Ch 10") : QStringLiteral("Ch %1").arg(DrumMidiChannel + 1));
    L_MidiChannel->setColor(on ? kYellow : kSilver);
}

void TDrumEditorForm::LightPeaks()
{
    // A hidden window follows too, so that it shows no stale hit when it is
    // shown again after playback stopped.
    if (DrumMidiChannel > 15) return;
    // With the meters off nothing fades a hit's time: the marks stay dark.
    const bool meters = !svc.MetersOn || svc.MetersOn();
    for (int r = 0; r < 20; ++r) {
        // The record is null for an empty row and for a note out of range; such a mark is drawn
        // dark.
        const TDrumsRec* rec = Rec(RowNote(r));
        const bool lit = meters && rec && rec->Active && rec->XValue > 0;
        const QString style =
            QStringLiteral("background: #%1;").arg((lit ? kPeakLit : kPeakDark) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        // Run on every display tick: only a change of colour restyles the mark.
        if (Peak[size_t(r)]->styleSheet() != style) Peak[size_t(r)]->setStyleSheet(style);
    }
}

void TDrumEditorForm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Both flags are set before the popup is hidden, so that they already hold when it closes.
        // Escape hides it without touching them.
        RestoreDrumNote = false;
        UpdateDrumNames = true;
        if (DrumNotesPopupShowing) DrumNotesPopup->hide();
        return;
    case Qt::Key_Escape:
        if (DrumNotesPopupShowing) DrumNotesPopup->hide();
        else close();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With the popup open, Up steps by -1 and Down by +1. Otherwise either key changes to the
        // other page, since there are just two.
        if (DrumNotesPopupShowing) RemapStep(e->key() == Qt::Key_Up ? -1 : 1);
        else SwitchClick();
        return;
    default:
        if (svc.ForwardKey) svc.ForwardKey(e);
        else QWidget::keyPressEvent(e);
    }
}

// Every release goes to the virtual keyboard, those of the window's own keys
// too, so that a note or the winding started from anywhere ends here.
void TDrumEditorForm::keyReleaseEvent(QKeyEvent* e)
{
    if (svc.ForwardKey) svc.ForwardKey(e);
    else QWidget::keyReleaseEvent(e);
}

// A release that reaches the window (a control did not take it) gives the
// main window the focus, where the part's rule says so.
void TDrumEditorForm::mouseReleaseEvent(QMouseEvent* e)
{
    using R = DrumPartConfig::Release;
    // childAt gives the innermost child, so a point between the rows yields the panel itself while
    // one on a label yields the label. Null means the point is on none of the window's visible
    // children.
    const QWidget* hit = childAt(e->position().toPoint());
    const QString panel = hit ? hit->objectName() : QString();
    const bool beside =
        !hit || (Config.ReleaseActivatesMain == R::BesideRows && panel == QLatin1String("Panel_Middle"));
    // A point on no child counts for every rule but Ignored; the middle panel's free area counts
    // only under BesideRows.
    if (Config.ReleaseActivatesMain != R::Ignored && beside && svc.ActivateMain) svc.ActivateMain();
    QWidget::mouseReleaseEvent(e);
}

void TDrumEditorForm::closeEvent(QCloseEvent* e)
{
    // The popup goes first, so that it does not outlive the window it edits. Accepting the event
    // hides the window and keeps the object, which OpenDrumEditor can then bring back.
    if (DrumNotesPopupShowing) DrumNotesPopup->hide();
    e->accept();
}

// Shows the part's window and returns true only if it was loaded anew; false means it was refused
// or was already set up for this song and strip.
bool OpenDrumEditor(QWidget* parent, int part, SongDocument& doc, const DrumEditorSetup& setup,
                    DrumEditorServices services)
{
    if (part < 0 || part > 2 || !setup.Enabled || setup.Strip < 0 || setup.Strip > 15) return false;
    // A channel without active notes has no rows to show, so no window is made or raised for it.
    if (doc.song().MidiData[size_t(setup.Strip)].ActiveNotes == 0) return false;
    QPointer<TDrumEditorForm>& w = windows()[size_t(part)];
    // A window closed on the same song and part comes back as it was left
    // (column, page, note solo): only a new song or another part loads it.
    const bool fresh = !w || w->Stale || w->DrumMidiChannel != setup.Strip;
    // Worked out before a window is created. One that is already open and up to date is neither
    // loaded nor reopened, only given the new services and brought forward.
    const bool reopened = w && !fresh && !w->isVisible();
    if (!w) w = new TDrumEditorForm(doc, part, services, parent);
    else w->SetServices(std::move(services));
    // Loading comes before showing, so the window appears with its final size and rows.
    if (fresh) w->Load(setup);
    else if (reopened) w->Reopen();
    ShowToWorkIn(*w);
    return fresh;
}

// Makes the window if there is none, without loading or showing it. An existing one keeps the
// services it has, whereas OpenDrumEditor replaces them.
TDrumEditorForm* EnsureDrumEditor(QWidget* parent, int part, SongDocument& doc, DrumEditorServices services)
{
    if (part < 0 || part > 2) return nullptr;
    QPointer<TDrumEditorForm>& w = windows()[size_t(part)];
    if (!w) w = new TDrumEditorForm(doc, part, std::move(services), parent);
    return w.data();
}

// Only looks: null for a part outside 0 to 2 or one whose window does not exist, and nothing is
// created.
TDrumEditorForm* DrumEditorWindow(int part) { return part >= 0 && part <= 2 ? windows()[size_t(part)].data() : nullptr; }

}  // namespace vlx
