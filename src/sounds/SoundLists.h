#pragma once
// The text formats of the sound lists: the 129-line source lists (one line per
// program with its capital tone and variations, one line with the drum kits),
// the kit instrument lines and the Korg user bank files. Numbers read from a
// list are checked: a field whose number is not a MIDI data byte, or whose
// name is empty, is skipped and counted, so a damaged list never yields an
// invalid bank or program byte or a nameless sound.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vlx {

// One entry of a browser's lists: bank select MSB and LSB (or, in a drum row,
// the bytes that hold the kit's bank and program) and the name.
struct TPatch {
    uint8_t CC00 = 0;
    uint8_t CC32 = 0;
    QString Name;
};
using TVariations = std::vector<TPatch>;
// Program rows 0..127 (entry 0 of a row is the capital tone) and the drum row 128.
using TPatchMap = std::array<TVariations, 129>;
constexpr int kDrumRow = 128;

// A byte order mark selects UTF-8 or UTF-16 (either order); without one the
// text is Windows-1252.
QString decodeListText(const QByteArray& bytes);
// Lines end with CR, LF or CR LF; a line break at the very end adds no line.
QStringList splitListLines(const QString& text);
// Fields are separated by TAB; a TAB at the end of a line adds no field.
QStringList splitListFields(const QString& line);
// Removes spaces and control characters at both ends.
QString trimList(const QString& s);
// A line of nothing but spaces and control characters, though not one that
// holds a NUL: a run of zero bytes is a damaged line (a file of zeros is
// a list whose first line is bad), not a blank one.
bool blankListLine(const QString& line);
// A bad line as an import message quotes it: whole up to 80 characters,
// else its first 80 and "…". A damaged file may hold a line of megabytes,
// which no message box or terminal should have to show.
QString listLineForMessage(const QString& line);

struct NumberedName {
    uint8_t Number = 0;
    QString Name;
};
// "n name": n is the decimal text before the first space (0..127), the name
// everything after it, spaces included. Empty when n does not read, is out of
// range or the name is empty.
std::optional<NumberedName> parseNumberedField(const QString& field);

// Which byte a list number goes to, and how the other byte is chosen.
enum class ListByte : uint8_t { CC00, CC32 };
enum class OtherByte : uint8_t {
    Fixed,      // the rule's fixed value
    YamahaSfx,  // Other when the name begins with "SFX", else Fixed
    Psr3000,    // "SFX" -> Sfx, "GM2" -> Gm2, "MegaVoice" -> Mega, else Fixed
};
struct ListRule {
    uint8_t FirstCC00 = 0;   // entry 0 (capital tone / first kit)
    uint8_t FirstCC32 = 0;
    ListByte Target = ListByte::CC00;
    OtherByte Other = OtherByte::Fixed;
    uint8_t Fixed = 0;
    uint8_t Sfx = 0;
    uint8_t Gm2 = 0;
    uint8_t Mega = 0;
};

struct ListIssues {
    int SkippedFields = 0;  // fields with a bad number or an empty name
};

// One program or drum line into entries by the rule.
TVariations buildListRow(const QString& line, const ListRule& rule, ListIssues& issues);

// A kit instrument line: "p name" (or the kit name alone), optionally "+",
// "++" or "+++" (the kit lists only its differences from line 1, 2 or 3), then
// "note name" per key.
struct KitLine {
    int Program = -1;       // -1 when the line begins with the kit name alone
    QString Name;
    int Base = 0;           // 0: complete; 1..3: the line it differs from
    std::map<int, QString> Notes;
};
KitLine parseKitLine(const QString& line, bool nameOnly, ListIssues& issues);
// The name of `note` in kit line `index` of `lines`, taking a base line into
// account. Empty when the note has no name.
QString kitNoteName(const QStringList& lines, int index, int note, bool nameOnly);

// A Korg user bank file: "list" (keyword and exactly count names) or "table"
// (keyword and lines "n<TAB>name", n from 1 to count).
struct UserBankFile {
    bool Loaded = false;
    QStringList Names;  // count names when loaded
    QString Message;    // for the user; empty when there is nothing to say
    bool WrongLength = false;  // a "list" file of another length (Message says so)
};
UserBankFile readUserBankFile(const QString& path, int count, bool german);
UserBankFile parseUserBankText(const QString& text, const QString& fileName, int count, bool german);

// Reads a whole list file; false when it does not exist or cannot be read
// (a pipe or device is not waited for), with the reason in `reason`.
bool readListFile(const QString& path, QStringList& lines, QString* reason = nullptr);

}  // namespace vlx
