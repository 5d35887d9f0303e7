#pragma once
// The song document: the one song of the program and everything that must
// stay true about it while windows edit it and the player plays it.
//
// - Every event pointer held outside the event lists is reachable through
//   forEachEventReference(): the song's own links (ForEachSongEventPointer)
//   and those of every registered holder (the player, the System Exclusive
//   bindings, open views).
// - Events leave the song only through DeleteEvents(), which unpairs notes and
//   clears every such reference before it frees.
// - Undo is snapshots: TrackSnapshot and SongSnapshot own copied events and
//   swap them into the song with every reference moved onto them. The song's
//   one undo step (Undo) is kept here for every command that offers it. A
//   window's own copies carry their owner and the song state they were taken
//   from; an edit by anyone else voids them (stillHolds).
// - Every edit runs inside a SongEdit: song lock, player stopped or resynced,
//   changed flags, change notice.
// - The main output model's effect track belongs to the document, beside the
//   song and outside its snapshots.
#include "core/EffectBlockRef.h"
#include "core/EventRemoval.h"
#include "core/NoteKeys.h"
#include "core/Song.h"
#include "core/SongUndo.h"
#include "core/StartSetUp.h"
#include "core/TickSpan.h"
#include "core/WriterContext.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vlx {

// What the document needs from the player. The player implements it and
// registers itself with setPlayback().
class IPlaybackControl {
public:
    virtual ~IPlaybackControl() = default;
    virtual bool IsPlaying() const = 0;
    // Stops and silences; the position stays.
    virtual void StopPlayback() = 0;
    // Starts playing from the position (pending values first).
    virtual void StartPlayback() = 0;
    // The play position in milliseconds.
    virtual int32_t PlayPosition() const = 0;
    // Sets every play pointer from the lists as they stand, at `timeMs`,
    // while playing or stopped. At the song start the strips take the song's
    // first values; elsewhere they keep what the edit left them. Called with
    // the song lock held.
    virtual void Resync(int32_t timeMs) = 0;
    // Sets every play pointer from the lists as they stand, at `timeMs`; a
    // strip keeps the value the lists give it before that time and, where
    // they give it none there, the value it shows. Called with the song lock held.
    virtual void WalkTo(int32_t timeMs) { Resync(timeMs); }
    // A value the strip shows whose event an edit moved from ahead of the
    // play position to behind it: the player never meets it there, so the
    // keyboard gets it at the next start, as a strip control kept while
    // stopped. `controller` -1 for the program.
    virtual void KeepShownValue(int strip, int controller, int value) { (void)strip, (void)controller, (void)value; }
    // Forgets every event the player remembers (last controllers, finished
    // marks, current events): the song is about to be replaced or was.
    virtual void ForgetSongEvents() = 0;
    // The effect track to play with the main output; null: none. Only the
    // document hands it over, with the song lock held.
    virtual void SetEffectTrack(TMyTrack* track) = 0;
};

// How the editors' track lists are filled again after channels changed
// hands (a drum split or merge, a channel exchange).
enum class TrackListRefill : uint8_t {
    Entries,      // the list and key editors: each track's entry; the chosen line kept by its text
    Names,        // the list editor: each track's name, else "Track n"; the chosen line kept by its text
    NamesAtLine,  // as Names; the chosen line kept by its place in the list
};

// The change notices. Views connect to these and rebuild what they show;
// windows never refresh each other by hand.
class SongNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A new song was loaded or built; everything is to be read afresh.
    void songReplaced();
    // Events or values of these tracks changed; an empty list: any track.
    void tracksChanged(QList<int> tracks);
    // A strip's mute, solo, record, channel or sound state changed.
    void channelStateChanged(int strip);
    // The song's undo step was taken, used or dropped.
    void undoChanged();
    // Lyric or XF chord events were edited, inserted or deleted: the lyrics
    // and chords are to be read and shown again.
    void lyricsChanged();
    // A template edit of one effect block (its model's sound-set code, kind
    // and number). Only the block's window and button need to look again;
    // the strips and editors are not disturbed.
    void effectsChanged(vlx::EffectBlockRef block);
    // The effect track of the block's model was reset (a song taken off or
    // read anew): the block's window goes back as `reset` says.
    void effectBlockReset(vlx::EffectBlockRef block, vlx::EffectBlockReset reset);
    // The block's editor is to be shown or hidden (a released block closes).
    void effectBlockShown(vlx::EffectBlockRef block, bool shown);
    // The strip a block's editor names now plays under another label (a
    // channel exchange): a shown part EQ editor shows `text` as its channel label.
    void effectChannelLabelChanged(vlx::EffectBlockRef block, QString text);
    // A choice in the block's editor (its type, "Through" / "No Effect" or
    // its part) decides whether the model's sound browser may load a voice's
    // effects with the voice: a browser on screen with its GM2 or XG list
    // shown enables or disables its with-effects box as `enabled` says.
    void voiceEffectsAllowed(vlx::EffectBlockRef block, bool enabled);
    // The insertion block's editor freed the block: its "Through"
    // (`part` -1, whatever the block's part is) or a pick of its part menu
    // (`part` the strip 0..15, 127 Off or 64 Mic). A sound browser on screen
    // with no block of its own takes the block when the part is Through, Off
    // or its own strip, and loads a voice's insertion effect into it.
    void insertionOffered(vlx::EffectBlockRef block, int part);
    // The name a strip is shown with changed without an edit of its track
    // (its channel moved, a block's part followed it): every view naming the
    // strip (its hint, the controller overview, the effect editors' part
    // menus) reads it again.
    void stripNameChanged(int strip);
    // The editors' track lists are to be filled again as `how` says (an
    // editor that lists no track leaves its list as it is).
    void trackListsChanged(vlx::TrackListRefill how);
    // Track `track` was added to the song's tracks (`added`) or, already
    // there, came into use on its strip: an editor that lists a track puts
    // in the track's line, or writes it afresh; the other lines, and the
    // track it shows, stay.
    void trackEntryChanged(int track, bool added);
};

class SongDocument;

// Whose copy a snapshot is and the song state it was taken from (see
// SongDocument::stillHolds). Owner 0: the copy belongs to no window.
struct SnapshotStamp {
    int Owner = 0;
    uint64_t State = 0;
};

// A private copy of one track: owns its events (the destructor frees them),
// moves but never copies. Taken from the song and swapped back into it.
class TrackSnapshot {
public:
    TrackSnapshot() = default;
    ~TrackSnapshot();
    TrackSnapshot(TrackSnapshot&& other) noexcept;
    TrackSnapshot& operator=(TrackSnapshot&& other) noexcept;
    TrackSnapshot(const TrackSnapshot&) = delete;
    TrackSnapshot& operator=(const TrackSnapshot&) = delete;

    // A copy of track `track` of the song (events, notes paired within the
    // copy, play and loop cursors). Raises EMidiError when memory runs out;
    // the song is unchanged then.
    static TrackSnapshot Take(const Song& song, int track);

    bool empty() const { return m_track < 0; }
    int track() const { return m_track; }
    const TMyTrack& data() const { return m_data; }

    // Marks the copy as `owner`'s, of the song state as it stands now. A
    // swap keeps the owner and stamps what it takes out with the state it
    // took it from.
    void stamp(const SongDocument& doc, int owner);
    // Not empty, and still of the song as it stands: nobody but its owner
    // changed the song since the copy was taken. An unstamped copy is never
    // voided.
    bool holds(const SongDocument& doc) const;

    // Puts the copy into the song in place of its track and keeps the track
    // as it was in this snapshot instead, so that a second swap goes back.
    // Every reference to the outgoing events moves to the incoming event at
    // the same place of the list (same kind and tick), else becomes null.
    // Runs as a SongEdit of that track: the player is resynced. Notes taken
    // under another song transposition than the song stands at now are
    // recomputed for the present one.
    void SwapInto(SongDocument& doc);

private:
    int m_track = -1;
    TMyTrack m_data;
    TranspositionStamp m_at;  // what the copied notes stand at
    int m_tempoOffset = 0;    // the offset the copied tempo events stand shifted by
    SnapshotStamp m_stamp;
};

// A private copy of the whole song, owning its events.
class SongSnapshot {
public:
    SongSnapshot() = default;
    ~SongSnapshot();
    SongSnapshot(SongSnapshot&&) noexcept;
    SongSnapshot& operator=(SongSnapshot&&) noexcept;
    SongSnapshot(const SongSnapshot&) = delete;
    SongSnapshot& operator=(const SongSnapshot&) = delete;

    static SongSnapshot Take(const Song& song);

    bool empty() const { return !m_song; }
    const Song* song() const { return m_song.get(); }

    // Exchanges the song's tracks and values with the copy; what stays with
    // the song is its file name and load state and each strip's mute, solo
    // and record switches. References outside the song move as with
    // TrackSnapshot. The snapshot then holds the song as it was. Notes taken
    // under another song transposition than the song stands at now are
    // recomputed for the present one.
    void SwapInto(SongDocument& doc);

private:
    std::unique_ptr<Song> m_song;
};

// What an edit's restore of the song's start order (SongEdit::keepStartOrder)
// changed beside the tracks the edit names: copies of the other tracks it
// changed, the reset's place and the effect track's reset tick. Swapped
// back with the edit's own undo copy; afterwards it holds what it replaced,
// so that a second swap does the restore again.
class StartOrderUndo {
public:
    bool empty() const { return !m_taken; }
    bool holds(int track) const
    {
        return std::any_of(m_tracks.begin(), m_tracks.end(), [track](const TrackSnapshot& t) { return t.track() == track; });
    }
    // `ownSwap` swaps the edit's own undo copy in, at the moment the
    // reset's place is known and before the rest goes back.
    void SwapInto(SongDocument& doc, const std::function<void()>& ownSwap = {});

private:
    friend class SongEdit;
    bool m_taken = false;
    std::vector<TrackSnapshot> m_tracks;
    int32_t m_resetTick = -1;
    int32_t m_resetTrack = -1;
    int m_resetEventTrack = -1;   // where the reset event stands (track, place in it)
    int64_t m_resetEventIndex = -1;
    bool m_effect = false;
    int32_t m_effectTick = 0;
    uint64_t m_effectGeneration = 0;
};

// A window's copy of a track with the start-order restore taken with it:
// both go where another owner's edit has voided the copy, so neither puts
// back a track from another song state.
inline void DropIfVoided(const SongDocument& doc, TrackSnapshot& copy, StartOrderUndo& also)
{
    if (copy.holds(doc)) return;
    copy = TrackSnapshot();
    also = StartOrderUndo();
}

// The song's one undo step: a whole-song copy (the song tools, the drum
// splitter and merger) or a copy of one track (a
// recording's take), with the command's code and label.
struct SongUndoSlot {
    SongSnapshot Snapshot;
    TrackSnapshot Track;
    int Code = kUndoNone;  // SongUndoCode
    QString Label;         // "Undo - delete range"
    // What the command changed beside the song's tracks (effect templates,
    // the drum parts the menus offer), put back in this order after the song.
    std::vector<std::function<void()>> Also;
    bool present() const { return !Snapshot.empty() || !Track.empty(); }
    void clear() { *this = SongUndoSlot{}; }
};

class SongDocument {
public:
    SongDocument();
    ~SongDocument();
    SongDocument(const SongDocument&) = delete;
    SongDocument& operator=(const SongDocument&) = delete;

    Song& song() { return m_song; }
    const Song& song() const { return m_song; }
    SongNotifier& notifier() { return *m_notifier; }

    // The player, once it exists (null: nothing plays). It is handed the
    // effect track at once.
    void setPlayback(IPlaybackControl* p);
    IPlaybackControl* playback() const { return m_playback; }

    // What gives note keys under the song transposition (null: keys play as
    // loaded). Not owned.
    void setNoteTransposition(const INoteTransposition* t) { m_noteTransposition = t; }
    const INoteTransposition* noteTransposition() const { return m_noteTransposition; }
    bool isPlaying() const { return m_playback && m_playback->IsPlaying(); }
    void stopPlayback()
    {
        if (isPlaying()) m_playback->StopPlayback();
    }

    // ---- Event references held outside the lists --------------------------
    // A holder calls `visit(fn)` with fn on each event pointer it keeps.
    using ReferenceHolder = std::function<void(const EventPointerVisitor& fn)>;
    int addReferenceHolder(ReferenceHolder visit);
    void removeReferenceHolder(int id);
    // Every reference: the song's own, then every holder's.
    void forEachEventReference(const EventPointerVisitor& fn);

    // ---- Unsaved changes -----------------------------------------------------
    bool SongChanged = false;        // cleared by a save or a load
    bool AutoBackupChanged = false;  // cleared by a backup
    // Counts the marks, so that an editor can tell whether anyone but itself
    // changed the song since it last looked.
    uint64_t ChangeMarks = 0;
    void markChanged()
    {
        SongChanged = true;
        AutoBackupChanged = true;
        ++ChangeMarks;
    }

    // ---- Edit counts -------------------------------------------------------------
    // Moves whenever the events of a track may have changed: every SongEdit
    // raises it for the tracks it names (every track when it names none; an
    // effect edit or an edit of the effect track alone, which change no track
    // of the song, only for the tracks touched in them), as it begins and as
    // it ends, and a song replacement for every track.
    // Whatever a view derives from a track's list stays valid while it stays.
    // Read and raised with the song lock held.
    uint64_t trackEditCount(int track) const;
    // For the few changes of a list made outside a SongEdit; empty: every track.
    void raiseTrackEditCounts(const QList<int>& tracks);
    // The ticks within which every change of the track's list lies since its
    // edit count was `since` (see SongEdit::touchTicks): events outside them
    // kept their places and positions, and of the notes outside only those
    // whose note-off lay within them may have another end. Nullopt when an
    // edit since then did not say what it touched (or too many edits ago);
    // an empty span when no edit since then changed the list.
    std::optional<TickSpan> trackEditSpan(int track, uint64_t since) const;

    // ---- Song replacement (load, new song) ---------------------------------
    // Before the old song goes: the player stopped, its memory of events and
    // every holder's references into the old song cleared, the undo dropped.
    void beginSongReplace();
    // After the new song is in place: the player resynced at 0, songReplaced emitted.
    void endSongReplace();

    // ---- Song states and who changes them -------------------------------------
    // The song state moves with every change of the song's tracks: each edit
    // that changed them (an edit of the effect track alone does not) and each
    // song replacement. An edit is made for the owner whose EditOwnerScope
    // is open around it; without one it is nobody's (the main window's
    // tools and their undo, the mixer, a take, every other window).
    // A window that keeps copies of the song to put back (an undo, a discard
    // of everything since it opened) takes an owner id, makes its edits
    // inside its scope and stamps its copies (TrackSnapshot::stamp): a copy
    // is of the song state it was taken from and stays valid only while its
    // owner alone changed the song since. An edit by anyone else voids the
    // copies every other window holds of that state, so that no undo or
    // discard puts back a track from another state. The song's own undo
    // step (Undo) is nobody's and is not voided.
    int newEditOwner() { return ++m_lastOwner; }
    uint64_t songState() const { return m_songState; }
    // True while every change of the song since `stamp.State` was made for
    // `stamp.Owner`; for nobody's stamp, while the song stands at that state.
    bool stillHolds(const SnapshotStamp& stamp) const;
    // What tells that the song changed: the flags, the marks and the state.
    // An edit that left the song as it stood after all puts them back, so
    // that nobody's copies or opening flags are voided by it.
    struct ChangeRecord {
        bool Changed = false, AutoChanged = false;
        uint64_t Marks = 0, State = 0, RunFrom = 0;
        int StateOwner = 0;
    };
    ChangeRecord changeRecord() const;
    void restoreChangeRecord(const ChangeRecord& r);

    // ---- Undo ------------------------------------------------------------------
    // One step for the whole song: a later command's step replaces it, a song
    // replacement drops it. Read it here; set, drop and use it through the
    // functions below, which tell the menus (undoChanged).
    SongUndoSlot Undo;
    void setUndo(int code, const QString& label, SongSnapshot snapshot);
    void setUndo(int code, const QString& label, TrackSnapshot snapshot);
    void clearUndo();
    // Puts the step back and empties it; false when there is none (or its
    // track is gone). A whole-song step stops playback, keeps the
    // unsaved-changes flags as they are and sends the player back to the
    // start when its position lies past the restored song's end. A track
    // step runs as an edit of that track (the player follows) and reads the
    // strips' first values again.
    bool undo();

    // ---- The main output model's effect track ----------------------------------
    // The template System Exclusive events of the main output's keyboard
    // model. The document owns them: it frees them when the song is replaced
    // or another track takes their place, times them with the song's time map
    // (whenever an edit brought a new one), and alone hands the track to the
    // player and to the writers. The track is no part of the song: song
    // snapshots leave it alone, so undoing a song tool never undoes an effect
    // edit. Pointers into it (the effect block records) are references of a
    // registered holder; they are cleared when its events go.
    //
    // Takes `track`'s events (the argument is left empty). `modelCode` is
    // the sound-set code of the model it was built for, `sourceTrack` the song
    // track that held the song's own effect messages (-1: none).
    void setEffectTrack(int modelCode, TMyTrack&& track, int sourceTrack = -1);
    // Frees the track's events after every reference let go of them.
    void clearEffectTrack();
    // Null while there is none.
    TMyTrack* effectTrack() { return m_fxPresent ? &m_fxTrack : nullptr; }
    const TMyTrack* effectTrack() const { return m_fxPresent ? &m_fxTrack : nullptr; }
    int effectTrackModel() const { return m_fxPresent ? m_fxModel : 0; }
    // Raised whenever another effect track takes the place of the present one
    // (or none does): bytes taken of one track are never put into another.
    uint64_t effectTrackGeneration() const { return m_fxGeneration; }
    // The bytes and lengths of every template of the effect track, in track order.
    struct EffectTrackBytes {
        uint64_t Generation = 0;
        std::vector<std::pair<QByteArray, int32_t>> Events;
    };
    EffectTrackBytes effectTrackBytes() const;
    // Gives the templates whose bytes differ between `before` and `after`
    // (both taken of the present track) the bytes of `before`, as one edit
    // of the effect track; the blocks of `blocks` are told. False, changing
    // nothing, when the track is another one or has another length.
    bool restoreEffectTrackBytes(const EffectTrackBytes& before, const EffectTrackBytes& after,
                                 std::vector<EffectBlockRef> blocks);
    // The tick of the effect track's reset (its first template); -1 without one.
    int32_t effectResetTick() const;
    // Puts that reset at `tick`, timed, when the effect track is still the
    // one of `generation`.
    void putEffectReset(uint64_t generation, int32_t tick);
    // What the writers merge into a saved file: the track and its source track.
    EffectTrackRef writerEffects();
    // Times the track's events with the song's time map as it stands now.
    // Edits do it themselves; the player's tempo change calls it.
    void timeEffectTrack();
    // The model's vocal harmony switch events (kept by their owner outside the
    // track) are timed with the track while it is present, when more than one
    // is in use; null: none. The effect track's going drops the list.
    void setEffectSwitchEvents(const std::vector<PtrMidiEvent>* list, const int32_t* count);

private:
    friend class SongEdit;
    friend class EditOwnerScope;
    // The song state moved by a change made for `owner` (0: nobody).
    void songStateMoved(int owner);
    int m_lastOwner = 0;
    int m_editOwner = 0;
    uint64_t m_songState = 0;
    // The owner of the latest changes (0: nobody) and the state before the
    // first of them: every change from there on was made for that owner.
    int m_stateOwner = 0;
    uint64_t m_stateRunFrom = 0;
    // Every event of the effect track gone, references first; the lock is held.
    void freeEffectTrackLocked();
    void handEffectTrackLocked();
    Song m_song;
    std::unique_ptr<SongNotifier> m_notifier;
    IPlaybackControl* m_playback = nullptr;
    const INoteTransposition* m_noteTransposition = nullptr;
    std::map<int, ReferenceHolder> m_holders;
    int m_nextHolder = 1;
    int m_editDepth = 0;
    // The edit counts: each raise takes the next number, for the tracks it
    // names or for all of them.
    uint64_t m_editSerial = 0;
    uint64_t m_allTracksEdited = 0;
    std::vector<uint64_t> m_trackEdited;
    // The latest raises of each track's count and the ticks each edit said it
    // touched (none: it did not say); the older ones are forgotten.
    struct EditTicks {
        uint64_t Serial = 0;
        std::optional<TickSpan> Span;
    };
    std::vector<std::deque<EditTicks>> m_trackEditTicks;
    std::vector<uint64_t> m_trackTicksForgotten;
    // The raises from `serial` on of `track` said to lie within `span`.
    void narrowTrackEdits(int track, uint64_t serial, const TickSpan& span);
    // The effect blocks whose notice waits for the outermost edit.
    std::vector<EffectBlockRef> m_effectNotices;
    // The strips whose new name is told when the outermost edit ends.
    std::vector<int> m_stripNotices;
    // Tracks of edits inside an effect edit, told when it ends.
    QList<int> m_nestedTracks;
    bool m_nestedAnyTrack = false;
    // The effect track: a member, so a pointer to it never dangles; empty and
    // not present while there is none.
    TMyTrack m_fxTrack;
    bool m_fxPresent = false;
    int m_fxModel = 0;
    uint64_t m_fxGeneration = 0;
    int m_fxSourceTrack = -1;
    // The time map the effect track was last timed with.
    std::shared_ptr<const ATimeZone> m_fxTimedWith;
    const std::vector<PtrMidiEvent>* m_fxSwitches = nullptr;
    const int32_t* m_fxSwitchCount = nullptr;
};

// Registers a holder for its lifetime.
class ReferenceRegistration {
public:
    ReferenceRegistration() = default;
    ReferenceRegistration(SongDocument& doc, SongDocument::ReferenceHolder visit)
        : m_doc(&doc), m_id(doc.addReferenceHolder(std::move(visit)))
    {
    }
    ~ReferenceRegistration() { reset(); }
    ReferenceRegistration(ReferenceRegistration&& o) noexcept : m_doc(o.m_doc), m_id(o.m_id) { o.m_doc = nullptr; }
    ReferenceRegistration& operator=(ReferenceRegistration&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_doc = o.m_doc;
            m_id = o.m_id;
            o.m_doc = nullptr;
        }
        return *this;
    }
    void reset()
    {
        if (m_doc) m_doc->removeReferenceHolder(m_id);
        m_doc = nullptr;
    }

private:
    SongDocument* m_doc = nullptr;
    int m_id = 0;
};

// The edits made while it lives are made for `owner` (SongDocument::newEditOwner).
class EditOwnerScope {
public:
    EditOwnerScope(SongDocument& doc, int owner) : m_doc(doc), m_previous(doc.m_editOwner) { doc.m_editOwner = owner; }
    ~EditOwnerScope() { m_doc.m_editOwner = m_previous; }
    EditOwnerScope(const EditOwnerScope&) = delete;
    EditOwnerScope& operator=(const EditOwnerScope&) = delete;

private:
    SongDocument& m_doc;
    int m_previous;
};

// One edit of the song, as a scope:
//   { SongEdit edit(doc, SongEdit::ListSurgery, {track}); ...change... }
// Values: data bytes changed in place; runs while playing, the player not disturbed.
// ListSurgery: events inserted, removed or moved; the play pointers are set
//   again at the player's position when the edit ends (playing goes on).
// StopPlayer: the player is stopped before the edit (whole-song rebuilds,
//   output changes); its play pointers are set again afterwards.
// StopAndRestart: as StopPlayer, and playing starts again after the edit
//   when it played before (changes of every sounding note, like a transposition).
// EndMoved: only the song's end moved (the end-of-track events, a marker just
//   before them, the time map past the old end): no event a play pointer or a
//   strip's value rests on moved or went, so the player is left as it stands
//   (playing goes on) and the strips keep what they show.
// EndCut: the song's end moved back and only events at or after the new end
//   went: the player walks the song again up to its position (replay()).
// Setting the play pointers again leaves the strips as the edit left them:
// what they show is what the keyboard last received, and the edit's own
// steps (first values read again, a replay) decide what changes. Only a value
// whose event the edit removed, or turned into another channel's or
// controller's, is no value any more. At the song start the strips take the
// song's first values.
// The song lock is held for the scope; at the end the song is marked changed
// (both flags, unless noChange() was called) and tracksChanged is emitted
// after the lock is let go. Edits nest: each one that changed something sets
// the player as its kind says (an EndMoved edit inside a ListSurgery one gets
// its play pointers set by the outer one), and only the outermost one emits.
// Effects: an edit of an effect block's templates, in place like Values; it
//   ends with effectsChanged(block) instead of tracksChanged. Inside
//   another edit the notice waits for the outermost one and goes out once
//   per block.
class SongEdit {
public:
    enum Kind { Values, ListSurgery, StopPlayer, StopAndRestart, Effects, EndMoved, EndCut };
    // What the edit changes: events of the song's tracks, or only templates
    // of the effect track (which raises no track's edit count; the notice is
    // the same).
    enum Events { SongTracks, EffectTrackOnly };
    explicit SongEdit(SongDocument& doc, Kind kind = ListSurgery, QList<int> tracks = {}, Events events = SongTracks);
    // An Effects edit of block `block`.
    SongEdit(SongDocument& doc, const EffectBlockRef& block);
    // An Effects edit of several blocks (a channel exchange, the vocal
    // switch list): one notice for each; an empty list tells none.
    SongEdit(SongDocument& doc, std::vector<EffectBlockRef> blocks);
    ~SongEdit();
    SongEdit(const SongEdit&) = delete;
    SongEdit& operator=(const SongEdit&) = delete;

    Song& song() { return m_doc.song(); }
    // Adds a track to the notice.
    void touch(int track);
    // Every change this edit (with the edits nested in it) makes of the
    // list of `track`, a track it names, lies within `span`: events inserted,
    // removed or moved (at their ticks before and after), note-ons whose
    // note-off link changed. Values changed in place need no ticks. Called
    // again, the spans add up. An edit that never calls it may have changed
    // anything in its tracks.
    void touchTicks(int track, const TickSpan& span);
    // The strip is shown under another name afterwards (stripNameChanged,
    // told when the outermost edit ends).
    void renameStrip(int strip);
    // The edit changed nothing after all: no flags, no notice.
    void noChange() { m_changed = false; }
    // Keep the unsaved-changes flags as they are (an undo back to the saved state).
    void keepFlags() { m_keepFlags = true; }
    // The player goes back to the song's start afterwards (not for Values).
    void rewind() { m_rewind = true; }
    // Afterwards the player walks the song from its start up to its position
    // and takes every controller and program on the way into the strips, as a
    // seek does (a strip the walk does not meet keeps its value).
    void replay() { m_replay = true; }
    // Marks the song but sends no notice: a pass of a load, whose
    // songReplaced tells every view afterwards.
    void quiet() { m_quiet = true; }
    // The change leaves the copies windows keep of the song as good as
    // before, so the song state does not move: a copy put back follows it
    // (the song transposition, the tempo shift), or it writes what is
    // written again whenever it is missing (a repaired bank value, the
    // saved file's name).
    void keepsSnapshots() { m_keepsSnapshots = true; }
    // Called before the change: when the edit ends, the song's start stands
    // in the order the load gives it (RestoreStartOrder), whatever the edit
    // did to the channels' first notes. `undo`, when given, receives what
    // that changed beside the tracks the edit names, to be put back with the
    // edit's own undo copy (an edit whose undo copy holds the whole song
    // needs none: the effect track's reset tick goes back with SongToolRun).
    // `followCopies` for an edit that replaces events by copies of them
    // (StartOrderMark::FollowCopies). `since`, when given, gathers what the
    // restores of a run of edits changed beside their tracks as it stood
    // before the first of them (a track once, the reset's place once).
    void keepStartOrder(StartOrderUndo* undo = nullptr, bool followCopies = false, StartOrderUndo* since = nullptr);

private:
    void raiseEditCounts();

    SongDocument& m_doc;
    Kind m_kind;
    QList<int> m_tracks;
    Events m_events = SongTracks;
    bool m_changed = true;
    bool m_keepFlags = false;
    bool m_anyTrack = false;
    bool m_rewind = false;
    bool m_replay = false;
    bool m_quiet = false;
    bool m_keepsSnapshots = false;
    bool m_restart = false;
    std::vector<EffectBlockRef> m_effectBlocks;
    std::vector<int> m_renamedStrips;
    // The serial of this edit's first raise and the ticks it said it touched, per track.
    uint64_t m_firstSerial = 0;
    std::vector<std::pair<int, TickSpan>> m_touchedTicks;
    std::unique_ptr<StartOrderMark> m_startOrder;
    std::unique_ptr<StartOrderUndo> m_startOrderTaken;
    ReferenceRegistration m_startOrderRefs;
    StartOrderUndo* m_startOrderUndo = nullptr;
    StartOrderUndo* m_startOrderSince = nullptr;
    void restoreStartOrder();
    std::unique_lock<TSongMutex> m_lock;
};

// Takes `events` out of track `track` and frees them: notes are unpaired,
// every reference to them is cleared (track cursors move to the next event),
// then they are freed. Events not in the track are left alone. Safe while
// playing: runs as a SongEdit of that track. The only way events leave a song
// the document holds (RemoveEventsFromList underneath).
void DeleteEvents(SongDocument& doc, int track, const std::vector<PtrMidiEvent>& events);
// Every event of the track; the track itself stays, empty.
void DeleteTrackEvents(SongDocument& doc, int track);

}  // namespace vlx
