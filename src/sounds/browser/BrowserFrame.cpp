#include "sounds/browser/BrowserFrame.h"

#include "core/Fnv1a.h"
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/browser/StripSound.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace vlx {

BrowserFrame::BrowserFrame(SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks, FramePolicy policy)
    : Policy(policy), m_doc(doc), m_out(out), m_hooks(std::move(hooks)), m_journal(doc)
{
    // Another song ends the visit: nothing of the old one is given back.
    m_songReplaced = QObject::connect(&doc.notifier(), &SongNotifier::songReplaced, [this] { m_journal.end(); });
}

BrowserFrame::~BrowserFrame() { QObject::disconnect(m_songReplaced); }

bool BrowserFrame::differsFromBackup() const
{
    return CC00 != BackupCC00 || CC32 != BackupCC32 || Patch != BackupPatch;
}

void BrowserFrame::updateSaveButton()
{
    const bool route = !Policy.RevoicerNeedsMainRoute || m_out.StripRoute(MidiIndex) == 0;
    SaveToRevoicerEnabled = Policy.HasSaveToRevoicer && route && differsFromBackup();
}

OpenResult OpenResult::editNotAllowed(const OpenRequest& r)
{
    return notEditable(r, tr2(r.German, "Programm nicht editierbar!", "Edit not allowed!"));
}

void BrowserFrame::openFrame(int strip, int channelLabel, const QString& soundName)
{
    const int s = strip < 0 || strip > 15 ? 0 : strip;
    const int label = channelLabel < 1 || channelLabel > 16 ? s + 1 : channelLabel;
    MidiChannel = uint8_t(label - 1);
    MidiIndex = uint8_t(s);
    m_soundChosen = false;
    m_voiceApplied = false;
    m_openerMoved = m_openerMovedBanks = false;
    const Song& song = m_doc.song();
    const StripSound now = ReadStripSound(song, s);
    BackupPatch = Patch = int8_t(song.MidiData[size_t(s)].Patch);
    // A strip without a bank select event keeps -1, its kept value.
    BackupCC00 = CC00 = int8_t(now.Msb);
    BackupCC32 = CC32 = int8_t(now.Lsb);
    BackupName = soundName;
    const TMidiChannelData& d = song.MidiData[size_t(s)];
    auto length = [&d](int cc) {
        const TypMidiEvent* e = d.CtrlArray[size_t(cc)].CtrlEvent;
        return e ? (e->isActive() && e->isChannelMessage() ? 3 : 0) : -1;
    };
    m_backupMsbLength = length(0);
    m_backupLsbLength = length(32);
    SaveToRevoicerEnabled = false;
    Opened = true;
    keepOpeningFlags();
}

namespace {

// A digest of everything a save writes from the song's events, track by
// track: equal digests mean the same file.
uint64_t SongEventsDigest(const Song& song)
{
    Fnv1a h;
    auto mix = [&h](uint64_t v) { h.mix(v); };
    for (const TMyTrack& t : song.MidiTrack) {
        mix(0xFFFFFFFFull);
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
            mix(uint64_t(uint32_t(e->Position)) | uint64_t(e->Command) << 32 | uint64_t(e->DType) << 40 |
                uint64_t(uint8_t(e->MType)) << 48);
            mix(uint64_t(uint32_t(e->DLength)) | uint64_t(e->Value[0]) << 32 | uint64_t(e->Value[1]) << 40);
            mix(uint64_t(e->Meta.size()));
            for (char c : e->Meta) mix(uint8_t(c));
        }
    }
    return h.Value;
}

}  // namespace

void BrowserFrame::keepOpeningFlags()
{
    m_shownCC00 = CC00;
    m_shownCC32 = CC32;
    m_shownPatch = Patch;
    // A refill keeps the flags of the visit's opening.
    if (m_refill) return;
    m_openingFlags = {m_doc.SongChanged, m_doc.AutoBackupChanged, SongEventsDigest(m_doc.song()), m_doc.ChangeMarks};
    m_ownMarks = 0;
    // Every other opening begins a visit, before the opener's own fallback writes.
    m_journal.begin(MidiIndex, VisitControllers);
    m_visitChose = false;
}

void BrowserFrame::beginOpening(const OpenRequest& r)
{
    m_refill.reset();
    if ((r.UserRequest && !r.ContinuesVisit) || !Opened || !m_journal.open() || r.Strip != MidiIndex) return;
    // What the opener's fallback writes at the new position is the visit's too.
    m_journal.watch();
    m_refill = VisitFields{BackupCC00,       BackupCC32,        BackupPatch,   CC00,
                           CC32,             Patch,             BackupName,    m_backupMsbLength,
                           m_backupLsbLength, m_soundChosen,    m_voiceApplied, m_openerMoved,
                           m_openerMovedBanks, m_doc.ChangeMarks};
}

void BrowserFrame::endOpening()
{
    if (!m_refill) return;
    const VisitFields f = *std::exchange(m_refill, std::nullopt);
    BackupCC00 = f.BackupCC00;
    BackupCC32 = f.BackupCC32;
    BackupPatch = f.BackupPatch;
    BackupName = f.BackupName;
    m_backupMsbLength = f.MsbLength;
    m_backupLsbLength = f.LsbLength;
    m_soundChosen = m_soundChosen || f.SoundChosen;
    m_voiceApplied = m_voiceApplied || f.VoiceApplied;
    m_openerMoved = m_openerMoved || f.OpenerMoved;
    m_openerMovedBanks = m_openerMovedBanks || f.OpenerMovedBanks;
    // A fallback's write at the refill is the browser's own, as at the opening.
    m_ownMarks += m_doc.ChangeMarks - f.Marks;
    // The window shows the sound in force now, not a choice of its own: the
    // next seek or wind hands the strip's sound to the keyboard as every
    // other strip's. A browser that writes only at OK left the sound its
    // click tried on the keyboard, or waiting for the next start: the
    // keyboard is to play the sound the song carries at the player's place
    // instead, as a seek hands it over (the strip may show a first sound
    // whose program change lies after the place, where the song plays the
    // reset's), at once while playing, else from the next start (a seek
    // while stopped sends nothing), unless playback gave it the strip's
    // sound already. A browser that writes at once keeps its choice in the
    // strip, which the refill reads back.
    const bool chose = std::exchange(m_visitChose, false);
    if (Policy.WritesAtOnce || !chose || m_out.PlaysSongSound(MidiIndex)) return;
    int msb = CC00, lsb = CC32, program = Patch;
    m_out.SoundAtPlace(MidiIndex, msb, lsb, program);
    if (f.CC00 == msb && f.CC32 == lsb && f.Patch == program) return;
    sendSound(msb, lsb, program, MessageSet::MsbLsbProgram, m_out.PlaysNow(MidiIndex, Policy.VstAtOnce));
}

StripSound BrowserFrame::putBackVisit()
{
    const uint64_t marks = m_doc.ChangeMarks;
    m_journal.putBack();
    m_journal.settleStrip();
    m_ownMarks += m_doc.ChangeMarks - marks;
    return ReadStripSound(m_doc.song(), MidiIndex);
}

std::function<void()> BrowserFrame::putBackVisitLater()
{
    return [this, gen = m_journal.generation()] {
        if (m_journal.generation() == gen) putBackVisit();
    };
}

void BrowserFrame::putBackVisitControllers(uint64_t visit)
{
    if (m_journal.generation() != visit) return;
    m_journal.watch();
    const uint64_t marks = m_doc.ChangeMarks;
    m_journal.putBackControllers();
    m_journal.settleStrip();
    m_ownMarks += m_doc.ChangeMarks - marks;
}

void BrowserFrame::commitVisitCopies(uint64_t visit)
{
    if (m_journal.generation() != visit) return;
    const uint64_t marks = m_doc.ChangeMarks;
    m_journal.commitCopies();
    m_ownMarks += m_doc.ChangeMarks - marks;
}

void BrowserFrame::putBackFlags(SongDocument& doc, const UnsavedFlags& f, uint64_t ownMarks)
{
    if (doc.ChangeMarks - f.Marks != ownMarks || SongEventsDigest(doc.song()) != f.Events) return;
    doc.SongChanged = f.SongChanged;
    doc.AutoBackupChanged = f.AutoBackupChanged;
}

// ---------------------------------------------------------------------------
// The two rules

void BrowserFrame::UpdateMSB_LSB_PC()
{
    watchVisit();
    StripSoundWrite how;
    how.Banks = Policy.WriteBanks;
    how.MsbLength = 3;
    how.LsbLength = 3;
    const uint64_t marks = m_doc.ChangeMarks;
    WriteStripSound(m_doc, MidiIndex, CC00, CC32, Patch, how);
    m_ownMarks += m_doc.ChangeMarks - marks;
}

void BrowserFrame::SendMSB_LSB_PC(int msb, int lsb, int program, MessageSet set, bool previewRule)
{
    m_visitChose = true;
    const bool live = previewRule && Policy.Preview.OpensPort ? m_out.OpensPortNow(MidiIndex)
                                                              : m_out.CanSendNow(MidiIndex, Policy.VstAtOnce);
    sendSound(msb, lsb, program, set, live);
}

void BrowserFrame::sendSound(int msb, int lsb, int program, MessageSet set, bool live)
{
    ++m_soundsGiven;
    // A bank the strip never had (no event, kept value -1) is not sent.
    const bool withMsb = set == MessageSet::MsbProgram || set == MessageSet::MsbLsbProgram;
    const bool withLsb = set == MessageSet::LsbProgram || set == MessageSet::MsbLsbProgram;
    GiveSound(m_out, MidiIndex, uint8_t(MidiChannel), withMsb ? msb : -1, withLsb ? lsb : -1,
              program < 0 ? -1 : program & 0x7F, live);
}

void BrowserFrame::Choose(int msb, int lsb, int program, ClickKind kind)
{
    ChooseHead(msb, lsb, program, kind);
    ChooseTail(kind);
}

void BrowserFrame::ChooseHead(int msb, int lsb, int program, ClickKind kind)
{
    watchVisit();
    if (kind == ClickKind::Sound) m_soundChosen = true;
    if (kind == ClickKind::Sound || !Policy.KitProgramOnly) {
        CC00 = int8_t(msb);
        CC32 = int8_t(lsb);
    }
    Patch = int8_t(program);
    if (Policy.WritesAtOnce && kind == ClickKind::Kit && Policy.KitProgramOnly) {
        // The kit is the program alone: the strip's bank select events stay as they are.
        StripSoundWrite how;
        how.Banks = false;
        const uint64_t marks = m_doc.ChangeMarks;
        WriteStripSound(m_doc, MidiIndex, CC00, CC32, Patch, how);
        m_ownMarks += m_doc.ChangeMarks - marks;
    } else if (Policy.WritesAtOnce) {
        UpdateMSB_LSB_PC();
    }
    SendMSB_LSB_PC(CC00, CC32, Patch, kind == ClickKind::Kit ? Policy.Kits : Policy.Sounds, true);
    if (m_hooks.VoiceApplied) {
        m_hooks.VoiceApplied(MidiIndex, CC00, CC32, Patch, kind == ClickKind::Kit);
        m_voiceApplied = true;
    }
}

void BrowserFrame::ChooseTail(ClickKind kind)
{
    if (kind == ClickKind::Kit) auditionKit(CC00, CC32);
    else updateSaveButton();
    preview(kind);
}

void BrowserFrame::auditionKit(int msb, int lsb)
{
    const int channel = m_out.StripChannel(MidiIndex);
    if (m_hooks.KitAuditioned) m_hooks.KitAuditioned(channel, msb, lsb, Patch);
    // A drum part forced to channel 10 hears the kit there too, but only
    // live: once for each drum editor that plays it there (the second and
    // the third may both do).
    if (std::exchange(m_kitOnStripOnly, false)) return;
    const int copies = m_hooks.ForcedToChannel10 ? m_hooks.ForcedToChannel10(channel) : 0;
    if (copies <= 0 || !m_out.CanSendNow(MidiIndex, Policy.VstAtOnce)) return;
    for (int i = 0; i < copies; ++i) {
        if (Policy.WriteBanks) {
            m_out.Send(MidiIndex, 0xB9, 0, uint8_t(CC00 & 0x7F));
            m_out.Send(MidiIndex, 0xB9, 32, uint8_t(CC32 & 0x7F));
        }
        m_out.Send(MidiIndex, 0xC9, uint8_t(Patch & 0x7F), 0);
    }
}

void BrowserFrame::EndPreview()
{
    SinglePreview& p = *m_single;
    if (!p.Sounding) return;
    p.Sounding = false;
    ++p.Generation;  // its timer finds nothing to end
    m_out.Send(p.Strip, uint8_t(p.Status), uint8_t(p.Note), 0);
}

void BrowserFrame::preview(ClickKind kind)
{
    const int note = kind == ClickKind::Kit ? Policy.Preview.KitNote : Policy.Preview.SoundNote;
    const bool playing = Policy.Preview.NotWhilePlaying && m_hooks.IsPlaying && m_hooks.IsPlaying();
    if (Policy.Preview.Single) {
        const bool heard = Policy.Preview.OpensPort ? m_out.OpensPortNow(MidiIndex)
                                                    : m_out.CanSendNow(MidiIndex, Policy.VstAtOnce);
        if (note < 0 || note > 127 || playing || !m_hooks.After || !heard) {
            EndPreview();
            return;
        }
        if (m_single->Sounding) {
            EndPreview();
            if (m_hooks.Wait) m_hooks.Wait(Policy.Preview.GapMs);
            else std::this_thread::sleep_for(std::chrono::milliseconds(Policy.Preview.GapMs));
        }
        SinglePreview& p = *m_single;
        p.Strip = MidiIndex;
        p.Status = 0x80 | (MidiChannel & 0x0F);
        p.Note = note;
        m_out.Send(p.Strip, uint8_t(0x90 | (MidiChannel & 0x0F)), uint8_t(note), uint8_t(Policy.Preview.Velocity & 0x7F));
        p.Sounding = true;
        const unsigned gen = ++p.Generation;
        std::shared_ptr<SinglePreview> state = m_single;
        IBrowserOutput* out = &m_out;
        // The note lasts its time from when it leaves, also behind the
        // spaced messages of a voice's effects.
        out->AfterSent([after = m_hooks.After, ms = Policy.Preview.Ms, state, out, gen] {
            after(ms, [state, out, gen] {
                if (!state->Sounding || state->Generation != gen) return;
                state->Sounding = false;
                out->Send(state->Strip, uint8_t(state->Status), uint8_t(state->Note), 0);
            });
        });
        return;
    }
    if (note < 0 || note > 127 || !m_hooks.After) return;
    if (!m_out.CanSendNow(MidiIndex, Policy.VstAtOnce)) return;
    const uint8_t ch = MidiChannel & 0x0F;
    const int strip = MidiIndex;
    m_out.Send(strip, uint8_t(0x90 | ch), uint8_t(note), uint8_t(Policy.Preview.Velocity & 0x7F));
    IBrowserOutput* out = &m_out;
    m_hooks.After(Policy.Preview.Ms, [out, strip, ch, note] { out->Send(strip, uint8_t(0x80 | ch), uint8_t(note), 0); });
}

// ---------------------------------------------------------------------------
// OK and Cancel

void BrowserFrame::openerMovesStrip(int s, int msb, int lsb, int program)
{
    watchVisit();
    StripSoundWrite how;
    how.KeepFlags = true;
    how.MsbLength = how.LsbLength = -1;
    WriteStripSound(m_doc, s, msb, lsb, program, how);
    openerMovedStrip(true);
}

void BrowserFrame::Btn_OKClick()
{
    m_journal.end();
    // Against the sound the window last read: after the song moved under
    // the browser that is the one in force where it stands.
    const bool changed = CC00 != m_shownCC00 || CC32 != m_shownCC32 || Patch != m_shownPatch;
    StripSoundWrite how;
    // A bank the opener moved goes back too.
    how.Banks = Policy.WriteBanks && (!Policy.KitProgramOnly || m_soundChosen || m_openerMovedBanks);
    how.MsbLength = 3;
    how.LsbLength = Policy.LsbSilentAfterOk ? 0 : 3;
    how.AlsoOriginal = Policy.OkWritesOriginal;
    // A strip that lost a bank select event gets it back, so that the
    // committed sound is what the saved song plays.
    // A bank the strip never had and nobody chose (-1) is not invented.
    how.InsertMissing = CC00 >= 0 && CC32 >= 0;
    // Only ever raised: an unchanged sound keeps earlier unsaved edits due for backup.
    how.Commit = changed;
    const uint64_t marks = m_doc.ChangeMarks;
    WriteStripSound(m_doc, MidiIndex, CC00, CC32, Patch, how);
    if (!changed && m_openerMoved) {
        // The write undid the opener's fallback: a song that is back as it
        // was at the opening keeps the flags it had then.
        m_ownMarks += m_doc.ChangeMarks - marks;
        putBackFlags(m_doc, m_openingFlags, m_ownMarks);
    }
    if (m_hooks.KitCommitted) {
        const bool banks = Policy.WriteBanks;
        m_hooks.KitCommitted(m_out.StripChannel(MidiIndex), banks ? CC00 : 0, banks ? CC32 : 0, Patch);
    }
    if (m_hooks.SoundCommitted) m_hooks.SoundCommitted(MidiIndex);
    if (m_hooks.DrumEntriesWritten) m_hooks.DrumEntriesWritten(m_out.StripChannel(MidiIndex), Policy.OkThirdKitUnquoted);
    emit m_doc.notifier().channelStateChanged(MidiIndex);
}

void BrowserFrame::Btn_CancelClick()
{
    StripSoundWrite how;
    how.Banks = Policy.WriteBanks;
    how.MsbLength = m_backupMsbLength;  // as they were at opening (-1: as they are)
    how.LsbLength = m_backupLsbLength;
    how.AlsoOriginal = Policy.WriteBanks;
    how.InsertMissing = false;           // nothing to give back to an event that is not there
    how.EarlierNotes = false;            // the journal gave those events their bytes back
    // The strip gets the sound it had at the opening; where the song moved
    // under the browser since, the one in force where the song stands (its
    // links point at other events than those the opening read).
    const bool moved = visitMoved();
    if (m_journal.open()) {
        // Every event the visit wrote gets its bytes back, wherever it lies.
        watchVisit();
        const StripSound now = putBackVisit();
        m_journal.end();
        CC00 = int8_t(now.Msb);
        CC32 = int8_t(now.Lsb);
        Patch = int8_t(now.Program);
    }
    if (!moved) {
        const uint64_t own = m_doc.ChangeMarks;
        WriteStripSound(m_doc, MidiIndex, BackupCC00, BackupCC32, BackupPatch, how);
        m_ownMarks += m_doc.ChangeMarks - own;
        CC00 = BackupCC00;
        CC32 = BackupCC32;
        Patch = BackupPatch;
    }
    SendMSB_LSB_PC(CC00, CC32, Patch, Policy.Sounds);
    // The restored voice brings its own settings back, not the last tried
    // one's. With nothing tried the part keeps the settings the song gave it.
    // Settings it writes again (the Motif insertions) are a change of their own.
    if (m_hooks.VoiceApplied && std::exchange(m_voiceApplied, false))
        m_hooks.VoiceApplied(MidiIndex, CC00, CC32, Patch, MidiIndex == 9);
    const bool banks = Policy.WriteBanks;
    const bool kitBank = Policy.CancelKitMsbs.empty() ||
                         std::find(Policy.CancelKitMsbs.begin(), Policy.CancelKitMsbs.end(), int(CC00)) !=
                             Policy.CancelKitMsbs.end();
    if (m_hooks.KitRestored && kitBank)
        m_hooks.KitRestored(m_out.StripChannel(MidiIndex), banks ? CC00 : 0, banks ? CC32 : 0, Patch);
    putBackFlags(m_doc, m_openingFlags, m_ownMarks);
    emit m_doc.notifier().channelStateChanged(MidiIndex);
}

void BrowserFrame::CloseBoxEnded()
{
    m_journal.end();
    // As after OK: the kit on show is the song's (the tried one where the
    // clicks wrote it, the opening one Cancel gave back).
    if (!m_hooks.KitCommitted) return;
    const bool banks = Policy.WriteBanks;
    m_hooks.KitCommitted(m_out.StripChannel(MidiIndex), banks ? CC00 : 0, banks ? CC32 : 0, Patch);
}

KeyAction BrowserFrame::FormKeyDown(int key)
{
    if (key == 13) {
        if (Policy.EnterIgnored) return KeyAction::Nothing;
        Btn_OKClick();
        return KeyAction::Ok;
    }
    if (key == 27) {
        Btn_CancelClick();
        return KeyAction::Cancel;
    }
    return KeyAction::ToKeyboard;
}

// ---------------------------------------------------------------------------
// Save to the auto-revoicer

TRevoicerRec BrowserFrame::ChoiceAsRule(const NameQuerySettings& names) const
{
    TRevoicerRec r;
    r.SourceVoiceCC00 = BackupCC00;
    r.SourceVoiceCC32 = BackupCC32;
    r.SourceVoicePatch = BackupPatch;
    r.SourceVoiceName = frameProgramName(BackupCC00, BackupCC32, BackupPatch, names);
    r.DestVoiceCC00 = CC00;
    r.DestVoiceCC32 = CC32;
    r.DestVoicePatch = Patch;
    r.DestVoiceName = frameProgramName(CC00, CC32, Patch, names);
    return r;
}

int BrowserFrame::SaveChoice(RevoicerRules& rules, IRevoicerStore& store, const NameQuerySettings& names) const
{
    return rules.SaveChoice(store, ChoiceAsRule(names));
}

// ---------------------------------------------------------------------------
// Solo and go-to-note

void BrowserFrame::CB_SoloMouseDown()
{
    if (!m_doc.song().MidiData[MidiIndex].Active) return;
    const SoloSend how = Policy.SoloAtOnce     ? SoloSend::AtOnce
                         : Policy.SoloVstWaits ? SoloSend::LiveOrNextStart
                                               : SoloSend::InstrumentAtOnce;
    if (m_hooks.ToggleSolo) m_hooks.ToggleSolo(MidiIndex, how);
    SoloTick = m_hooks.IsSolo ? m_hooks.IsSolo(MidiIndex) : m_doc.song().MidiData[MidiIndex].Solo;
}

void BrowserFrame::GoToFirstNote()
{
    // The first notes are collected per channel of the song's events, which
    // is the strip's own: an exchange of output channels leaves the strip's
    // events, and so its first note, as they are.
    const int32_t t = m_doc.song().CountInArray[MidiIndex & 0x0F].FirstNoteTime;
    if (t < 0 || !m_hooks.MoveTo) return;
    m_hooks.MoveTo(t);
}

void BrowserFrame::GoToNextNote()
{
    if (!m_hooks.NextNoteTime || !m_hooks.SongLength || !m_hooks.MoveTo) return;
    const int32_t t = m_hooks.NextNoteTime(MidiIndex);
    if (t < 0 || t >= m_hooks.SongLength()) return;
    m_hooks.MoveTo(t);
}

}  // namespace vlx
