#pragma once
// The edit rule every effect editor shares, without any window: take a value,
// clamp it, write its data bytes into the template in place (one or two
// bytes, at the positions the block's header gives), switch the template off
// at its default, recompute a checksum where the block has one, send the
// message live (after a prefix message where the block needs one), and tell
// the subscribers once per operation (effectsChanged of the block).
//
// The target is either a template of the model's effect track or an event of
// a named song track; a song event is edited in a SongEdit of its track, so
// that the list editor shows its row again.
#include "core/MidiEvent.h"
#include "core/SongDocument.h"
#include "effects/EffectOutput.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vlx {

// Where a block instance's messages keep their low address and data bytes,
// as its head in the descriptor gives them (offsets into the message after
// F0; the head is the family header and the address bytes before the low one):
//   XG    43 10 4C hh mm | ll dd ..     low address 5, data from 6;
//   Motif 43 10 7F mm bb cc | aa dd ..  low address 6, data from 7.
// A Roland block sums the bytes [ChecksumFirst, data end) into a checksum
// byte before the closing F7.
struct TemplateLayout {
    int LowAddressAt = 5;     // -1: the head is the whole address
    int DataFirst = 6;
    int ChecksumFirst = -1;   // -1: no checksum
    // The layout of messages that start with `head` (family header and
    // address bytes before the low address); `noAddress`: the head is the
    // whole address. A Roland head (41 dd mm .. 12 ..) sums address and data.
    static TemplateLayout ofHead(const QByteArray& head, bool noAddress = false);
    // Where the address byte before the low one names the block (XG: the
    // mid address, 4); -1 when the head has none.
    int BlockAddressAt() const { return LowAddressAt > 0 ? LowAddressAt - 1 : -1; }
};

// Data byte `k` (from 0) of template `e`'s message; -1 when it is missing or shorter.
inline int TemplateDataByte(const TypMidiEvent* e, const TemplateLayout& layout, int k = 0)
{
    const int i = layout.DataFirst + k;
    return e && layout.DataFirst >= 0 && i < e->Meta.size() ? int(uint8_t(e->Meta[i])) : -1;
}

// The message `tmpl` carries with `value` in its data bytes: the address
// bytes kept (the low address replaced when `lowAddress` >= 0), one data
// byte (value & 7F) or two (value / 128, value % 128), the checksum
// recomputed where the layout has one, F7 last. Empty when `tmpl` is
// shorter than its address.
QByteArray TemplateMessage(const QByteArray& tmpl, const TemplateLayout& layout, int value, bool twoBytes,
                           int lowAddress = -1);
// Several data bytes at once (a type's MSB and LSB), else as above.
QByteArray TemplateMessageBytes(const QByteArray& tmpl, const TemplateLayout& layout, const QByteArray& data,
                                int lowAddress = -1);
// The value in the data bytes of `msg`; -1 when it lacks them.
int TemplateValue(const QByteArray& msg, const TemplateLayout& layout, bool twoBytes);

// `msg` with its Roland checksum recomputed: the byte before the closing F7
// sums the bytes from `first` up to it.
QByteArray WithRolandChecksum(QByteArray msg, int first);
// `msg` with a signed value in sign-and-magnitude form as the Korg part
// messages keep it: byte `dataAt` takes the value (a negative one plus 128),
// bit `signBit` of byte `signsAt` says whether it is negative.
QByteArray WithSignedValue(QByteArray msg, int signsAt, uint8_t signBit, int dataAt, int value);
// A vocal harmony switch event (an event of no track, with the song lock
// held by the caller's edit): placed at `position` (`timeMs` on the song's
// clock) with message `msg`, on; or emptied and off.
void PlaceSwitchEvent(PtrMidiEvent e, int32_t position, int32_t timeMs, const QByteArray& msg);
void ClearSwitchEvent(PtrMidiEvent e);

// One block's edits: the operation scope of its notice and the write rule.
class TemplateEdit {
public:
    // `block`: the block its notice names.
    TemplateEdit(SongDocument& doc, const EffectBlockRef& block, IEffectOutput* out = nullptr,
                 TemplateLayout layout = {});

    int model() const { return m_block.model; }
    const EffectBlockRef& block() const { return m_block; }
    const TemplateLayout& layout() const { return m_layout; }
    void setLayout(const TemplateLayout& l) { m_layout = l; }
    // Where live sends go; null: nowhere.
    IEffectOutput* output() const { return m_out; }
    IEffectOutput* setOutput(IEffectOutput* out)
    {
        IEffectOutput* was = m_out;
        m_out = out;
        return was;
    }
    // Sent before every live send of this block (the Motif part select); empty: none.
    QByteArray Prefix;
    // A pause of this many ms between a prefix that went out live and its
    // message (0: none); the caller sets it around the sends that need it.
    int PrefixPauseMs = 0;
    // While set, values only update what the editor shows: nothing is
    // written, sent or marked changed (a loaded song being shown).
    bool SettingValues = false;
    // Something was written (or shown anew) in the running operation: its end tells the subscribers.
    bool Wrote = false;

    // One operation: nested ones count as one. The outermost holds the song
    // lock (the player never sees a half-written block) and ends with one
    // effectsChanged when anything was written.
    class Operation {
    public:
        explicit Operation(TemplateEdit& e);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        TemplateEdit& m_e;
        std::optional<SongEdit> m_edit;
    };

    // The edit of one value into the effect-track template `e`: `value`
    // clamped to [min, max], written in place (`twoBytes`: two data bytes;
    // `lowAddress` >= 0 replaces the low address), the template on unless
    // `value` is `offAt` (its default), sent live. Nothing is written while
    // SettingValues is set. False when nothing was written.
    bool writeValue(PtrMidiEvent e, int value, int min, int max, bool twoBytes, std::optional<int> offAt = {},
                    int lowAddress = -1);
    // The same for a value its editor already bounded with bound() (the
    // value it shows): written as it is.
    bool writeBounded(PtrMidiEvent e, int value, bool twoBytes, std::optional<int> offAt = {}, int lowAddress = -1);
    // The clamp of the rule: `value` within [min, max] (an empty range keeps it).
    static int bound(int value, int min, int max);
    // The same for an event of song track `track` (the Sound Canvas, Korg,
    // Integra-7 editors): edited in a SongEdit of that track, so that the
    // list editor shows its row again; the event is always sent as it is
    // (a song event has no off state: `offAt` is not used).
    bool writeSongEvent(int track, PtrMidiEvent e, int value, int min, int max, bool twoBytes, int lowAddress = -1);
    // The same in the song track named `trackName` (the first of that name);
    // false when the song has none.
    bool writeSongEvent(const QString& trackName, PtrMidiEvent e, int value, int min, int max, bool twoBytes,
                        int lowAddress = -1);
    // A song event of track `track` switched on or off with its edit: data
    // byte `data` written (checksum recomputed), the event on (its whole
    // length) or off (its bytes kept; not played, listed or saved), sent
    // when `sendIt`. Bytes and length change together in one value edit of
    // the track. False when nothing was written.
    bool writeSongEventSwitched(int track, PtrMidiEvent e, int data, bool on, bool sendIt = true);
    // Song event `e` of track `track` takes `msg` in a value edit of the
    // track: on (its whole length), off, or (`on` empty) as it was. Sent
    // when `sendIt`. False while SettingValues is set or without the track.
    bool writeSongEventMessage(int track, PtrMidiEvent e, const QByteArray& msg, std::optional<bool> on, bool sendIt);
    // Writes `msg` into template `e`, on or off; `markChanged` false: the
    // song's unsaved-changes flags stay (a load rule's switch-off).
    void write(PtrMidiEvent e, const QByteArray& msg, bool on, bool markChanged = true);
    // Template `dst` takes the low address, the data bytes and the on/off
    // state of `src` (its block's address kept, as layout `l` places it),
    // so that the keyboard receives them for dst's block.
    void copy(PtrMidiEvent dst, const TypMidiEvent* src, const TemplateLayout& l);
    // The first data bytes of templates `a` and `b` (each at its own
    // layout) and their on/off states change places. False when either
    // lacks the byte.
    bool exchange(PtrMidiEvent a, const TemplateLayout& la, PtrMidiEvent b, const TemplateLayout& lb);
    // Template `e` off, its bytes kept; nothing while SettingValues is set
    // beyond the switch itself, which then marks nothing changed.
    void switchOff(PtrMidiEvent e);
    // Sends `msg` through the one live-output rule, the prefix first.
    void send(const QByteArray& msg);
    // Whether the last message sent went out live.
    bool lastSent() const { return m_lastSent; }

private:
    SongDocument& m_doc;
    EffectBlockRef m_block;
    IEffectOutput* m_out;
    TemplateLayout m_layout;
    int m_depth = 0;
    bool m_lastSent = false;
};

// Sets a TemplateEdit's output for a scope (a caller that sends elsewhere, or
// nowhere, than the block's window).
class ScopedEffectOutput {
public:
    ScopedEffectOutput(TemplateEdit& e, IEffectOutput* out) : m_e(e), m_was(e.setOutput(out)) {}
    ~ScopedEffectOutput() { m_e.setOutput(m_was); }
    ScopedEffectOutput(const ScopedEffectOutput&) = delete;
    ScopedEffectOutput& operator=(const ScopedEffectOutput&) = delete;

private:
    TemplateEdit& m_e;
    IEffectOutput* m_was;
};

}  // namespace vlx
