/*
 * Copies a channel's bank select, program, controllers and sends out of the song as event images,
 * and can later write them back. Each image pairs the event's bytes with the value in the channel
 * record, so a strip without an event still has a value to compare. The `with...Now` methods
 * return altered copies and leave the original snapshot untouched. `apply` and `restore` both run
 * through `write`, which edits the song first and collects the changed values, then sends or keeps
 * them, and handles the effects last.
 */
#include "sounds/browser/StripSnapshot.h"

#include "core/EventSwitch.h"
#include "core/SongDocument.h"
#include "sounds/browser/BrowserOutput.h"

#include <algorithm>

namespace vlx {

// A null `e` gives an image with `Present` false, whose `value()` is then `stored`.
StripEventImage ImageOfStripEvent(const TypMidiEvent* e, int stored)
{
    StripEventImage i;
    i.Stored = stored;
    if (!e) return i;
    i.Present = true;
    i.Command = e->Command;
    i.DLength = e->DLength;
    i.DType = e->DType;
    i.MType = e->MType;
    i.Meta = e->Meta;
    i.Value[0] = e->Value[0];
    i.Value[1] = e->Value[1];
    return i;
}

namespace {

// Channel-record bytes above 127 mean "no value". The signed program fits the same test: -1
// arrives here as 255 and comes back as -1.
int storedOf(uint8_t v) { return v > 127 ? -1 : v; }

}  // namespace

// `e` must not be null. `Present` and `Stored` are not written here; the caller updates the
// channel record itself.
void PutBackStripEvent(TypMidiEvent* e, const StripEventImage& i)
{
    e->Command = i.Command;
    e->DLength = i.DLength;
    e->DType = i.DType;
    e->MType = i.MType;
    e->Meta = i.Meta;
    e->Value[0] = i.Value[0];
    e->Value[1] = i.Value[1];
}

// `Stored` counts too, so an exact restore also acts when the event is unchanged but the channel
// record has moved.
bool StripEventImage::operator==(const StripEventImage& o) const
{
    return Present == o.Present && Command == o.Command && DLength == o.DLength && DType == o.DType &&
           MType == o.MType && Meta == o.Meta && Value[0] == o.Value[0] && Value[1] == o.Value[1] &&
           Stored == o.Stored;
}

// The status decides which data byte counts. With `Meta` holding the single byte 0xC3 the result
// is `Value[0]`; with 0xB3 it is `Value[1]`.
int StripEventImage::value() const
{
    // A program change carries its value in the first data byte; a
    // switched-off event keeps its status byte in its text.
    const uint8_t status = Command == 0xFF && DLength == 0 && Meta.size() == 1 ? uint8_t(Meta[0]) : Command;
    if (Present) return (status & 0xF0) == 0xC0 ? Value[0] : Value[1];
    return Stored;
}

StripSnapshot StripSnapshot::take(const Song& song, int strip, const IStripEffects* fx)
{
    StripSnapshot s;
    // The clamp keeps `m_strip` within 0..15, so the other methods index `MidiData` with it
    // without a check of their own.
    s.m_strip = std::clamp(strip, 0, 15);
    const TMidiChannelData& d = song.MidiData[size_t(s.m_strip)];
    for (size_t i = 0; i < kControllers.size(); ++i) {
        const TCtrlEntry& e = d.CtrlArray[size_t(kControllers[i])];
        s.m_ctrl[i] = ImageOfStripEvent(e.CtrlEvent, storedOf(e.CtrlValue));
    }
    s.m_program = ImageOfStripEvent(d.PatchEvent, d.Patch);
    if (fx) {
        s.m_hasEffects = true;
        s.m_eq = fx->readPartEq(s.m_strip);
        // The block serving the strip, else the free one a voice with effects takes.
        int dsp = fx->blockServing(s.m_strip);
        if (!dsp) dsp = fx->freeInsertion();
        if (dsp) s.m_block = fx->readBlock(dsp);
    }
    return s;
}

StripSnapshot StripSnapshot::withEventsNow(const Song& song, const EventBefore& before) const
{
    StripSnapshot s = *this;
    const TMidiChannelData& d = song.MidiData[size_t(m_strip)];
    auto image = [&before](const TypMidiEvent* e, int stored) {
        // An empty `before`, a missing event and an event that `before` does not know all end in
        // the image of the present state.
        std::optional<StripEventImage> was = e && before ? before(e) : std::nullopt;
        if (!was) return ImageOfStripEvent(e, stored);
        // The channel record follows the event it plays.
        was->Stored = was->value();
        return *was;
    };
    for (size_t i = 0; i < kControllers.size(); ++i) {
        const TCtrlEntry& e = d.CtrlArray[size_t(kControllers[i])];
        s.m_ctrl[i] = image(e.CtrlEvent, storedOf(e.CtrlValue));
    }
    s.m_program = image(d.PatchEvent, d.Patch);
    return s;
}

StripSnapshot StripSnapshot::withVoiceNow(const Song& song) const
{
    StripSnapshot s = *this;
    const TMidiChannelData& d = song.MidiData[size_t(m_strip)];
    // The first two entries of `kControllers` are 0 and 32, the bank select pair; the controllers
    // after them stay as taken.
    for (size_t i = 0; i < 2; ++i) {
        const TCtrlEntry& e = d.CtrlArray[size_t(kControllers[i])];
        s.m_ctrl[i] = ImageOfStripEvent(e.CtrlEvent, storedOf(e.CtrlValue));
    }
    s.m_program = ImageOfStripEvent(d.PatchEvent, d.Patch);
    return s;
}

const StripEventImage& StripSnapshot::controller(int c) const
{
    for (size_t i = 0; i < kControllers.size(); ++i)
        if (kControllers[i] == c) return m_ctrl[i];
    // A controller outside `kControllers` yields this empty image. It is static, so the returned
    // reference stays valid.
    static const StripEventImage none;
    return none;
}

void StripSnapshot::setValue(int c, int value)
{
    for (size_t i = 0; i < kControllers.size(); ++i) {
        if (kControllers[i] != c) continue;
        StripEventImage& e = m_ctrl[i];
        e.Value[1] = uint8_t(std::clamp(value, 0, 127));
        // Data byte and `Stored` are set together, so `value()` gives the new value whether or not
        // the image has an event.
        e.Stored = e.Value[1];
    }
}

void StripSnapshot::setProgram(int program)
{
    m_program.Value[0] = uint8_t(std::clamp(program, 0, 127));
    m_program.Stored = m_program.Value[0];
}

int StripSnapshot::apply(SongDocument& doc, IBrowserOutput& out, IStripEffects* fx, bool vstAtOnce) const
{
    return write(doc, out, fx, vstAtOnce, false);
}

int StripSnapshot::restore(SongDocument& doc, IBrowserOutput& out, IStripEffects* fx, bool vstAtOnce) const
{
    return write(doc, out, fx, vstAtOnce, true);
}

// With `exact` the whole event image is put back, on/off form included; without it just the value
// is carried over and the event is switched on.
int StripSnapshot::write(SongDocument& doc, IBrowserOutput& out, IStripEffects* fx, bool vstAtOnce, bool exact) const
{
    struct Message {
        bool Program;
        int Controller, Value;
    };
    // Filled while the song is being edited and sent after the inner scope has ended the edit.
    std::vector<Message> changed;
    {
        SongEdit edit(doc, SongEdit::Values);
        TMidiChannelData& d = doc.song().MidiData[size_t(m_strip)];
        bool wrote = false;
        auto one = [&](TypMidiEvent* e, const StripEventImage& want, uint8_t& stored, bool program, int c) {
            // Taken before anything is written, because the test for sending below compares with
            // the old value.
            const StripEventImage now = ImageOfStripEvent(e, storedOf(stored));
            if (exact ? now == want : now.value() == want.value()) return;
            // Events are neither inserted nor removed: if the strip or the image lacks one, just
            // the channel record changes.
            if (e && want.Present) {
                if (exact) {
                    PutBackStripEvent(e, want);
                } else {
                    e->Value[program ? 0 : 1] = uint8_t(want.value());
                    SetChannelEventOn(e, true, c == 32 ? 0 : 1);
                }
            }
            // Without a stored value, an apply leaves the record alone, while a restore writes
            // 255, which `storedOf` reads back as -1.
            if (want.Stored >= 0 || exact) stored = want.Stored < 0 ? 255 : uint8_t(want.Stored);
            wrote = true;
            // A restore that changes just the event's form, say from on to off at value 64, is
            // written to the song but sends nothing.
            if (want.value() >= 0 && want.value() != now.value()) changed.push_back({program, c, want.value()});
        };
        auto controller = [&](size_t i) {
            TCtrlEntry& e = d.CtrlArray[size_t(kControllers[i])];
            one(e.CtrlEvent, m_ctrl[i], e.CtrlValue, false, kControllers[i]);
        };
        // Bank select, program, then the sound controllers and sends (a
        // program change may reset them on the keyboard).
        controller(0);
        controller(1);
        // The channel record keeps the program as a signed byte.
        uint8_t patch = d.Patch < 0 ? 255 : uint8_t(d.Patch);
        one(d.PatchEvent, m_program, patch, true, -1);
        d.Patch = patch > 127 ? int8_t(-1) : int8_t(patch);
        for (size_t i = 2; i < kControllers.size(); ++i) controller(i);
        if (!wrote) edit.noChange();
    }
    // Heard now or kept for the next start; the song is free again.
    int sent = 0;
    const bool now = out.CanSendNow(m_strip, vstAtOnce);
    // The output channel may differ from the strip number. Live messages carry the channel, so a
    // program change on channel 9 starts with 0xC9, while kept values are filed under the strip.
    const uint8_t ch = uint8_t(out.StripChannel(m_strip) & 0x0F);
    for (const Message& m : changed) {
        if (now) {
            if (m.Program) out.Send(m_strip, uint8_t(0xC0 | ch), uint8_t(m.Value), 0);
            else out.Send(m_strip, uint8_t(0xB0 | ch), uint8_t(m.Controller), uint8_t(m.Value));
            ++sent;
        } else if (m.Program) {
            out.KeepProgram(m_strip, m.Value);
        } else {
            out.KeepController(m_strip, m.Controller, m.Value);
        }
    }
    // Effects need both an interface now and effect data in the snapshot. They are applied even
    // when no event changed, and a block number of 0 means there is no block to write.
    if (fx && m_hasEffects) {
        if (m_block.Dsp) sent += fx->applyBlock(m_block);
        sent += fx->applyPartEq(m_strip, m_eq);
    }
    return sent;
}

// The strip number is part of the comparison, so equal voices on two strips are different
// snapshots.
bool StripSnapshot::operator==(const StripSnapshot& o) const
{
    return m_strip == o.m_strip && m_ctrl == o.m_ctrl && m_program == o.m_program && m_hasEffects == o.m_hasEffects &&
           m_block == o.m_block && m_eq == o.m_eq;
}

}  // namespace vlx
