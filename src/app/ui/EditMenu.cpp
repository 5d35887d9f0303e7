/*
 * Fills the main window's Edit menu and keeps one launcher for each tool: a menu entry plus an
 * open function that arrives through Connect. Menu entries and bound tool keys go through Launch,
 * which checks the song and the program state before it calls that function. State collects the
 * program state anew for the launch check and for enabling the entries, so both judge by the same
 * values. SongOpened, ApplyLanguage, UndoChanged and Connect all run enableItems, which also
 * rewrites the drum captions. The list and drum buttons follow their windows through event
 * filters, and BindShortcuts ties the shared keys to the same launchers.
 */
#include "app/ui/EditMenu.h"
#include "controls/ui/ActiveWindow.h"

#include "app/AppContext.h"
#include "app/MainFormTexts.h"
#include "app/ui/EditorWindows.h"
#include "app/ui/MainForm.h"
#include "core/SoundSets.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/ListEditorForm.h"
#include "editors/ui/LogicalEditorForm.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/ui/TransportControls.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/LoadFinishing.h"

#include <QAction>

#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

namespace vlx {

namespace {

// The Roland Sound Canvas family, whose insertion-effect editor the menu offers.

bool anySelected(const Song& song, int track)
{
    // A track number outside the song counts as nothing selected. This covers the -1 that
    // SongOpened puts into the key editor's ShowingTrack.
    if (track < 0 || size_t(track) >= song.MidiTrack.size())
        return false;
    for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if (e->Selected)
            return true;
    return false;
}

// Follows a window's showing and hiding.
class ShownWatcher : public QObject {
public:
    ShownWatcher(QObject* parent, std::function<void(bool)> shown) : QObject(parent), fShown(std::move(shown)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            fShown(true);
        else if (e->type() == QEvent::Hide)
            fShown(false);
        // Returning false lets the event go on to the window; the watcher only listens.
        return false;
    }

private:
    std::function<void(bool)> fShown;
};

}  // namespace

// The order of the steps matters. The entries, the popup and both buttons must exist before the
// first Connect, because Connect runs enableItems, which reads the popup's actions and sets the
// drum button.
TEditMenu::TEditMenu(TMainForm& form) : QObject(&form), main(form)
{
    setObjectName(QStringLiteral("EditMenu"));
    // Each slot's index is the numeric value of its tool, which is why fLaunchers[size_t(tool)]
    // finds the right launcher everywhere below.
    for (size_t i = 0; i < fLaunchers.size(); ++i)
        fLaunchers[i].Tool = EditTool(i);
    auto sub = [this](QMenu* parent, const char* name) {
        // The object name doubles as the key of the caption. The German text fetched here is
        // provisional: ApplyLanguage looks it up again by that name at the end of the constructor.
        QMenu* m = parent->addMenu(MainFormText(QLatin1String(name), true));
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name) + QLatin1String("_Action"));
        m->setToolTipsVisible(true);
        return m;
    };
    QMenu* edit = main.MM_Edit;
    edit->setToolTipsVisible(true);

    MME_Track = sub(edit, "MME_Track");
    addLauncher(MME_Track, EditTool::KeyEditor, "MME_KeyEditor");
    addLauncher(MME_Track, EditTool::ListEditor, "MME_ListEditor");
    addLauncher(MME_Track, EditTool::LogicalEditor, "MME_LogicalEditor");
    addLauncher(MME_Track, EditTool::Tempo, "MME_TempoEditor");
    MME_Track->addSeparator();
    addLauncher(MME_Track, EditTool::TrackCopy, "MME_TrackCopy");
    addLauncher(MME_Track, EditTool::TrackDelete, "MME_TrackDelete");
    addLauncher(MME_Track, EditTool::TrackMove, "MME_TrackMove");

    MME_Range = sub(edit, "MME_Range");
    // This entry is a notice, not a tool: it has no launcher and starts disabled and hidden.
    // SongOpened gives it the song's range message and shows it only when there is one.
    MME_RangeMessage = MME_Range->addAction(QString());
    MME_RangeMessage->setObjectName(QStringLiteral("MME_RangeMessage"));
    MME_RangeMessage->setEnabled(false);
    MME_RangeMessage->setVisible(false);
    addLauncher(MME_Range, EditTool::RangeCopy, "MME_RangeCopy");
    addLauncher(MME_Range, EditTool::RangeDelete, "MME_RangeDelete");
    addLauncher(MME_Range, EditTool::RangeTranspose, "MME_RangeTranspose");
    MME_Range->addSeparator();
    addLauncher(MME_Range, EditTool::MidiLonger, "MME_MidiLonger");
    addLauncher(MME_Range, EditTool::MidiShorter, "MME_MidiShorter");
    // Item can give these two actions only after their addLauncher calls. The main window needs
    // its own pointers because enableItems passes over both entries.
    main.MME_MidiLonger = Item(EditTool::MidiLonger);
    main.MME_MidiShorter = Item(EditTool::MidiShorter);

    MME_Drums = sub(edit, "MME_Drums");
    addLauncher(MME_Drums, EditTool::DrumEditor1, "MME_DrumsShowMainEditor");
    addLauncher(MME_Drums, EditTool::DrumEditor2, "MME_DrumsShowSecEditor");
    addLauncher(MME_Drums, EditTool::DrumEditor3, "MME_DrumsShowThirdEditor");
    addLauncher(MME_Drums, EditTool::DrumSplitter, "MME_DrumsSplitter");
    addLauncher(MME_Drums, EditTool::DrumMerger, "MME_DrumsMerger");
    addLauncher(edit, EditTool::FadeOut, "MME_FadeOut");
    addLauncher(edit, EditTool::AutoRevoicer, "MME_AutoRevoicer");
    edit->addSeparator();
    addLauncher(edit, EditTool::Undo, "MME_Undo");
    edit->addSeparator();
    addLauncher(edit, EditTool::RolandInsertFX, "MME_RolandInsertFX");
    // Hidden until SongOpened finds that the first output's instrument code passes IsRolandGsSet.
    Item(EditTool::RolandInsertFX)->setVisible(false);
    addLauncher(edit, EditTool::VirtualKeyboard, "MME_VirtualKeyboard");

    // The drum button's popup: the three drum editors.
    PM_Drums = new QMenu(&main);
    PM_Drums->setObjectName(QStringLiteral("PM_Drums"));
    PM_Drums->setToolTipsVisible(true);
    const std::pair<const char*, EditTool> popup[] = {{"PMD_DrumsShowMainEditor", EditTool::DrumEditor1},
                                                      {"PMD_DrumsShowSecEditor", EditTool::DrumEditor2},
                                                      {"PMD_DrumsShowThirdEditor", EditTool::DrumEditor3}};
    for (const auto& [name, tool] : popup) {
        QAction* a = PM_Drums->addAction(MainFormText(QLatin1String(name), true));
        a->setObjectName(QLatin1String(name));
        // The popup's actions are not launchers of their own. The tool number stored here is what
        // drumEntries and enableItems use to match them to one.
        a->setData(int(tool));
        // The init capture makes a copy of the tool, since a C++17 lambda cannot capture a
        // structured binding by its plain name.
        connect(a, &QAction::triggered, this, [this, tool = tool] { Launch(tool); });
    }

    // The list-editor and drum buttons beside the display.
    Panel_Buttons = new QWidget(main.centralWidget());
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    Panel_Buttons->setGeometry(730, 230, 100, 27);
    Btn_ListEditor = new TStripButton(Panel_Buttons, QStringLiteral("Btn_ListEditor"), QRect(0, 0, 27, 27),
                                      QStringLiteral("Button off"), 0, QStringLiteral("L"));
    Btn_Drums = new TStripButton(Panel_Buttons, QStringLiteral("Btn_Drums"), QRect(36, 0, 27, 27),
                                 QStringLiteral("Button off"), 0, QStringLiteral("D"));
    for (TStripButton* b : {Btn_ListEditor, Btn_Drums})
        b->setCursor(Qt::PointingHandCursor);
    connect(Btn_ListEditor, &TStripButton::mouseDown, this,
            [this](TStripButton*, Qt::MouseButton b, Qt::KeyboardModifiers) { Btn_ListEditorMouseDown(b); });
    connect(Btn_Drums, &TStripButton::mouseDown, this,
            [this](TStripButton*, Qt::MouseButton b, Qt::KeyboardModifiers) { Btn_DrumsMouseDown(b); });

    // The launchers of the windows the program has now.
    Connect(EditTool::KeyEditor, [this] { MME_KeyEditorClick(); });
    Connect(EditTool::ListEditor, [this] { MME_ListEditorClick(); });
    Connect(EditTool::LogicalEditor, [this] { MME_LogicalEditorClick(); });
    Connect(EditTool::Tempo, [this] { MME_TempoEditorClick(); });
    Connect(EditTool::VirtualKeyboard, [this] { MME_VirtualKeyboardClick(); });
    // Replaces the provisional texts, and must precede SongOpened, whose enableItems may put more
    // specific captions over the plain ones.
    ApplyLanguage();
    SongOpened(false);
    // A strip's new sound may be a drum part's new kit.
    connect(&main.ctx.doc.notifier(), &SongNotifier::channelStateChanged, this, [this] { ShowDrumEditorCaptions(); });
}

void TEditMenu::addLauncher(QMenu* menu, EditTool tool, const char* name)
{
    QAction* a = menu->addAction(MainFormText(QLatin1String(name), true));
    a->setObjectName(QLatin1String(name));
    Launcher& l = fLaunchers[size_t(tool)];
    l.Name = name;
    l.Item = a;
    // An entry starts out marked as having no tool; Connect updates the mark once an open function
    // arrives.
    TMainForm::MarkWithoutTool(a);
    connect(a, &QAction::triggered, this, [this, tool] { Launch(tool); });
}

QAction* TEditMenu::Item(EditTool tool) const { return fLaunchers[size_t(tool)].Item; }

bool TEditMenu::Connected(EditTool tool) const { return bool(fLaunchers[size_t(tool)].Open); }

// An empty function disconnects the tool: its entry is marked as without a tool again, Launch
// returns false for it and its key is bound to an empty function.
void TEditMenu::Connect(EditTool tool, std::function<void()> open)
{
    Launcher& l = fLaunchers[size_t(tool)];
    // The function arrives by value, so BindShortcuts can hand a launcher its own Open again
    // without losing it in the move.
    l.Open = std::move(open);
    if (l.Item) l.Item->setProperty("WithoutTool", !l.Open);
    enableItems();
    // Keys can be bound only after BindShortcuts has set this pointer. Tools connected before that
    // are caught up there by connecting them a second time.
    if (fShortcuts) {
        const std::pair<EditTool, AppCommand> keys[] = {
            {EditTool::ListEditor, AppCommand::ListEditor},   {EditTool::KeyEditor, AppCommand::KeyEditor},
            {EditTool::TrackCopy, AppCommand::TrackCopy},     {EditTool::RangeCopy, AppCommand::RangeCopy},
            {EditTool::TrackDelete, AppCommand::TrackDelete}, {EditTool::RangeDelete, AppCommand::RangeDelete},
            {EditTool::TrackMove, AppCommand::TrackMove},     {EditTool::RangeTranspose, AppCommand::RangeTranspose},
        };
        // The key calls Launch and not the open function itself, so it meets the same checks and
        // messages as the menu entry.
        for (const auto& [t, c] : keys)
            if (t == tool)
                fShortcuts->Bind(c, l.Open ? std::function<void()>([this, t = t] { Launch(t); })
                                             : std::function<void()>());
    }
}

LaunchState TEditMenu::State() const
{
    LaunchState s;
    const AppContext& ctx = main.ctx;
    auto visible = [this](const char* cls) {
        // The tools' dialogs are the main window's children, made on first use.
        QWidget* w = main.window(QLatin1String(cls));
        if (!w) w = main.findChild<QWidget*>(QLatin1String(cls), Qt::FindDirectChildrenOnly);
        return w && w->isVisible();
    };
    s.DeleteRangeVisible = visible("TDeleteRangeForm");
    s.CopyRangeVisible = visible("TCopyRangeForm");
    s.TransposeRangeVisible = visible("TTransposeRangeForm");
    if (ctx.Player)
        s.Looping = ctx.Player->Loop.Looping.load();
    for (size_t i = 0; i < 3; ++i) {
        s.DrumChannel[i] = ctx.LastLoad.DrumEditors[i].Strip;
        s.DrumKit[i] = ctx.LastLoad.DrumEditors[i].Enabled;
    }
    // The first routing entry stands for the main output. With no outputs the code and the
    // instrument keep their defaults.
    if (!ctx.MidiRouting.empty()) {
        s.MainCode = ctx.MidiRouting.front().InstrumValue;
        s.MainInstrument = ctx.MidiRouting.front().Instrument;
    }
    if (fLoaded)
        s.RangeMessage = ctx.LastLoad.RangeMessage;
    // Undo is possible only while a label function is set and returns text; an empty label means
    // there is nothing to undo.
    s.CanUndo = UndoLabel && !UndoLabel().isEmpty();
    s.ScInsertUnsupported = ctx.sysexBindings.RolandInsFxUnsupported;
    s.AutoSysex = ctx.settings.AutoSysex;
    // This is the value SongOpened kept, whereas AutoSysex above is read as it stands now.
    // Changing the program-change setting while a song is open therefore has no effect here until
    // the next opening.
    s.AutoProgChange = fDrumSplitterOffered;
    return s;
}

// Returns true only when the open function was called. A tool without a function, a refusal with a
// message and a silent refusal all give false.
bool TEditMenu::Launch(EditTool tool)
{
    const Launcher& l = fLaunchers[size_t(tool)];
    if (!l.Open)
        return false;
    // The state is collected again at the moment of launching, because the enabling of the entry
    // may date from an earlier change.
    const LaunchOutcome o = CheckLaunch(tool, main.ctx.song, State(), main.ctx.german());
    switch (o.kind) {
    case LaunchOutcome::Message:
        main.Prompts.ShowMessage(o.text);
        return false;
    case LaunchOutcome::Nothing:
        return false;
    case LaunchOutcome::Open:
        break;
    }
    l.Open();
    // Has to come after the open function, which may be what creates the window that is to be
    // watched.
    if (tool == EditTool::DrumEditor1)
        followDrumEditor();
    return true;
}

void TEditMenu::followDrumEditor()
{
    // The drum button is lit while the first drum editor is shown.
    QWidget* drums = main.window(QStringLiteral("TDrumsMainForm"));
    if (!drums)
        return;
    // The property on the window records that a watcher is installed. Without it each launch would
    // add another filter, and one showing would set the button several times.
    if (!drums->property("EditMenuWatched").toBool()) {
        drums->setProperty("EditMenuWatched", true);
        drums->installEventFilter(new ShownWatcher(this, [this](bool on) {
            Btn_Drums->setState(on ? QStringLiteral("Button on") : QStringLiteral("Button off"));
        }));
    }
    // On the first launch the window was shown before the watcher existed, so that Show event was
    // missed and the button is set from the window's present visibility.
    Btn_Drums->setState(drums->isVisible() ? QStringLiteral("Button on") : QStringLiteral("Button off"));
}

void TEditMenu::enableItems()
{
    const bool german = main.ctx.german();
    // The same rule `smftool launch` reports with.
    const LaunchState state = State();
    for (Launcher& l : fLaunchers) {
        if (!l.Item)
            continue;
        if (l.Tool == EditTool::MidiLonger || l.Tool == EditTool::MidiShorter)
            continue;  // the File menu's state decides (with the song)
        if (l.Tool == EditTool::Undo && UndoLabel) {
            // The entry names the step that can be undone, and falls back to its plain caption
            // when the label is empty.
            const QString label = UndoLabel();
            l.Item->setText(label.isEmpty() ? MainFormText(QLatin1String(l.Name), german) : label);
        }
        TMainForm::EnableItem(l.Item, EntryEnabled(l.Tool, main.ctx.song, state));
        // Until a song is opened the entry keeps its plain design caption.
        if (l.Tool == EditTool::DrumSplitter && fLoaded)
            l.Item->setText(DrumSplitterCaption(state.AutoProgChange, german));
    }
    // Connection alone decides here. With a song open, ShowDrumEditorCaptions then narrows this to
    // the parts that have a usable strip and kit, so it must run after this loop.
    for (QAction* a : PM_Drums->actions())
        a->setEnabled(Connected(EditTool(a->data().toInt())));
    ShowDrumEditorCaptions();
    // The button depends on the connection only, not on the song, which is why Btn_DrumsMouseDown
    // tests for a loaded song itself.
    const bool drums = Connected(EditTool::DrumEditor1);
    Btn_Drums->setEnabled(drums);
    Btn_Drums->setToolTip(drums ? (german ? QStringLiteral("Drum Editor (Rechtsklick: alle drei)")
                                          : QStringLiteral("Drum editor (right click: all three)"))
                                : QString());
}

void TEditMenu::ShowDrumEditorCaptions()
{
    // Without a song the entries keep the plain captions that ApplyLanguage gave them.
    if (!fLoaded) return;
    const AppContext& ctx = main.ctx;
    const bool german = ctx.german();
    const bool withModel = severalOutputs();
    const EditTool tools[] = {EditTool::DrumEditor1, EditTool::DrumEditor2, EditTool::DrumEditor3};
    for (int part = 0; part < 3; ++part) {
        const EditTool tool = tools[part];
        if (!Connected(tool)) continue;
        const DrumEditorSetup& p = ctx.LastLoad.DrumEditors[size_t(part)];
        // A part without a kit (no bank select or program value) has its
        // plain name and cannot be opened.
        const bool usable = p.Strip >= 0 && p.Strip <= 15 && p.Enabled;
        QString caption;
        if (usable) {
            // Keeps the index within the outputs: with two outputs a RouteIndex of 5 gives 1. With
            // none, size() - 1 wraps to the largest value and limits nothing, so the next line
            // must test for empty before it indexes.
            const size_t route = std::min<size_t>(ctx.RouteIndex[size_t(p.Strip)], ctx.MidiRouting.size() - 1);
            const QString instrument = ctx.MidiRouting.empty() ? QString() : ctx.MidiRouting[route].Instrument;
            const QString kit = DrumKitName ? DrumKitName(part) : QString();
            // Only the third part can lose its quotes, and only while its strip is the remembered
            // one. The value 16 matches no usable strip, so it means quoted.
            const bool quoted = part != 2 || fThirdKitUnquotedOn != p.Strip;
            caption = DrumEditorCaption(part + 1, german, withModel, instrument, kit, p.Strip, quoted);
        } else {
            caption = DrumEditorCaption(part + 1, german, false, QString(), QString(), -1);
        }
        // The Edit menu entry and its twin in the drum button's popup are changed together, so
        // they cannot show different kits.
        for (QAction* a : drumEntries(tool)) {
            a->setText(caption);
            a->setEnabled(usable);
        }
    }
}

void TEditMenu::DrumEntriesWritten(int channel, bool thirdKitUnquoted)
{
    const AppContext& ctx = main.ctx;
    const int third = ctx.LastLoad.DrumEditors[2].Strip;
    // A negative channel applies whatever strip the third part is on; any other channel must be
    // that strip. With the third part on strip 9, a call for 4 changes nothing.
    if (channel >= 0 && channel != third) return;
    // The unquoted form is kept only while a single output is in use. For a third part on strip 9,
    // true then stores 9; with several outputs, or with false, 16 is stored and the quotes return.
    fThirdKitUnquotedOn = thirdKitUnquoted && !severalOutputs() ? third : 16;
    ShowDrumEditorCaptions();
}

bool TEditMenu::severalOutputs() const { return main.ctx.settings.MultiMidi && main.ctx.MidiRouting.size() > 1; }

std::vector<QAction*> TEditMenu::drumEntries(EditTool tool) const
{
    // The menu entry comes first, followed by the popup actions that carry the same tool number.
    std::vector<QAction*> items{Item(tool)};
    for (QAction* a : PM_Drums->actions())
        if (EditTool(a->data().toInt()) == tool) items.push_back(a);
    return items;
}

// Sets only the text and leaves the enabling alone. With a song open, the text lasts until
// ShowDrumEditorCaptions next builds its own.
void TEditMenu::SetDrumEditorCaption(int part, const QString& caption)
{
    const EditTool tools[] = {EditTool::DrumEditor1, EditTool::DrumEditor2, EditTool::DrumEditor3};
    if (part < 0 || part > 2 || !Connected(tools[part])) return;
    for (QAction* a : drumEntries(tools[part])) a->setText(caption);
}

void TEditMenu::UndoChanged() { enableItems(); }

void TEditMenu::SongOpened(bool loaded)
{
    fLoaded = loaded && main.ctx.song.MidiFileLoaded;
    // Strips run from 0 to 15, so 16 forgets any unquoted kit name of the previous song.
    fThirdKitUnquotedOn = 16;
    // The splitter follows "Check program changes" as it was when the song was opened.
    fDrumSplitterOffered = main.ctx.settings.AutoProgChange;
    // The whole menu waits for a song.
    main.MM_Edit->menuAction()->setEnabled(fLoaded);
    const QString reason = fLoaded ? main.ctx.LastLoad.RangeMessage : QString();
    MME_RangeMessage->setText(RangeMessageCaption(reason));
    MME_RangeMessage->setVisible(!reason.isEmpty());
    // With no outputs the code is 0, and IsRolandGsSet decides on that like on any other code.
    const int code = main.ctx.MidiRouting.empty() ? 0 : main.ctx.MidiRouting.front().InstrumValue;
    Item(EditTool::RolandInsertFX)->setVisible(IsRolandGsSet(code));
    // Uses window rather than ensureWindow, as only a key editor that already exists needs
    // resetting.
    if (auto* ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")))) {
        // A new song: the key editor rebuilds its track list at its next opening.
        ke->hide();
        ke->Showing = false;
        ke->ShowingTrack = -1;
    }
    // Must come last, because State reads both fLoaded and fDrumSplitterOffered, which are set
    // above.
    enableItems();
}

void TEditMenu::ApplyLanguage()
{
    const bool german = main.ctx.german();
    Btn_ListEditor->setToolTip(german ? QStringLiteral("List Editor (Rechtsklick: Key Editor)")
                                      : QStringLiteral("List Editor (right click: Key Editor)"));
    for (QMenu* m : {MME_Track, MME_Range, MME_Drums})
        m->setTitle(MainFormText(m->objectName(), german));
    for (Launcher& l : fLaunchers)
        if (l.Item)
            l.Item->setText(MainFormText(QLatin1String(l.Name), german));
    for (QAction* a : PM_Drums->actions())
        a->setText(MainFormText(a->objectName(), german));
    // The loops above put plain captions on every launcher, the undo, splitter and drum entries
    // included. This call puts back the undo label and, with a song open, the splitter and kit
    // captions.
    enableItems();
}

// ---------------------------------------------------------------------------
// The launchers of the editors

void TEditMenu::MME_KeyEditorClick()
{
    auto* ke = qobject_cast<TKeyEditorForm*>(main.ensureWindow(QStringLiteral("TKeyEditorForm")));
    if (!ke)
        return;
    if (ke->isVisible()) {
        // Hidden, not closed: the editor keeps its state.
        ke->Showing = false;
        ke->hide();
        return;
    }
    // The key editor opens on the track of the mixer's active strip, looked up at each opening.
    ke->OpenOnTrack(EditorTrackOfStrip(main.ctx.song, main.ctx.mixer.ActiveMidiIndex));
}

TEventListForm* TEditMenu::listEditor()
{
    // The list and tempo launchers share this one window, so the watcher is attached here, where
    // both come through, and the property keeps it to one.
    auto* list = qobject_cast<TEventListForm*>(main.ensureWindow(QStringLiteral("TEventListForm")));
    if (list && !list->property("EditMenuWatched").toBool()) {
        // The list button follows the window however it is opened or closed.
        list->setProperty("EditMenuWatched", true);
        list->installEventFilter(new ShownWatcher(this, [this](bool on) { showListButton(on); }));
    }
    return list;
}

void TEditMenu::MME_ListEditorClick()
{
    TEventListForm* list = listEditor();
    if (!list)
        return;
    if (list->isVisible())
        list->close();
    else
        // Each opening lists the active strip's track (item k is track k) as the song stands.
        list->OpenList(EditorTrackOfStrip(main.ctx.song, main.ctx.mixer.ActiveMidiIndex));
    // The button is set from the actual visibility, so it stays lit if the window did not close.
    showListButton(list->isVisible());
}

void TEditMenu::MME_TempoEditorClick()
{
    TEventListForm* list = listEditor();
    if (!list)
        return;
    // The tempo list is the list editor's own window opened on the master. If that window is
    // visible, whatever track it shows, this closes it instead of switching it over.
    if (list->isVisible())
        list->close();
    else
        list->OpenOnMaster();
    showListButton(list->isVisible());
}

void TEditMenu::showListButton(bool on)
{
    Btn_ListEditor->setState(on ? QStringLiteral("Button on") : QStringLiteral("Button off"));
}

void TEditMenu::MME_LogicalEditorClick()
{
    auto* form = qobject_cast<TLogicalEditorForm*>(main.ensureWindow(QStringLiteral("TLogicalEditorForm")));
    if (!form)
        return;
    const Song& song = main.ctx.song;
    LogicalLaunchInput in;
    // A visible key editor takes precedence; the list editor is consulted only when the key editor
    // is absent or hidden. With neither shown, the active strip's index and channel set further
    // down are all that is passed on.
    if (auto* ke = qobject_cast<TKeyEditorForm*>(main.window(QStringLiteral("TKeyEditorForm")));
        ke && ke->isVisible()) {
        in.KeyEditorShown = true;
        in.KeyEditorTrack = ke->ShowingTrack;
        in.KeyEditorSelection = anySelected(song, ke->ShowingTrack);
    } else if (auto* list = qobject_cast<TEventListForm*>(main.window(QStringLiteral("TEventListForm")));
               list && list->isVisible()) {
        in.ListEditorOpen = true;
        in.ListEditorTrack = list->CB_TrackList->currentIndex();
        in.ListFilter = list->CB_Filter->currentIndex();
        // Both ends start at the list's own row, which stands if the selection model is absent or
        // has no full rows selected. Model rows count from 0 and these from 1: model rows 3 to 6
        // with SelectedRow() at 4 give 4 and 7.
        int top = list->SelectedRow(), bottom = top;
        if (QItemSelectionModel* sel = list->ASG_EventList->selectionModel())
            for (const QModelIndex& i : sel->selectedRows()) {
                top = std::min(top, i.row() + 1);
                bottom = std::max(bottom, i.row() + 1);
            }
        in.ListRowTop = top;
        in.ListRowBottom = bottom;
    }
    in.ActiveMidiIndex = main.ctx.mixer.ActiveMidiIndex;
    in.ActiveMidiChannel = main.ctx.mixer.ActiveMidiChannel;
    // No track may carry the active channel: the editor opens on none and
    // its passes then change nothing.
    const LogicalTarget t = ChooseLogicalTarget(song, in, main.ctx.german());
    // The target must be prepared before the dialog is shown, since ShowModal below is the last
    // step and nothing is set afterwards.
    form->Prepare(t.source, t.track, t.caption, t.offerSelect);
    OwnByOpener(*form, main);
    main.Prompts.ShowModal(*form);
}

void TEditMenu::MME_VirtualKeyboardClick()
{
    QWidget* kb = main.ensureWindow(QStringLiteral("TVirtualKeysForm"));
    auto* form = qobject_cast<TVirtualKeysForm*>(kb);
    if (!form)
        return;
    if (form->Tag == 0)
        form->Tag = 1;
    // Unlike the key and list editors this launcher does not toggle: choosing it with the keyboard
    // already open shows it again and hides nothing.
    ShowToWorkIn(*form);
}

void TEditMenu::Btn_ListEditorMouseDown(Qt::MouseButton button)
{
    // Both buttons go through Launch, so a click is checked like the menu entry. The click itself
    // ignores whether anything opened.
    if (button == Qt::LeftButton)
        Launch(EditTool::ListEditor);
    else if (button == Qt::RightButton)
        Launch(EditTool::KeyEditor);
}

void TEditMenu::Btn_DrumsMouseDown(Qt::MouseButton button)
{
    if (!main.ctx.song.MidiFileLoaded || !Connected(EditTool::DrumEditor1))
        return;
    if (button == Qt::LeftButton) {
        // Looks the window up without creating it, so a visible editor is closed and anything else
        // is a normal launch.
        QWidget* first = main.window(QStringLiteral("TDrumsMainForm"));
        if (first && first->isVisible())
            first->close();
        else
            Launch(EditTool::DrumEditor1);
    } else if (button == Qt::RightButton) {
        // The menu drops from the lower left corner of the button. popup returns at once, and the
        // chosen action launches its tool through its own connection.
        PM_Drums->popup(Btn_Drums->mapToGlobal(QPoint(0, Btn_Drums->height())));
    }
}

// ---------------------------------------------------------------------------
// The shared shortcut keys

void TEditMenu::BindShortcuts(TVirtualKeysForm& keyboard)
{
    TAppShortcuts& sc = keyboard.Shortcuts;
    // The keyboard's shortcut table is kept by address, and later Connect calls write into it, so
    // it must stay alive as long as tools may be connected.
    fShortcuts = &sc;
    AppContext& ctx = main.ctx;
    TTransportControls* t = main.Transport;
    // The key state is worked out whenever it is asked for, but the transport pointer is taken
    // once, when this method runs. The transport must therefore exist beforehand; without it,
    // recording and winding read as false.
    sc.State = [&ctx, t] {
        TAppState s;
        s.SongLoaded = ctx.song.MidiFileLoaded;
        s.Playing = ctx.IsPlaying && ctx.IsPlaying();
        s.Recording = t && t->Recording && t->Recording->RecordingMidi();
        s.Winding = t && t->TransportTimer.isActive();
        s.LastPlayTimePosition = ctx.Player ? ctx.Player->LastPlayTimePosition.load() : 0;
        return s;
    };
    // Without a transport these commands are left unbound, while the file and edit commands below
    // are still bound.
    if (t) {
        sc.Bind(AppCommand::Play, [t] { t->PlayButtonClick(); });
        sc.Bind(AppCommand::Stop, [t] { t->StopButtonClick(); });
        sc.Bind(AppCommand::Record, [t] { t->RecButtonMouseDown(Qt::LeftButton); });
        // Winding takes a pair of commands: the press starts a direction and the End command
        // releases the same one, 1 for forward and -1 for backward.
        sc.Bind(AppCommand::WindForward, [t] { t->WindPress(1); });
        sc.Bind(AppCommand::WindBackward, [t] { t->WindPress(-1); });
        sc.Bind(AppCommand::WindForwardEnd, [t] { t->WindRelease(1); });
        sc.Bind(AppCommand::WindBackwardEnd, [t] { t->WindRelease(-1); });
        sc.Bind(AppCommand::ShiftDown, [t] { t->ShiftKeyPressed = true; });
        sc.Bind(AppCommand::ShiftUp, [t] { t->ShiftKeyPressed = false; });
        sc.Bind(AppCommand::CtrlDown, [t] { t->CtrlKeyPressed = true; });
        sc.Bind(AppCommand::CtrlUp, [t] { t->CtrlKeyPressed = false; });
        sc.Bind(AppCommand::BackToLastStart, [t] { t->BackToLastStart(); });
    }
    sc.Bind(AppCommand::Manual, [this] { main.MMH_ManualClick(); });
    sc.Bind(AppCommand::OpenSong, [this] { main.MMF_OpenMidifileClick(); });
    sc.Bind(AppCommand::SaveSong, [this] { main.MMF_SaveMidifileClick(); });
    sc.Bind(AppCommand::SaveFormat0, [this] { main.MMF_SaveFileAsFormat0Click(); });
    // The Edit commands follow their launchers.
    for (EditTool tool : {EditTool::ListEditor, EditTool::KeyEditor, EditTool::TrackCopy, EditTool::RangeCopy,
                          EditTool::TrackDelete, EditTool::RangeDelete, EditTool::TrackMove, EditTool::RangeTranspose})
        Connect(tool, fLaunchers[size_t(tool)].Open);
}

}  // namespace vlx
