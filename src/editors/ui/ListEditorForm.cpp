/*
 * Builds and runs the event list window: a track box, a filter and an insert box above a grid of
 * the chosen track's events. A choice of track sets ShowingTrack, lists the events through
 * BuildEventListing, hands the rows to the model and the request to fSession, then moves to the
 * song position. While the window is open, EventListTimer lets the selection follow the player,
 * and single-shot timers put off refreshes, messages and fader updates until the editing code has
 * returned. Rows are numbered from 1 and ShowingTrack is -1 until a track is listed. The flag
 * fFilling mutes the box handlers during refills, Showing holds the timer off during a listing,
 * and fEditing does so while a cell editor is open.
 */
#include "editors/ui/ListEditorForm.h"
#include "controls/ui/ActiveWindow.h"

#include "controls/ui/OwnedKeys.h"
#include "core/EffectModelTable.h"
#include "mixer/MixerContext.h"
#include "core/SongDocument.h"
#include "core/Lang.h"
#include "core/SongLock.h"
#include "editors/listedit/InsertDelete.h"
#include "editors/ui/EventListModel.h"
#include "editors/ui/ListEditorCells.h"
#include "playback/LiveOutput.h"
#include "playback/MidiPlayer.h"
#include "sounds/ProgramNames.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>

#include <climits>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vlx {

namespace {

// Least widths in pixels, one for each column in order. ApplyTexts widens a column where its
// heading needs more room.
constexpr int kDesignWidths[kListColumns] = {32, 85, 85, 30, 110, 90, 120, 210};

}  // namespace

// The initialiser list makes fModel first because the session created below works on
// fModel->rows(). Session, timers and boxes are all wired before ApplyTexts runs at the end, since
// that call already uses the session, the model, the grid and the filter box.
TEventListForm::TEventListForm(MixerContext& ctx, ListEditorServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx(ctx), svc(std::move(services)), fModel(new TEventListModel(this)),
      fPreview([this](int strip, uint8_t kind, uint8_t note, uint8_t velocity) {
          // PreviewSend is looked up at each note, not captured, so it can be set in the body
          // below or replaced later; while it is empty the note counts as not sent. The delayed
          // call in the second function is bound to this window and is dropped if the window is
          // destroyed first.
          return PreviewSend && PreviewSend(strip, kind, note, velocity);
      },
               [this](int ms, std::function<void()> then) { QTimer::singleShot(ms, this, std::move(then)); })
{
    // A previewed note is heard at once on a VST instrument; on a port while
    // the song plays or the port is held open.
    PreviewSend = [&ctx](int strip, uint8_t kind, uint8_t note, uint8_t velocity) {
        return ctx.live.Send(strip, kind, note, velocity, TSendRule::VstAtOnce);
    };
    setObjectName(QStringLiteral("EventListForm"));
    fSession = std::make_unique<CellEditSession>(ctx.song, fModel->rows());
    fSession->doc = &ctx.doc;
    // Every commit is one edit of the document: moved events resync the
    // player, values changed in place leave it playing undisturbed.
    fSession->edit = [this](bool moves, const std::function<void()>& change) {
        // The flag is up only while the change runs, which is how the direct handler below tells a
        // notice of this window's commit from one caused elsewhere.
        fOwnEdit = true;
        RunListEdit(this->ctx.doc, moves, change);
        fOwnEdit = false;
    };
    fSession->markChanged = [this] { this->ctx.doc.markChanged(); };
    // Edits made elsewhere refresh the list once the editing code is done.
    // The notice of a commit of this window is counted when it goes out and
    // passed over when it arrives: the commit has written its cells itself.
    connect(&ctx.doc.notifier(), &SongNotifier::tracksChanged, this, [this] {
        // A queued notice arrives after fOwnEdit has been lowered again, so the flag alone could
        // not identify it. The direct connection runs inside the commit and counts instead: two
        // notices sent during one commit make the count 2, and the queued handler then passes over
        // two.
        if (fOwnEdit) ++fOwnNotices;
    }, Qt::DirectConnection);
    connect(&ctx.doc.notifier(), &SongNotifier::tracksChanged, this, [this] {
        if (fOwnNotices > 0) {
            --fOwnNotices;
            return;
        }
        // A hidden window skips the work, because OpenList lists the track anew.
        if (isVisible()) UpdateDisplayedEvents();
    }, Qt::QueuedConnection);
    connect(&ctx.doc.notifier(), &SongNotifier::trackListsChanged, this, &TEventListForm::RefillTrackList);
    connect(&ctx.doc.notifier(), &SongNotifier::trackEntryChanged, this, &TEventListForm::ShowTrackEntry);
    fSession->showNow = [this](const QString& m) { ShowMessage(m); };
    // A replaceable function, like Confirm below: the editing code calls it without knowing how
    // the text is shown. The default is a modal box, so the call returns only after the user has
    // closed it.
    ShowMessage = [this](const QString& m) { QMessageBox::information(this, windowTitle(), m); };
    Confirm = [this](const QString& q) {
        return QMessageBox::question(this, windowTitle(), q, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    };

    auto* panel = new QWidget(this);
    Panel = panel;
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFixedHeight(33);
    auto* top = new QHBoxLayout(panel);
    top->setContentsMargins(6, 3, 6, 3);
    L_Track = new QLabel(panel);
    CB_TrackList = new QComboBox(panel);
    CB_TrackList->setMaxVisibleItems(17);
    CB_TrackList->setMinimumWidth(200);
    L_MidiChannel = new QLabel(panel);
    L_MidiChannel->setMinimumWidth(60);
    Btn_Edit = new QPushButton(QStringLiteral("E"), panel);
    Btn_Edit->setFixedWidth(28);
    L_Insert = new QLabel(panel);
    CB_Insert = new QComboBox(panel);
    L_Show = new QLabel(panel);
    CB_Filter = new QComboBox(panel);
    L_EventCounter = new QLabel(panel);
    L_EventCounter->setMinimumWidth(60);
    L_EventCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(L_Track);
    top->addWidget(CB_TrackList, 1);
    top->addWidget(L_MidiChannel);
    top->addWidget(Btn_Edit);
    top->addSpacing(12);
    top->addWidget(L_Insert);
    top->addWidget(CB_Insert);
    top->addSpacing(12);
    top->addWidget(L_Show);
    top->addWidget(CB_Filter);
    top->addWidget(L_EventCounter);
    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    // The bar is in no layout. It sits at y = 33, just below the panel's fixed height, and so
    // stays cut off until ShowEventsOnTrack makes the panel 41 high.
    ProgressBar->setGeometry(0, 33, 0, 8);

    ASG_EventList = new QTableView(this);
    ASG_EventList->setModel(fModel);
    auto* delegate = new TEventListDelegate(*this);
    ASG_EventList->setItemDelegate(delegate);
    // Pairs with BeginEdit, which raises the flag when the delegate creates an editor. Without
    // this reset the list would stop following the player and the grid would no longer handle its
    // own keys.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { fEditing = false; });
    // Two filters are needed: key events go to the table itself, mouse events to its viewport.
    ASG_EventList->installEventFilter(this);
    ASG_EventList->viewport()->installEventFilter(this);
    OwnKeys(*this, [this](const QKeyEvent& e) { return GridKeepsKey(e); });
    // A click on a note's type cell plays the note until the button is let go.
    connect(ASG_EventList, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) {
        if (i.column() == 4) PreviewNoteOn(i.row() + 1);
    });
    ASG_EventList->setContextMenuPolicy(Qt::CustomContextMenu);
    PM_InsertMidiEvent = new QAction(this);
    PM_DeleteMidiEvent = new QAction(this);
    connect(PM_InsertMidiEvent, &QAction::triggered, this, &TEventListForm::PM_InsertMidiEventClick);
    connect(PM_DeleteMidiEvent, &QAction::triggered, this, &TEventListForm::PM_DeleteMidiEventClick);
    PM_LogicalEditor = new QAction(QStringLiteral("Logical Editor"), this);
    connect(PM_LogicalEditor, &QAction::triggered, this, [this] {
        if (svc.OpenLogicalEditor) svc.OpenLogicalEditor();
    });
    connect(ASG_EventList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(PM_InsertMidiEvent);
        menu.addAction(PM_DeleteMidiEvent);
        menu.addSeparator();
        menu.addAction(PM_LogicalEditor);
        menu.exec(ASG_EventList->viewport()->mapToGlobal(at));
    });
    ASG_EventList->verticalHeader()->hide();
    // One row height for all rows: the view then lays out 100,000 rows without measuring them.
    ASG_EventList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ASG_EventList->verticalHeader()->setDefaultSectionSize(ASG_EventList->fontMetrics().height() + 4);
    ASG_EventList->horizontalHeader()->setStretchLastSection(true);
    ASG_EventList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ASG_EventList->setWordWrap(false);
    // Rows from one to a block (Shift extends it): the Delete command takes the block.
    ASG_EventList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ASG_EventList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Matches the edit mode being off at the start; SetEditMode changes triggers and selection
    // together.
    ASG_EventList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(ASG_EventList, 1);
    setMinimumSize(790, 196);
    resize(820, 520);

    // The model asks here whether a cell may be edited and reports a finished edit through
    // cellEdited, which commits the pending edit that BeginEdit recorded.
    fModel->editable = [this](int row, int column) { return CellEditable(row, column); };
    fModel->cellEdited = [this](int, int) { CellEditDone(); };

    // This timer repeats, unlike the three below. Starting one of those again while it runs
    // restarts its 100 ms, so several edits in quick succession end in one refresh.
    EventListTimer.setInterval(30);
    connect(&EventListTimer, &QTimer::timeout, this, &TEventListForm::EventListTimerTimer);
    for (QTimer* t : {&UpdateTimer, &MessageTimer, &UpdateFadersTimer}) {
        t->setInterval(100);
        t->setSingleShot(true);
    }
    connect(&UpdateTimer, &QTimer::timeout, this, &TEventListForm::UpdateTimerTimer);
    connect(&UpdateFadersTimer, &QTimer::timeout, this, &TEventListForm::UpdateFadersTimerTimer);
    connect(&MessageTimer, &QTimer::timeout, this, [this] {
        const QString text = fSession->message;
        // The text is taken and cleared before it is shown: the message box runs its own event
        // loop, in which timers go on firing, and a text still standing there could be shown
        // twice.
        fSession->message.clear();
        if (!text.isEmpty()) ShowMessage(text);
    });
    connect(Btn_Edit, &QPushButton::clicked, this, &TEventListForm::Btn_EditClick);
    connect(CB_TrackList, &QComboBox::currentIndexChanged, this, &TEventListForm::CB_TrackListChange);
    connect(CB_Filter, &QComboBox::currentIndexChanged, this, &TEventListForm::CB_FilterChange);
    // A choice made in a list hands the keys back to the grid.
    for (QComboBox* box : {CB_TrackList, CB_Filter, CB_Insert})
        connect(box, &QComboBox::activated, this, [this] { ASG_EventList->setFocus(); });
    // Comes last, since it also fills the filter box and sets the column widths. The filter's
    // handler is connected by now and is held back by fFilling.
    ApplyTexts();
}

TEventListForm::~TEventListForm() = default;

// Sets the texts of the window, its filter names and its column widths for the current language,
// and passes the language on to the model and the session. It runs at construction, when a song is
// opened, and from OpenList when the language has changed. Rows already in the model are not built
// again here.
void TEventListForm::ApplyTexts()
{
    fGerman = ctx.german();
    const bool de = fGerman;
    setWindowTitle(tr2(de, "List Editor", " List editor"));
    L_Track->setText(tr2(de, "Spuren", "Tracks"));
    L_Insert->setText(tr2(de, "Einfügen", "Insert"));
    PM_InsertMidiEvent->setText(tr2(de, "Einfügen", "Insert"));
    PM_DeleteMidiEvent->setText(tr2(de, "Löschen", "Delete"));
    L_Show->setText(CB_Filter->currentIndex() > 0 ? tr2(de, "Zeige nur", "Show only") : tr2(de, "Zeige", "Show"));
    // Clearing and filling the box changes its current index, which would otherwise start
    // CB_FilterChange and a new listing.
    fFilling = true;
    // Read before the box is cleared. At the first call the box is empty and reports -1, which
    // becomes filter 0.
    const int f = std::max(0, CB_Filter->currentIndex());
    CB_Filter->clear();
    for (int i = 0; i < kFilterCount; ++i) CB_Filter->addItem(FilterName(i, de));
    CB_Filter->setCurrentIndex(f);
    fFilling = false;
    fModel->setGerman(de);
    fSession->german = de;
    // The design widths, widened where a heading or a kind text would be cut.
    const QFontMetrics fm = ASG_EventList->fontMetrics();
    int kinds = 0;
    // One status byte for each kind of event; the widest kind text plus 12 pixels is the least
    // width of column 4.
    for (int status : {0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF})
        kinds = std::max(kinds, fm.horizontalAdvance(EventKindText(uint8_t(status), de)) + 12);
    for (int c = 0; c < kListColumns; ++c) {
        // The larger value wins: for a design width of 32, a heading 20 pixels wide needs 20 + 24
        // = 44 and the column gets 44, while one of 5 pixels leaves it at 32.
        int width = std::max(kDesignWidths[c], ASG_EventList->horizontalHeader()->fontMetrics().horizontalAdvance(ListHeader(c, de)) + 24);
        if (c == 4) width = std::max(width, kinds);
        ASG_EventList->setColumnWidth(c, width);
    }
}

// The current row counted from 1, or 0 when there is none. Model indexes count from 0, so callers
// subtract 1 before they use the result on the model.
int TEventListForm::SelectedRow() const
{
    const QModelIndex i = ASG_EventList->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// One more than the number of events, as if the heading were row 0. With 10 events it returns 11
// and the valid rows are 1 to 10, hence the tests for row < RowCount() in this code.
int TEventListForm::RowCount() const { return fModel->rowCount() + 1; }

// Returns null unless a player exists, both services are on, and the model selected on the first
// route is marked as listed. Callers use the null to mean that the track list has no effect track
// line, so the answer can change with the mixer's settings.
TMyTrack* TEventListForm::EffectTrack() const
{
    if (!ctx.Player || !svc.AutoSysex || !svc.YamahaDSPsEnabled || ctx.MidiRouting.empty()) return nullptr;
    const EffectModelDesc* model = EffectModel(ctx.MidiRouting[0].InstrumValue);
    if (!model || !model->TrackListed) return nullptr;
    return ctx.doc.effectTrack();
}

// Collects what the listing and the cell edits need to name sounds, drums and chords. It is made
// afresh for each use and holds pointers into the song and the sound names, so it must not outlive
// them.
ExplainContext TEventListForm::MakeExplainContext() const
{
    ExplainContext x;
    x.German = fGerman;
    x.UseGermanChords = ctx.settings.UseGermanChords;
    x.Routes = ctx.MidiRouting;
    x.RouteOfChannel = ctx.RouteIndex;
    x.MidiData = &ctx.song.MidiData;
    x.SoundNames = ctx.soundNames.get();
    if (ctx.soundNames) {
        // Program changes are named as the explainer names them: a kit where
        // the channel's model reads one, else a sound.
        ProgramNameSettings names;
        // The context is passed on to the naming function below, so the routes and the channel
        // assignment have to be in it by then.
        names.AutoSysex = svc.AutoSysex;
        names.YamahaDSPsEnabled = svc.YamahaDSPsEnabled;
        for (size_t c = 0; c < 16; ++c) names.OrganFluteSysexs[c] = ctx.sysexBindings.TyrosOrganFluteSysexs[c];
        x.ProgramName = ProgramNamesOfSoundSets(*ctx.soundNames, ctx.song, x, names);
        // A note on a drum part's channel is named by its drum, as that
        // part's editor names it, opened or not.
        SetListDrumParts(x, ctx.LastLoad.DrumEditors, *ctx.soundNames,
                         {fGerman, ctx.settings.UseGermanChords, ctx.soundNames->LimexTE200});
    }
    return x;
}

ListRequest TEventListForm::CurrentRequest() const
{
    // ShowingTrack is a line of the track box, not yet a track: whether the effect track is listed
    // decides how the last line is to be read.
    return RequestForTrackListIndex(ctx.song, ShowingTrack, EffectTrack() != nullptr, CB_Filter->currentIndex());
}

QStringList TEventListForm::TrackListLines(bool namesOnly) const
{
    const auto stripName = [this](int s) {
        if (!ctx.soundNames) return QString();
        // A strip whose route lies beyond the routing table gets instrument code 0.
        const size_t route = ctx.RouteIndex[size_t(s)];
        const int code = route < ctx.MidiRouting.size() ? ctx.MidiRouting[route].InstrumValue : 0;
        return StripPatchName(*ctx.soundNames, ctx.song, s, code);
    };
    return TrackListItems(ctx.song, fGerman, EffectTrack(), stripName, namesOnly);
}

// Fills the box and keeps the chosen line by its place. If that place no longer exists, or nothing
// was chosen, the first line is current, as a combo box selects it when filled from empty.
// ShowingTrack is not touched.
void TEventListForm::FillTrackList()
{
    fFilling = true;
    const int previous = CB_TrackList->currentIndex();
    CB_TrackList->clear();
    CB_TrackList->addItems(TrackListLines(false));
    if (previous >= 0 && previous < CB_TrackList->count()) CB_TrackList->setCurrentIndex(previous);
    fFilling = false;
}

void TEventListForm::RefillTrackList(TrackListRefill how)
{
    if (ShowingTrack < 0 || !ctx.song.MidiFileLoaded) return;
    // The list is filled again; the line chosen before stays chosen when a
    // line of the new list has its text (or, kept by place, when the list
    // still reaches its place), else none is. The shown track stays shown.
    fFilling = true;
    const int line = CB_TrackList->currentIndex();
    const QString text = line >= 0 ? CB_TrackList->itemText(line) : QString();
    CB_TrackList->clear();
    CB_TrackList->addItems(TrackListLines(how != TrackListRefill::Entries));
    if (how == TrackListRefill::NamesAtLine)
        CB_TrackList->setCurrentIndex(line < CB_TrackList->count() ? line : -1);
    else
        CB_TrackList->setCurrentIndex(line >= 0 ? CB_TrackList->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    fFilling = false;
}

// Updates or inserts the one line of a track without refilling the box, so the current choice and
// the listed events stay.
void TEventListForm::ShowTrackEntry(int track, bool added)
{
    if (ShowingTrack < 0 || !ctx.song.MidiFileLoaded) return;
    // "Master" comes first: the track's line is the track's index.
    const QStringList lines = TrackListLines(false);
    // The "Master" line is excluded. A new track may stand one past the end of the box: with 5
    // lines there and 6 wanted, track 5 is appended. A changed track must already have its line.
    if (track < 1 || track >= lines.size() || (!added && track >= CB_TrackList->count())) return;
    fFilling = true;
    if (added) {
        CB_TrackList->insertItem(track, lines[track]);
        // A line after it (the effect track's) is the same view, one further on.
        if (ShowingTrack >= track) {
            ++ShowingTrack;
            CB_TrackList->setCurrentIndex(ShowingTrack);
        }
    } else {
        CB_TrackList->setItemText(track, lines[track]);
    }
    fFilling = false;
}

// Shows the window and lists a track; a negative number means the one listed last, or the first
// suitable one. ShowingTrack is -1 after a song was opened, and only then is the track box filled
// here.
void TEventListForm::OpenList(int track)
{
    if (fGerman != ctx.german()) ApplyTexts();
    if (ctx.song.MidiFileLoaded && ShowingTrack < 0) FillTrackList();
    // The list's keys work only from the grid.
    ShowToWorkIn(*this, ASG_EventList);
    if (ctx.song.MidiFileLoaded) {
        // The first track that plays, else the "Master" entry.
        const int first = ctx.song.MidiTrack.size() > 1 || ctx.song.MidiFileFormat == 0 ? 1 : 0;
        // With track -1 and ShowingTrack 3 this gives 3; with both negative it gives first. A
        // number past the end of the box also falls back to first.
        int k = track >= 0 ? track : ShowingTrack >= 0 ? ShowingTrack : first;
        if (k >= CB_TrackList->count()) k = first;
        // Listed anew at every opening, also when the entry stays: a closed
        // window follows no change of the song. The listing goes to the row
        // of the song position.
        fFilling = true;
        // The box sends no signal when its index stays the same, so the handler is called
        // directly. Muting the signal keeps a changed index from being listed twice.
        CB_TrackList->setCurrentIndex(k);
        fFilling = false;
        CB_TrackListChange(k);
    }
    // Taking the player's row as already seen keeps the first timer tick of a stopped player from
    // moving the selection made by the listing.
    fLastPlayerRow = ctx.Player ? ctx.Player->Options.EventListPosition.load() : 0;
    EventListTimer.start();
}

void TEventListForm::OpenOnMaster()
{
    // Also when "Master" was listed already: its filter may have been
    // narrowed since, and the insert list follows the entry.
    OpenList(0);
}

// Builds the rows for the current track and filter and gives them to model, session and player
// together. It ends with row 1 selected; callers that want another row must note it beforehand and
// move there afterwards.
void TEventListForm::ShowEventsOnTrack()
{
    if (CB_Filter->currentIndex() < 0 || ShowingTrack < 0) return;
    const ListRequest req = CurrentRequest();
    // A long listing uncovers the progress bar below the panel and repaints
    // it as it goes; the panel is 33 high again afterwards.
    const auto progress = [this](int rows, int total) {
        // The first report comes with 0 rows and prepares the bar. The bottom margin grows by the
        // same 8 pixels as the panel, so the controls keep their place.
        if (rows == 0) {
            Panel->layout()->setContentsMargins(6, 3, 6, 11);
            Panel->setFixedHeight(41);
            if (layout()) layout()->activate();
            ProgressBar->setGeometry(0, 33, Panel->width(), 8);
            ProgressBar->setMaximum(total);
            ProgressBar->setValue(0);
        } else {
            ProgressBar->setValue(rows);
        }
        ProgressBar->repaint();
    };
    EventListing listing = BuildEventListing(ctx.song, req, MakeExplainContext(), EffectTrack(), progress);
    Panel->layout()->setContentsMargins(6, 3, 6, 3);
    Panel->setFixedHeight(33);
    ProgressBar->setValue(0);
    // With no listing, the old rows and the old request both stay, so the session still describes
    // what the grid shows.
    if (!listing.Listed) return;
    L_MidiChannel->setText(listing.ChannelLabel);
    L_EventCounter->setText(QString::number(listing.Count));
    // Inserting events and finding the row for a time work from this request, so it has to change
    // together with the rows.
    fSession->request = req;
    fSession->effectTrack = EffectTrack();
    fSession->eventCounter = listing.Count;
    fModel->setRows(std::move(listing.Rows));
    EventListPosition = 1;
    SelectRow(1);
    if (ctx.Player) {
        // The player is told which track's rows to count: -1 for the effect track, 0 for a format
        // 0 file, whose events share one track, else the view's number.
        ctx.Player->Options.ShowingTrack = req.EffectTrack ? -1 : (ctx.song.MidiFileFormat == 0 ? 0 : req.View);
        ctx.Player->Options.EventListRowCount = RowCount();
    }
}

// Entry 0 is shown unfiltered, and the filter used before comes back with the next track. With
// filter 3 on track 2, choosing entry 0 stores 3 and sets the filter to 0; choosing track 4 then
// sets it to 3 again.
void TEventListForm::CB_TrackListChange(int index)
{
    if (fFilling || index < 0) return;
    if (index == 0) {
        PrevFilterIndex = CB_Filter->currentIndex();
        if (CB_Filter->currentIndex() != 0) {
            fFilling = true;
            CB_Filter->setCurrentIndex(0);
            fFilling = false;
        }
    } else if (PrevFilterIndex != CB_Filter->currentIndex() && PrevFilterIndex >= 0) {
        fFilling = true;
        CB_Filter->setCurrentIndex(PrevFilterIndex);
        fFilling = false;
    }
    ShowingTrack = index;
    // Keeps EventListTimer from moving the selection while the rows are exchanged; a long listing
    // repaints as it goes.
    Showing = false;
    FillInsertList();
    // The order matters: the listing stores the request by which the next call finds the row for
    // the song position.
    ShowEventsOnTrack();
    SyncDisplayToMidiPosition();
    Showing = true;
}

// Does not list at once but starts UpdateTimer, so stepping quickly through the filters costs one
// listing at the end.
void TEventListForm::CB_FilterChange(int index)
{
    if (fFilling) return;
    PrevFilterIndex = index;
    L_Show->setText(index > 0 ? tr2(fGerman, "Zeige nur", "Show only") : tr2(fGerman, "Zeige", "Show"));
    SelectRow(1);
    // The time text of the first row in the old list; once the new list is built, UpdateTimerTimer
    // looks for that time in it.
    TracePosition = fModel->rowCount() > 0 ? fModel->rows()[0][1] : QString();
    UpdateTimer.start();
}

// Lists the shown track again after a change and returns to the same row number. The row is read
// first, because the listing resets both the selection and EventListPosition to 1.
void TEventListForm::UpdateDisplayedEvents()
{
    Showing = false;
    if (!ctx.song.MidiFileLoaded || ShowingTrack < 0) return;
    if (ctx.song.MidiFileFormat == 0) FillTrackList();
    // The same row number stays selected (not the same event).
    const int p = SelectedRow() > 0 ? SelectedRow() : EventListPosition;
    ShowEventsOnTrack();
    if (EventListPosition != p) {
        EventListPosition = p;
        DisplayEventListPosition();
    }
    Showing = true;
}

// Clears everything that belongs to the song before. The window is hidden, not closed, so
// closeEvent does not run and notes and timer are stopped here as well.
void TEventListForm::SongOpened(bool)
{
    fPreview.AllOff();
    hide();
    EventListTimer.stop();
    Showing = false;
    // Until OpenList sets a track again, the handlers for track list notices return at once on
    // this value.
    ShowingTrack = -1;
    PrevFilterIndex = 0;
    // An edit begun in the old song must not be committed to the new one.
    fSession->pending = {};
    fModel->setRows({});
    fFilling = true;
    CB_TrackList->clear();
    CB_Filter->setCurrentIndex(0);
    fFilling = false;
    ApplyTexts();
}

// Makes a row current and selects it alone, keeping the current column. A row outside 1 to the
// number of events is ignored, so calls on an empty list are harmless.
void TEventListForm::SelectRow(int row)
{
    if (row < 1 || row > fModel->rowCount()) return;
    const int column = std::max(0, ASG_EventList->currentIndex().column());
    ASG_EventList->selectionModel()->setCurrentIndex(fModel->index(row - 1, column),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Scrolls so that EventListPosition stands near the middle, then selects it. The direction comes
// from comparing it with the selected row, so the selection must change last.
void TEventListForm::DisplayEventListPosition()
{
    const int rows = RowCount();
    const int pos = EventListPosition;
    if (pos < 1 || pos >= rows) return;
    const int rowHeight = std::max(1, ASG_EventList->verticalHeader()->defaultSectionSize());
    const int visible = std::max(1, ASG_EventList->viewport()->height() / rowHeight);
    const int h = visible / 2;
    int top;
    // With 100 events (rows = 101) and 20 visible rows, h is 10. Moving down to row 50 puts row 40
    // on top; for row 95, 95 + 10 passes the end and the top is 101 - 20 = 81. Moving up to row 11
    // gives top 1, to row 12 top 2.
    if (pos >= SelectedRow())
        top = pos + h < rows ? std::max(1, pos - h) : std::max(1, rows - visible);
    else
        top = pos - h < 2 ? 1 : pos - h;
    ASG_EventList->verticalScrollBar()->setValue(top - 1);
    SelectRow(pos);
}

// Goes to the row at the player's time, or at time 0 without a player. A row past the last event
// leaves the selection as it is.
void TEventListForm::SyncDisplayToMidiPosition()
{
    const int32_t t = ctx.Player ? ctx.Player->TimePosition.load() : 0;
    const int row = RowAtTime(ctx.song, fSession->request, fSession->effectTrack, t);
    if (row <= 1) {
        SelectRow(1);
        EventListPosition = 1;
        return;
    }
    if (row >= RowCount() || row == SelectedRow()) return;
    EventListPosition = row;
    DisplayEventListPosition();
}

// Runs every 30 ms while the window is open and lets the selection follow the row the player
// reports.
void TEventListForm::EventListTimerTimer()
{
    if (!Showing || !ctx.Player) return;
    // Playback leaves the edit mode: the list follows the player from now on.
    if (EditMode() && ctx.Player->State.load() == stPlaying) SetEditMode(false);
    // An open cell editor holds the list still, since moving the current row would take it away
    // from the cell being edited.
    if (fEditing) return;
    // The player writes the row of the last event it sent; a stop or a jump
    // writes it too, so a change is followed also while stopped.
    const int row = ctx.Player->Options.EventListPosition.load();
    const bool playing = ctx.Player->State.load() == stPlaying;
    // During playback another row chosen by the user is given up at the next tick. While stopped
    // it stays selected until the player reports a different row.
    if (row != fLastPlayerRow || (playing && row != SelectedRow())) {
        fLastPlayerRow = row;
        if (row >= 1 && row < RowCount() && row != SelectedRow()) {
            EventListPosition = row;
            DisplayEventListPosition();
        }
    }
}

// The deferred refresh after an edit or a change of filter: lists again, then goes to the last row
// at or before TracePosition. An empty TracePosition leaves the row that the refresh selected.
void TEventListForm::UpdateTimerTimer()
{
    UpdateTimer.stop();
    if (ctx.song.MidiFileLoaded) UpdateDisplayedEvents();
    if (TracePosition.isEmpty()) return;
    int found = 0;
    const std::vector<ListRow>& rows = fModel->rows();
    // The loop runs to the end, so of several rows with the same time the last is found. Times are
    // compared as text, which relies on the texts sorting in the same order as the times.
    for (int r = 1; r <= int(rows.size()); ++r)
        if (QString::compare(rows[size_t(r - 1)][1], TracePosition) <= 0) found = r;
    if (found <= 1) {
        SelectRow(1);
        return;
    }
    EventListPosition = found;
    DisplayEventListPosition();
}

// Works out again which controllers and programs are in force at the player's position after an
// edit, so that the mixer shows them. Without a player the replay runs for time 0 and no hooks are
// set.
void TEventListForm::UpdateFadersTimerTimer()
{
    UpdateFadersTimer.stop();
    TMidiPlayer* player = ctx.Player;
    ChannelReplayHooks hooks;
    if (player) {
        hooks.onController = [player](int c, int n, uint8_t v) {
            player->LastCtrl[size_t(c)][size_t(n)] = int8_t(v);
            // Controller 7 is also written to the slider snapshot while the master volume is in
            // use, so the snapshot holds the replayed volume too.
            if (n == 7 && player->Options.MasterVolume) player->Options.SliderSnapshot[size_t(c)] = v;
        };
        hooks.onProgram = [player](int c, uint8_t p) { player->LastPatch[size_t(c)] = int8_t(p); };
        // The same channel numbers serve below to tell the drum editors whose program changed.
        for (size_t part = 0; part < 3; ++part) hooks.drumChannels[part] = player->DrumParts[part].DrumMidiChannel.load();
    }
    const ChannelReplayResult r = ReplayChannelState(ctx.song, player ? player->TimePosition.load() : 0, hooks);
    if (player) {
        if (r.UpdateSliders) player->UpdateSliders = true;
        if (r.UpdatePatches) player->UpdatePatches = true;
    }
    // A drum editor whose channel got another program reads its kit again.
    for (size_t part = 0; part < 3; ++part)
        if (r.UpdateDrums[part]) emit ctx.doc.notifier().channelStateChanged(hooks.drumChannels[part]);
}

// Ignored during playback, as EventListTimerTimer would switch the mode off again at its next
// tick.
void TEventListForm::Btn_EditClick()
{
    if (svc.IsPlaying && svc.IsPlaying()) return;
    SetEditMode(!EditMode());
}

// The mode is kept as a property of the button. Before SetEditMode has run, the property is
// missing and reads as false.
bool TEventListForm::EditMode() const { return Btn_Edit->property("EditOn").toBool(); }

// In edit mode a double click or a typed key opens a cell. The window's event filter sees the keys
// first, so those it handles itself, such as P, S and Space, open no editor.
void TEventListForm::SetEditMode(bool on)
{
    Btn_Edit->setProperty("EditOn", on);
    Btn_Edit->setStyleSheet(on ? QStringLiteral("color: #FF0000") : QString());
    ASG_EventList->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // Editing selects one cell; otherwise a range of rows.
    ASG_EventList->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection);
    ASG_EventList->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

// A cell can be edited only in edit mode, in a list with events, and where CellEditField finds a
// field for its row and column.
bool TEventListForm::CellEditable(int row, int column) const
{
    if (!EditMode() || fSession->eventCounter == 0) return false;
    if (row < 1 || row > fModel->rowCount()) return false;
    return CellEditField(ctx.song, fModel->rows()[size_t(row - 1)], column, fGerman).has_value();
}

// Called by the delegate as it creates an editor; records in the session which field is being
// edited, for CellEditDone to commit.
void TEventListForm::BeginEdit(int row, int column)
{
    // Set before the checks, because the editor opens even if they return early, and its closing
    // lowers the flag again.
    fEditing = true;
    if (row < 1 || row > fModel->rowCount()) return;
    const ListRow& cells = fModel->rows()[size_t(row - 1)];
    const std::optional<EditField> f = CellEditField(ctx.song, cells, column, fGerman);
    if (!f) return;
    fSession->begin(*f, row);
    // The sound-selection warning, once per run, about 100 ms later while the editor is open.
    if (svc.AutoProgChange && fSession->showMsbLsbPcMessage) {
        const QString warning = SoundSelectionWarning(*f, cells, fGerman);
        if (!warning.isEmpty()) {
            // Cleared before the message is shown, so a second editor opened in the meantime does
            // not ask for it again.
            fSession->showMsbLsbPcMessage = false;
            fSession->defer(warning);
            MessageTimer.start();
        }
    }
}

// Silences the preview and stops following the player. ShowingTrack is kept, so opening the window
// again without a track number returns to the same entry.
void TEventListForm::closeEvent(QCloseEvent* event)
{
    fPreview.AllOff();
    EventListTimer.stop();
    Showing = false;
    QWidget::closeEvent(event);
}

}  // namespace vlx
