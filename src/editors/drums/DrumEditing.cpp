#include "editors/drums/DrumEditing.h"

#include "core/LoadFinishing.h"
#include "core/SongDocument.h"
#include "core/SoundSets.h"
#include "editors/drums/DrumBlock.h"
#include "playback/LiveOutput.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vlx {

namespace {

constexpr DrumColumnSpec kDrumColumns[] = {
    {DrumColumn::Pitch, &TDrumsRec::Pitch, &TDrumsRec::PitchEvent, kDrumNrpnPitch, 64, 55, 73, 64, TLiveKind::DrumPitch},
    {DrumColumn::Reverb, &TDrumsRec::Reverb, &TDrumsRec::ReverbEvent, kDrumNrpnReverb, 0, 0, 127, 0,
     TLiveKind::DrumReverb},
    {DrumColumn::LowPass, &TDrumsRec::LowPass, &TDrumsRec::LowPassEvent, kDrumNrpnLowPass, 64, 0, 127, 64,
     TLiveKind::DrumLowPass},
    {DrumColumn::Level, &TDrumsRec::Level, &TDrumsRec::LevelEvent, kDrumNrpnLevel, 127, 0, 127, 0,
     TLiveKind::DrumLevel},
};

bool validDrumNote(int note) { return note >= 0 && note <= 127; }

TDrumsRec& drumRecord(DrumPartRef& p, int note)
{
    return p.Doc.song().MidiData[size_t(p.Strip)].DrumArray[size_t(note)];
}

// Every value of the note that is set goes out: its neutral value, or its own.
void sendDrumValues(DrumPartRef& p, int note, bool neutral)
{
    const TDrumsRec& r = drumRecord(p, note);
    for (DrumColumn c : DrumSendOrder()) {
        const DrumColumnSpec& s = *DrumColumnSpecOf(c);
        const int v = r.*s.Value;
        if (v >= 0) SendDrumValue(p, c, note, neutral ? s.Neutral : v);
    }
}

// Where the channel's NRPN and RPN control changes stand in the song, as a
// rewrite of its block finds and leaves them: track, tick, controller,
// value, length.
using BlockEvent = std::array<int32_t, 5>;
std::vector<BlockEvent> blockEvents(const Song& song, int channel)
{
    std::vector<BlockEvent> out;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent) {
            const int cc = e->Value[0];
            if (e->Command == 0xB0 + channel && e->DType == 1 && (cc == 6 || (cc >= 98 && cc <= 101)))
                out.push_back({int32_t(t), e->Position, cc, e->Value[1], e->DLength});
        }
    return out;
}

}  // namespace

const DrumColumnSpec* DrumColumnSpecOf(DrumColumn c)
{
    for (const DrumColumnSpec& s : kDrumColumns)
        if (s.Column == c) return &s;
    return nullptr;
}

const std::array<DrumColumn, 4>& DrumSendOrder()
{
    static constexpr std::array<DrumColumn, 4> kOrder = {DrumColumn::Level, DrumColumn::LowPass, DrumColumn::Pitch,
                                                         DrumColumn::Reverb};
    return kOrder;
}

std::vector<int> ShownDrumNotes(const TMidiChannelData& d)
{
    std::vector<int> out;
    for (int n = 0; n < 128; ++n) {
        const TDrumsRec& r = d.DrumArray[size_t(n)];
        if (r.Active && r.MeanVelocity > 0) out.push_back(n);
    }
    return out;
}

int DrumRowNote(const std::vector<int>& shown, int page, int row)
{
    if (page < 0 || page >= kDrumPages || row < 0 || row >= kDrumRowsPerPage) return -1;
    const size_t k = size_t(page * kDrumRowsPerPage + row);
    return k < shown.size() ? shown[k] : -1;
}

int DrumTargetNote(const TDrumsRec& r, int note)
{
    const int t = note + r.Transpose;
    return validDrumNote(t) ? t : note;
}

QString DrumValueText(DrumColumn c, int value)
{
    const DrumColumnSpec* s = DrumColumnSpecOf(c);
    if (!s) return QString::number(value);
    return value < 0 ? QStringLiteral("---") : QString::number(value - s->LabelOffset);
}

DrumRowView MakeDrumRowView(const TMidiChannelData& d, int note, DrumColumn c)
{
    DrumRowView v;
    if (!validDrumNote(note)) return v;
    const TDrumsRec& r = d.DrumArray[size_t(note)];
    const int target = DrumTargetNote(r, note);
    v.Note = note;
    v.Name = d.DrumArray[size_t(target)].Name;
    v.Remapped = target != note;
    if (const DrumColumnSpec* s = DrumColumnSpecOf(c)) {
        const int value = r.*s->Value;
        v.Min = s->Min;
        v.Max = s->Max;
        v.Slider = std::clamp(value < 0 ? s->Neutral : value, v.Min, v.Max);
        v.Label = DrumValueText(c, value);
    } else {
        // The sum leaves 0..127 only when a note's mean velocity changed
        // after its offset was set; the label shows what the slider can.
        const int sum = int(r.MeanVelocity) + r.DeltaVelocity;
        v.Slider = std::clamp(sum, 0, 127);
        v.Label = QString::number(v.Slider);
    }
    return v;
}

DrumOutput DrumLiveOutput(TLiveOutput& live)
{
    DrumOutput out;
    out.SendOrKeep = [&live](const TLiveChange& c) { return live.SendOrKeep(c, TSendRule::VstAtOnce); };
    // Silencing the part leaves its level meter to the notes the player
    // counts: only a mute or solo lets the meter fall.
    out.Silence = [&live](int strip) {
        if (!live.CanSendNow(strip, TSendRule::VstAtOnce)) {
            live.SendOrKeep({TLiveKind::SoundOff, strip, 0, 0}, TSendRule::VstAtOnce);
            return;
        }
        live.Send(strip, 0xB0, 120, 0, TSendRule::Always);
        live.Send(strip, 0xB0, 123, 0, TSendRule::Always);
    };
    return out;
}

bool SendDrumValue(DrumPartRef& p, DrumColumn c, int note, int value)
{
    const DrumColumnSpec* s = DrumColumnSpecOf(c);
    if (!s || !p.valid() || !validDrumNote(note) || !p.Out.SendOrKeep) return false;
    TLiveChange change;
    change.Kind = s->Kind;
    change.Strip = p.Strip;
    change.Number = note;  // the output addresses the note it is played as
    change.Value = std::clamp(value, 0, 127);
    return p.Out.SendOrKeep(change);
}

std::optional<QString> DrumSliderChange(DrumPartRef& p, int note, DrumColumn c, int value)
{
    if (!p.valid() || !validDrumNote(note)) return std::nullopt;
    value = std::clamp(value, 0, 127);
    TDrumsRec& r = drumRecord(p, note);
    if (c == DrumColumn::Velocity) {
        SongEdit edit(p.Doc, SongEdit::Values, {p.Track});
        r.DeltaVelocity = int8_t(std::clamp(value - int(r.MeanVelocity), -128, 127));
        return QString::number(value);
    }
    const DrumColumnSpec* s = DrumColumnSpecOf(c);
    if (!s) return std::nullopt;
    const bool unset = r.*s->Value < 0;
    if (unset && value == s->Neutral) {
        // Stays unset; the slider moved all the same, which marks the song.
        p.Doc.markChanged();
        return std::nullopt;
    }
    if (unset || !(r.*s->Event)) {
        // A new value (or one the song does not carry yet) gets its item in the block.
        SongEdit edit(p.Doc, SongEdit::ListSurgery, {p.Track});
        r.*s->Value = int8_t(value);
        RewriteDrumBlock(p.Doc, p.Strip, p.Track, p.German);
    } else {
        SongEdit edit(p.Doc, SongEdit::Values, {p.Track});
        r.*s->Value = int8_t(value);
        (r.*s->Event)->Value[1] = uint8_t(value);
    }
    SendDrumValue(p, c, note, value);
    return DrumValueText(c, value);
}

std::optional<QString> DrumInsertDelete(DrumPartRef& p, int note, DrumColumn c)
{
    const DrumColumnSpec* s = DrumColumnSpecOf(c);
    if (!s || !p.valid() || !validDrumNote(note)) return std::nullopt;
    TDrumsRec& r = drumRecord(p, note);
    const bool insert = r.*s->Value < 0;
    {
        SongEdit edit(p.Doc, SongEdit::ListSurgery, {p.Track});
        r.*s->Value = int8_t(insert ? s->Neutral : -1);
        // On delete the neutral value returns the keyboard to its default.
        SendDrumValue(p, c, note, s->Neutral);
        RewriteDrumBlock(p.Doc, p.Strip, p.Track, p.German);
    }
    return insert ? DrumValueText(c, s->Neutral) : QStringLiteral("---");
}

void DrumResetDefaults(DrumPartRef& p)
{
    if (!p.valid()) return;
    const auto& notes = p.Doc.song().MidiData[size_t(p.Strip)].DrumArray;
    const bool undoes = std::any_of(notes.begin(), notes.end(),
                                    [](const TDrumsRec& r) { return r.Transpose != 0 || r.DeltaVelocity != 0; });
    if (!undoes) {
        // Nothing to take back: the values go out again, and the block is
        // written afresh from the records all the same, which brings back an
        // item deleted from the song and follows a moved first program
        // change. A block that comes back as it stood is no change at all:
        // the flags, the count of marks and the song state go back, so that
        // an editor watching them (the key editor's undo and discard, a
        // browser's Cancel) still finds the song as it left it.
        for (int n = 0; n < 128; ++n) {
            sendDrumValues(p, n, true);
            sendDrumValues(p, n, false);
        }
        if (!p.KeepsBlock) return;
        const std::vector<BlockEvent> before = blockEvents(p.Doc.song(), p.Strip);
        const SongDocument::ChangeRecord unchanged = p.Doc.changeRecord();
        RewriteDrumBlock(p.Doc, p.Strip, p.Track, p.German);
        if (blockEvents(p.Doc.song(), p.Strip) == before) p.Doc.restoreChangeRecord(unchanged);
        return;
    }
    SongEdit edit(p.Doc, SongEdit::ListSurgery, {p.Track});
    for (int n = 0; n < 128; ++n) {
        TDrumsRec& r = drumRecord(p, n);
        sendDrumValues(p, n, true);  // the former target back to its default
        r.DeltaVelocity = 0;
        r.Transpose = 0;
        sendDrumValues(p, n, false);
    }
    if (p.KeepsBlock) RewriteDrumBlock(p.Doc, p.Strip, p.Track, p.German);
}

void DrumRemapNote(DrumPartRef& p, int note, int target)
{
    if (!p.valid() || !validDrumNote(note) || !validDrumNote(target)) return;
    TDrumsRec& r = drumRecord(p, note);
    sendDrumValues(p, note, true);
    {
        SongEdit edit(p.Doc, SongEdit::ListSurgery, {p.Track});
        r.Transpose = int8_t(target - note);
        if (p.KeepsBlock) RewriteDrumBlock(p.Doc, p.Strip, p.Track, p.German);
    }
    sendDrumValues(p, note, false);
    if (p.Out.Silence) p.Out.Silence(p.Strip);
}

int DrumNoteSolo(Song& song, int strip, int note, bool& drumSolo)
{
    if (strip < 0 || strip > 15 || !validDrumNote(note)) return -1;
    auto& notes = song.MidiData[size_t(strip)].DrumArray;
    if (drumSolo && !notes[size_t(note)].Mute) {
        drumSolo = false;
        for (TDrumsRec& r : notes) r.Mute = false;
        return -1;
    }
    drumSolo = true;
    for (TDrumsRec& r : notes) r.Mute = true;
    notes[size_t(note)].Mute = false;
    return note;
}

const DrumPartConfig& DrumPartConfigOf(int part)
{
    using R = DrumPartConfig::Release;
    static constexpr DrumPartConfig kParts[] = {
        {1, "1. Drum Editor", "DrumsMainForm", false, true, true, R::BesideRows},
        // The second part's popup opens without a song; the wheel over the
        // remap list of the second and third parts scrolls it as lists do.
        {2, "2. Drum Editor", "DrumsSecForm", true, false, false, R::Ignored},
        {3, "3. Drum Editor", "DrumsThirdForm", true, true, false, R::OnWindow},
    };
    return kParts[part >= 0 && part <= 2 ? part : 0];
}

void SetDrumPartChannel10(SongDocument& doc, int part, bool on)
{
    if (part != 1 && part != 2) return;
    SongEdit edit(doc, SongEdit::Values);
    bool& flag = part == 1 ? edit.song().DrumsSecForceToChannel10 : edit.song().DrumsThirdForceToChannel10;
    if (flag == on) edit.noChange();
    flag = on;
}

bool DrumColumnOffered(int part, int code, DrumColumn c)
{
    if (!HasDrumNrpn(code)) return false;
    const bool third = part == 2;
    switch (c) {
    case DrumColumn::Velocity: return true;
    case DrumColumn::Pitch: return third ? HasDrumLevel(code) : true;
    case DrumColumn::Reverb: return third || HasDrumReverb(code);
    case DrumColumn::LowPass: return HasDrumLowPass(code);
    case DrumColumn::Level: return third ? HasDrumReverb(code) : HasDrumLevel(code);
    case DrumColumn::None: return false;
    }
    return false;
}

bool DrumVelocityHeaderMoves(int part, int code)
{
    if (part == 2 && DrumColumnOffered(part, code, DrumColumn::Pitch)) return false;
    return !DrumColumnOffered(part, code, DrumColumn::Level);
}

bool DrumHeaderShown(int part, int code, DrumHeaderRule rule, bool keepsBlock, DrumColumn c)
{
    if (rule == DrumHeaderRule::SongOpen) return keepsBlock && DrumColumnOffered(part, code, c);
    if (!DrumRefreshShowsHeaders(rule, part, code)) return false;
    switch (c) {
    case DrumColumn::Velocity: return true;
    case DrumColumn::Pitch: return keepsBlock;
    case DrumColumn::Reverb: return keepsBlock && HasDrumReverb(code);
    case DrumColumn::LowPass: return keepsBlock && HasDrumLowPass(code);
    case DrumColumn::Level: return keepsBlock && DrumRefreshShowsLevel(rule, part, code);
    case DrumColumn::None: return false;
    }
    return false;
}

bool DrumVelocityHeaderMoves(int part, int code, DrumHeaderRule rule)
{
    if (rule == DrumHeaderRule::SongOpen) return DrumVelocityHeaderMoves(part, code);
    return !DrumRefreshShowsLevel(rule, part, code);
}

}  // namespace vlx
