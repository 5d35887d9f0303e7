/*
 * Builds System Exclusive messages by taking the head of an event's stored bytes and replacing the
 * data behind it, then writes them back to the song and sends them. A TemplateLayout holds the
 * offsets that the message functions share. In a TypMidiEvent, Meta keeps the bytes while DLength
 * is the switch: 0 means off, and the bytes stay as the template for the next edit. Effect block
 * writes go through write() inside an Operation; song events go through writeSongEventMessage()
 * and a SongEdit of their track. While SettingValues is set, the value writers return false, so
 * filling controls writes and sends nothing.
 */
#include "effects/TemplateEdit.h"

#include "effects/EffectTrack.h"
#include "sysex/RolandSysex.h"

#include <algorithm>

namespace vlx {

// Offsets count from the byte after F0. The head 41 10 42 12 40 03 gives LowAddressAt 6, DataFirst
// 7 and ChecksumFirst 4.
TemplateLayout TemplateLayout::ofHead(const QByteArray& head, bool noAddress)
{
    TemplateLayout l;
    const int n = int(head.size());
    l.LowAddressAt = noAddress ? -1 : n;
    l.DataFirst = noAddress ? n : n + 1;
    // Roland: 41 device model.. 12 address..: the checksum covers address and data.
    if (n >= 4 && uint8_t(head[0]) == 0x41) {
        // The search starts at 2 so that a device number of 0x12 in byte 1 is not taken for the
        // command.
        const int command = int(head.indexOf(char(0x12), 2));
        if (command > 0) l.ChecksumFirst = command + 1;
    }
    return l;
}

QByteArray TemplateMessageBytes(const QByteArray& tmpl, const TemplateLayout& layout, const QByteArray& data,
                                int lowAddress)
{
    // A template shorter than its head gives an empty message, which the value writers treat as a
    // refusal.
    if (layout.DataFirst < 0 || tmpl.size() < layout.DataFirst) return {};
    QByteArray msg = tmpl.left(layout.DataFirst);
    if (lowAddress >= 0 && layout.LowAddressAt >= 0 && layout.LowAddressAt < msg.size())
        msg[layout.LowAddressAt] = char(lowAddress & 0x7F);
    // Data bytes must stay below 0x80, since a status byte would end the System Exclusive message.
    // The checksum below is taken over the masked bytes.
    for (char b : data) msg.append(char(b & 0x7F));
    if (layout.ChecksumFirst >= 0) msg.append(char(RolandChecksum(msg, layout.ChecksumFirst, int(msg.size()) - layout.ChecksumFirst)));
    msg.append(char(0xF7));
    return msg;
}

QByteArray TemplateMessage(const QByteArray& tmpl, const TemplateLayout& layout, int value, bool twoBytes,
                           int lowAddress)
{
    QByteArray data;
    if (twoBytes) {
        // High part first, 7 bits each: 300 becomes 2 and 44, and 16383 is the largest value that
        // fits. The single byte below is masked, not clamped, so 128 would become 0.
        const int v = std::clamp(value, 0, 16383);
        data.append(char(v / 128));
        data.append(char(v % 128));
    } else {
        data.append(char(value & 0x7F));
    }
    return TemplateMessageBytes(tmpl, layout, data, lowAddress);
}

// Reverses TemplateMessage: 2 and 44 read as 300. Returns -1 when a byte is missing or above 0x7F,
// such as a closing F7.
int TemplateValue(const QByteArray& msg, const TemplateLayout& layout, bool twoBytes)
{
    const int i = layout.DataFirst;
    auto at = [&](int k) { return k >= 0 && k < msg.size() ? int(uint8_t(msg[k])) : -1; };
    const int d1 = at(i);
    if (d1 < 0 || d1 > 0x7F) return -1;
    if (!twoBytes) return d1;
    const int d2 = at(i + 1);
    return d2 < 0 || d2 > 0x7F ? -1 : d1 * 128 + d2;
}

QByteArray WithRolandChecksum(QByteArray msg, int first)
{
    // The message must already end in a checksum byte and F7; the old checksum is overwritten in
    // place.
    const int at = int(msg.size()) - 2;
    if (first < 0 || at < first) return msg;
    msg[at] = char(RolandChecksum(msg, first, at - first));
    return msg;
}

// The sign lives in a byte of its own: -3 is stored as 125 with signBit set, 3 as 3 with it
// cleared. The other bits of that byte belong to other values and are kept.
QByteArray WithSignedValue(QByteArray msg, int signsAt, uint8_t signBit, int dataAt, int value)
{
    if (signsAt < 0 || dataAt < 0 || signsAt >= msg.size() || dataAt >= msg.size()) return msg;
    const uint8_t signs = uint8_t(msg[signsAt]);
    msg[signsAt] = char(value < 0 ? uint8_t(signs | signBit) : uint8_t(signs & ~signBit));
    msg[dataAt] = char(value < 0 ? value + 128 : value);
    return msg;
}

void PlaceSwitchEvent(PtrMidiEvent e, int32_t position, int32_t timeMs, const QByteArray& msg)
{
    if (!e) return;
    e->Position = position;
    e->TimePosition = timeMs;
    e->Meta = msg;
    e->DLength = int32_t(msg.size());
}

// Dropping the bytes also drops the template, so the event needs PlaceSwitchEvent before a value
// can be written to it again.
void ClearSwitchEvent(PtrMidiEvent e)
{
    if (!e) return;
    e->DLength = 0;
    e->Position = 0;
    e->Meta.clear();
}

TemplateEdit::TemplateEdit(SongDocument& doc, const EffectBlockRef& block, IEffectOutput* out, TemplateLayout layout)
    : m_doc(doc), m_block(block), m_out(out), m_layout(layout)
{
}

TemplateEdit::Operation::Operation(TemplateEdit& e) : m_e(e)
{
    // Operations nest: just the outermost one opens the edit, so several writes inside it end as
    // one change.
    if (m_e.m_depth++ > 0) return;
    m_e.Wrote = false;
    m_edit.emplace(m_e.m_doc, m_e.m_block);
    // Each write marks the song itself (a load rule's switch-off does not).
    m_edit->keepFlags();
}

TemplateEdit::Operation::~Operation()
{
    if (--m_e.m_depth > 0) return;
    // Without a marked write the edit is closed as no change.
    if (!m_e.Wrote) m_edit->noChange();
    m_e.Wrote = false;
    m_edit.reset();
}

void TemplateEdit::write(PtrMidiEvent e, const QByteArray& msg, bool on, bool markChanged)
{
    if (!e) return;
    // Under the song lock of the running operation, or of one of its own.
    Operation op(*this);
    e->Meta = msg;
    // The bytes are stored even when the event goes off, so its value can still be read.
    e->DLength = on ? int32_t(msg.size()) : 0;
    if (!markChanged) return;
    m_doc.markChanged();
    Wrote = true;
}

namespace {

bool hasData(const TypMidiEvent* e, const TemplateLayout& l)
{
    return e && l.DataFirst >= 0 && e->Meta.size() > l.DataFirst + 1;
}

}  // namespace

void TemplateEdit::copy(PtrMidiEvent dst, const TypMidiEvent* src, const TemplateLayout& l)
{
    if (!hasData(dst, l) || !hasData(src, l)) return;
    // From the low address on, everything comes from src, its checksum included, so both heads
    // must agree in the bytes the checksum covers.
    const int low = l.LowAddressAt >= 0 ? l.LowAddressAt : l.DataFirst;
    write(dst, dst->Meta.left(low) + src->Meta.mid(low), src->DLength > 0);
}

bool TemplateEdit::exchange(PtrMidiEvent a, const TemplateLayout& la, PtrMidiEvent b, const TemplateLayout& lb)
{
    if (!hasData(a, la) || !hasData(b, lb)) return false;
    QByteArray ma = a->Meta, mb = b->Meta;
    std::swap(ma[la.DataFirst], mb[lb.DataFirst]);
    // Both states are read before the first write changes a. With a on at 5 and b off at 9, a ends
    // off at 9 and b on at 5. Each write is its own operation unless the caller holds one open.
    const bool aOn = a->DLength > 0, bOn = b->DLength > 0;
    write(a, ma, bOn);
    write(b, mb, aOn);
    return true;
}

void TemplateEdit::switchOff(PtrMidiEvent e)
{
    // An event already off is left alone, so it does not mark the song changed.
    if (!e || e->DLength == 0) return;
    write(e, e->Meta, false, !SettingValues);
}

void TemplateEdit::send(const QByteArray& msg)
{
    m_lastSent = false;
    if (!m_out || msg.isEmpty()) return;
    // The pause follows only a prefix that really went out; m_lastSent reports the message itself.
    if (!Prefix.isEmpty() && m_out->SendSysexLive(Prefix) && PrefixPauseMs > 0) m_out->Pause(PrefixPauseMs);
    m_lastSent = m_out->SendSysexLive(msg);
}

// A range with min above max means no limit; std::clamp would be undefined there.
int TemplateEdit::bound(int value, int min, int max) { return min <= max ? std::clamp(value, min, max) : value; }

bool TemplateEdit::writeValue(PtrMidiEvent e, int value, int min, int max, bool twoBytes, std::optional<int> offAt,
                              int lowAddress)
{
    return writeBounded(e, bound(value, min, max), twoBytes, offAt, lowAddress);
}

bool TemplateEdit::writeBounded(PtrMidiEvent e, int value, bool twoBytes, std::optional<int> offAt, int lowAddress)
{
    if (SettingValues || !e) return false;
    const QByteArray msg = TemplateMessage(e->Meta, m_layout, value, twoBytes, lowAddress);
    if (msg.isEmpty()) return false;
    // The value equal to offAt switches the event off, yet its message is still sent so that the
    // module follows.
    write(e, msg, !offAt || value != *offAt);
    send(msg);
    return true;
}

bool TemplateEdit::writeSongEvent(int track, PtrMidiEvent e, int value, int min, int max, bool twoBytes, int lowAddress)
{
    if (SettingValues || !e || track < 0 || size_t(track) >= m_doc.song().MidiTrack.size()) return false;
    const QByteArray msg = TemplateMessage(e->Meta, m_layout, bound(value, min, max), twoBytes, lowAddress);
    if (msg.isEmpty()) return false;
    return writeSongEventMessage(track, e, msg, true, true);
}

bool TemplateEdit::writeSongEventSwitched(int track, PtrMidiEvent e, int data, bool on, bool sendIt)
{
    if (SettingValues || !e || track < 0 || size_t(track) >= m_doc.song().MidiTrack.size()) return false;
    const QByteArray msg = TemplateMessage(e->Meta, m_layout, data, false);
    // Equal size means the template holds exactly one data byte; longer data is refused instead of
    // being cut.
    if (msg.isEmpty() || msg.size() != e->Meta.size()) return false;
    return writeSongEventMessage(track, e, msg, on, sendIt);
}

bool TemplateEdit::writeSongEventMessage(int track, PtrMidiEvent e, const QByteArray& msg, std::optional<bool> on,
                                         bool sendIt)
{
    if (SettingValues || !e || track < 0 || size_t(track) >= m_doc.song().MidiTrack.size()) return false;
    {
        SongEdit edit(m_doc, SongEdit::Values, {track});
        e->Meta = msg;
        // Without `on` the length stays as it was, so msg must then be as long as the old bytes if
        // the event is on.
        if (on) e->DLength = *on ? int32_t(msg.size()) : 0;
    }
    Wrote = true;
    if (sendIt) send(msg);
    return true;
}

bool TemplateEdit::writeSongEvent(const QString& trackName, PtrMidiEvent e, int value, int min, int max, bool twoBytes,
                                  int lowAddress)
{
    const auto& tracks = m_doc.song().MidiTrack;
    // The first track of that name is used, even if its write fails.
    for (size_t t = 0; t < tracks.size(); ++t)
        if (tracks[t].TrkName == trackName) return writeSongEvent(int(t), e, value, min, max, twoBytes, lowAddress);
    return false;
}

}  // namespace vlx
