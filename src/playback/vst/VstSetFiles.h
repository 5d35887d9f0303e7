#pragma once
// The VST set files beside a song: the instrument set file (".osvsti",
// binary: each instrument's own state chunk) and the effect settings file
// (".osvst", text: each effect's bypass, editor place and parameters).
//
// Instrument set file, version 1.2 (numbers little-endian unsigned 32-bit):
//   "VSTi_Format_1.2:"                      16 bytes
//   5 x { unique ID, sound-set code (1 byte), chunk length }   9 bytes each
//   per slot with a chunk: "VSTi<n>:", the name in 32 bytes (Windows-1252,
//   filled with '|' or cut), the chunk
//   "VSTiEnd"
// Version 1.1 (read only) has no names.
#include "playback/vst/VstSlots.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

// ---- Instrument set file -------------------------------------------------

struct VstiSetSlotOut {
    uint32_t uniqueID = 0;
    uint8_t soundSetCode = 0;
    QString name;
    QByteArray chunk;  // empty: no section
};
QByteArray BuildVstiSetFile(const std::array<VstiSetSlotOut, 5>& table);

struct VstiSetSlotIn {
    uint32_t uniqueID = 0;
    QByteArray name;   // the stored name bytes without the '|' filling (1.2)
    QByteArray chunk;
    bool hasChunk = false;
};
struct VstiSetFile {
    bool valid = false;   // long enough and a known format tag
    int version = 0;      // 11 or 12
    std::array<VstiSetSlotIn, 5> entries;
};
// Every read is bounded by the data; a section that does not lie wholly
// inside it gives its slot no chunk.
VstiSetFile ParseVstiSetFile(const QByteArray& data);

// Whether an instrument called `name` is the one a slot was stored for: the
// same name, or, when the stored name is a full 32 bytes, a name whose first
// 32 bytes are those (longer names are cut when stored).
bool VstiNameMatches(const QByteArray& stored, const QString& name);

// The (stored slot, loaded entry) pairs that get a chunk, in hand-over
// order: version 1.1 by position and unique ID, version 1.2 by name and
// unique ID among the loaded instruments.
std::vector<std::pair<int, int>> MatchVstiChunks(const VstiSetFile& file, const TVstSlots& table);

// Writes the set of the instruments loaded now; `routeCode(i)` is the
// sound-set code of route i. Messages (chunks that could not be had, a
// failed write) go to `messages`; the file is replaced only when complete.
bool SaveVSTiChunks(TVstSlots& table, const QString& path, const std::function<uint8_t(int)>& routeCode,
                    bool german, QStringList* messages);
// Reads the set and hands the chunks over. False when the file cannot be
// read, with the path and the system's reason in `error` (its contents are
// otherwise taken as they come, silently).
bool LoadVSTiChunks(TVstSlots& table, const QString& path, QString* error = nullptr);

// ---- Effect settings file -------------------------------------------------

// A parameter list "v0/v1/..." with "." as decimal separator whatever the
// locale; 15 significant digits, whole values without a fraction.
QString FormatVstParams(const std::vector<float>& values);
// Each item as a float; an item that is no number is reported. "," counts
// as the decimal separator too (files of older versions).
struct VstParamItem {
    bool ok = false;
    float value = 0;
    QString text;
};
std::vector<VstParamItem> ParseVstParams(const QString& text);

// The 22 lines, CR LF after each, Windows-1252.
QByteArray BuildVstEffectFile(const TVstSlots& table);
bool SaveVSTData(const TVstSlots& table, const QString& path, QString* error = nullptr);
// Restores each stored effect on the loaded effect with its unique ID (two
// blocks with the same ID go to the first and the second such effect).
// Missing file: nothing. `changed(i)` is told which effect record changed
// place, visibility or bypass. Messages for the user go to `messages`.
// False when the file is there but cannot be read, with the path and the
// system's reason in `error`.
bool LoadVSTData(TVstSlots& table, const QString& path, bool german, QStringList* messages,
                 const std::function<void(int)>& changed = {}, QString* error = nullptr);

// Loads a set: the instrument set file, then its effect settings file when
// that exists. False when the set file cannot be read (the effect file is
// then not read either).
bool LoadVstSetPair(TVstSlots& table, const QString& setFile, bool german, QStringList* messages,
                    const std::function<void(int)>& changed = {});

// ---- Names of the pair ----------------------------------------------------

// The effect settings file of a set file: its name without the last
// character ("x.osvsti" -> "x.osvst", "myset" -> "myse").
QString VstEffectFileFor(const QString& setFile);
// The set file that goes with the song (or backup) at `songPath`: its last
// ending replaced by ".osvsti" ("/x/song.mid" -> "/x/song.osvsti"); empty
// without a song.
QString VstiSetBeside(const QString& songPath);
// The set file written with an automatic backup: the backup's whole name with
// ".osvsti" appended ("Polka_20261215_180509.mid.osvsti"; its effect file ends
// in ".mid.osvst"), so opening the backup does not take it for its own set.
// Empty without a backup.
QString VstiSetOfBackup(const QString& backupPath);
// The name the save dialog proposes: that set file's name without its folder.
QString VstiSetProposal(const QString& songPath);

// ---- The remembered set folder ----------------------------------------------

// The folder the set dialogs start in, from the remembered one. The folder
// is remembered as the file system spells it. Earlier builds stored it in
// lower case, which names no folder here once the real one holds a capital:
// such a value is taken for the folder whose lower-cased path it is, found
// step by step where exactly one entry of a folder lowers to the step's
// name. Anything else (a folder that exists, a value with capitals, no such
// folder or two that lower alike) starts the dialogs where the value says.
QString VstiSetDialogFolder(const QString& remembered);
// The folder to remember once the set `chosenFile` was loaded: its folder as
// written, ending in '/'; empty when that is already the remembered one or
// cannot be stored as text.
QString VstiSetFolderToRemember(const QString& remembered, const QString& chosenFile);

}  // namespace vlx
