#pragma once
// The auto-revoicer: rules that turn one sound (bank select MSB, LSB and
// program) into another, one list per keyboard model in the settings store,
// and the replacement of matching program changes in the song.
//
// Stored form, under the model's subkey: "AutoRevoicerElm" the number of
// rules, "AutoRev000", "AutoRev001", ... one rule each as eight TAB-separated
// fields: source name, MSB, LSB, program, destination name, MSB, LSB, program.
#include "core/SongUndo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlx {

class IBrowserOutput;
class SongDocument;

struct TRevoicerRec {
    int DestVoiceCC00 = 0;
    int DestVoiceCC32 = 0;
    int DestVoicePatch = 0;
    QString DestVoiceName;
    int SourceVoiceCC00 = 0;
    int SourceVoiceCC32 = 0;
    int SourceVoicePatch = 0;
    QString SourceVoiceName;
};

// What a stored value holds.
enum class StoredValueKind { Missing, Integer, Text, Other };

// The settings store under a model's subkey (the program's store, or a test's).
class IRevoicerStore {
public:
    virtual ~IRevoicerStore() = default;
    virtual int ReadInt(const QString& subkey, const QString& key, int def) = 0;
    virtual QString ReadStr(const QString& subkey, const QString& key, const QString& def) = 0;
    virtual void WriteInt(const QString& subkey, const QString& key, int value) = 0;
    virtual void WriteStr(const QString& subkey, const QString& key, const QString& value) = 0;
    virtual void Delete(const QString& subkey, const QString& key) = 0;
    // The kind of the value `key` (a 32-bit integer, a text, anything else).
    virtual StoredValueKind KindOf(const QString& subkey, const QString& key) = 0;
    // The names of the values under the subkey.
    virtual QStringList ValueNames(const QString& subkey) = 0;
};

// "AutoRev" and the index, at least three digits.
QString RevoicerValueName(int index);
QString RevoicerRuleText(const TRevoicerRec& r);
// A stored rule; false with `why` set when it has fewer than eight fields or
// a number that is no MIDI data byte (0..127).
bool ParseRevoicerRule(const QString& text, TRevoicerRec& r, QString* why = nullptr);
// "MSB/LSB/PC" as the grid shows them.
QString RevoicerNumbers(int msb, int lsb, int program);

// The rule list of one model.
struct RevoicerRules {
    QString Model;                  // the main output's model name (the subkey)
    int LoadedInstrumentIndex = -1; // the code whose rules were loaded; -1 none yet
    std::vector<TRevoicerRec> RevoicerArray;
    QStringList Messages;           // what the window tells after a load (a rule it cannot read is skipped silently)
    // Where each rule of RevoicerArray is stored (the number of its
    // "AutoRev" value), in the same order.
    std::vector<int> RuleSlots;
    // Stored values that hold no readable rule (damaged, or of another value
    // type): they are kept as they are, never overwritten or deleted, and
    // their numbers are not given to new rules.
    std::vector<int> UnreadSlots;

    // Loads the model's rules: the values from AutoRev000 up to the count
    // less one (none when the count is below 1 or unreadable). A damaged rule,
    // a rule stored with another value type or a missing value is skipped
    // silently and never applied in part; the store is left as it is.
    void LoadRevoiceData(IRevoicerStore& store, const QString& model, int code, bool german);
    // Stores the pair (opening sound -> chosen sound) as a rule: the rule with
    // the same source is overwritten, else a new one is appended under a
    // number no stored value uses. Returns its index.
    int SaveChoice(IRevoicerStore& store, const TRevoicerRec& rule);
    // Deletes rule `row`; the later rules move up into the places of the
    // rules before them. False when there is none.
    bool DeleteRule(IRevoicerStore& store, int row);

private:
    // The count: one past the highest number in use.
    void writeCount(IRevoicerStore& store);
};

struct ReplaceContext {
    int MainCode = 0;
    std::function<int(int strip)> StripCode;  // the code of the strip's route
    IBrowserOutput* Output = nullptr;         // the new sounds go out or wait here
    bool German = false;
    QString FileName;                         // named in the message
};

struct ReplaceResult {
    int Replacements = 0;
    QList<int> StripsChanged;  // strips whose sound names are to be refreshed
    // The end steps (hiding the browsers) are due: a sound was replaced and
    // no program change without bank selects ended the command.
    bool Finished() const { return Replacements > 0 && Message.isEmpty(); }
    QString Message;           // a program change without bank selects ended the command
};

// Applies the rules to every program change in the song's tracks of every
// strip that plays the main output's model and is not a drum part (its
// channel in the song is the strip index). The first matching rule wins;
// Sound Canvas sets compare MSB and program only. One song edit in place; the
// flags are raised when a sound changed; no undo step is made.
ReplaceResult ReplaceSounds(SongDocument& doc, const std::vector<TRevoicerRec>& rules, const ReplaceContext& c);

}  // namespace vlx
