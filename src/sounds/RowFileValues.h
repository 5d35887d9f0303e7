#pragma once
// The values of the sound-set row files of data/sounds and the one loop
// over a row's keys every row reader shares: each key once (unless it may
// repeat), no empty value, faults worded alike ("unknown key", "bad value
// of", "given twice", "code N without").
#include "core/SectionFile.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/SoundSetData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vlx::rowvalues {

// A value, or a part of one, between double quotes keeps its blanks.
QString unquoted(const QString& v);
// The parts of a value separated by "|", each unquoted.
QStringList parts(const QString& v);
// A text that lives as long as the program (the unknown texts are C strings).
const char* kept(const QString& text);

std::optional<int> number(const QString& v, int lo, int hi);
// A browser window's width: 400 (the narrow layout), or 500 and wider (the
// sound and kit lists grow).
std::optional<int> formWidth(const QString& v);
// "0 2-9 1 10-55": the numbers of the ranges and single numbers, in order;
// none for an empty value.
std::optional<std::vector<int>> numbers(const QString& value, int lo, int hi);

template <typename E>
bool word(const QString& v, std::initializer_list<std::pair<const char*, E>> words, E& out)
{
    for (const auto& [w, e] : words)
        if (v == QLatin1String(w)) {
            out = e;
            return true;
        }
    return false;
}

bool yes(const QString& v, bool& flag);
// "end": a blank line is a line too short; "skip": blank lines are passed over.
bool blankLines(const QString& v, bool& isShort);
// "exists", "at-least-one" or "exact N".
bool accept(const QString& v, Acceptance& out, int& count);
// "DE | EN", or one text for both.
bool twoTexts(const QString& v, QString& de, QString& en);
bool unknown(const QString& v, UnknownText& out);
// "category name msb lsb program ...".
bool columns(const QString& v, std::vector<ListColumn>& out);
// "single" or "double": the break between an import message and its line.
bool lineBreak(const QString& v, QString& out);
// " beim Import der <what> für <model>".
QString importTail(const QString& model, const QString& what);

// "msb 0 prefix "GM " | lsb 64 65 suffix " (User)" | always prefix "TE200 "":
// the words put before or after the names of the banks given.
bool nameRules(const QString& v, std::vector<NameRule>& out);
// What a reader made of one key.
enum class Taken { Yes, Bad, Unknown };
using KeyTaker = std::function<Taken(const QString& key, const QString& value)>;

// Rows [from, to) of `rows`, each handed to `take`: "" or what is wrong,
// and in `line` the line it is wrong on. `seen` gathers the keys; only those
// in `repeatable` may stand more than once.
QString readKeys(const std::vector<SectionRow>& rows, size_t from, size_t to, std::set<QString>& seen, int& line,
                 const KeyTaker& take, std::initializer_list<const char*> repeatable = {});
// "" or "code N without \"key\"" for the first of `required` not seen.
QString missingKey(const std::set<QString>& seen, std::initializer_list<const char*> required, int code);

}  // namespace vlx::rowvalues
