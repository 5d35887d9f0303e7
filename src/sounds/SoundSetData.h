#pragma once
// The list data of the sound sets whose browsers read category lists: the
// line layouts (which column holds what, how programs are counted, the name
// rules of each set), the one builder that turns lines into a sound table and
// its categories, the kit line heads, where a list comes from and when a
// user's file is taken, the import messages and the list writer.
//
// Every list goes through one reader (decodeListText, SoundLists.h): a byte
// order mark selects UTF-8 or UTF-16, anything else is Windows-1252.
//
// Only good lines become entries. A line with too few fields or with a bank
// or program that is no whole number or lies outside 0..127 (after the list's
// numbering) is a bad line: it is reported and, by the layout's policy, either
// stops the list or is passed over. Blank lines are passed over silently.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace vlx {

// One sound of a category list.
struct SoundEntry {
    int CatIndex = 0;  // row of its category; -1: before the first header of a header list
    uint8_t CC00 = 0;
    uint8_t CC32 = 0;
    QString Name;  // as the browser shows it, prefix and suffix included
    uint8_t Patch = 0;
    bool operator==(const SoundEntry&) const = default;
};

struct SoundTable {
    std::vector<SoundEntry> Entries;
    QStringList Categories;  // row k is category k
    bool operator==(const SoundTable&) const = default;
    // The entries of each category row, in table order, found in one pass: a
    // long user list opens a category row for every run of lines.
    std::vector<std::vector<size_t>> entriesByCategory() const;
};

enum class ListColumn : uint8_t {
    Category,
    SubCategory,  // joined to the category with "_" ("Keyboard_A.Piano")
    Name,
    Msb,
    Lsb,
    Program,
    Remark,  // shown behind the name in parentheses when not empty
    Ignore,  // a field the set does not use
};

enum class BadLinePolicy : uint8_t { Stop, Skip };

// A text put before or behind a name when the entry's bank matches.
struct NameRule {
    enum class Key : uint8_t { Always, Msb, Lsb };
    enum class Place : uint8_t { Prefix, Suffix };
    Key On = Key::Always;
    std::vector<int> Values;  // the banks it applies to (Always: none)
    Place At = Place::Suffix;
    QString Text;
};

// One message kind of the import: its first words, whether the number of
// lines in the list follows the line number (" von N"), and whether the line
// itself follows, plain or between double quotes.
struct LineMessage {
    QString Prefix = QStringLiteral("Fehler in Zeile ");
    bool ShowLine = true;
    bool OfTotal = false;
    bool QuoteLine = false;
    QString Tail{};  // its own text after the number; empty: the layout's
};

struct ListLayout {
    std::vector<ListColumn> Columns{};  // in file order
    int MinFields = 0;                // 0: as many as Columns
    int ProgramBase = 0;              // 0: programs 0..127; 1: 1..128
    int FixedMsb = 0;                 // when no column holds the MSB
    int FixedLsb = 0;                 // when no column holds the LSB
    // One-field lines are category headers; the LSB and program may share a
    // column, separated by a blank ("10 0").
    bool HeaderLines = false;
    // Whole lines, locale collation, case-blind, before reading; a line with a
    // blank category takes the category of the line above it first.
    bool Sort = false;
    BadLinePolicy ShortLine = BadLinePolicy::Stop;
    BadLinePolicy BadNumber = BadLinePolicy::Stop;
    // A line passed over for a bad number still opens its category's row
    // (else a category opens with its first entry).
    bool BadNumberOpensCategory = false;
    // A blank line is a line with too few fields (told, and by ShortLine the
    // end of the list); else, and in a sorted list always, blank lines are
    // passed over.
    bool BlankLineIsShort = false;
    // Blank lines at the front (after a sort) are dropped before the list is
    // read: the messages count the lines from the first that is not blank.
    bool CountAfterLeadingBlanks = false;
    bool TrimNumbers = false;     // blanks around a number do not count (else only before it)
    std::vector<NameRule> Names{};  // every matching rule applies, in order
    QString CategoryPrefix{};     // before every category ("TE200 ")
    // Remark column absent or empty: these texts in parentheses (empty: none);
    // an absent remark adds nothing to a name that already has a "(".
    QString RemarkWhenEmpty{};
    QString RemarkWhenAbsent{};
    bool AbsentRemarkAlways = false;  // the absent remark also after a name with a "("
    // The import messages: prefix + line number [+ " von " + lines] + Tail
    // [+ Break + line].
    LineMessage Short{};
    LineMessage Bad{};
    QString Tail{};  // " beim Import der Sounds für Limex G4"
    QString Break = QStringLiteral("\r");

    int minFields() const;
    int columnOf(ListColumn c) const;  // -1: not in the layout
};

// What an import told the user: one German text per bad line, as the sets
// show it whatever the window language.
struct ImportReport {
    QStringList Messages;
    int BadLines = 0;
    bool Stopped = false;
};

// Sorts lines as the sets do: whole lines, case-blind, in the user's locale.
void sortListLines(QStringList& lines);

// The lines into a table. The first line opens category 0 even when its
// trimmed category is empty; a later trimmed, non-empty category that differs
// (case counts) from the current one opens the next row, so a name that
// returns after another category gets a row of its own.
SoundTable buildSoundTable(const QStringList& lines, const ListLayout& layout, ImportReport& report);
// The same, appended to `table`: the first line always opens a new category.
void appendSoundTable(SoundTable& table, const QStringList& lines, const ListLayout& layout,
                      ImportReport& report);

// A whole decimal number as the lists write it: blanks before it and a sign
// allowed, nothing after the digits.
std::optional<int> readListNumber(const QString& field);

// The table as list lines in the layout's columns, the category named on
// every line (a row before the first header: empty), programs in the layout's
// numbering. Name rules are not undone: meant for layouts without them.
QStringList soundTableLines(const SoundTable& table, const ListLayout& layout);

// ---------------------------------------------------------------------------
// Kit lines.

enum class KitHead : uint8_t {
    Program,           // "p name"
    LsbProgram,        // "lsb p name"
    MsbProgram,        // "msb p name"
    MsbLsbProgram,     // "msb lsb p name"
    Dashed,            // "MSB-LSB-PC name" or "MSB-PC name", program from 1
    Fields,            // name, MSB, LSB, program in TAB fields (Korg Pa, BK-9)
};

struct KitEntry {
    uint8_t CC00 = 0;
    uint8_t CC32 = 0;
    uint8_t Patch = 0;
    QString Name;
    int Base = 0;      // "+", "++", "+++": 1..3; 0 none
    int Shares = -1;   // "##n": the program whose note list it shares; -1 none
    QString Notes;     // the fields after the head (and marker), TABs kept
};

// One kit line by its head form; `programBase` applies to Program, LsbProgram,
// MsbProgram, MsbLsbProgram and Fields (Dashed heads count from 1). Nothing
// when a number is missing, not a whole number or outside 0..127 after the
// numbering, or the name is empty.
std::optional<KitEntry> parseKitEntry(const QString& line, KitHead head, int programBase = 0);

// Korg Kronos note names: "C3" 60, "D#1" 39, "E0" 28, "G8" 127; -1 when the
// text is no note name of 0..127.
int noteNameToNumber(const QString& name);

// ---------------------------------------------------------------------------
// The Korg Kronos kit table: kit list row 0..77 to bank select and program.
namespace kronos {
constexpr int kKitCount = 78;
// The row of MSB, LSB and program, compared as 8-bit values; the highest
// matching row (rows 34/35 and 38/39 hold equal values); -1 when none.
int GetDrumKitIndex(int8_t msb, int8_t lsb, int8_t patch);
// MSB 0 always; LSB and program of row `index`, left as they were for a row
// outside 0..77.
void SetDrumKitMLP(int index, int8_t& msb, int8_t& lsb, int8_t& patch);
}  // namespace kronos

// ---------------------------------------------------------------------------
// Where a list comes from.

enum class Acceptance : uint8_t {
    Exists,       // any existing file, also an empty one
    AtLeastOne,   // at least one line
    ExactLines,   // exactly Count lines
    Slots,        // first line "list" (then Count names) or "table" (then "n<TAB>name")
};

struct ListSource {
    QString BuiltIn;   // the list's path in the shipped data
    QString UserFile;  // the user's file (full path); empty: the set has none
    Acceptance Accept = Acceptance::Exists;
    int Count = 0;
};

struct LoadedList {
    QStringList Lines;
    bool FromUser = false;    // the user's file was taken
    bool UserExists = false;  // the user's file exists (taken or not)
    bool Found = true;        // false: neither list could be read
    QStringList Messages;     // for the user, in the window language
};

// The user's file when it exists, reads and passes the acceptance rule;
// otherwise the built-in list. An existing file that cannot be read leaves
// the built-in list and the message "<file> kann nicht gelesen werden!".
LoadedList loadListSource(const ListSource& source, bool german);

// ---------------------------------------------------------------------------
// Writing a list.

// The overwrite question of the save commands. The English wording of the
// Technics KN6000 names the file without its extension.
enum class OverwriteWording : uint8_t { Standard, NamedEnglish };
QString overwriteQuestion(const QString& fileName, bool german,
                          OverwriteWording wording = OverwriteWording::Standard);

// What a save that names its file tells the user afterwards (the Technics
// KN6000); the English text names the file without its extension.
QString listSavedMessage(const QString& fileName, bool german);
// The same naming the folder the file really went to: the user's data folder.
QString listSavedInDataFolderMessage(const QString& fileName, bool german);

// A save of a list that held nothing because its lines did not read (a
// user file damaged at its first line): nothing is written, and this says so.
QString listUnreadMessage(const QString& fileName, bool german);

struct WriteResult {
    bool Ok = false;
    QString Message;  // "<file> kann nicht geschrieben werden!" when not
    QString Reason;   // the system's reason when not, for a log or a terminal
};

// Windows-1252, CR LF after every line, no byte order mark; written to a
// temporary file in the same folder and renamed over the target, so a failed
// save leaves the old file (or none) and nothing half-written.
WriteResult writeSoundList(const QString& path, const QStringList& lines, bool german);

}  // namespace vlx
