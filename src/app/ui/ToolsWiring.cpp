/*
 * Hooks the Edit menu's tools, the popup of the position slider and the new-song action to their
 * dialogs and to the song document. A single QObject, a child of the main window, does this in its
 * constructor. Each dialog gets a bundle of callbacks, so that its work comes back here, where the
 * player, the mixer, the sound window and the effect windows are brought into line. The popup's
 * entries lead into the same range dialogs as the menu, at the current play position. The undo
 * texts in the menu and the popup are both read from the document's one undo step.
 */
#include "app/ui/ToolsWiring.h"
#include "controls/ui/ActiveWindow.h"

#include "app/AppContext.h"
#include "app/ui/PlaybackWiring.h"
#include "playback/LyricsOptions.h"
#include "app/MainFormTexts.h"
#include "app/SongIO.h"
#include "app/ui/EditMenu.h"
#include "app/ui/EditorWindows.h"
#include "app/ui/MainForm.h"
#include "controls/ui/CustomTrackBar.h"
#include "core/Lang.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectPartRelease.h"
#include "effects/PartEqController.h"
#include "effects/ui/EffectWindowSetup.h"
#include "keyboard/ui/VirtualKeysForm.h"
#include "mixer/SoloMute.h"
#include "mixer/StripSelect.h"
#include "mixer/ui/MixerPanel.h"
#include "mixer/ui/MixerWidgets.h"
#include "playback/MidiPlayer.h"
#include "playback/RecordInput.h"
#include "playback/ui/LyricsView.h"
#include "playback/ui/TransportControls.h"
#include "sounds/ui/PatchesForm.h"
#include "sounds/ui/GmOrderedPatches.h"
#include "sounds/ui/SoundBrowserForm.h"
#include "tools/EditUndo.h"
#include "tools/SongLength.h"
#include "tools/ToolLists.h"
#include "tools/ui/CopyTrackForm.h"
#include "tools/ui/DeleteTrackForm.h"
#include "tools/ui/FadeOutForm.h"
#include "tools/ui/MoveTrackForm.h"
#include "tools/ui/NewSongForm.h"
#include "tools/ui/RangeForm.h"
#include "tools/ui/TransposeRangeForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace vlx {

namespace {

// Lives as long as the main window.
class ToolsWiring : public QObject {
public:
    // The edit menu is dereferenced without a test, so WireTools checks it beforehand. The popup
    // is built last because it ends with undoChanged(), which needs UndoLabel in place on the
    // menu.
    ToolsWiring(AppContext& c, TMainForm& m) : QObject(&m), ctx(c), main(m), doc(c.doc)
    {
        TEditMenu& menu = *main.EditMenu;
        menu.Connect(EditTool::RangeCopy, [this] { openRange(RangeTool::Copy); });
        menu.Connect(EditTool::RangeDelete, [this] { openRange(RangeTool::Delete); });
        menu.Connect(EditTool::RangeTranspose, [this] { openTranspose(); });
        menu.Connect(EditTool::TrackCopy, [this] { openCopyTrack(); });
        menu.Connect(EditTool::TrackDelete, [this] { openDeleteTrack(); });
        menu.Connect(EditTool::TrackMove, [this] { openMoveTrack(); });
        menu.Connect(EditTool::FadeOut, [this] { openFadeOut(); });
        // Longer and shorter work on the document at once; they have no dialog and report nothing
        // back here.
        menu.Connect(EditTool::MidiLonger, [this] { SongLonger(doc); });
        menu.Connect(EditTool::MidiShorter, [this] { SongShorter(doc); });
        menu.UndoLabel = [this] { return undoLabel(); };
        menu.Connect(EditTool::Undo, [this] { undo(); });

        // The song's one undo step, whoever took it: a take, a tool, a drum tool, the revoicer.
        connect(&doc.notifier(), &SongNotifier::undoChanged, this, [this] { undoChanged(); });
        // A replaced song may hold another undo step or none, so the label is read again here too.
        connect(&doc.notifier(), &SongNotifier::songReplaced, this, [this] { undoChanged(); });

        if (main.MMF_NewMidifile) {
            main.MMF_NewMidifile->setEnabled(true);
            connect(main.MMF_NewMidifile, &QAction::triggered, this, [this] { openNewSong(); });
        }
        // The mute button's right click runs the same deletion, without the dialog.
        if (main.Mixer)
            main.Mixer->DeleteStrip = [this](int strip) {
                // The active strip is read at the click. The result takes the same path as the
                // dialog's Deleted callback, so the next strip is chosen alike in both cases.
                trackDeleted(DeleteMidiIndex(doc, strip, ctx.mixer.ActiveMidiIndex, deleteServices()));
            };
        buildPositionPopup();
    }

    // ---- Services ------------------------------------------------------------
    bool german() const { return ctx.german(); }
    void message(const QString& m) { main.Prompts.ShowMessage(m); }
    // With no prompt handler installed the answer counts as yes, and the tool goes on unasked.
    bool ask(const QString& q) { return main.Prompts.AskYesNo ? main.Prompts.AskYesNo(q) : true; }
    TVirtualKeysForm* keyboard() const
    {
        // Looked up at each use rather than stored; the result is null as long as main has no such
        // window, and callers must test it.
        return qobject_cast<TVirtualKeysForm*>(main.window(QStringLiteral("TVirtualKeysForm")));
    }
    void keyDown(QKeyEvent* e)
    {
        // Keys pressed in a tool dialog are passed on, so the virtual keyboard can respond while
        // the dialog has the focus.
        if (TVirtualKeysForm* kb = keyboard()) kb->FormKeyDown(e);
    }
    void keyUp(QKeyEvent* e)
    {
        if (TVirtualKeysForm* kb = keyboard()) kb->FormKeyUp(e);
    }
    QString soundName(int strip) { return StripSoundName(ctx, strip); }

    // A snapshot of the settings as they are at the call. The range dialogs get this method as a
    // callback, so they can fetch fresh values for each run instead of keeping those from their
    // opening.
    ToolContext toolContext()
    {
        ToolContext t;
        t.GermanLanguage = german();
        t.AskYesNo = [this](const QString& q) { return ask(q); };
        // This assigns the whole Checks structure, so DataPath and ShowMessage have to be set
        // after it or they would be overwritten. An empty ctx.DataPath leaves the path that came
        // from the settings.
        t.Checks = CheckContextFrom(ctx.settings);
        if (!ctx.DataPath.isEmpty()) t.Checks.DataPath = ctx.DataPath;
        t.Checks.ShowMessage = [this](const QString& m) { message(m); };
        t.TextTranspose = main.Lyrics ? main.Lyrics->TextTransposeAmount : 0;
        t.Chords = ChordContextOf(LyricsContextOf(ctx).settings);
        t.LyricsInsertSpaceAtEOL = ctx.settings.LyricsInsertSpaceAtEOL;
        return t;
    }

    // German is fixed when the bundle is built; the other members are callbacks and look at the
    // program's state only when called.
    RangeDialogServices rangeServices()
    {
        RangeDialogServices s;
        s.German = german();
        s.Message = [this](const QString& m) { message(m); };
        s.Context = [this] { return toolContext(); };
        s.KeyPress = [this](QKeyEvent* e) { keyDown(e); };
        s.KeyRelease = [this](QKeyEvent* e) { keyUp(e); };
        s.Closed = [this] { popupDialogClosed(); };
        s.UndoSet = [this] { songToolDone(); };
        return s;
    }

    TrackDialogServices trackServices()
    {
        TrackDialogServices s;
        s.German = german();
        s.Message = [this](const QString& m) { message(m); };
        s.KeyPress = [this](QKeyEvent* e) { keyDown(e); };
        s.KeyRelease = [this](QKeyEvent* e) { keyUp(e); };
        // The delay of the first route, or 0 when no route exists; the empty test must come first
        // because element 0 is read.
        s.MainDelay = [this] { return ctx.MidiRouting.empty() ? 0 : int32_t(ctx.MidiRouting[0].Delay); };
        s.Copied = [this](int source, int dest) { trackCopied(source, dest); };
        // A pointer into ctx and not a copy, so the dialog works on the live bindings and ctx has
        // to outlive it.
        s.PartEqLinks = &ctx.sysexBindings;
        s.Unsolo = [this](int strip) { SoloClick(ctx, strip, false); };
        s.DeleteServices = [this] { return deleteServices(); };
        s.ActiveStrip = [this] { return int(ctx.mixer.ActiveMidiIndex); };
        s.Deleted = [this](const DeleteTrackResult& r) { trackDeleted(r); };
        return s;
    }

    // Used by both ways of deleting a track, the dialog and the mute button's right click, so that
    // silencing and clean-up are the same for the two.
    DeleteTrackServices deleteServices()
    {
        DeleteTrackServices s;
        s.GermanLanguage = german();
        s.AskYesNo = [this](const QString& q) { return ask(q); };
        s.PatchName = [this](int strip) { return soundName(strip); };
        s.SilenceStrip = [this](int strip) { ctx.live.SendMutingPair(strip, TSendRule::LiveOrPending); };
        s.StripDeleted = [this](int strip) {
            ctx.mixer.ManualTransposeArray[size_t(strip)] = 0;
            // Taken before the strip goes back to output 0 on the next line: the browsers and
            // effect blocks below must be those of the model the strip has played on until now.
            const int code = StripRouteCode(ctx, strip);
            if (ctx.Player) ctx.Player->Realtime[size_t(strip)].MidiOutIndex = 0;
            if (TPatchesForm* sounds = soundWindow()) {
                // The browser of the strip's model shows a strip that plays nothing now.
                if (TGmOrderedPatches* w = sounds->browserWindow(code); w && w->isVisible()) w->hide();
                // The set's browser is a separate window from the ordered patch list, so both are
                // tested; one that is not on screen is left alone.
                if (TSoundBrowserForm* w = sounds->setWindow(code); w && w->isVisible()) w->hide();
                sounds->RefreshRows();
            }
            effectPartsRemoved(strip, code);
        };
        return s;
    }

    TPatchesForm* soundWindow() const { return qobject_cast<TPatchesForm*>(main.window(QStringLiteral("TPatchesForm"))); }

    // The variation and insertion blocks of the model `code` that served the
    // deleted strip's channel give it up (part Off, "Delay LCR2" / "Through");
    // every variation and insertion window of the model names the strip by
    // its channel alone and is hidden. A copied strip takes its source's
    // part EQ below.
    void effectPartsRemoved(int strip, int code)
    {
        // Nothing is released unless automatic SysEx and the Yamaha effects are both on. The strip
        // is used as an array index below, hence the limit to 0..15.
        if (!ctx.settings.AutoSysex || !ctx.settings.YamahaDSPsEnabled || strip < 0 || strip > 15) return;
        const EffectModelDescriptor* d = EffectDescriptor(code);
        if (!d || d->Row->Family != EffectHeaderFamily::XG) return;
        // The channel the strip leaves on.
        const int channel = ctx.Player ? int(ctx.Player->Realtime[size_t(strip)].MidiChannel.load())
                                       : int(ctx.live.StripChannel(strip));
        // Channels count from 0 here and from 1 on screen, and only the low four bits are shown: 9
        // gives "Ch 10", and 25 does too, since 25 & 15 is 9.
        if (ctx.effectWindows)
            ctx.effectWindows->NamePartItems(d->Row->Id, strip, QStringLiteral("Ch ") + QString::number((channel & 15) + 1));
        LiveEffectOutput out(ctx.live);
        // The blocks are searched by the channel stored in the song data, while the window label
        // above uses the channel the player or the live output has for the strip.
        ReleaseEffectBlocksOfChannel(doc, ctx.effects.of(d->Row->Id), *d, ctx.song.MidiData[size_t(strip)].MidiChannel,
                                     &out);
    }
    // The target strip's channel takes the part EQ of the source's channel;
    // the part EQ window shows it when the target is the active strip.
    void partEqCopied(int source, int dest)
    {
        // The model comes from the first route, 0 when there is none; the switches then tell the
        // copy routines which makers' effects may be handled.
        PartEqGate gate{ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue, ctx.settings.AutoSysex,
                        ctx.settings.YamahaDSPsEnabled, ctx.settings.MotifDSPsEnabled, ctx.settings.KorgDSPsEnabled};
        CopyStripPartEq(doc, ctx.effects, gate, source, dest);
        const bool linked = CopyStripLinkedPartEq(doc, ctx.sysexBindings, gate, source, dest);
        // Both copies have been made by now; only the display depends on the target being the
        // active strip.
        if (dest != ctx.mixer.ActiveMidiIndex) return;
        main.ReloadPartEq();
        // The Korg or Integra-7 window shows the shown part's messages again,
        // its sliders set without writing anything back.
        if (linked) main.ShowActivePartEq();
    }

    // ---- Dialogs ---------------------------------------------------------------
    template <class Form>
    Form* existing(const char* name) const
    {
        // Finds a dialog by object name among the main window's direct children. A form therefore
        // has to carry exactly this name, or each opening would create a further one.
        return main.findChild<Form*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    // Creates the form at its first use and returns the same one later. The arguments are then
    // dropped, so an existing form keeps the services of its first opening; anything that changes
    // must reach it through a callback or through Prepare().
    template <class Form, class... Args>
    Form* dialog(const char* name, Args&&... args)
    {
        if (Form* f = existing<Form>(name)) return f;
        auto* f = new Form(doc, std::forward<Args>(args)..., &main);
        // A child widget would otherwise be drawn inside its parent; the flag makes it a window of
        // its own while the main window still owns it.
        f->setWindowFlag(Qt::Window);
        return f;
    }
    // A modal dialog belongs to the window its key or menu was used in, so
    // that the window manager, which raises a modal dialog with its owner,
    // keeps an editor the user works in above the main window.
    void showModal(QDialog& d)
    {
        OwnByOpener(d, main);
        main.Prompts.ShowModal(d);
    }
    // For dialogs that stay open beside the editors; unlike showModal() it does not block the
    // other windows.
    static void showFront(QWidget* w) { ShowToWorkIn(*w); }

    void openRange(RangeTool tool)
    {
        TRangeForm* f = RangeDialog(tool, &main, doc, rangeServices());
        // Delete starts from empty fields every time; copy keeps what the popup set.
        if (tool == RangeTool::Delete) f->ResetFields();
        showFront(f);
    }

    void openTranspose()
    {
        // The mixer state is passed as a callback, so transpositions changed while the dialog is
        // open are seen when it asks for them.
        TransposeDialogServices s{rangeServices(), [this] { return transposeMixer(); }};
        auto* f = dialog<TTransposeRangeForm>("TTransposeRangeForm", std::move(s));
        main.KeepWindowPlace(*f, QStringLiteral("TransposeForm"));
        // The channel list is rebuilt at each opening because the form is kept and the song may
        // have changed since.
        f->Prepare(TransposeChannelList(ctx.song, [this](int strip) { return soundName(strip); }, german()));
        showFront(f);
    }

    TransposeRangeMixer transposeMixer()
    {
        TransposeRangeMixer m;
        // The route code of each of the 16 strips is narrowed to one byte, so codes have to stay
        // within 0..255 to arrive unchanged.
        for (int s = 0; s < 16; ++s) m.SoundSetCode[size_t(s)] = uint8_t(StripRouteCode(ctx, s));
        m.PatchName = [this](int strip) { return soundName(strip); };
        m.SongTranspose = ctx.mixer.SongTranspose;
        m.ManualTransposeArray = ctx.mixer.ManualTransposeArray;
        return m;
    }

    void openCopyTrack()
    {
        auto* f = dialog<TCopyTrackForm>("TCopyTrackForm", trackServices());
        const CopyTrackLists lists = BuildCopyTrackLists(ctx.song, [this](int strip) { return soundName(strip); });
        // The form gets its lists even when no strip is free; it just isn't shown in that case.
        f->Prepare(lists);
        if (!lists.AnyFree) return;  // the launcher's check has said why
        showModal(*f);
    }

    void openDeleteTrack()
    {
        auto* f = dialog<TDeleteTrackForm>("TDeleteTrackForm", trackServices());
        f->Prepare(DeleteTrackList(ctx.song, [this](int strip) { return soundName(strip); }, ctx.mixer.ActiveMidiIndex));
        showModal(*f);
    }

    void openMoveTrack()
    {
        auto* f = dialog<TMoveTrackForm>("TMoveTrackForm", trackServices());
        // Strip names and the active strip are handed over at each opening, since the reused form
        // would otherwise show those of the last time.
        f->Prepare(MoveTrackList(ctx.song, [this](int strip) { return soundName(strip); }, ctx.mixer.ActiveMidiIndex));
        showFront(f);
    }

    void openFadeOut()
    {
        auto* f = dialog<TFadeOutForm>("TFadeOutForm", rangeServices());
        QString measure, beat;
        const int32_t at = ctx.Player ? ctx.Player->TimePosition.load() : 0;
        // Suggests the measure at the play position. If the position can't be expressed as one,
        // the field starts empty; the beat is only needed for the call and isn't passed on.
        if (!RangePositionTexts(ctx.song, at, measure, beat)) measure.clear();
        f->Prepare(measure);
        showModal(*f);
    }

    void openNewSong()
    {
        // Built by hand because this form takes no song document, which dialog() would pass as the
        // first argument.
        auto* f = existing<TNewMidiDataForm>("TNewMidiDataForm");
        if (!f) {
            NewSongDialogServices s;
            s.German = german();
            s.Message = [this](const QString& m) { message(m); };
            // Evaluated when the form asks, so a changed first route shows up in the defaults;
            // without routes the values of a fresh NewSongParams stand.
            s.Defaults = [this] {
                NewSongParams p;
                if (!ctx.MidiRouting.empty()) {
                    p.SoundSetCode = ctx.MidiRouting[0].InstrumValue;
                    p.TrackDelay = ctx.MidiRouting[0].Delay;
                }
                return p;
            };
            s.Open = [this](const NewSongParams& p) { return openNewSongNow(p); };
            f = new TNewMidiDataForm(std::move(s), &main);
            f->setWindowFlag(Qt::Window);
        }
        showFront(f);
    }

    bool openNewSongNow(const NewSongParams& p)
    {
        // Runs the normal opening path with an empty file name and lets the hook supply the new
        // song. The parameters are captured by value, so the hook holds its own copy.
        const bool loaded = main.OpenChosenFile(QString(), [p](OpenSongHooks& h) { InstallNewSongHook(h, p); });
        if (loaded) {
            // Done only after a successful load: the new song has no file yet, so the name is
            // emptied and the label shows a text instead. On failure both stay as they were.
            ctx.song.MidiFileName.clear();
            main.L_FileName->setText(tr2(german(), QStringLiteral("neues Midifile."), QStringLiteral("new midi file.")));
        }
        return loaded;
    }

    // ---- After a tool ------------------------------------------------------------
    // The mixer, the transport and the lyrics follow the song's change notices.

    // A tool with a whole-song backup finished.
    void songToolDone()
    {
        undoChanged();
    }

    // Brings the player's state for the target strip into line with its new contents. The order
    // matters: output first, then old values cleared, then those of the copied track set, and only
    // then the replay and the refreshed views.
    void trackCopied(int source, int dest)
    {
        if (TMidiPlayer* p = ctx.Player) {
            TRealtimeChannel& rt = p->Realtime[size_t(dest)];
            rt.MidiOutIndex = p->Realtime[size_t(source)].MidiOutIndex.load();
            // Nothing of the strip's earlier life stays pending.
            rt.Patch = kUnset;
            // These resets come before the values from the track data, so a track without a patch
            // event ends with the patch unset rather than with the strip's former one.
            rt.SoundOff = kUnset;
            rt.Velocity = 0;
            rt.Volume = kUnset;
            // Only controllers that have an event in the track are taken over. The replay then
            // goes to just before the play position: at 1920 it moves to 1919, and at 0 it is
            // skipped because nothing lies before it.
            const TMidiChannelData& d = ctx.song.MidiData[size_t(dest)];
            if (d.PatchEvent) rt.Patch = int8_t(d.PatchEvent->Value[0]);
            for (int c : {7, 10, 11, 71, 72, 73, 74, 91, 93, 94})
                if (d.CtrlArray[size_t(c)].CtrlEvent) rt.Ctrl[size_t(c)] = d.CtrlArray[size_t(c)].CtrlValue;
            // The channel state up to the play position is replayed.
            if (const int32_t at = p->TimePosition.load(); at > 0) p->MoveToTimePosition(at - 1);
            if (p->Loop.Looping.load() && main.Transport) main.Transport->Btn_ActivateLoopClick();
        }
        // Refreshed after the output and patch are set, so that the rows can show the copy.
        if (TPatchesForm* sounds = soundWindow()) sounds->RefreshRows();
        partEqCopied(source, dest);
    }

    void trackDeleted(const DeleteTrackResult& r)
    {
        if (!r.Message.isEmpty()) message(r.Message);
        // With no track left there is no strip to activate. The signal is sent instead, and the
        // popup's handler below answers it by setting its entries anew.
        if (r.Outcome == DeleteTrackOutcome::SongEmptied) {
            emit main.songOpened(false);
            return;
        }
        // A negative next strip means that none is to be chosen, and the active one isn't selected
        // again. With strip 3 active, a next strip of 2 switches to 2, while 3 or -1 changes
        // nothing.
        if (r.Outcome == DeleteTrackOutcome::Deleted && r.NextActiveStrip >= 0 && main.Mixer &&
            r.NextActiveStrip != ctx.mixer.ActiveMidiIndex)
            main.Mixer->SetMidiChannel(r.NextActiveStrip);
    }

    // ---- Undo ------------------------------------------------------------------
    QString undoLabel() const { return doc.Undo.present() ? doc.Undo.Label : QString(); }

    // Only reads the document and sets texts, so it can be called any number of times; a tool may
    // reach it through both its own callback and the document's signal.
    void undoChanged()
    {
        main.EditMenu->UndoChanged();
        const QString label = undoLabel();
        // An empty label stands for "nothing to undo": the entry then shows the general text and
        // is disabled.
        if (PMC_Undo) {
            PMC_Undo->setText(label.isEmpty() ? SongUndoEmptyLabel(german()) : label);
            PMC_Undo->setEnabled(!label.isEmpty());
        }
    }

    void undo()
    {
        // Playback ends before the song is changed. The test for an undo step comes after it and
        // so sees the document as the stop has left it.
        if (ctx.IsPlaying && ctx.IsPlaying() && main.Transport) main.Transport->StopButtonClick();
        if (!doc.Undo.present()) return;
        // Remembered before the undo, because afterwards doc.Undo need not describe this step any
        // more.
        const bool take = doc.Undo.Code == kUndoRecording;
        // False ends the command here, without touching the transport or the labels.
        if (!ConfirmAndUndo(doc, german(), [this](const QString& q) { return ask(q); })) return;
        // A take undone: as after the take itself, the mixer keeps its
        // transposition and strips. Other steps' views follow the change
        // notice of the undo itself.
        if (take && main.Transport && main.Transport->OnRecordingImported) main.Transport->OnRecordingImported();
        undoChanged();
    }

    // ---- The position slider's popup ------------------------------------------
    void buildPositionPopup()
    {
        TCustomTrackBar* bar = main.Sliders.TrackBar;
        PopupMenu_Copy = new QMenu(bar);
        PopupMenu_Copy->setObjectName(QStringLiteral("PopupMenu_Copy"));
        // One name serves twice, as the key of the translated text and as the action's object
        // name.
        auto item = [this](const char* name) {
            QAction* a = PopupMenu_Copy->addAction(MainFormText(QLatin1String(name), german()));
            a->setObjectName(QLatin1String(name));
            return a;
        };
        QAction* header = item("PMC_CopyHeader");
        // Headers are captions only; disabled, they can't be chosen.
        header->setEnabled(false);
        PMC_CopyStartPosition = item("PMC_CopyStartPosition");
        PMC_CopyEndPosition = item("PMC_CopyEndPosition");
        PMC_CopyDestPosition = item("PMC_CopyDestPosition");
        PopupMenu_Copy->addSeparator();
        item("PMC_DeleteHeader")->setEnabled(false);
        PMC_DeleteStartPosition = item("PMC_DeleteStartPosition");
        PMC_DeleteEndPosition = item("PMC_DeleteEndPosition");
        PopupMenu_Copy->addSeparator();
        PMC_Undo = item("MME_Undo");
        // The entry borrows the text of the menu's undo command, then gets an object name of its
        // own so that a search by name can tell the two apart.
        PMC_Undo->setObjectName(QStringLiteral("PMC_Undo"));
        connect(PMC_CopyStartPosition, &QAction::triggered, this, [this] { setPosition(RangeTool::Copy, TRangeForm::From); });
        connect(PMC_CopyEndPosition, &QAction::triggered, this, [this] { setPosition(RangeTool::Copy, TRangeForm::To); });
        connect(PMC_CopyDestPosition, &QAction::triggered, this, [this] { setPosition(RangeTool::Copy, TRangeForm::Dest); });
        connect(PMC_DeleteStartPosition, &QAction::triggered, this, [this] { setPosition(RangeTool::Delete, TRangeForm::From); });
        connect(PMC_DeleteEndPosition, &QAction::triggered, this, [this] { setPosition(RangeTool::Delete, TRangeForm::To); });
        connect(PMC_Undo, &QAction::triggered, this, [this] {
            if (ctx.song.MidiFileLoaded) undo();
        });
        // Qt emits customContextMenuRequested only under this policy.
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& at) {
            // At the pointer's column, under the slider: the slider stays in view.
            if (ctx.song.MidiFileLoaded) PopupMenu_Copy->popup(bar->mapToGlobal(QPoint(at.x(), bar->height())));
        });
        // The signal's flag is ignored and the state read from ctx. Start positions need a loaded
        // song whose load left no range message; the end and destination entries fall back to
        // disabled, since a new song has no start chosen yet.
        connect(&main, &TMainForm::songOpened, this, [this](bool) {
            const bool rangeOk = ctx.song.MidiFileLoaded && ctx.LastLoad.RangeMessage.isEmpty();
            PMC_CopyStartPosition->setEnabled(rangeOk);
            PMC_DeleteStartPosition->setEnabled(rangeOk);
            popupDialogClosed();
            undoChanged();
        });
        // Gives the entries their first state, before any song has been opened.
        popupDialogClosed();
        undoChanged();
    }

    // End and destination make sense only after a start has been set, so closing a range dialog
    // locks them until the next start. It also runs when a song is opened.
    void popupDialogClosed()
    {
        for (QAction* a : {PMC_CopyEndPosition, PMC_CopyDestPosition, PMC_DeleteEndPosition})
            if (a) a->setEnabled(false);
    }

    void setPosition(RangeTool tool, TRangeForm::Row row)
    {
        if (!ctx.song.MidiFileLoaded) return;
        // Only a start is checked, because the other entries become available through a start that
        // has already passed.
        if (row == TRangeForm::From) {
            // The start entries refuse while another range dialog is open.
            const LaunchState s = main.EditMenu->State();
            // A copy of the launch state with looping switched off: a running loop alone must not
            // prevent a start from being marked, while the other launch checks still apply.
            LaunchState guard = s;
            guard.Looping = false;
            const LaunchOutcome o = CheckLaunch(tool == RangeTool::Copy ? EditTool::RangeCopy : EditTool::RangeDelete,
                                                ctx.song, guard, german());
            if (o.kind == LaunchOutcome::Message) {
                message(o.text);
                return;
            }
        }
        // Without a player the position counts as 0, the start of the song.
        const int32_t at = ctx.Player ? ctx.Player->TimePosition.load() : 0;
        // If the position isn't accepted, the entries keep their state, so the user can't go on to
        // the next step.
        if (!SetRangeDialogPosition(tool, row, &main, doc, rangeServices(), at)) return;
        // The order is start, end, destination: a new start asks for a new end first.
        if (tool == RangeTool::Delete) {
            PMC_DeleteEndPosition->setEnabled(true);
        } else if (row != TRangeForm::Dest) {
            // For copy, setting the start enables the end and disables the destination; setting
            // the end enables the destination. Setting the destination changes nothing, so it can
            // be set again.
            PMC_CopyEndPosition->setEnabled(true);
            PMC_CopyDestPosition->setEnabled(row == TRangeForm::To);
        }
    }

    // These are references, and doc is a part of ctx; all of them are used by the callbacks long
    // after the constructor has returned, so they must outlive this object.
    AppContext& ctx;
    TMainForm& main;
    SongDocument& doc;
    // Owned by the slider, and the actions by the menu, so nothing is deleted here. They are null
    // until buildPositionPopup() has run.
    QMenu* PopupMenu_Copy = nullptr;
    QAction *PMC_CopyStartPosition = nullptr, *PMC_CopyEndPosition = nullptr, *PMC_CopyDestPosition = nullptr,
            *PMC_DeleteStartPosition = nullptr, *PMC_DeleteEndPosition = nullptr, *PMC_Undo = nullptr;
};

}  // namespace

// The object belongs to the main window through its QObject parent, so the pointer needn't be
// kept. Call this once, after the menu, mixer and slider exist: the constructor looks at them a
// single time, and a second object would run every signal handler twice. Without an edit menu the
// slider popup and the new-song action stay unconnected as well.
void WireTools(AppContext& ctx, TMainForm& main)
{
    if (main.EditMenu) new ToolsWiring(ctx, main);
}

}  // namespace vlx
