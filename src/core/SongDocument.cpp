#include "core/SongDocument.h"

#include <algorithm>
#include <exception>

#include "core/FirstValues.h"
#include "core/TempoMap.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vlx {

namespace {

// The effect track's reset: its first template (null: no effect track).
PtrMidiEvent effectResetOf(const TMyTrack* fx)
{
    if (!fx || !fx->TrkFirstEvent) return nullptr;
    const PtrMidiEvent e = fx->TrkFirstEvent->NextEvent;
    return e && e != fx->TrkLastEvent ? e : nullptr;
}

}  // namespace

// ---- Document ----------------------------------------------------------------

SongDocument::SongDocument() : m_notifier(std::make_unique<SongNotifier>()) {}

SongDocument::~SongDocument()
{
    // Undo copies go before the song; holders are expected to be gone.
    Undo.clear();
    // The player detaches before; it is not called here (it may be gone).
    FreeTrackEvents(m_fxTrack);
}

void SongDocument::setPlayback(IPlaybackControl* p)
{
    SongLock lock(m_song);
    if (m_playback && m_playback != p) m_playback->SetEffectTrack(nullptr);
    m_playback = p;
    handEffectTrackLocked();
}

int SongDocument::addReferenceHolder(ReferenceHolder visit)
{
    SongLock lock(m_song);
    const int id = m_nextHolder++;
    m_holders.emplace(id, std::move(visit));
    return id;
}

void SongDocument::removeReferenceHolder(int id)
{
    SongLock lock(m_song);
    m_holders.erase(id);
}

void SongDocument::forEachEventReference(const EventPointerVisitor& fn)
{
    SongLock lock(m_song);
    ForEachSongEventPointer(m_song, fn);
    for (auto& [id, visit] : m_holders) visit(fn);
}

uint64_t SongDocument::trackEditCount(int track) const
{
    const uint64_t own = track >= 0 && size_t(track) < m_trackEdited.size() ? m_trackEdited[size_t(track)] : 0;
    return std::max(own, m_allTracksEdited);
}

void SongDocument::raiseTrackEditCounts(const QList<int>& tracks)
{
    if (tracks.isEmpty()) {
        m_allTracksEdited = ++m_editSerial;
        return;
    }
    // A view a few edits behind can still mend what it derived; further
    // back it reads the list afresh.
    constexpr size_t kKept = 64;
    for (int t : tracks) {
        if (t < 0) continue;
        if (size_t(t) >= m_trackEdited.size()) {
            m_trackEdited.resize(size_t(t) + 1, 0);
            m_trackEditTicks.resize(size_t(t) + 1);
            m_trackTicksForgotten.resize(size_t(t) + 1, 0);
        }
        m_trackEdited[size_t(t)] = ++m_editSerial;
        std::deque<EditTicks>& kept = m_trackEditTicks[size_t(t)];
        if (kept.size() == kKept) {
            m_trackTicksForgotten[size_t(t)] = kept.front().Serial;
            kept.pop_front();
        }
        kept.push_back({m_editSerial, std::nullopt});
    }
}

std::optional<TickSpan> SongDocument::trackEditSpan(int track, uint64_t since) const
{
    if (track < 0 || m_allTracksEdited > since) return std::nullopt;
    TickSpan span;
    if (size_t(track) >= m_trackEditTicks.size()) return span;
    if (m_trackTicksForgotten[size_t(track)] > since) return std::nullopt;
    const std::deque<EditTicks>& kept = m_trackEditTicks[size_t(track)];
    for (auto it = kept.rbegin(); it != kept.rend() && it->Serial > since; ++it) {
        if (!it->Span) return std::nullopt;
        span.add(*it->Span);
    }
    return span;
}

void SongDocument::narrowTrackEdits(int track, uint64_t serial, const TickSpan& span)
{
    if (track < 0 || size_t(track) >= m_trackEditTicks.size()) return;
    for (auto it = m_trackEditTicks[size_t(track)].rbegin(); it != m_trackEditTicks[size_t(track)].rend(); ++it) {
        if (it->Serial < serial) break;
        // A nested edit's own ticks lie within the enclosing edit's.
        TickSpan narrowed = span;
        if (it->Span) narrowed.add(*it->Span);
        it->Span = narrowed;
    }
}

// ---- Song states ------------------------------------------------------------------

void SongDocument::songStateMoved(int owner)
{
    const uint64_t before = m_songState++;
    // Nobody's changes are each a run of their own: they void every copy.
    if (owner == 0 || owner != m_stateOwner) {
        m_stateOwner = owner;
        m_stateRunFrom = before;
    }
}

bool SongDocument::stillHolds(const SnapshotStamp& stamp) const
{
    if (stamp.State == m_songState) return true;
    return stamp.Owner != 0 && stamp.Owner == m_stateOwner && m_stateRunFrom <= stamp.State && stamp.State < m_songState;
}

SongDocument::ChangeRecord SongDocument::changeRecord() const
{
    return {SongChanged, AutoBackupChanged, ChangeMarks, m_songState, m_stateRunFrom, m_stateOwner};
}

void SongDocument::restoreChangeRecord(const ChangeRecord& r)
{
    SongChanged = r.Changed;
    AutoBackupChanged = r.AutoChanged;
    ChangeMarks = r.Marks;
    m_songState = r.State;
    m_stateRunFrom = r.RunFrom;
    m_stateOwner = r.StateOwner;
}

void SongDocument::beginSongReplace()
{
    if (m_playback && m_playback->IsPlaying()) m_playback->StopPlayback();
    SongLock lock(m_song);
    raiseTrackEditCounts({});
    // No copy of the outgoing song is ever put into the new one.
    songStateMoved(0);
    if (m_playback) m_playback->ForgetSongEvents();
    // Holders may already name events of the song being built (the load's
    // passes run on it before it replaces this one): only references into
    // the outgoing song are cleared.
    std::unordered_set<PtrMidiEvent> outgoing;
    for (const TMyTrack& t : m_song.MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) outgoing.insert(p);
    for (auto& [id, visit] : m_holders)
        visit([&](PtrMidiEvent& p) {
            if (p && outgoing.count(p)) p = nullptr;
        });
    // The outgoing song's effect track goes with it.
    freeEffectTrackLocked();
    const bool hadUndo = Undo.present();
    Undo.clear();
    if (hadUndo) emit m_notifier->undoChanged();
}

void SongDocument::endSongReplace()
{
    {
        SongLock lock(m_song);
        // A song comes in untransposed: its keys play as loaded.
        m_song.NotesTransposedAt = {};
        raiseTrackEditCounts({});
        // Not even a copy taken of the new song while its load was under way.
        songStateMoved(0);
        timeEffectTrack();
        if (m_playback) {
            m_playback->ForgetSongEvents();
            m_playback->Resync(0);
        }
    }
    emit m_notifier->songReplaced();
}

// ---- Undo ------------------------------------------------------------------------

void SongDocument::setUndo(int code, const QString& label, SongSnapshot snapshot)
{
    Undo.clear();
    Undo.Snapshot = std::move(snapshot);
    Undo.Code = code;
    Undo.Label = label;
    emit m_notifier->undoChanged();
}

void SongDocument::setUndo(int code, const QString& label, TrackSnapshot snapshot)
{
    Undo.clear();
    Undo.Track = std::move(snapshot);
    Undo.Code = code;
    Undo.Label = label;
    emit m_notifier->undoChanged();
}

void SongDocument::clearUndo()
{
    if (!Undo.present()) return;
    Undo.clear();
    emit m_notifier->undoChanged();
}

bool SongDocument::undo()
{
    if (!Undo.present()) return false;
    SongUndoSlot step = std::move(Undo);
    Undo.clear();
    bool restored = true;
    if (!step.Snapshot.empty()) {
        const bool changed = SongChanged, autoChanged = AutoBackupChanged;
        {
            SongEdit edit(*this, SongEdit::StopPlayer);
            step.Snapshot.SwapInto(*this);
            Song& s = edit.song();
            s.MidiFileLoaded = !s.MidiTrack.empty();
            // The channels come back with the song as it was: their values
            // are the restored song's first ones.
            RecollectFirstValues(s);
            if (m_playback && m_playback->PlayPosition() >= s.MaxSongPositionTime) edit.rewind();
        }
        SongChanged = changed;
        AutoBackupChanged = autoChanged;
        for (const std::function<void()>& also : step.Also)
            if (also) also();
    } else {
        SongEdit edit(*this, SongEdit::ListSurgery, {step.Track.track()});
        if (size_t(step.Track.track()) >= edit.song().MidiTrack.size()) {
            edit.noChange();
            restored = false;
        } else {
            // The step now holds what is undone; it goes with it: one step back only.
            step.Track.SwapInto(*this);
            // A take taken back, as the take itself, is no return to the song
            // start: the strips keep the values they stand at (the events in
            // effect now, found again in the track put back), and the song's
            // first values are found again for the next return to the start.
            FindFirstValues(edit.song());
        }
    }
    emit m_notifier->undoChanged();
    return restored;
}

// ---- Effect track ----------------------------------------------------------------

void SongDocument::handEffectTrackLocked()
{
    if (m_playback) m_playback->SetEffectTrack(effectTrack());
}

void SongDocument::freeEffectTrackLocked()
{
    if (!m_fxPresent && !m_fxTrack.TrkFirstEvent) return;
    m_fxPresent = false;
    handEffectTrackLocked();
    RemoveAllEventsFromList(m_fxTrack, [this](const EventPointerVisitor& fn) {
        ForEachSongEventPointer(m_song, fn);
        for (auto& [id, visit] : m_holders) visit(fn);
    });
    m_fxTrack = TMyTrack{};
    ++m_fxGeneration;
    m_fxModel = 0;
    m_fxSourceTrack = -1;
    m_fxTimedWith.reset();
    m_fxSwitches = nullptr;
    m_fxSwitchCount = nullptr;
}

void SongDocument::setEffectTrack(int modelCode, TMyTrack&& track, int sourceTrack)
{
    // The player reads the track under the song lock: it may go on playing.
    SongLock lock(m_song);
    freeEffectTrackLocked();
    m_fxTrack = std::move(track);
    m_fxTrack.TrkPlayEvent = m_fxTrack.TrkFirstEvent;
    m_fxPresent = true;
    ++m_fxGeneration;
    m_fxModel = modelCode;
    m_fxSourceTrack = sourceTrack;
    timeEffectTrack();
    handEffectTrackLocked();
    if (m_playback) m_playback->Resync(m_playback->PlayPosition());
}

void SongDocument::clearEffectTrack()
{
    SongLock lock(m_song);
    freeEffectTrackLocked();
}

SongDocument::EffectTrackBytes SongDocument::effectTrackBytes() const
{
    EffectTrackBytes b;
    b.Generation = m_fxGeneration;
    if (!m_fxPresent) return b;
    for (PtrMidiEvent e = m_fxTrack.TrkFirstEvent; e; e = e->NextEvent) b.Events.emplace_back(e->Meta, e->DLength);
    return b;
}

bool SongDocument::restoreEffectTrackBytes(const EffectTrackBytes& before, const EffectTrackBytes& after,
                                           std::vector<EffectBlockRef> blocks)
{
    if (!m_fxPresent || before.Generation != m_fxGeneration || after.Generation != m_fxGeneration ||
        before.Events.size() != after.Events.size())
        return false;
    size_t count = 0;
    for (PtrMidiEvent e = m_fxTrack.TrkFirstEvent; e; e = e->NextEvent) ++count;
    if (count != before.Events.size()) return false;
    SongEdit edit(*this, std::move(blocks));
    // An undo goes back to the flags of the song it restores.
    edit.keepFlags();
    size_t i = 0;
    for (PtrMidiEvent e = m_fxTrack.TrkFirstEvent; e; e = e->NextEvent, ++i) {
        if (before.Events[i] == after.Events[i]) continue;
        e->Meta = before.Events[i].first;
        e->DLength = before.Events[i].second;
    }
    return true;
}

int32_t SongDocument::effectResetTick() const
{
    const PtrMidiEvent e = effectResetOf(m_fxPresent ? &m_fxTrack : nullptr);
    return e ? e->Position : -1;
}

void SongDocument::putEffectReset(uint64_t generation, int32_t tick)
{
    SongLock lock(m_song);
    const PtrMidiEvent e = effectResetOf(effectTrack());
    if (!e || generation != m_fxGeneration || tick < 0 || e->Position == tick) return;
    e->Position = tick;
    timeEffectTrack();
}

EffectTrackRef SongDocument::writerEffects()
{
    EffectTrackRef r;
    r.Track = effectTrack();
    r.SourceTrkNb = m_fxPresent ? m_fxSourceTrack : -1;
    return r;
}

void SongDocument::timeEffectTrack()
{
    SongLock lock(m_song);
    const std::shared_ptr<const ATimeZone> zones = std::atomic_load(&m_song.TimeZone);
    m_fxTimedWith = zones;
    if (!m_fxPresent || !zones) return;
    // As the song's own tracks are timed; a tick the map cannot place keeps its time.
    PtrMidiEvent p = m_fxTrack.TrkFirstEvent;
    if (!p) return;
    p->TimePosition = 0;
    for (p = p->NextEvent; p; p = p->NextEvent) {
        if (p->Position == 0) p->TimePosition = 0;
        else if (auto ms = TickToTime(*zones, p->Position)) p->TimePosition = *ms;
    }
    if (m_fxSwitches && m_fxSwitchCount && *m_fxSwitchCount > 1)
        for (PtrMidiEvent e : *m_fxSwitches)
            if (e)
                if (auto ms = TickToTime(*zones, e->Position)) e->TimePosition = *ms;
}

void SongDocument::setEffectSwitchEvents(const std::vector<PtrMidiEvent>* list, const int32_t* count)
{
    {
        SongLock lock(m_song);
        m_fxSwitches = m_fxPresent ? list : nullptr;
        m_fxSwitchCount = m_fxPresent ? count : nullptr;
    }
    timeEffectTrack();
}

// ---- Edit scope ------------------------------------------------------------------

SongEdit::SongEdit(SongDocument& doc, Kind kind, QList<int> tracks, Events events)
    : m_doc(doc), m_kind(kind), m_tracks(std::move(tracks)), m_events(events),
      m_anyTrack(kind != Values && m_tracks.isEmpty())
{
    if ((kind == StopPlayer || kind == StopAndRestart) && doc.m_editDepth == 0 && doc.isPlaying()) {
        doc.m_playback->StopPlayback();
        m_restart = kind == StopAndRestart;
    }
    m_lock = std::unique_lock<TSongMutex>(doc.m_song.Mutex);
    ++doc.m_editDepth;
    m_firstSerial = doc.m_editSerial + 1;
    // A view that paints while the edit is under way reads the list afresh.
    raiseEditCounts();
}

void SongEdit::raiseEditCounts()
{
    // An effect edit changes templates of the effect track, which is no
    // track of the song: it raises only the tracks it was told of (the song
    // events it edits are edits of their own tracks, nested in it).
    if ((m_kind == Effects || m_events == EffectTrackOnly) && m_tracks.isEmpty()) return;
    m_doc.raiseTrackEditCounts(m_tracks);
}

SongEdit::SongEdit(SongDocument& doc, const EffectBlockRef& block) : SongEdit(doc, Effects)
{
    m_effectBlocks.push_back(block);
}

SongEdit::SongEdit(SongDocument& doc, std::vector<EffectBlockRef> blocks) : SongEdit(doc, Effects)
{
    m_effectBlocks = std::move(blocks);
}

void SongEdit::touch(int track)
{
    if (!m_tracks.contains(track)) m_tracks.append(track);
    m_doc.raiseTrackEditCounts({track});
}

void SongEdit::touchTicks(int track, const TickSpan& span)
{
    // An edit of every track raised no count a span could narrow.
    if (m_anyTrack || !m_tracks.contains(track)) return;
    for (auto& [t, ticks] : m_touchedTicks)
        if (t == track) {
            ticks.add(span);
            return;
        }
    m_touchedTicks.emplace_back(track, span);
}

void SongEdit::renameStrip(int strip)
{
    if (strip < 0 || strip > 15) return;
    if (std::find(m_renamedStrips.begin(), m_renamedStrips.end(), strip) == m_renamedStrips.end())
        m_renamedStrips.push_back(strip);
}

namespace {

// The track and place of `e` in the song; -1, -1 when it is in none.
std::pair<int, int64_t> placeInSong(const Song& song, PtrMidiEvent e)
{
    if (!e) return {-1, -1};
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        int64_t i = 0;
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent, ++i)
            if (p == e) return {int(t), i};
    }
    return {-1, -1};
}

PtrMidiEvent eventAt(const Song& song, int track, int64_t index)
{
    if (track < 0 || size_t(track) >= song.MidiTrack.size() || index < 0) return nullptr;
    PtrMidiEvent p = song.MidiTrack[size_t(track)].TrkFirstEvent;
    for (int64_t i = 0; p && i < index; ++i) p = p->NextEvent;
    return p;
}

}  // namespace

void SongEdit::keepStartOrder(StartOrderUndo* undo, bool followCopies, StartOrderUndo* since)
{
    m_startOrderUndo = undo;
    m_startOrderSince = since;
    if (m_startOrder) return;
    Song& song = m_doc.m_song;
    m_startOrder = std::make_unique<StartOrderMark>(MarkStartOrder(song, followCopies));
    // An event the edit deletes leaves the mark as it leaves the song.
    m_startOrderRefs = ReferenceRegistration(m_doc, [mark = m_startOrder.get()](const EventPointerVisitor& fn) {
        mark->forEachEventPointer(fn);
    });
    // What an undo of the edit returns to.
    m_startOrderTaken = std::make_unique<StartOrderUndo>();
    StartOrderUndo& taken = *m_startOrderTaken;
    taken.m_resetTick = song.StartResetTick;
    taken.m_resetTrack = song.StartResetTrack;
    std::tie(taken.m_resetEventTrack, taken.m_resetEventIndex) = placeInSong(song, song.StartResetEvent);
    const PtrMidiEvent fx = effectResetOf(m_doc.effectTrack());
    taken.m_effect = fx != nullptr;
    taken.m_effectTick = fx ? fx->Position : 0;
    taken.m_effectGeneration = m_doc.effectTrackGeneration();
}

void SongEdit::restoreStartOrder()
{
    Song& song = m_doc.m_song;
    StartOrderUndo& taken = *m_startOrderTaken;
    StartOrderAccess access;
    access.EffectReset = effectResetOf(m_doc.effectTrack());
    const int32_t effectTick = access.EffectReset ? access.EffectReset->Position : 0;
    StartOrderUndo* since = m_startOrderSince;
    access.Touching = [&](int track) {
        if (m_tracks.contains(track)) return;
        if (m_startOrderUndo) taken.m_tracks.push_back(TrackSnapshot::Take(song, track));
        if (since && !since->holds(track)) since->m_tracks.push_back(TrackSnapshot::Take(song, track));
    };
    // The values the strips show from events still ahead of the play
    // position: one the restore brings behind it is handed to the keyboard.
    IPlaybackControl* player = m_doc.m_playback;
    const int32_t at = player ? player->PlayPosition() : 0;
    struct Ahead {
        int strip, controller;
        PtrMidiEvent event;
    };
    std::vector<Ahead> ahead;
    if (player && at > 0)
        for (int s = 0; s < 16; ++s) {
            const TMidiChannelData& md = song.MidiData[size_t(s)];
            if (md.PatchEvent && md.PatchEvent->isActive() && md.PatchEvent->TimePosition > at)
                ahead.push_back({s, -1, md.PatchEvent});
            for (int c = 0; c < 128; ++c) {
                const PtrMidiEvent e = md.CtrlArray[size_t(c)].CtrlEvent;
                if (e && e->isActive() && e->TimePosition > at) ahead.push_back({s, c, e});
            }
        }
    const std::vector<int> changed = RestoreStartOrder(song, *m_startOrder, access);
    for (const Ahead& a : ahead) {
        const TMidiChannelData& md = song.MidiData[size_t(a.strip)];
        const bool still = a.controller < 0 ? md.PatchEvent == a.event : md.CtrlArray[size_t(a.controller)].CtrlEvent == a.event;
        if (still && a.event->isActive() && a.event->TimePosition <= at)
            player->KeepShownValue(a.strip, a.controller, a.controller < 0 ? a.event->Value[0] : a.event->Value[1]);
    }
    const bool effectMoved = access.EffectReset && access.EffectReset->Position != effectTick;
    if (changed.empty() && !effectMoved) return;
    // The restore can bring a later value of the set-up onto the first one's
    // tick, where the strip shows the last of them: the first values are
    // found again, as an open finds them, and stopped at the start the strips
    // show them.
    if (!changed.empty()) {
        if (at > 0) FindFirstValues(song);
        else RecollectFirstValues(song);
    }
    if (effectMoved) m_doc.timeEffectTrack();
    // The notice names every track the restore changed; an edit of every
    // track names them all already.
    if (!m_anyTrack)
        for (int t : changed) touch(t);
    if (since && !since->m_taken) {
        since->m_taken = true;
        since->m_resetTick = taken.m_resetTick;
        since->m_resetTrack = taken.m_resetTrack;
        since->m_resetEventTrack = taken.m_resetEventTrack;
        since->m_resetEventIndex = taken.m_resetEventIndex;
        since->m_effect = taken.m_effect;
        since->m_effectTick = taken.m_effectTick;
        since->m_effectGeneration = taken.m_effectGeneration;
    }
    if (m_startOrderUndo) {
        taken.m_taken = true;
        *m_startOrderUndo = std::move(taken);
    }
}

void StartOrderUndo::SwapInto(SongDocument& doc, const std::function<void()>& ownSwap)
{
    if (!m_taken) {
        if (ownSwap) ownSwap();
        return;
    }
    // Where the reset stands now is what a second swap comes back to; the
    // swaps of the tracks leave its link only where the events are alike,
    // so it is found again by its place.
    const auto [track, index] = placeInSong(doc.song(), doc.song().StartResetEvent);
    if (ownSwap) ownSwap();
    for (TrackSnapshot& t : m_tracks) t.SwapInto(doc);
    SongEdit edit(doc, SongEdit::ListSurgery);
    Song& song = edit.song();
    std::swap(song.StartResetTick, m_resetTick);
    std::swap(song.StartResetTrack, m_resetTrack);
    song.StartResetEvent = eventAt(song, m_resetEventTrack, m_resetEventIndex);
    m_resetEventTrack = track;
    m_resetEventIndex = index;
    if (m_effect && m_effectGeneration == doc.effectTrackGeneration()) {
        const int32_t now = doc.effectResetTick();
        doc.putEffectReset(m_effectGeneration, m_effectTick);
        m_effectTick = now;
    }
}

SongEdit::~SongEdit()
{
    if (m_startOrder) {
        // Not while an exception leaves the edit (its caller puts the song
        // back), and a restore that runs out of memory leaves the order as
        // the edit made it.
        if (m_changed && std::uncaught_exceptions() == 0) {
            try {
                restoreStartOrder();
            } catch (const std::exception&) {
            }
        }
        m_startOrderRefs.reset();
        m_startOrder.reset();
    }
    // Also when the edit says it changed nothing: a count raised in vain
    // costs one rebuild, a stale one draws notes that are gone.
    raiseEditCounts();
    // Every raise of the track since this edit began (its own and those of
    // the edits nested in it) lies within the ticks it said it touched.
    for (const auto& [track, span] : m_touchedTicks) m_doc.narrowTrackEdits(track, m_firstSerial, span);
    const bool outer = --m_doc.m_editDepth == 0;
    IPlaybackControl* player = m_doc.m_playback;
    // A value whose event the edit turned into another controller or channel
    // is no value of its strip any more (its fader would write into that event).
    if (m_changed) DropStaleChannelEntries(m_doc.m_song);
    if (player && m_kind != Values && m_kind != Effects && m_kind != EndMoved && (m_changed || m_rewind)) {
        // The play pointers follow the lists as they now stand.
        if ((m_replay || m_kind == EndCut) && !m_rewind) player->WalkTo(player->PlayPosition());
        else player->Resync(m_rewind ? 0 : player->PlayPosition());
    }
    if (m_changed && !m_keepFlags) m_doc.markChanged();
    // An effect edit of the effect track alone leaves the song's tracks, and
    // every copy of them, as they were.
    const bool songTracks = !((m_kind == Effects || m_events == EffectTrackOnly) && m_tracks.isEmpty());
    if (m_changed && songTracks && !m_keepsSnapshots) m_doc.songStateMoved(m_doc.m_editOwner);
    // A new time map (tempo, meter, a whole song back from a snapshot) times
    // the effect track too.
    if (outer && m_doc.m_fxPresent && std::atomic_load(&m_doc.m_song.TimeZone) != m_doc.m_fxTimedWith)
        m_doc.timeEffectTrack();
    m_lock.unlock();
    if (m_restart && player) player->StartPlayback();
    if (m_kind == Effects && m_changed && !m_quiet) {
        auto& waiting = m_doc.m_effectNotices;
        for (const EffectBlockRef& notice : m_effectBlocks)
            if (std::find(waiting.begin(), waiting.end(), notice) == waiting.end()) waiting.push_back(notice);
    }
    if (m_changed && !m_quiet) {
        auto& waiting = m_doc.m_stripNotices;
        for (int strip : m_renamedStrips)
            if (std::find(waiting.begin(), waiting.end(), strip) == waiting.end()) waiting.push_back(strip);
    }
    if (!outer) {
        // A track edit inside an effect edit is told when the effect edit ends.
        if (m_changed && !m_quiet && m_kind != Effects) {
            if (m_anyTrack) m_doc.m_nestedAnyTrack = true;
            for (int t : m_tracks)
                if (!m_doc.m_nestedTracks.contains(t)) m_doc.m_nestedTracks.append(t);
        }
        return;
    }
    const QList<int> nested = std::exchange(m_doc.m_nestedTracks, {});
    const bool nestedAny = std::exchange(m_doc.m_nestedAnyTrack, false);
    if (m_changed && !m_quiet && m_kind != Effects)
        emit m_doc.m_notifier->tracksChanged(m_anyTrack ? QList<int>{} : m_tracks);
    else if (m_kind == Effects && (nestedAny || !nested.isEmpty()))
        emit m_doc.m_notifier->tracksChanged(nestedAny ? QList<int>{} : nested);
    const std::vector<EffectBlockRef> notices = std::move(m_doc.m_effectNotices);
    m_doc.m_effectNotices.clear();
    for (const EffectBlockRef& block : notices) emit m_doc.m_notifier->effectsChanged(block);
    const std::vector<int> strips = std::exchange(m_doc.m_stripNotices, {});
    for (int strip : strips) emit m_doc.m_notifier->stripNameChanged(strip);
}

// ---- Deleting ----------------------------------------------------------------------


void DeleteEvents(SongDocument& doc, int track, const std::vector<PtrMidiEvent>& events)
{
    SongEdit edit(doc, SongEdit::ListSurgery, {track});
    Song& s = edit.song();
    if (track < 0 || size_t(track) >= s.MidiTrack.size() || events.empty()) {
        edit.noChange();
        return;
    }
    if (RemoveEventsFromList(s.MidiTrack[size_t(track)], events,
                             [&doc](const EventPointerVisitor& fn) { doc.forEachEventReference(fn); }) == 0)
        edit.noChange();
}

void DeleteTrackEvents(SongDocument& doc, int track)
{
    SongEdit edit(doc, SongEdit::ListSurgery, {track});
    Song& s = edit.song();
    if (track < 0 || size_t(track) >= s.MidiTrack.size()) {
        edit.noChange();
        return;
    }
    if (RemoveAllEventsFromList(s.MidiTrack[size_t(track)],
                                [&doc](const EventPointerVisitor& fn) { doc.forEachEventReference(fn); }) == 0)
        edit.noChange();
}

// ---- Snapshots ---------------------------------------------------------------------

namespace {

// What identifies an event across an undo: kind, number and tick.
struct EventKey {
    uint8_t Command;
    int8_t MType;
    uint8_t V0;
    int32_t Position;
    bool operator==(const EventKey&) const = default;
};
struct EventKeyHash {
    size_t operator()(const EventKey& k) const
    {
        return (size_t(k.Command) << 24) ^ (size_t(uint8_t(k.MType)) << 16) ^ (size_t(k.V0) << 8) ^
               size_t(k.Position) * 2654435761u;
    }
};
// The first data byte tells events apart only where it is a number (note,
// controller); a program or a pressure value may be what the edit changed.
EventKey keyOf(const TypMidiEvent& e)
{
    const int kind = e.Command & 0xF0;
    const bool numbered = e.DType == 1 && (kind == 0x80 || kind == 0x90 || kind == 0xA0 || kind == 0xB0);
    return {e.Command, e.MType, numbered ? e.Value[0] : uint8_t(0), e.Position};
}

// Moves every reference to an event of an outgoing track onto the incoming
// event at the same place of the list when that one has the same key, else
// onto an incoming event with that key; null when there is none. References
// to other events stay.
class Remapper {
public:
    // Old events of track i are those of oldTracks[i]; their counterparts in newTracks[i].
    void add(int track, const TMyTrack& oldT, const TMyTrack& newT)
    {
        std::vector<PtrMidiEvent> incoming;
        for (PtrMidiEvent p = newT.TrkFirstEvent; p; p = p->NextEvent) incoming.push_back(p);
        auto& byKey = m_byKey[track];
        for (PtrMidiEvent p : incoming) byKey.emplace(keyOf(*p), p);
        size_t i = 0;
        for (PtrMidiEvent p = oldT.TrkFirstEvent; p; p = p->NextEvent, ++i) {
            PtrMidiEvent to = nullptr;
            if (i < incoming.size() && keyOf(*incoming[i]) == keyOf(*p)) to = incoming[i];
            else if (auto it = byKey.find(keyOf(*p)); it != byKey.end()) to = it->second;
            m_map.emplace(p, to);
        }
    }
    void apply(SongDocument& doc)
    {
        doc.forEachEventReference([&](PtrMidiEvent& p) {
            if (!p) return;
            auto it = m_map.find(p);
            if (it != m_map.end()) p = it->second;
        });
    }

private:
    std::unordered_map<PtrMidiEvent, PtrMidiEvent> m_map;
    std::unordered_map<int, std::unordered_multimap<EventKey, PtrMidiEvent, EventKeyHash>> m_byKey;
};

void swapTrackData(TMyTrack& a, TMyTrack& b)
{
    std::swap(a.TrkDelay, b.TrkDelay);
    std::swap(a.TrkEventCounter, b.TrkEventCounter);
    std::swap(a.TrkFirstEvent, b.TrkFirstEvent);
    std::swap(a.TrkIgnore, b.TrkIgnore);
    std::swap(a.TrkLastEvent, b.TrkLastEvent);
    std::swap(a.TrkListIndex, b.TrkListIndex);
    std::swap(a.TrkLoopStart, b.TrkLoopStart);
    std::swap(a.TrkMidiIndex, b.TrkMidiIndex);
    std::swap(a.TrkName, b.TrkName);
    std::swap(a.TrkNoteOnCnt, b.TrkNoteOnCnt);
    std::swap(a.TrkPatchNumber, b.TrkPatchNumber);
    std::swap(a.TrkPlayEvent, b.TrkPlayEvent);
    // Range-copy marks name events of the list they were taken on.
    a.TrkCopyRDest = a.TrkCopyRFirst = a.TrkCopyRLast = nullptr;
    b.TrkCopyRDest = b.TrkCopyRFirst = b.TrkCopyRLast = nullptr;
    a.TrkCopyRWork.reset();
    b.TrkCopyRWork.reset();
}

}  // namespace

TrackSnapshot::~TrackSnapshot() { FreeTrackEvents(m_data); }

TrackSnapshot::TrackSnapshot(TrackSnapshot&& o) noexcept
    : m_track(o.m_track), m_at(o.m_at), m_tempoOffset(o.m_tempoOffset), m_stamp(o.m_stamp)
{
    swapTrackData(m_data, o.m_data);
    o.m_track = -1;
}

TrackSnapshot& TrackSnapshot::operator=(TrackSnapshot&& o) noexcept
{
    if (this != &o) {
        FreeTrackEvents(m_data);
        m_data = TMyTrack{};
        swapTrackData(m_data, o.m_data);
        m_track = o.m_track;
        m_at = o.m_at;
        m_tempoOffset = o.m_tempoOffset;
        m_stamp = o.m_stamp;
        o.m_track = -1;
    }
    return *this;
}

void TrackSnapshot::stamp(const SongDocument& doc, int owner) { m_stamp = {owner, doc.songState()}; }

bool TrackSnapshot::holds(const SongDocument& doc) const
{
    return !empty() && (m_stamp.Owner == 0 || doc.stillHolds(m_stamp));
}

TrackSnapshot TrackSnapshot::Take(const Song& song, int track)
{
    TrackSnapshot s;
    if (track < 0 || size_t(track) >= song.MidiTrack.size()) return s;
    TMyTrack copy = CopyTrack(song.MidiTrack[size_t(track)]);
    swapTrackData(s.m_data, copy);
    s.m_track = track;
    s.m_at = song.NotesTransposedAt;
    s.m_tempoOffset = song.TempoOffset;
    return s;
}

void TrackSnapshot::SwapInto(SongDocument& doc)
{
    if (empty()) return;
    // What goes out is of the song as it stands before the swap.
    m_stamp.State = doc.songState();
    SongEdit edit(doc, SongEdit::ListSurgery, {m_track});
    Song& s = edit.song();
    if (size_t(m_track) >= s.MidiTrack.size()) {
        edit.noChange();
        return;
    }
    TMyTrack& live = s.MidiTrack[size_t(m_track)];
    Remapper remap;
    remap.add(m_track, live, m_data);
    swapTrackData(live, m_data);
    live.TrkPlayEvent = live.TrkFirstEvent;
    remap.apply(doc);
    // The rest of the song stays where it stands: the notes put back follow
    // it, and the ones taken out keep what they stood at.
    const TranspositionStamp takenAt = m_at;
    m_at = s.NotesTransposedAt;
    FollowTransposition(doc, s, takenAt, {m_track});
    // Its tempo events, too, follow the offset the tempo controls stand at now.
    if (m_tempoOffset != s.TempoOffset) ShiftTrackTempoEvents(live, m_tempoOffset, s.TempoOffset);
    m_tempoOffset = s.TempoOffset;
}

SongSnapshot::~SongSnapshot() = default;
SongSnapshot::SongSnapshot(SongSnapshot&&) noexcept = default;
SongSnapshot& SongSnapshot::operator=(SongSnapshot&&) noexcept = default;

SongSnapshot SongSnapshot::Take(const Song& song)
{
    SongSnapshot s;
    s.m_song = std::make_unique<Song>(CopySong(song));
    return s;
}

void SongSnapshot::SwapInto(SongDocument& doc)
{
    if (empty()) return;
    SongEdit edit(doc, SongEdit::ListSurgery);
    Song& s = edit.song();
    Song& c = *m_song;
    Remapper remap;
    for (size_t i = 0; i < s.MidiTrack.size(); ++i) {
        static const TMyTrack kEmpty;
        remap.add(int(i), s.MidiTrack[i], i < c.MidiTrack.size() ? c.MidiTrack[i] : kEmpty);
    }
    // What belongs to the session rather than to the song's content stays.
    struct Kept {
        bool Mute, Solo, MuteBeforeFirstSolo, Rec;
    };
    std::array<Kept, 16> kept;
    for (size_t i = 0; i < 16; ++i) {
        const TMidiChannelData& d = s.MidiData[i];
        kept[i] = {d.Mute, d.Solo, d.MuteBeforeFirstSolo, d.Rec};
    }
    const QString name = s.MidiFileName;
    const bool loaded = s.MidiFileLoaded;
    // The two songs exchange their data; each keeps its own mutex.
    s.swap(c);
    for (size_t i = 0; i < 16; ++i) {
        TMidiChannelData& d = s.MidiData[i];
        d.Mute = kept[i].Mute;
        d.Solo = kept[i].Solo;
        d.MuteBeforeFirstSolo = kept[i].MuteBeforeFirstSolo;
        d.Rec = kept[i].Rec;
    }
    s.MidiFileName = name;
    s.MidiFileLoaded = loaded;
    // The tempos follow the offset the tempo controls stand at now; each
    // tempo event keeps its own tempo, so the copy's shift is undone exactly.
    if (s.TempoOffset != c.TempoOffset) ShiftSongTempos(s, c.TempoOffset);
    for (TMyTrack& t : s.MidiTrack) t.TrkPlayEvent = t.TrkFirstEvent;
    // The song's own links came with the copy; the holders' follow here.
    remap.apply(doc);
    // The copy's notes follow the transposition shown now; the song taken
    // out keeps the one it stood at.
    const TranspositionStamp takenAt = s.NotesTransposedAt;
    s.NotesTransposedAt = c.NotesTransposedAt;
    FollowTransposition(doc, s, takenAt, {});
}

}  // namespace vlx
