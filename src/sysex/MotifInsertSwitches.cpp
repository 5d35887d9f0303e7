/*
 * Keeps the sixteen part switches and the song's switch message in step, and steps the A/B
 * connections. A toggle flips one entry of MotifInsertsArray, then repacks the whole array into
 * the bound event and hands the body to the sender. The row look only reads that array and the
 * rack's records. Row r owns entries 2r and 2r + 1 of the insertion and connection arrays.
 */
#include "sysex/MotifInsertSwitches.h"

namespace vlx {

std::array<uint8_t, 3> MotifInsertSwitchBytes(const std::array<bool, 16>& on)
{
    // Seven switches go in each byte because SysEx data bytes must stay below 0x80. Parts 1 to 8
    // on give low 0x7F, mid 0x01, high 0x00.
    uint8_t low = 0, mid = 0, high = 0;
    for (int k = 0; k < 7; ++k) {
        if (on[size_t(k)]) low |= uint8_t(1u << k);
        if (on[size_t(7 + k)]) mid |= uint8_t(1u << k);
    }
    if (on[14]) high |= 1;
    if (on[15]) high |= 2;
    return {high, mid, low};
}

void PackMotifInsertSwitches(SongDocument& doc, SysexBindings& b, const MotifSysexSender& send)
{
    PtrMidiEvent e = b.MotifSysex;
    if (!e || e->Meta.size() < 12) return;
    {
        // The inner block ends the edit before the body is sent.
        SongEdit edit(doc, SongEdit::Values);
        const auto bytes = MotifInsertSwitchBytes(b.MotifInsertsArray);
        for (int k = 0; k < 3; ++k) e->Meta[8 + k] = char(bytes[size_t(k)]);
    }
    if (send) send(e->Meta);
}

MotifSwitchChange ToggleMotifInsert(SongDocument& doc, SysexBindings& b, int row, const MotifSysexSender& send)
{
    if (row < 0 || row > 15) return MotifSwitchChange::Refused;
    bool& sw = b.MotifInsertsArray[size_t(row)];
    // The limit is counted only when switching on, so switching off works even with more than
    // eight parts on.
    if (!sw) {
        int on = 0;
        for (bool x : b.MotifInsertsArray) on += x ? 1 : 0;
        if (on >= kMotifMaxInserts) return MotifSwitchChange::Refused;
    }
    sw = !sw;
    PackMotifInsertSwitches(doc, b, send);
    return sw ? MotifSwitchChange::SwitchedOn : MotifSwitchChange::SwitchedOff;
}

QString MotifConnectionText(uint8_t connection)
{
    switch (connection) {
    case 1: return QStringLiteral("->");
    case 2: return QStringLiteral("<-");
    default: return QStringLiteral("||");
    }
}

uint8_t NextMotifConnection(uint8_t connection) { return connection == 0 ? 1 : connection == 1 ? 2 : 0; }

bool MotifInsertEdited(const TMotifXSInsertData& d)
{
    // A data length of 0 marks an event as inactive; a null pointer counts the same.
    if ((d.FxType && d.FxType->DLength != 0) || (d.Preset && d.Preset->DLength != 0)) return true;
    for (const TypMidiEvent* p : d.Parameter)
        if (p && p->DLength != 0) return true;
    return false;
}

MotifRowLook MotifRowLookFor(const SysexBindings& b, int row, const TMotifInsertArray* inserts,
                             const std::array<uint8_t, 32>* connection)
{
    MotifRowLook look;
    if (row < 0 || row > 15) return look;
    const bool on = b.MotifInsertsArray[size_t(row)];
    look.Fill = on ? kMotifInsertOnColour : kMotifInsertOffColour;
    // Fill is already set here, so a caller without a rack still gets the switch colour.
    if (!inserts || !connection) return look;
    const size_t a = size_t(2 * row);
    const uint8_t v = (*connection)[a];
    look.ConnectText = MotifConnectionText(v);
    if (!on) return look;
    // Entry a + 1 holds the voice's own connection, the reference for "edited".
    look.Connect = v == (*connection)[a + 1] ? kMotifLabelPlain : kMotifLabelEdited;
    look.A = MotifInsertEdited((*inserts)[a].DSPData) ? kMotifLabelEdited : kMotifLabelPlain;
    look.B = MotifInsertEdited((*inserts)[a + 1].DSPData) ? kMotifLabelEdited : kMotifLabelPlain;
    return look;
}

bool MotifLabelClickAllowed(const SysexBindings& b, int row, const MotifClickGate& gate)
{
    return row >= 0 && row <= 15 && gate.SongLoaded && gate.MotifEditing && gate.StripActive &&
           b.MotifInsertsArray[size_t(row)];
}

bool StepMotifInsertConnection(SongDocument& doc, const SysexBindings& b, int row, const MotifClickGate& gate,
                               TMotifInsertArray& inserts, std::array<uint8_t, 32>& connection)
{
    if (!MotifLabelClickAllowed(b, row, gate)) return false;
    const size_t a = size_t(2 * row);
    const uint8_t v = NextMotifConnection(connection[a]);
    connection[a] = v;
    PtrMidiEvent t = inserts[a].ConnectType;
    if (t && t->Meta.size() > 7) {
        SongEdit edit(doc, SongEdit::Values);
        t->Meta[7] = char(v);
        // With the voice at 1, stepping 0 to 1 gives length 0; the next step, to 2, gives the full
        // size.
        t->DLength = v == connection[a + 1] ? 0 : int32_t(t->Meta.size());
    }
    return true;
}

}  // namespace vlx
