#pragma once
// The Motif insertion switches as the sound window edits them: which of the
// sixteen parts use their insertion effects (at most eight at a time), kept
// in the song's insertion-switch message, and on the Motif XS and XF the
// connection of each part's insertion A and B. The sound window calls these
// and shows what they answer; nothing here touches a window.
//
// The message (after F0): 43 10 7F mm 36 00 ll 00, then byte 8 parts 15-16
// (bits 0-1), byte 9 parts 8-14 (bits 0-6), byte 10 parts 1-7 (bits 0-6), F7.
#include "core/SongDocument.h"
#include "core/WriterContext.h"
#include "sysex/SysexBindings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vlx {

// Sends a message body (after F0) to the main output at once when the player
// plays or the output is held open; false when it was not sent.
using MotifSysexSender = std::function<bool(const QByteArray& body)>;

constexpr int kMotifMaxInserts = 8;

// Bytes 8, 9 and 10 of the message for the sixteen switches (index = part - 1).
std::array<uint8_t, 3> MotifInsertSwitchBytes(const std::array<bool, 16>& on);

// Writes the switches into the song's message (its data length unchanged)
// and sends it when live. Nothing when the song has no message.
void PackMotifInsertSwitches(SongDocument& doc, SysexBindings& b, const MotifSysexSender& send);

enum class MotifSwitchChange : uint8_t { SwitchedOn, SwitchedOff, Refused };

// A click on row `row`'s switch (part row + 1): off goes off; on is refused
// while eight parts are on. The message follows (PackMotifInsertSwitches).
MotifSwitchChange ToggleMotifInsert(SongDocument& doc, SysexBindings& b, int row, const MotifSysexSender& send);

// ---- Insertion A and B of the Motif XS and XF ----------------------------------

// Colours of the switch rectangles and of the A, connection and B labels.
constexpr uint32_t kMotifLabelPlain = 0xFFD8D2C7;    // part on, nothing of its own
constexpr uint32_t kMotifLabelEdited = 0xFF1265E1;   // part on, own connection or active insertion events
constexpr uint32_t kMotifLabelOff = 0xFF000000;      // part switched off

// "||" for 0, "->" for 1, "<-" for 2.
QString MotifConnectionText(uint8_t connection);
// 0 -> 1 -> 2 -> 0; any other value -> 0.
uint8_t NextMotifConnection(uint8_t connection);

// Whether an insertion record has any active event (type, preset or a parameter).
bool MotifInsertEdited(const TMotifXSInsertData& d);

// What the window shows for one row.
struct MotifRowLook {
    uint32_t Fill = kMotifInsertOffColour;   // the switch rectangle
    uint32_t A = kMotifLabelOff, Connect = kMotifLabelOff, B = kMotifLabelOff;
    QString ConnectText;
};
// `inserts`/`connection` of the main output's rack; null for the Motif ES
// (no labels: only Fill is meaningful).
MotifRowLook MotifRowLookFor(const SysexBindings& b, int row, const TMotifInsertArray* inserts,
                             const std::array<uint8_t, 32>* connection);

// A click on row `row`'s connection label: steps the part's connection, and
// its connection template is active exactly while it differs from the
// voice's. False (nothing changed) when the click is not allowed: no song,
// Motif editing off, the strip without events or the part switched off.
struct MotifClickGate {
    bool SongLoaded = false;
    bool MotifEditing = false;
    bool StripActive = false;
};
bool MotifLabelClickAllowed(const SysexBindings& b, int row, const MotifClickGate& gate);
bool StepMotifInsertConnection(SongDocument& doc, const SysexBindings& b, int row, const MotifClickGate& gate,
                               TMotifInsertArray& inserts, std::array<uint8_t, 32>& connection);

}  // namespace vlx
