/*
 * Rewrites the song's delay time or feedback message from a slider move and passes it to a sender.
 * MoveGsDelaySlider lets the slider state settle the value, builds label and message from that
 * value, stores the message within a song edit and hands over the same bytes after the edit has
 * closed.
 */
#include "mixer/GsDelaySliders.h"

#include "sysex/SysexOps.h"

#include <algorithm>

namespace vlx {

QByteArray GsDelayMessage(GsDelayParam param, int value, uint8_t device)
{
    const uint8_t address = param == GsDelayParam::Time ? 0x52 : 0x59;
    const uint8_t v = uint8_t(value & 0x7F);
    const int sum = (0x40 + 0x01 + address + v) % 128;
    // Roland checksum: address, value and checksum add up to a multiple of 128. Time 70 gives 64 +
    // 1 + 82 + 70 = 217, remainder 89, checksum 39; the outer remainder turns 128 into 0.
    const uint8_t check = uint8_t((128 - sum) % 128);
    const char bytes[] = {0x41, char(device), 0x42, 0x12, 0x40, 0x01, char(address), char(v), char(check), char(0xF7)};
    return QByteArray(bytes, int(sizeof bytes));
}

QString GsDelayValueText(GsDelayParam param, int value)
{
    if (param == GsDelayParam::Feedback) return QString::number(value - 64);
    return QString::number(sysex::GsDelayTimeMs(value));
}

int GsDelayResetValue(GsDelayParam param, const SysexBindings& b)
{
    if (param == GsDelayParam::Feedback) return kGsDelayFeedbackDefault;
    return std::clamp(b.DelayTimeSlider.Tag, kGsDelayTimeMin, kGsDelayTimeMax);
}

GsDelayMove MoveGsDelaySlider(SongDocument& doc, SysexBindings& b, GsDelayParam param, int value,
                              const GsDelaySender& send)
{
    GsDelayMove r;
    if (!doc.song().MidiFileLoaded) return r;
    const bool time = param == GsDelayParam::Time;
    PtrMidiEvent e = time ? b.RolandDelayTimeSysexEvent : b.RolandDelayFeedbackSysexEvent;
    if (!e) return r;
    SysexSliderState& slider = time ? b.DelayTimeSlider : b.DelayFeedbackSlider;
    slider.apply(value);
    const int v = slider.Value;
    slider.Label = GsDelayValueText(param, v);
    // A message found with another device byte (the MP11 writes 00) keeps it.
    const uint8_t device = e->Meta.size() > 1 && uint8_t(e->Meta[1]) == 0x00 ? 0x00 : 0x10;
    const QByteArray body = GsDelayMessage(param, v, device);
    {
        QList<int> tracks;
        if (b.RolandDelaySysexTrack >= 0) tracks << b.RolandDelaySysexTrack;
        SongEdit edit(doc, SongEdit::Values, tracks);
        e->Meta = body;
        // A length of 0 marks a message that is switched off, so it must be read before the next
        // line sets the length.
        r.Activated = e->DLength == 0;
        e->DLength = int32_t(body.size());
    }
    r.Applied = true;
    if (send) r.Sent = send(body);
    return r;
}

}  // namespace vlx
