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

class Song;
class SongDocument;
struct TypMidiEvent;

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

// The song's registration events, one per MIDI channel (the loader files a
// message under its channel byte; the writer below under the strip's
// channel, so that both meet in one entry).
using OrganFluteEvents = std::array<TypMidiEvent*, 16>;

struct OrganFluteWriteOptions {
    int SoundSetCode = 0;           // the code of the strip's route
    bool AutoSysex = false;
    bool SysexsOnExtraTrack = false;  // a new event goes into the song's System Exclusive track
    // The caller is about to commit bank 0/126/16 to the strip (OK after Old
    // Voice, which put the opening sound back): the strip's present numbers
    // are not asked.
    bool CommitsOrganFlutes = false;
};

// A Panel click's registration: when the model writes registrations (PSR-S970,
// Tyros 3 to 5), automatic System Exclusive insertion is on, the strip plays
// bank 0/126/16 and `name` is a row of the model's table, the strip's
// registration event gets the row's message: the existing event (the entry
// of the strip's MIDI channel in `events`) rewritten in place, else a new one
// 100 ticks after the strip's program change, after every event at or
// before that tick and never after the track's End of Track. One edit of the
// song. Returns the message written (bytes after F0), for the caller to send
// on the strip's route after the voice; empty when nothing was written.
QByteArray WriteOrganFluteEvent(SongDocument& doc, OrganFluteEvents& events, int strip, const QString& name,
                                const OrganFluteWriteOptions& opt);

// The strip's registration event as a browser found it when it opened:
// absent, or its message and length (a switched-off event has length 0).
struct OrganFluteImage {
    const TypMidiEvent* Event = nullptr;  // null: the strip had none
    QByteArray Meta;
    int32_t DLength = 0;
};
OrganFluteImage TakeOrganFluteImage(const Song& song, const OrganFluteEvents& events, int strip);
// Gives the strip's registration back as the image holds it: the event's
// message and length put back, or an event written since the image was
// taken removed from the song. Returns the message to send to the keyboard
// (bytes after F0) when a playing registration came back; empty otherwise.
QByteArray RestoreOrganFluteImage(SongDocument& doc, OrganFluteEvents& events, int strip, const OrganFluteImage& was);

}  // namespace vlx
