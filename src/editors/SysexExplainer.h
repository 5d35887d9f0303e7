#pragma once
// System Exclusive messages in words. The payload is the message after F0 up
// to and including the closing F7; bytes are counted from 1 (the
// manufacturer byte). The texts are English in both languages and hold no
// comma, since list rows travel as comma-separated lines.
//
// One chain of recognisers runs in a fixed order; each match replaces the
// text of an earlier one. A recogniser never reads a byte the message does
// not hold: the model-specific ones want the closing F7 and every byte they
// read before it, so a short, cut or unterminated message keeps the generic
// text (for example "Yamaha Sysex") or none.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vlx {

struct SysexExplainOptions {
    int MainSoundSetCode = 0;  // sound-set code of the main output (route 0)
    // The texts shown after the user edited a message's bytes: fewer messages,
    // stricter lengths, a few other wordings.
    bool EditVariant = false;
};

// Column 6 text of a System Exclusive row; empty when nothing matches.
QString ExplainSysexMessage(const QByteArray& payload, const SysexExplainOptions& opt = {});

// The model-specific links of the chain; each answers nothing for a message
// that is not its own.
std::optional<QString> ExplainMotifSysex(const QByteArray& payload, bool editVariant = false);
std::optional<QString> ExplainXGEffectSysex(const QByteArray& payload, int mainSoundSetCode, bool editVariant = false);
std::optional<QString> ExplainXGPartSysex(const QByteArray& payload, bool editVariant = false);
std::optional<QString> ExplainVocalSysex(const QByteArray& payload, bool editVariant = false);

// Every byte as two upper-case hex digits, joined by single blanks.
QString BytesToHexText(const QByteArray& bytes);

}  // namespace vlx
