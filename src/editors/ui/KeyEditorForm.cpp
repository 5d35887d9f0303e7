/*
 * Runs the key editor window: a keyboard strip, a note grid with a controller lane in its lower
 * part, a time line, and the bars and buttons that scroll and zoom them. View holds the shared
 * picture state: scrolling and zooming change it, the panels' Build functions refill its bar and
 * note maps while painting, and mouse handlers turn pixels into ticks or notes through it.
 * OpenOnTrack chooses the track, and after that song notifications, the player timer and mouse
 * gestures drive the redraws. The flag m_settingScroll must be raised around scroll bar changes
 * made by code, or the scroll handlers take them for the user's and move the view again.
 */
#include "editors/ui/KeyEditorForm.h"
#include "controls/ui/ActiveWindow.h"

#include "core/Lang.h"
#include "core/Song.h"
#include "core/SongDocument.h"
#include "core/NoteNames.h"
#include "core/SongLock.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "controls/ui/RangeSlider.h"
#include "core/Track.h"
#include "editors/TrackListEntry.h"
#include "editors/keyedit/ChordTable.h"
#include "editors/keyedit/KeyEditorPaint.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QActionGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vlx {

namespace {

// Pixel sizes of the fixed frame around the note panel. kCtrlPanel is two more than the 128 pixel
// lane, so the lane button, placed at kCtrlPanel - 4 above the bottom strip, starts 2 pixels below
// the lane's upper edge.
constexpr int kTop = 52, kTimeLine = 20, kLeft = 50, kRight = 20, kBottom = 20, kCtrlPanel = 130;

}  // namespace

// The order matters: View gets its values first because buildControls copies them into the combo
// boxes and labels, and layoutPanels must have measured the panels before updateOctaves works out
// how many octaves fit.
TKeyEditorForm::TKeyEditorForm(SongDocument& d, KeyEditorServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), Session(d), doc(d), svc(std::move(services))
{
    setWindowTitle(QStringLiteral("Key Editor"));
    setMinimumSize(960, 511);
    // Settings handed in are forced into the range the editor works with: a QNWidth of 500 becomes
    // 384, and a raster index of 12 becomes 11, so that it stays a valid combo box line.
    View.QNWidth = std::clamp(svc.QNWidth, 12, 384);
    View.WhiteNoteHeight = std::clamp(svc.WhiteNoteHeight, 12, 36);
    View.fRasterIndex = std::clamp(svc.RasterIndex, 0, 11);
    View.NoteLengthIndex = std::clamp(svc.NoteLengthIndex, 0, 11);
    View.VertScrollValue = 3;
    buildControls();
    // Qt holds a resize to the minimum size set above, so the window starts at 1084 by 511 pixels.
    resize(1084, 480);
    layoutPanels();
    // Forced, so the scroll bar gets its range and base octave whatever fOctaveCnt holds at this
    // point.
    updateOctaves(true);

    SongNotifier& n = doc.notifier();
    // ShowingTrack goes to -1 first, so the handlers that maintain the track list leave it alone
    // until OpenOnTrack has filled it from the new song. Without a loaded MIDI file OpenOnTrack
    // returns at once and ShowingTrack stays at -1.
    connect(&n, &SongNotifier::songReplaced, this, [this] {
        ShowingTrack = -1;
        if (Showing) OpenOnTrack(1);
    });
    connect(&n, &SongNotifier::channelStateChanged, this, [this](int strip) {
        refreshStripButtons();
        // The edited strip moved to another channel (the mixer's exchange):
        // the label and the previews follow it.
        if (strip >= 0 && strip == edited.strip) setEdited(Track);
    });
    // An empty list counts as a change to the shown track too, so the editor redraws for it.
    connect(&n, &SongNotifier::tracksChanged, this, [this](const QList<int>& tracks) {
        if (!Showing) return;
        if (tracks.isEmpty() || tracks.contains(edited.trackIndex)) UpdateDisplayedEvents();
    });
    // A track was added or came into use: its line (track k is line k - 1)
    // is put in or written afresh; the shown track's line stays chosen.
    connect(&n, &SongNotifier::trackEntryChanged, this, [this](int track, bool added) {
        // Track 0 has no line in the list, hence the lower bound of 1.
        if (ShowingTrack < 0 || !doc.song().MidiFileLoaded || track < 1 || track >= int(doc.song().MidiTrack.size()))
            return;
        const int line = track - 1;
        if (added && line <= CB_TrackList->count())
            CB_TrackList->insertItem(line, trackLine(track));
        else if (!added && line < CB_TrackList->count())
            CB_TrackList->setItemText(line, trackLine(track));
    });
    // Channels changed hands: the entries name the tracks' sounds afresh; the
    // chosen entry stays chosen when its text is still there, else none is.
    connect(&n, &SongNotifier::trackListsChanged, this, [this](TrackListRefill how) {
        if (how != TrackListRefill::Entries || ShowingTrack < 0 || !doc.song().MidiFileLoaded) return;
        // Index and text are read before fillTrackList, because refilling empties the box and
        // loses both. findText returns -1 when the text is gone, which leaves no line chosen.
        const int line = CB_TrackList->currentIndex();
        const QString text = line >= 0 ? CB_TrackList->itemText(line) : QString();
        fillTrackList();
        CB_TrackList->setCurrentIndex(line >= 0 ? CB_TrackList->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    });
}

TKeyEditorForm::~TKeyEditorForm() = default;

void TKeyEditorForm::buildControls()
{
    const bool de = svc.German;
    L_Track = new QLabel(tr2(de, "Spuren", "Tracks"), this);
    CB_TrackList = new QComboBox(this);
    CB_TrackList->setMaxVisibleItems(17);
    L_MidiChannel = new QLabel(this);
    stNote = new QLabel(QStringLiteral("-"), this);
    QFont big = stNote->font();
    big.setPixelSize(22);
    stNote->setFont(big);
    stNoteIdx = new QLabel(QStringLiteral("(-)"), this);
    stPosition = new QLabel(this);
    stFocusedNote = new QLabel(QStringLiteral("..."), this);
    auto* lR = new QLabel(QStringLiteral("R"), this);
    auto* lL = new QLabel(QStringLiteral("L"), this);
    lR->setObjectName(QStringLiteral("L_Raster"));
    lL->setObjectName(QStringLiteral("L_NoteLength"));
    CB_Raster = new QComboBox(this);
    CB_NoteLength = new QComboBox(this);
    // Both boxes get the same items in the same order, so one index means the same step in either
    // box and in View.
    for (const char* item : RasterItems()) {
        CB_Raster->addItem(QString::fromLatin1(item));
        CB_NoteLength->addItem(QString::fromLatin1(item));
    }
    CB_Raster->setCurrentIndex(View.fRasterIndex);
    CB_NoteLength->setCurrentIndex(View.NoteLengthIndex);
    // A combo box reports -1 when it has no current line; View keeps 0 then, so its index can
    // still be used for a lookup.
    connect(CB_Raster, &QComboBox::currentIndexChanged, this, [this](int i) { View.fRasterIndex = std::max(i, 0); });
    connect(CB_NoteLength, &QComboBox::currentIndexChanged, this, [this](int i) { View.NoteLengthIndex = std::max(i, 0); });
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the places here
    // that set the line from code do not switch tracks through this handler.
    connect(CB_TrackList, &QComboBox::activated, this, &TKeyEditorForm::CB_TrackListChange);

    TimeLine = new TPaintListPanel(this);
    TimeLine->setCursor(Qt::SplitHCursor);
    // The lambdas read the panels and timers through this when an event arrives, so they may name
    // members that are created further down in this function. None of them may run before
    // buildControls is done.
    TimeLine->Build = [this](PaintList& out) {
        const Song& song = doc.song();
        if (!song.MidiFileLoaded) return;
        // Qt may paint the time line before the note panel (a resize, a new
        // song): its bars are built here, not left from the last note paint.
        SongLock lock(song);
        // The width is the note panel's, not the time line's own, so both panels work from the
        // same bar map and their bar lines stay aligned.
        View.PanelWidth = PanelNotes->width();
        View.BuildBarMap(song);
        PaintTimeLine(View, TimeLine->width(), TimeLine->height(), out);
    };
    TimeLine->MouseDown = [this](QMouseEvent* e) { timeLineDown(e); };
    TimeLine->MouseMove = [this](QMouseEvent* e) { timeLineMove(e); };
    // The release ends both kinds of dragging: the timer that scrolls while the mouse is outside
    // the bars, and the flag that lets moves set the position.
    TimeLine->MouseUp = [this](QMouseEvent*) {
        TimeLineTimer->stop();
        TimeLineMouseIsDown = false;
    };
    // The first press of a double click has already gone through timeLineDown, which sets the
    // position, so playing is asked for after the move. During playback a double click does
    // nothing.
    TimeLine->DoubleClick = [this](QMouseEvent*) {
        if (svc.IsPlaying && !svc.IsPlaying() && svc.Play) svc.Play();
    };

    PanelKeys = new TPaintListPanel(this);
    PanelKeys->Build = [this](PaintList& out) { PaintKeyboard(keysGeometry(), out); };
    PanelKeys->MouseDown = [this](QMouseEvent* e) { keysDown(e); };
    PanelKeys->MouseMove = [this](QMouseEvent* e) { keysMove(e); };
    PanelKeys->MouseUp = [this](QMouseEvent* e) { keysUp(e); };

    PanelNotes = new TPaintListPanel(this);
    // Panel size and bar map come before the note maps, and the maps before the painting that
    // reads them. The song stays locked throughout, as the maps are built from its tracks. What is
    // painted later lies over what came before, so recorded notes cover the song's notes.
    PanelNotes->Build = [this](PaintList& out) {
        const Song& song = doc.song();
        if (!song.MidiFileLoaded) return;
        SongLock lock(song);
        View.PanelWidth = PanelNotes->width();
        View.PanelHeight = PanelNotes->height();
        View.BuildBarMap(song);
        View.BuildNoteMaps(song, edited, doc.trackEditCount(edited.trackIndex), &doc);
        // Remembers the bars of the picture being drawn. horizScrollChanged compares them with the
        // new bars to find how many pixels the picture can be shifted.
        m_shownBars = View.fBarMap;
        PaintNoteGrid(View, out);
        PaintNoteRects(View, svc.UseGermanChords, TPaintListPanel::TextWidth, out);
        PaintControllerLane(View, out);
        PaintRecordedNotes(View, rNoteMap, svc.UseGermanChords, TPaintListPanel::TextWidth, out);
        // The marker gets -1 while no position has been set, and also when the position lies left
        // of the panel or beyond the last full bar.
        const int x = ActivePosition >= 0 ? View.SongPosToPix(ActivePosition, tb()) : -1;
        PanelNotes->MarkerX = x >= 0 && x <= View.fLastFullBarPosition ? x : -1;
    };
    PanelNotes->MouseMove = [this](QMouseEvent* e) { notesMove(e); };
    PanelNotes->MouseDown = [this](QMouseEvent* e) { notesDown(e); };
    PanelNotes->MouseUp = [this](QMouseEvent* e) { notesUp(e); };
    PanelNotes->Leave = [this] { notesLeave(); };
    PanelNotes->Enter = [this] { AutoScrollTimer->stop(); };
    // The modifiers are tested in the order Alt, Ctrl, Shift, and the first match wins, so Ctrl
    // with Shift zooms horizontally. Turning forward scrolls left, zooms out or lowers the
    // velocity, depending on the key held.
    PanelNotes->Wheel = [this](QWheelEvent* e) {
        const bool forward = e->angleDelta().y() > 0;
        const Qt::KeyboardModifiers m = e->modifiers();
        if (m & Qt::AltModifier) {
            HorizScrollBar->setValue(HorizScrollBar->value() + (forward ? -1 : 1));
        } else if (m & Qt::ControlModifier) {
            ZoomHStep(!forward);
        } else if (m & Qt::ShiftModifier) {
            if (VelocityEditor->isVisible()) {
                const int lo = int(VelocityRangeSlider->MinValue()), hi = int(VelocityRangeSlider->MaxValue());
                // Both ends move together, so the spread of the velocities is kept, and the step
                // is dropped when one end would leave 1 to 127. With 40 to 126, one step back
                // gives 41 to 127 and the next does nothing. Zero is kept out because a MIDI
                // note-on with velocity 0 means note off.
                if (!forward && hi <= 126) Session.RescaleVelocities(lo + 1, hi + 1);
                if (forward && lo >= 2) Session.RescaleVelocities(lo - 1, hi - 1);
                ShowVelocity(false);
            }
            // The single note's slider moves by one as well; its change handler sets the velocity.
            if (VelocityTrackBar->isVisible()) {
                const int v = VelocityTrackBar->value();
                if (!forward && v <= 126) VelocityTrackBar->setValue(v + 1);
                if (forward && v >= 2) VelocityTrackBar->setValue(v - 1);
            }
        } else {
            ZoomVStep(!forward);
        }
    };

    Btn_CtrlSelect = new QPushButton(QStringLiteral("Velo"), this);
    VeloPopupMenu = new QMenu(this);
    // The index is what View.fControllerIndex holds to tell the lanes apart, with 0 for velocities
    // and 128 for pitch bend; the controller is the MIDI controller number. Controller 6, for
    // example, is lane index 2. A null text marks the entry whose name depends on the language.
    struct Lane {
        const char* text;
        int index, controller;
    };
    const Lane lanes[] = {{nullptr, 0, 0},
                          {"Controller 1 - Modulation", 1, 1},
                          {"Controller 6 - Value", 2, 6},
                          {"Controller 7 - Volume", 3, 7},
                          {"Controller 10 - Panorama", 4, 10},
                          {"Controller 11 - Expression", 5, 11},
                          {"Pitch Bend", 128, 0}};
    VeloPopupMenu->setObjectName(QStringLiteral("VeloPopupMenu"));
    VeloLanes = new QActionGroup(VeloPopupMenu);
    VeloLanes->setExclusive(true);
    for (const Lane& l : lanes) {
        const QString text = l.text ? QString::fromLatin1(l.text) : tr2(de, "Noten-Anschlagstärke", "Note velocity");
        const int index = l.index, controller = l.controller;
        // The velocities stand apart from the controllers, and those from pitch bend.
        if (index == 128) VeloPopupMenu->addSeparator();
        QAction* a = VeloPopupMenu->addAction(text, this, [this, index, controller] { ChooseLane(index, controller); });
        a->setCheckable(true);
        a->setChecked(index == View.fControllerIndex);
        // The index travels with the action so that ChooseLane can find the entry to check without
        // relying on its place in the menu.
        a->setData(index);
        VeloLanes->addAction(a);
        if (index == 0) VeloPopupMenu->addSeparator();
    }
    // The lane menu opens beside the button, 10 pixels to its right and
    // reaching up over the lane.
    connect(Btn_CtrlSelect, &QPushButton::clicked, this, [this] {
        // The vertical offset kTop - 64 comes to -12, so the menu's corner is 12 pixels above the
        // button's upper edge.
        VeloPopupMenu->popup(Btn_CtrlSelect->mapToGlobal(QPoint(Btn_CtrlSelect->width() + 10, kTop - 64)));
    });
    E_VeloVal = new QLabel(this);
    E_VeloVal->setAlignment(Qt::AlignCenter);

    VertScrollBar = new TTurnedScrollBar(this);
    connect(VertScrollBar, &QScrollBar::valueChanged, this, &TKeyEditorForm::vertScrollChanged);
    ZoomVPlus = new QPushButton(QStringLiteral("+"), this);
    ZoomVMinus = new QPushButton(QStringLiteral("-"), this);
    ZoomVProgress = new QLabel(this);
    ZoomVProgress->setAlignment(Qt::AlignCenter);
    connect(ZoomVPlus, &QPushButton::clicked, this, [this] { ZoomVStep(true); });
    connect(ZoomVMinus, &QPushButton::clicked, this, [this] { ZoomVStep(false); });

    Btn_Ctrls = new QPushButton(QStringLiteral("Ctrls"), this);
    Btn_Ctrls->setCheckable(true);
    Btn_Ctrls->setChecked(true);
    // Hiding the lane sets its height to 0, which gives its space to the keys. layoutPanels must
    // run before updateOctaves so that the octave count is taken from the new sizes.
    connect(Btn_Ctrls, &QPushButton::toggled, this, [this](bool on) {
        View.fControllerHeight = on ? 128 : 0;
        if (on && View.fControllerIndex == 0) dropVelocityTools();
        layoutPanels();
        updateOctaves(false);
        repaintAll();
    });
    HorizScrollBar = new TThumbScrollBar(Qt::Horizontal, this);
    connect(HorizScrollBar, &QScrollBar::valueChanged, this, &TKeyEditorForm::horizScrollChanged);
    ZoomHPlus = new QPushButton(QStringLiteral("+"), this);
    ZoomHMinus = new QPushButton(QStringLiteral("-"), this);
    ZoomHProgress = new QLabel(this);
    ZoomHProgress->setAlignment(Qt::AlignCenter);
    ZoomHTimer = new QTimer(this);
    ZoomHTimer->setInterval(500);
    // The first tick comes after 500 ms, and from then on the zoom repeats every 60 ms while the
    // button is held. A step that leaves the width unchanged means the end of the zoom range, and
    // the timer stops by itself.
    connect(ZoomHTimer, &QTimer::timeout, this, [this] {
        ZoomHTimer->setInterval(60);
        const int before = View.QNWidth;
        ZoomHStep(ZoomHIn);
        if (View.QNWidth == before) ZoomHTimer->stop();
    });
    for (QPushButton* b : {ZoomHPlus, ZoomHMinus}) {
        const bool in = b == ZoomHPlus;
        b->setAutoRepeat(false);
        // One step is taken at once, so a short click zooms exactly one step. The interval is put
        // back to 500 ms each time because an earlier hold leaves it at 60.
        connect(b, &QPushButton::pressed, this, [this, in] {
            ZoomHIn = in;
            ZoomHStep(in);
            ZoomHTimer->setInterval(500);
            ZoomHTimer->start();
        });
        connect(b, &QPushButton::released, ZoomHTimer, &QTimer::stop);
    }

    // The player is polled about 33 times a second. The timer is started by OpenOnTrack or
    // PlaybackStarted and does not run merely because the window exists.
    PositionTimer = new QTimer(this);
    PositionTimer->setInterval(30);
    connect(PositionTimer, &QTimer::timeout, this, &TKeyEditorForm::followPlayer);
    AutoScrollTimer = new QTimer(this);
    AutoScrollTimer->setInterval(500);
    connect(AutoScrollTimer, &QTimer::timeout, this, &TKeyEditorForm::autoScrollStep);
    TimeLineTimer = new QTimer(this);
    TimeLineTimer->setInterval(500);
    connect(TimeLineTimer, &QTimer::timeout, this, &TKeyEditorForm::timeLineScroll);

    ZoomHProgress->setText(QString::number(View.QNWidth));
    ZoomVProgress->setText(QString::number(View.WhiteNoteHeight));
    buildEditControls();
}

void TKeyEditorForm::layoutPanels()
{
    const int w = width(), h = height();
    // The top bar fits the narrowest window (960 pixels), the velocity
    // range editor (320 pixels) last.
    L_Track->setGeometry(8, 4, 60, 18);
    CB_TrackList->setGeometry(8, 24, 178, 24);
    L_MidiChannel->setGeometry(192, 28, 62, 18);
    stNote->setGeometry(256, 4, 96, 28);
    stNoteIdx->setGeometry(256, 32, 96, 18);
    stPosition->setGeometry(356, 6, 148, 18);
    stFocusedNote->setGeometry(356, 28, 148, 18);
    // The two small labels have no member of their own and are found by the object names given in
    // buildControls. Changing a name in one place alone makes findChild return null here.
    findChild<QLabel*>(QStringLiteral("L_Raster"))->setGeometry(508, 4, 14, 22);
    CB_Raster->setGeometry(524, 2, 84, 24);
    findChild<QLabel*>(QStringLiteral("L_NoteLength"))->setGeometry(508, 27, 14, 22);
    CB_NoteLength->setGeometry(524, 26, 84, 24);

    const int notesTop = kTop + kTimeLine;
    // In a window of 960 by 511 the note panel starts at y = 72 and measures 890 by 419 pixels.
    const int notesH = h - notesTop - kBottom;
    TimeLine->setGeometry(kLeft, kTop, w - kLeft - kRight, kTimeLine);
    PanelNotes->setGeometry(kLeft, notesTop, w - kLeft - kRight, notesH);
    const int lane = View.fControllerHeight;
    // The keys end where the lane begins, because the lane is drawn inside the note panel and has
    // no keys beside it. At a note panel height of 419 the keys get 291 pixels with the lane open.
    PanelKeys->setGeometry(0, notesTop, kLeft, notesH - lane);
    const bool laneShown = lane > 0;
    Btn_CtrlSelect->setVisible(laneShown);
    E_VeloVal->setVisible(laneShown);
    Btn_CtrlSelect->setGeometry(2, h - kBottom - kCtrlPanel + 4, kLeft - 4, 24);
    E_VeloVal->setGeometry(2, h - kBottom - kCtrlPanel + 32, kLeft - 4, 20);
    // Room for three stacked pieces of 22 pixels under the scroll bar: plus, the current value,
    // minus.
    const int zoomV = 66;
    VertScrollBar->setGeometry(w - kRight, notesTop, kRight, notesH - zoomV);
    ZoomVPlus->setGeometry(w - kRight, notesTop + notesH - zoomV, kRight, 22);
    ZoomVProgress->setGeometry(w - kRight, notesTop + notesH - zoomV + 22, kRight, 22);
    ZoomVMinus->setGeometry(w - kRight, notesTop + notesH - 22, kRight, 22);
    Btn_Ctrls->setGeometry(0, h - kBottom, kLeft, kBottom);
    // The sum of the minus button (28), the value (40) and the plus button (28), taken off the
    // right end of the scroll bar.
    const int zoomH = 96;
    HorizScrollBar->setGeometry(kLeft, h - kBottom, w - kLeft - kRight - zoomH, kBottom);
    ZoomHMinus->setGeometry(w - kRight - zoomH, h - kBottom, 28, kBottom);
    ZoomHProgress->setGeometry(w - kRight - zoomH + 28, h - kBottom, 40, kBottom);
    ZoomHPlus->setGeometry(w - kRight - 28, h - kBottom, 28, kBottom);
    // Copied here so that scrolling and octave counting work with the new size before the next
    // paint.
    View.PanelWidth = PanelNotes->width();
    View.PanelHeight = PanelNotes->height();
    layoutEditControls();
}

int TKeyEditorForm::tb() const { return TimeBaseOf(doc.song()); }

// Painting and mouse hits both take their geometry from here, so a click finds the key that is
// drawn under it.
KeysGeometry TKeyEditorForm::keysGeometry() const
{
    KeysGeometry g;
    g.H = PanelKeys->height();
    g.W = PanelKeys->width();
    g.keyHeight = View.WhiteNoteHeight;
    g.baseOctave = View.VertScrollValue;
    return g;
}

// Works in tenths of an octave, so 35 means three and a half octaves are shown and a page is 3;
// below one full octave the page stays at 1. Without force, an unchanged count returns early and
// the user's scroll position is kept.
void TKeyEditorForm::updateOctaves(bool force)
{
    const int tenths = View.OctaveTenths();
    if (!force && tenths == fOctaveCnt) return;
    fOctaveCnt = tenths;
    const OctaveRange r = OctaveRangeFor(tenths);
    m_settingScroll = true;
    VertScrollBar->setRange(0, r.max);
    // The handle stands for the octaves shown; a page is that many octaves.
    VertScrollBar->setPageStep(std::max(tenths / 10, 1));
    // A new count of octaves (a new height or key size) starts at its base octave.
    VertScrollBar->setValue(r.value);
    m_settingScroll = false;
    // Read back from the bar instead of taken from r.value, because the bar limits the value to
    // its range. vertScrollChanged skipped the change, so View has to be set here.
    View.VertScrollValue = VertScrollBar->value();
}

void TKeyEditorForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPanels();
    updateOctaves(false);
}

void TKeyEditorForm::repaintAll()
{
    PanelNotes->update();
    PanelKeys->update();
    TimeLine->update();
}

QString TKeyEditorForm::trackLine(int k) const
{
    return TrackListEntry(doc.song(), k, svc.German, [this](int strip) {
        return svc.PatchName ? svc.PatchName(strip) : QStringLiteral("???");
    });
}

void TKeyEditorForm::fillTrackList()
{
    const Song& song = doc.song();
    CB_TrackList->clear();
    for (int k = 1; k < int(song.MidiTrack.size()); ++k) CB_TrackList->addItem(trackLine(k));
}

// Derives the edited track, the channel used for recorded takes and the label together, so they
// cannot drift apart. Channels count from 0 inside and from 1 on screen: channel 9 is shown as 10.
// A negative strip is shown as all channels.
void TKeyEditorForm::setEdited(int track)
{
    Track = track;
    edited = EditedTrackOf(doc.song(), track);
    fMidiChannel = edited.midiChannel;
    L_MidiChannel->setText(edited.strip >= 0 ? tr2(svc.German, "K: ", "Ch: ") + QString::number(fMidiChannel + 1)
                                             : tr2(svc.German, "K: Alle", "Ch: All"));
}

void TKeyEditorForm::OpenOnTrack(int track)
{
    const Song& song = doc.song();
    if (!song.MidiFileLoaded) return;
    // Other tools may have added tracks or lengthened the song since the last opening.
    fillTrackList();
    setEndBar(song.MaxSongPositionMeasure);
    // With five tracks, numbered 0 to 4, a request for 9 opens track 4 and one for 0 opens track
    // 1. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow.
    track = std::clamp(track, 1, std::max(int(song.MidiTrack.size()) - 1, 1));
    CB_TrackList->setCurrentIndex(track - 1);
    // The octaves stay as the window has them: a new window opens at the
    // base octave its note area's height gives.
    setEdited(track);
    Session.Open(track);
    // A selection left on the track (a logical editor pass, say) would pass
    // for the user's own: the editor opens with nothing selected.
    Session.ClearTrackSelection();
    Gesture = NoteGesture{};
    refreshStripButtons();
    ShowVelocity(false);
    // Set once the session is open, so that track changes reported before this do not redraw a
    // half-opened editor.
    Showing = true;
    ShowingTrack = Track;
    ShowToWorkIn(*this);
    // Opened during playback: the position is followed from now on.
    if (svc.IsPlaying && svc.IsPlaying()) PositionTimer->start();
    if (svc.PlayTimeMs) SetActivePosition(TickAtTime(*song.TimeZone, svc.PlayTimeMs()));
    repaintAll();
}

void TKeyEditorForm::CB_TrackListChange(int index)
{
    const Song& song = doc.song();
    const int track = index + 1;
    if (track < 1 || track >= int(song.MidiTrack.size())) return;
    // A track whose TrkMidiIndex is -1 is refused, except in songs of format 0. The box already
    // shows the refused line by now, so it is put back to the track still being shown.
    if (song.MidiFileFormat != 0 && song.MidiTrack[size_t(track)].TrkMidiIndex == -1) {
        if (svc.Message) svc.Message(QStringLiteral("Midikanal nicht belegt"));
        const QSignalBlocker block(CB_TrackList);
        CB_TrackList->setCurrentIndex(ShowingTrack - 1);
        return;
    }
    changeSwitchTrack(track);
}

void TKeyEditorForm::UpdateDisplayedEvents()
{
    // Derived afresh because the change that led here may have altered what the track stands for.
    edited = EditedTrackOf(doc.song(), Track);
    // repaint draws a visible panel at once, where update would wait for the event loop, so the
    // note maps match the changed track when this returns.
    PanelNotes->repaint();
    TimeLine->update();
}

void TKeyEditorForm::setEndBar(int bars)
{
    // The scroll bar counts from 0 and the bars from 1: 40 bars give a range of 0 to 39. An empty
    // song still gets one bar, so the range cannot turn negative. The view goes back to the first
    // bar.
    EndBar = std::max(bars, 1);
    m_settingScroll = true;
    HorizScrollBar->setRange(0, EndBar - 1);
    HorizScrollBar->setValue(0);
    m_settingScroll = false;
    View.fLeftPosition = 0;
    View.fLeftStartBar = 1;
    View.HorizScrollValue = 0;
}

void TKeyEditorForm::horizScrollChanged(int value)
{
    // Besides changes made by code, this skips a value that already matches the left bar, which
    // would otherwise cost a full rebuild.
    if (m_settingScroll || value + 1 == View.fLeftStartBar) return;
    const Song& song = doc.song();
    const int tick = MTCToSongPositionEx(song, value + 1, 1, 0);
    // A negative tick means no position was found for that bar; the left edge then keeps its old
    // tick.
    if (tick >= 0) View.SetLeftPosition(song, tick);
    View.fLeftStartBar = value + 1;
    View.HorizScrollValue = value;
    {
        // A gesture under way converts pixels through the new bars at once.
        SongLock lock(song);
        View.BuildBarMap(song);
    }
    // The picture moves by the bars between the old and the new left edge:
    // only what comes into view is drawn, when the rest is unchanged.
    const std::vector<TBarMapRec> shown = m_shownBars;
    // Scrolling forward, the new left bar is looked up in the old picture: if it stood at x = 240,
    // the picture moves by -240.
    int dx = 0;
    for (const TBarMapRec& b : shown)
        if (b.SongPos == View.fLeftPosition) dx = -b.PixX;
    // Scrolling back, the old left bar is looked up among the new bars, and its x = 240 there
    // moves the picture by +240. If neither search finds a bar, the two views do not overlap, dx
    // stays 0 and everything is drawn anew.
    if (dx == 0 && !shown.empty())
        for (const TBarMapRec& b : View.fBarMap)
            if (b.SongPos == shown.front().SongPos) dx = b.PixX;
    if (dx == 0 || !song.MidiFileLoaded) {
        PanelNotes->update();
        TimeLine->update();
        return;
    }
    // Labels of notes and bars begun off the panel reach this far into it.
    constexpr int kEdge = 64;
    // The list holds the whole new picture; ScrollBy gets it along with the shift. Building it
    // also replaces m_shownBars, so dx must be known before this.
    PaintList next;
    PanelNotes->Build(next);
    PanelNotes->ScrollBy(dx, next, kEdge);
    next.clear();
    TimeLine->Build(next);
    TimeLine->ScrollBy(dx, next, kEdge);
}

void TKeyEditorForm::vertScrollChanged(int value)
{
    if (m_settingScroll || value == View.VertScrollValue) return;
    View.VertScrollValue = value;
    // The time line is left out because it does not depend on the octave shown.
    PanelKeys->update();
    PanelNotes->update();
}

void TKeyEditorForm::ZoomHStep(bool in)
{
    const int q = in ? ZoomInStep(View.QNWidth) : ZoomOutStep(View.QNWidth);
    // No change means the end of the zoom range. The repeat timer relies on the width staying the
    // same here to stop itself.
    if (q == View.QNWidth) return;
    View.QNWidth = q;
    ZoomHProgress->setText(QString::number(q));
    PanelNotes->update();
    TimeLine->update();
}

void TKeyEditorForm::ZoomVStep(bool larger)
{
    const int h = ZoomVerticalStep(View.WhiteNoteHeight, larger);
    if (h == View.WhiteNoteHeight) return;
    View.WhiteNoteHeight = h;
    ZoomVProgress->setText(QString::number(h));
    // Taller keys show fewer octaves, so the scroll range has to be renewed before the panels draw
    // with the new height.
    updateOctaves(false);
    PanelKeys->update();
    PanelNotes->update();
}

void TKeyEditorForm::ChooseLane(int index, int controller)
{
    View.fControllerIndex = index;
    View.fCtrlValue = controller;
    Btn_CtrlSelect->setText(index == 0     ? QStringLiteral("Velo")
                            : index == 128 ? QStringLiteral("Pitch")
                                           : QStringLiteral("Ctrl %1").arg(controller));
    for (QAction* a : VeloLanes->actions()) a->setChecked(a->data().toInt() == index);
    if (index == 0) dropVelocityTools();
    PanelNotes->update();
}

// Hiding the tools also switches off the Shift wheel, which checks whether they are visible. The
// note-on pointer is cleared with them, so the slider no longer refers to a note.
void TKeyEditorForm::dropVelocityTools()
{
    Session.Stats = {};
    Session.VelocityTB_NoteOnEvent = nullptr;
    L_VelocityValue->hide();
    VelocityEditor->hide();
    VelocityTrackBar->hide();
}

// Brings a tick into view and makes it the current position. The same tick again does nothing, so
// a caller that needs the view refreshed for an unchanged tick must first set ActivePosition to
// -1, as SongEnded does.
void TKeyEditorForm::SetActivePosition(int tick)
{
    const Song& song = doc.song();
    if (View.fBarMap.empty()) {
        View.PanelWidth = PanelNotes->width();
        View.BuildBarMap(song);
    }
    if (tick == ActivePosition) return;
    int x = View.SongPosToPix(tick, tb());
    if (x < 0 || x > View.fLastFullBarPosition) {
        if (View.SetLeftPosition(song, tick)) {
            // SetLeftPosition has already moved the view. Without the flag, horizScrollChanged
            // would answer the new bar value and could scroll the picture a second time.
            m_settingScroll = true;
            HorizScrollBar->setValue(View.HorizScrollValue);
            m_settingScroll = false;
        }
        View.BuildBarMap(song);
        x = View.SongPosToPix(tick, tb());
    }
    ActivePosition = tick;
    stPosition->setText(QStringLiteral("Pos ") + SongPositionToMTC(song, tick));
    PanelNotes->update();
    TimeLine->update();
}

void TKeyEditorForm::PlaybackStarted()
{
    if (Showing && isVisible() && Track > 0) PositionTimer->start();
}

void TKeyEditorForm::PlaybackStopped() { PositionTimer->stop(); }

// The timer stops first and even when the editor is not showing, so followPlayer cannot pull the
// position away from the start again.
void TKeyEditorForm::SongEnded()
{
    PositionTimer->stop();
    if (!Showing || !doc.song().MidiFileLoaded) return;
    const Song& song = doc.song();
    View.SetLeftPosition(song, 0);
    m_settingScroll = true;
    HorizScrollBar->setValue(View.HorizScrollValue);
    m_settingScroll = false;
    {
        SongLock lock(song);
        View.BuildBarMap(song);
    }
    ActivePosition = -1;  // the start is shown even when the position was already 0
    SetActivePosition(0);
    // Drops the overlay of recorded notes, which followPlayer had built for the previous place in
    // the song.
    rNoteMap.clear();
    repaintAll();
}

// Takes over a seek given in milliseconds. Several ticks can share one millisecond: at 960 ticks
// per quarter and 120 beats per minute it is about two. Converting back could therefore shift a
// position the editor had set to the exact tick.
void TKeyEditorForm::FollowSeek(int32_t ms)
{
    if (!Showing || !isVisible() || Track <= 0 || !doc.song().MidiFileLoaded) return;
    const ATimeZone& zones = *doc.song().TimeZone;
    // A move the editor made itself: its tick stays, whatever the millisecond rounding says.
    if (ActivePosition >= 0 && TimeAtTick(zones, ActivePosition) == ms) return;
    SetActivePosition(TickAtTime(zones, ms));
}

void TKeyEditorForm::followPlayer()
{
    if (!isVisible() || !svc.IsPlaying || !svc.IsPlaying() || !svc.PlayTimeMs || !doc.song().MidiFileLoaded) return;
    // Between two looks at the same position nothing is drawn anew.
    const int32_t tick = TickAtTime(*doc.song().TimeZone, svc.PlayTimeMs());
    if (tick == ActivePosition) return;
    SetActivePosition(tick);
    if (svc.RecordedNotes) {
        // The take on the editor's channel over the notes, up to the play position.
        const std::vector<RecordedSpan> take = svc.RecordedNotes(fMidiChannel);
        // An empty take still has to go through when old notes are on show, as that is what clears
        // them.
        if (!take.empty() || !rNoteMap.empty()) {
            rNoteMap = RecordedNotesInView(View, tb(), take, ActivePosition);
            PanelNotes->update();
        }
    }
}

// Notes sounding are listed in noteMap, so closeEvent can end those whose key was not released.
// The status byte joins the MIDI note-on code 0x90 with the channel: channel 3 gives 0x93.
void TKeyEditorForm::playPreview(int note, int velocity)
{
    if (note < 0 || note > 127) return;
    noteMap.push_back(note);
    if (svc.SendNote && doc.song().MidiFileLoaded)
        svc.SendNote(uint8_t(0x90 | edited.channel), note, std::min(velocity, 127));
}

// Out of range notes are ignored, so callers may pass CurrentNote while it is -1. Every entry for
// the note leaves noteMap, even if it was started twice.
void TKeyEditorForm::stopPreview(int note)
{
    if (note < 0 || note > 127) return;
    noteMap.erase(std::remove(noteMap.begin(), noteMap.end(), note), noteMap.end());
    if (svc.SendNote && doc.song().MidiFileLoaded) svc.SendNote(uint8_t(0x80 | edited.channel), note, 64);
}

void TKeyEditorForm::keysDown(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    int velocity = 127;
    const int n = PixToKeyNote(keysGeometry(), int(e->position().x()), int(e->position().y()), VelocityMode, &velocity);
    if (n < 0) return;
    CurrentNote = n;
    playPreview(n, velocity);
    stNote->setText(NoteName(n, svc.UseGermanChords));
    stNoteIdx->setText(QStringLiteral("(%1)").arg(n));
    // With Ctrl held, the key also selects its notes in the track, in addition to being heard.
    if (e->modifiers() & Qt::ControlModifier) {
        Session.SelectKeyNotes(n);
        afterEdit();
    }
}

// Sliding over the keys plays them one after another, the old note ending before the next begins.
// Movement within one key is ignored, or the note would be struck again at each mouse move.
// Outside the strip, the last note goes on sounding until the button is released.
void TKeyEditorForm::keysMove(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton) || !PanelKeys->rect().contains(e->position().toPoint())) return;
    int velocity = 127;
    const int n = PixToKeyNote(keysGeometry(), int(e->position().x()), int(e->position().y()), VelocityMode, &velocity);
    if (n < 0 || n == CurrentNote) return;
    stopPreview(CurrentNote);
    CurrentNote = n;
    playPreview(n, velocity);
}

void TKeyEditorForm::keysUp(QMouseEvent*)
{
    stopPreview(CurrentNote);
    CurrentNote = -1;
}

// Moves the position to a pixel on the time line and names the chord there. x is held between 0
// and the last bar line, so a press beyond the end lands on that line.
void TKeyEditorForm::timeLineAt(int x, bool pressed)
{
    const Song& song = doc.song();
    if (!song.MidiFileLoaded) return;
    x = std::max(x, 0);
    if (View.fBarMap.size() > 1) x = std::min(x, View.fBarMap.back().PixX);
    const int t = View.PixToSongPos(x, tb());
    QString chord;
    // Without a single edited track there is nothing to look through, and the label shows a dash.
    if (edited.trackIndex >= 0) {
        SongLock lock(song);
        chord = DetectChord(SharedChordTable(), song.MidiTrack[size_t(edited.trackIndex)], edited.channel, t, pressed,
                            svc.UseGermanChords);
    }
    stNote->setText(chord.isEmpty() ? QStringLiteral("-") : chord);
    // Set before the player is told, so that if the move comes back through FollowSeek, its
    // millisecond matches ActivePosition and the exact tick is kept.
    SetActivePosition(t);
    if (svc.MoveTo) svc.MoveTo(TimeAtTick(*song.TimeZone, t));
}

void TKeyEditorForm::timeLineDown(QMouseEvent* e)
{
    // While playing, the position belongs to followPlayer, and dragging would work against it.
    if (svc.IsPlaying && svc.IsPlaying()) return;
    timeLineAt(int(e->position().x()), true);
    TimeLineMouseIsDown = true;
}

// Inside the bars the position follows the mouse directly; outside them a timer scrolls, faster
// the farther out the mouse is. At X = -30 it fires every 160 ms, at X = -70 every 40 ms.
void TKeyEditorForm::timeLineMove(QMouseEvent* e)
{
    if ((svc.IsPlaying && svc.IsPlaying()) || !TimeLineMouseIsDown) return;
    const int X = int(e->position().x());
    if (X < 0) {
        TimeLineTimer->setInterval(X < -60 ? 40 : X < -40 ? 80 : X < -20 ? 160 : 320);
        TimeLineTimerDir = -1;
        TimeLineTimer->start();
        return;
    }
    if (View.fBarMap.size() <= 1) return;
    const int P = View.fBarMap.back().PixX;
    if (X < P) {
        TimeLineTimer->stop();
        timeLineAt(X, false);
        return;
    }
    // Beyond the last bar line the steps are slower than on the left: 30 pixels out gives 320 ms,
    // 10 pixels gives 640 ms.
    const int d = X - P;
    TimeLineTimer->setInterval(d > 60 ? 80 : d > 40 ? 160 : d > 20 ? 320 : 640);
    TimeLineTimerDir = 1;
    TimeLineTimer->start();
}

void TKeyEditorForm::timeLineScroll()
{
    const Song& song = doc.song();
    const int m = View.fLeftStartBar;
    if (TimeLineTimerDir == 1) {
        if (m >= song.MaxSongPositionMeasure) {
            TimeLineTimer->stop();
            return;
        }
        // The bar counts from 0 and m from 1, so the value m puts measure m + 1 at the left: from
        // measure 5, value 5 shows measure 6. horizScrollChanged runs within this call, so
        // fLeftPosition is already the new edge when it is read next.
        HorizScrollBar->setValue(m);  // the next measure at the left edge
        const int p = View.fLeftPosition;
        if (svc.MoveTo) svc.MoveTo(TimeAtTick(*song.TimeZone, p));
        SetActivePosition(p);
    } else {
        if (m < 2) {
            TimeLineTimer->stop();
            return;
        }
        // Going left, the scroll bar is not touched directly. The start of the measure before the
        // left edge lies outside the view, and SetActivePosition scrolls to it. From measure 5
        // this goes to measure 4, and at measure 1 the timer has stopped above.
        const int p = MTCToSongPositionEx(song, m - 1, 1, 0);
        if (svc.MoveTo) svc.MoveTo(TimeAtTick(*song.TimeZone, p));
        SetActivePosition(p);
    }
    PanelNotes->update();
}

// A spontaneous hide comes from the window system, for instance when the window is minimised; the
// editor is still in use then, so the statistics wait.
void TKeyEditorForm::hideEvent(QHideEvent* e)
{
    // Closed or hidden from the menu: the drum editors learn of the drum
    // notes drawn or deleted here (a track put back as it was opened has
    // those already counted).
    if (!e->spontaneous() && !Session.RestoreDone) Session.UpdateDrumChannelStats();
    QWidget::hideEvent(e);
}

void TKeyEditorForm::closeEvent(QCloseEvent* e)
{
    // Cleared first, so that song changes reported from here on do not redraw the closed window.
    Showing = false;
    PositionTimer->stop();
    AutoScrollTimer->stop();
    // The loop runs over a copy because stopPreview removes entries from noteMap, which would
    // invalidate the iterators of a loop over the list itself.
    for (int n : std::vector<int>(noteMap)) stopPreview(n);
    // Hands back the four view settings that the constructor takes from the services, so a later
    // window can open with the same zoom and raster.
    if (svc.StoreView) svc.StoreView(View.QNWidth, View.WhiteNoteHeight, View.fRasterIndex, View.NoteLengthIndex);
    QWidget::closeEvent(e);
}

}  // namespace vlx
