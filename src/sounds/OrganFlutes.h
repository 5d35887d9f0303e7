#pragma once
// The Organ Flutes registrations of the Tyros 3 to 5 and the PSR-S970: the
// table of presets with their 21 bytes of flute data, the name an Organ
// Flutes message carries, the Panel line it selects, and the message that
// sets a registration.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

struct OrganFluteRow {
    QString Name;  // the Panel voice line ("EuroPops (OrganFlutes)"; Tyros 3 "ClariBars")
    std::array<uint8_t, 21> Bytes{};
};

// The model's table: 30 rows named with " (OrganFlutes)", or on the Tyros 3
// its 20 rows without the suffix, "ClassicJazz" with the bytes of
// "ClariBars" after it.
const std::vector<OrganFluteRow>& OrganFluteVoiceTable(int soundSetCode);
// The 30 rows of the Tyros 4 and 5 and the PSR-S970.
const std::vector<OrganFluteRow>& OrganFluteThirtyRows();

// The registration whose flute data begin at byte 10 of `payload` (the
// bytes after F0), the last matching row deciding; the model's default
// ("OrganFlutes (OrganFlutes)", Tyros 3 "OrganFlutes") when none does. A
// payload shorter than 31 bytes matches none.
QString organFluteRegistrationName(int soundSetCode, const QByteArray& payload);
// The same, empty when no row matches.
QString organFluteMatch(int soundSetCode, const QByteArray& payload);
QString organFluteMatchIn(const std::vector<OrganFluteRow>& rows, const QByteArray& payload);

// The Panel line an opener selects for a strip's Organ Flutes event: the
// first line named as the matched row, -1 when the list has none, and
// `current` when no row matches.
int SelectOrganFluteVoice(int soundSetCode, const QByteArray& payload, const QStringList& lines, int current);

// The message setting registration `row` for a MIDI channel (0..15), the
// bytes after F0: 43 73 01 06 0B 00 00 01 06, the channel, the 21 bytes,
// 128 - (their sum mod 128), F7.
QByteArray organFluteMessage(int channel, const OrganFluteRow& row);

}  // namespace vlx
