// The rows of the multi-bank sets kept as data (data/sounds/grouped-rows.txt):
// one section per sound-set code, the set's keys first, then per bank a
// "group" line and the bank's keys. A section named by a word is a bank
// template a group can start from.
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "sounds/RowFileValues.h"
#include "sounds/YamahaMotif.h"
#include "sounds/YamahaS90.h"

#include "core/ShippedData.h"
#include "core/SoundSets.h"

#include <algorithm>
#include <functional>
#include <map>

namespace vlx {

namespace {
namespace groupedfile {

using namespace rowvalues;

// Maps a key to the code that reads its value into a T and returns false when the value is
// refused. taker looks a row's key up here, so a new key has to be entered in groupSetters or
// setSetters to be known.
template <typename T>
using Setters = std::map<QString, std::function<bool(const QString&, T&)>>;

// emplace keeps the entry that is already there, so a key added a second time would leave the
// first setter in force.
template <typename T>
void add(Setters<T>& t, const char* key, std::function<bool(const QString&, T&)> s)
{
    t.emplace(QLatin1String(key), std::move(s));
}

// The returned function holds the member pointer and the limits by value, as it outlives this
// call. The field is written only after number() has given a result; a refused value leaves it as
// it was.
template <typename T>
std::function<bool(const QString&, T&)> intOf(int T::* field, int lo, int hi)
{
    return [field, lo, hi](const QString& v, T& d) {
        const auto n = number(v, lo, hi);
        if (n) d.*field = *n;
        return n.has_value();
    };
}

// yes() is handed the field itself, and its result says whether the value was understood, not
// whether the flag is on.
template <typename T>
std::function<bool(const QString&, T&)> flagOf(bool T::* field)
{
    return [field](const QString& v, T& d) { return yes(v, d.*field); };
}

// Any text is accepted, so such a key cannot be reported as bad.
template <typename T>
std::function<bool(const QString&, T&)> textOf(QString T::* field)
{
    return [field](const QString& v, T& d) { d.*field = unquoted(v); return true; };
}

// Limited to 0 to 127, the range of a MIDI data byte. Keys that hold pixels therefore read their
// numbers with setters of their own.
template <typename T>
std::function<bool(const QString&, T&)> numbersOf(std::vector<int> T::* field)
{
    return [field](const QString& v, T& d) {
        const auto n = numbers(v, 0, 127);
        if (n) d.*field = *n;
        return n.has_value();
    };
}

template <typename T>
std::function<bool(const QString&, T&)> wordsOf(std::vector<QString> T::* field)
{
    return [field](const QString& v, T& d) {
        (d.*field).clear();
        // The list was emptied first, so the words replace what was there; an empty value leaves
        // an empty list and is still accepted.
        for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) (d.*field).push_back(w);
        return true;
    };
}

bool groupKeys(const QString& v, GroupKeys& out)
{
    return word<GroupKeys>(v,
                           {{"msb-lsb-program", GroupKeys::MsbLsbProgram},
                            {"lsb-program", GroupKeys::LsbProgram},
                            {"msb-program", GroupKeys::MsbProgram},
                            {"program", GroupKeys::Program}},
                           out);
}

bool fallback(const QString& v, GroupFallback& out)
{
    return word<GroupFallback>(v,
                               {{"none", GroupFallback::None},
                                {"first-entry", GroupFallback::FirstEntry},
                                {"first-with-program", GroupFallback::FirstWithProgram}},
                               out);
}

bool linePolicy(const QString& v, BadLinePolicy& out)
{
    return word<BadLinePolicy>(v, {{"stop", BadLinePolicy::Stop}, {"skip", BadLinePolicy::Skip}}, out);
}

using Group = SoundGroupDesc;

// The keys a bank may have, in a group of a set as in a bank template. The table is built on the
// first call and kept, because the functions taker returns hold a reference to it.
const Setters<Group>& groupSetters()
{
    static const Setters<Group> table = [] {
        Setters<Group> t;
        add<Group>(t, "label", [](const QString& v, Group& g) { return twoTexts(v, g.LabelDe, g.LabelEn); });
        add<Group>(t, "shown", flagOf(&Group::Shown));
        add<Group>(t, "built-in", textOf(&Group::BuiltIn));
        add<Group>(t, "built-in-2015", textOf(&Group::BuiltIn2015));
        add<Group>(t, "file", textOf(&Group::UserFile));
        // accept() gets Count as well, the field that "count" writes, so the order of these two
        // keys in a bank can matter.
        add<Group>(t, "accept", [](const QString& v, Group& g) { return accept(v, g.Accept, g.Count); });
        add<Group>(t, "count", intOf(&Group::Count, 1, 100000));
        // The sound list's layout.
        add<Group>(t, "columns", [](const QString& v, Group& g) {
            // Emptied before reading, so the columns of a template do not stay in front of the
            // bank's own. The other list setters below replace their lists too, except
            // "user-block".
            g.Layout.Columns.clear();
            return columns(v, g.Layout.Columns);
        });
        add<Group>(t, "min-fields", [](const QString& v, Group& g) {
            const auto n = number(v, 1, 16);
            if (n) g.Layout.MinFields = *n;
            return n.has_value();
        });
        add<Group>(t, "programs", [](const QString& v, Group& g) {
            const auto n = number(v, 0, 1);
            if (n) g.Layout.ProgramBase = *n;
            return n.has_value();
        });
        add<Group>(t, "fixed-msb", [](const QString& v, Group& g) {
            const auto n = number(v, 0, 127);
            if (n) g.Layout.FixedMsb = *n;
            return n.has_value();
        });
        add<Group>(t, "header-lines", [](const QString& v, Group& g) { return yes(v, g.Layout.HeaderLines); });
        add<Group>(t, "sort", [](const QString& v, Group& g) { return yes(v, g.Layout.Sort); });
        add<Group>(t, "blanklines", [](const QString& v, Group& g) { return blankLines(v, g.Layout.BlankLineIsShort); });
        add<Group>(t, "short-line", [](const QString& v, Group& g) { return linePolicy(v, g.Layout.ShortLine); });
        add<Group>(t, "bad-number", [](const QString& v, Group& g) { return linePolicy(v, g.Layout.BadNumber); });
        add<Group>(t, "bad-line-category", [](const QString& v, Group& g) { return yes(v, g.Layout.BadNumberOpensCategory); });
        add<Group>(t, "hide-line", [](const QString& v, Group& g) {
            // Both lines are shown again first, so the value states the whole choice even over a
            // template that hid one. "short" hides the first, "short bad" hides both, and "none"
            // hides neither.
            g.Layout.Short.ShowLine = g.Layout.Bad.ShowLine = true;
            for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) {
                if (w == QLatin1String("short")) g.Layout.Short.ShowLine = false;
                else if (w == QLatin1String("bad")) g.Layout.Bad.ShowLine = false;
                else if (w != QLatin1String("none")) return false;
            }
            return true;
        });
        // "what | model": " beim Import der <what> für <model>"; a line too
        // short may be told with words of its own.
        auto importText = [](const QString& v, QString& tail) {
            // Exactly two non-empty parts are needed. They stand as what, then model, while
            // importTail is given the model first, hence p[1] before p[0].
            const QStringList p = parts(v);
            if (p.size() != 2 || p[0].isEmpty() || p[1].isEmpty()) return false;
            tail = importTail(p[1], p[0]);
            return true;
        };
        // importText is captured by copy: it is a local of the function that fills the table,
        // while the stored setter is called after that function has ended.
        add<Group>(t, "import", [importText](const QString& v, Group& g) { return importText(v, g.Layout.Tail); });
        add<Group>(t, "short-import",
                   [importText](const QString& v, Group& g) { return importText(v, g.Layout.Short.Tail); });
        add<Group>(t, "line-break", [](const QString& v, Group& g) { return lineBreak(v, g.Layout.Break); });
        add<Group>(t, "sort-user-file", flagOf(&Group::SortUserFile));
        add<Group>(t, "sort-by-setting", flagOf(&Group::SortBySetting));
        add<Group>(t, "user-bank", flagOf(&Group::UserBank));
        add<Group>(t, "find-by-name", flagOf(&Group::FindByName));
        // Which bank selects the bank holds.
        add<Group>(t, "msbs", numbersOf(&Group::Msbs));
        add<Group>(t, "lsb-lo", intOf(&Group::LsbLo, -128, 127));
        add<Group>(t, "lsb-hi", intOf(&Group::LsbHi, -128, 127));
        add<Group>(t, "rest", flagOf(&Group::Rest));
        // "MSB lowest-LSB highest-LSB | ...".
        add<Group>(t, "banks", [](const QString& v, Group& g) {
            g.Banks.clear();
            for (const QString& p : parts(v)) {
                const QStringList w = p.split(u' ', Qt::SkipEmptyParts);
                if (w.size() != 3) return false;
                std::array<int, 3> b{};
                for (int i = 0; i < 3; ++i) {
                    // The MSB starts at 0, the two LSB limits at -128. "63 0 7 | 87 -128 127"
                    // becomes {63, 0, 7} and {87, -128, 127}.
                    const auto n = number(w[i], i == 0 ? 0 : -128, 127);
                    if (!n) return false;
                    b[size_t(i)] = *n;
                }
                if (b[1] > b[2]) return false;  // a bank that would hold no LSB
                g.Banks.push_back(b);
            }
            return true;
        });
        add<Group>(t, "keys", [](const QString& v, Group& g) { return groupKeys(v, g.Keys); });
        add<Group>(t, "opener-keys", [](const QString& v, Group& g) { return groupKeys(v, g.OpenerKeys); });
        add<Group>(t, "query-fallback", [](const QString& v, Group& g) { return fallback(v, g.QueryFallback); });
        add<Group>(t, "patch-fallback", [](const QString& v, Group& g) { return fallback(v, g.PatchFallback); });
        // "found": the LSB of the sound the fallback found.
        add<Group>(t, "repair-lsb", [](const QString& v, Group& g) {
            if (v == QLatin1String("found")) {
                // -2 lies outside the 0 to 127 a row can give as a number, so the marker cannot be
                // mistaken for a real LSB.
                g.RepairLsb = -2;
                return true;
            }
            const auto n = number(v, 0, 127);
            if (n) g.RepairLsb = *n;
            return n.has_value();
        });
        add<Group>(t, "repair-msb", intOf(&Group::RepairMsb, 0, 127));
        add<Group>(t, "read-first", flagOf(&Group::ReadFirst));
        add<Group>(t, "unknown", [](const QString& v, Group& g) { return unknown(v, g.Unknown); });
        // Its kits.
        add<Group>(t, "kits", [](const QString& v, Group& g) {
            return word<GroupKits>(v,
                                   {{"none", GroupKits::None},
                                    {"factory", GroupKits::Factory},
                                    {"user", GroupKits::User},
                                    {"kronos", GroupKits::Kronos},
                                    {"gm2", GroupKits::Gm2},
                                    {"rows", GroupKits::Rows}},
                                   g.Kits);
        });
        add<Group>(t, "kit-lines", textOf(&Group::KitLines));
        add<Group>(t, "kit-names", textOf(&Group::KitNames));
        add<Group>(t, "radio-kit-names", textOf(&Group::RadioKitNames));
        add<Group>(t, "xg-first-row", intOf(&Group::XgFirstRow, 0, 10000));
        add<Group>(t, "user-kit-count", intOf(&Group::UserKitCount, 0, 1024));
        add<Group>(t, "kit-msb-rest", flagOf(&Group::KitMsbRest));
        add<Group>(t, "kit-other-msb", flagOf(&Group::KitOtherMsb));
        add<Group>(t, "kit-other-row0", flagOf(&Group::KitOtherRow0));
        add<Group>(t, "kits-on-strip-only", flagOf(&Group::KitsOnStripOnly));
        add<Group>(t, "sounds-label", textOf(&Group::SoundsLabel));
        add<Group>(t, "categories-width", intOf(&Group::CategoriesWidth, 50, 2000));
        // Lists of one line a program: "list LSB | list LSB ...".
        add<Group>(t, "slot-lists", [](const QString& v, Group& g) {
            g.SlotLists.clear();
            for (const QString& p : parts(v)) {
                const QStringList w = p.split(u' ', Qt::SkipEmptyParts);
                // A wrong word count ends as an empty optional, so one test catches both that and
                // a bad number. "ListA 0 | ListB 1" gives two lists, on LSB 0 and LSB 1.
                const auto lsb = w.size() == 2 ? number(w[1], 0, 127) : std::nullopt;
                if (!lsb) return false;
                g.SlotLists.push_back({w[0], *lsb});
            }
            return true;
        });
        add<Group>(t, "slot-msb", intOf(&Group::SlotMsb, 0, 127));
        add<Group>(t, "slot-file-told", flagOf(&Group::SlotFileTold));
        add<Group>(t, "slot-gm-families", flagOf(&Group::SlotGmFamilies));
        add<Group>(t, "custom-suffix", textOf(&Group::CustomSuffix));
        add<Group>(t, "save-menu", [](const QString& v, Group& g) { return twoTexts(v, g.SaveMenuDe, g.SaveMenuEn); });
        add<Group>(t, "names", [](const QString& v, Group& g) {
            g.Layout.Names.clear();
            return nameRules(v, g.Layout.Names);
        });
        add<Group>(t, "built-in-word", textOf(&Group::BuiltInWord));
        // Further built-in lists: "list word | list word ...".
        add<Group>(t, "more-lists", [](const QString& v, Group& g) {
            g.MoreLists.clear();
            for (const QString& p : parts(v)) {
                const QStringList w = p.split(u' ', Qt::SkipEmptyParts);
                if (w.size() != 2) return false;
                g.MoreLists.emplace_back(w[0], w[1]);
            }
            return true;
        });
        // One block of user tones a line: "category | file | default name | count | MSB".
        add<Group>(t, "user-block", [](const QString& v, Group& g) {
            // Adds to the list without clearing it, so several of these lines in a group build up
            // in file order, after blocks copied from a template. All five parts are needed, with
            // a count of 1 to 16384 and an MSB of 0 to 127.
            const QStringList p = parts(v);
            const auto count = p.size() == 5 ? number(p[3], 1, 16384) : std::nullopt;
            const auto msb = p.size() == 5 ? number(p[4], 0, 127) : std::nullopt;
            if (!count || !msb || p[0].isEmpty() || p[1].isEmpty() || p[2].isEmpty()) return false;
            g.UserBlocks.push_back({p[0], p[1], p[2], *count, *msb});
            return true;
        });
        add<Group>(t, "kit-program-base", intOf(&Group::KitProgramBase, 0, 1));
        add<Group>(t, "kit-records-name", textOf(&Group::KitRecordsName));
        add<Group>(t, "kit-lsb-silent", flagOf(&Group::KitLsbSilent));
        add<Group>(t, "custom-file", textOf(&Group::CustomFile));
        add<Group>(t, "gm2-source", flagOf(&Group::Gm2Source));
        add<Group>(t, "flat", flagOf(&Group::Flat));
        return t;
    }();
    return table;
}

using Set = GroupedSetDesc;

// The keys that stand above the first group of a set. Kept for the life of the program like the
// table for banks, as taker refers to it.
const Setters<Set>& setSetters()
{
    static const Setters<Set> table = [] {
        Setters<Set> t;
        add<Set>(t, "class", textOf(&Set::ClassName));
        add<Set>(t, "caption", [](const QString& v, Set& d) { return twoTexts(v, d.CaptionDe, d.CaptionEn); });
        add<Set>(t, "opener", [](const QString& v, Set& d) { return twoTexts(v, d.OpenerDe, d.OpenerEn); });
        add<Set>(t, "kit-caption", [](const QString& v, Set& d) { return twoTexts(v, d.KitCaptionDe, d.KitCaptionEn); });
        add<Set>(t, "kept-heading", [](const QString& v, Set& d) { return twoTexts(v, d.KeptHeadingDe, d.KeptHeadingEn); });
        add<Set>(t, "read-order", [](const QString& v, Set& d) {
            // The words name groups, which are read after these keys, so whether the groups exist
            // is tested later in readGroupedRows. Here an empty list is refused.
            d.ReadOrder = v.split(u' ', Qt::SkipEmptyParts);
            return !d.ReadOrder.isEmpty();
        });
        add<Set>(t, "note-lists", wordsOf(&Set::NoteLists));
        add<Set>(t, "kit-notes-by-note-name", flagOf(&Set::KitNotesByNoteName));
        add<Set>(t, "drum-test", [](const QString& v, Set& d) {
            return word<GroupDrumTest>(v,
                                       {{"strip10-or-msb", GroupDrumTest::Strip10OrMsb},
                                        {"drum-part", GroupDrumTest::DrumPart},
                                        {"strip10-msb-kit", GroupDrumTest::Strip10MsbKit},
                                        {"strip10-part-or-msb", GroupDrumTest::Strip10PartOrMsb},
                                        {"part-or-msb", GroupDrumTest::PartOrMsb},
                                        {"strip10", GroupDrumTest::Strip10}},
                                       d.DrumTest);
        });
        add<Set>(t, "drum-msbs", numbersOf(&Set::DrumMsbs));
        add<Set>(t, "user-kit-lsbs", numbersOf(&Set::UserKitLsbs));
        // -1 is let through beside the MIDI range, here and in the keys below with the same lower
        // limit, so a row can state a value that no bank select has.
        add<Set>(t, "kit-msb", intOf(&Set::KitMsb, -1, 127));
        add<Set>(t, "clear-kit-msb", flagOf(&Set::ClearKitMsbTo0));
        add<Set>(t, "converter-writes-named", flagOf(&Set::WritesNamedValues));
        add<Set>(t, "sound-msb", intOf(&Set::SoundMsb, -1, 127));
        add<Set>(t, "sound-lsb", intOf(&Set::SoundLsb, -1, 127));
        add<Set>(t, "factory-kit-click-msb", intOf(&Set::FactoryKitClickMsb, -1, 127));
        add<Set>(t, "user-kit-click-msb", intOf(&Set::UserKitClickMsb, -1, 127));
        add<Set>(t, "user-kit-range", flagOf(&Set::UserKitRange));
        add<Set>(t, "user-kits-named", flagOf(&Set::UserKitsNamed));
        add<Set>(t, "kits-from-kit-table", flagOf(&Set::KitsFromKitTable));
        add<Set>(t, "writes-at-ok", flagOf(&Set::WritesAtOk));
        add<Set>(t, "cancel-kits-by-msb", flagOf(&Set::CancelKitsByMsb));
        add<Set>(t, "saves-built-in", flagOf(&Set::SavesBuiltIn));
        add<Set>(t, "kit-row-by-program", flagOf(&Set::KitRowByProgram));
        // The sets whose names and banks follow rules of their own (code).
        add<Set>(t, "rules", [](const QString& v, Set& d) {
            // Each word ties the set to a name table that lives outside the rows; the set stores
            // its address. An unknown word is refused, so a new rule needs a branch here.
            if (v == QLatin1String("s90")) {
                d.OwnNames = &kYamahaS90Names;
            } else if (v == QLatin1String("motif")) {
                // The one rule that brings more than names: the bank builder and the flag go with
                // the table and are set together.
                d.OwnNames = &kYamahaMotifNames;
                d.BankBuilder = buildMotifBank;
                d.MotifRules = true;
            } else if (v == QLatin1String("integra7")) {
                d.OwnNames = &kIntegra7Names;
            } else if (v == QLatin1String("juno-stage")) {
                d.OwnNames = &kJunoStageNames;
            } else if (v == QLatin1String("sonic-cell")) {
                d.OwnNames = &kSonicCellNames;
            } else if (v == QLatin1String("bk9")) {
                d.OwnNames = &kBk9Names;
            } else if (v == QLatin1String("fantom-xr")) {
                d.OwnNames = &kFantomXrNames;
            } else if (v == QLatin1String("sd50")) {
                d.OwnNames = &kSd50Names;
            } else return false;
            return true;
        });
        add<Set>(t, "switch-rule", [](const QString& v, Set& d) {
            return word<GroupSwitchRule>(v,
                                         {{"carry", GroupSwitchRule::Carry},
                                          {"integra7", GroupSwitchRule::Integra7},
                                          {"juno-stage", GroupSwitchRule::JunoStage},
                                          {"fantom-xr", GroupSwitchRule::FantomXr},
                                          {"s90", GroupSwitchRule::S90},
                                          {"kronos", GroupSwitchRule::Kronos}},
                                         d.SwitchRule);
        });
        add<Set>(t, "carry-ignores-case", flagOf(&Set::CarryIgnoresCase));
        add<Set>(t, "kit-msbs-none", numbersOf(&Set::KitMsbsNone));
        add<Set>(t, "refused-msbs", numbersOf(&Set::RefusedMsbs));
        // "German | English"; "\r" in a text stands for a line break.
        add<Set>(t, "refused", [](const QString& v, Set& d) {
            // The texts are split first and the line breaks put in afterwards. The file has a
            // backslash and an r as two characters; such a pair becomes one carriage return.
            if (!twoTexts(v, d.RefusedDe, d.RefusedEn)) return false;
            d.RefusedDe.replace(QLatin1String("\\r"), QLatin1String("\r"));
            d.RefusedEn.replace(QLatin1String("\\r"), QLatin1String("\r"));
            return true;
        });
        add<Set>(t, "sort-setting", textOf(&Set::SortSetting));
        add<Set>(t, "sort-menu", [](const QString& v, Set& d) { return twoTexts(v, d.SortMenuDe, d.SortMenuEn); });
        add<Set>(t, "sort-says-patches", flagOf(&Set::SortSaysPatches));
        add<Set>(t, "no-radios", flagOf(&Set::NoRadios));
        add<Set>(t, "kit-radios-hidden", flagOf(&Set::KitRadiosHidden));
        add<Set>(t, "voices-label", textOf(&Set::VoicesLabel));
        add<Set>(t, "second-radio-row", flagOf(&Set::SecondRadioRow));
        // "width x height" of the client area.
        add<Set>(t, "window", [](const QString& v, Set& d) {
            // Accepts "640x480" as well as "640 x 480", since the parts are trimmed. The width has
            // to lie in 300 to 2000 and the height in 200 to 2000; both are checked before either
            // is stored.
            const QStringList p = v.split(QLatin1Char('x'));
            const auto w = p.size() == 2 ? number(p[0].trimmed(), 300, 2000) : std::nullopt;
            const auto h = p.size() == 2 ? number(p[1].trimmed(), 200, 2000) : std::nullopt;
            if (!w || !h) return false;
            d.WindowWidth = *w, d.WindowHeight = *h;
            return true;
        });
        add<Set>(t, "radio-x", [](const QString& v, Set& d) {
            // Pixel positions go past 127, so numbersOf does not fit here.
            const auto n = numbers(v, 0, 2000);
            if (n) d.RadioX = *n;
            return n.has_value();
        });
        add<Set>(t, "sounds-label-x", intOf(&Set::SoundsLabelX, 0, 2000));
        add<Set>(t, "radio-height", intOf(&Set::RadioHeight, 10, 100));
        add<Set>(t, "solo-width", intOf(&Set::SoloWidth, 10, 200));
        add<Set>(t, "save-button-height", intOf(&Set::SaveButtonHeight, 10, 100));
        add<Set>(t, "radio-width", [](const QString& v, Set& d) {
            const auto n = numbers(v, 10, 2000);
            if (n) d.RadioWidths = *n;
            return n.has_value();
        });
        // The words of the controls with the hand cursor; "none": all keep the arrow.
        add<Set>(t, "hand-cursor", [](const QString& v, Set& d) {
            static const std::pair<const char*, unsigned> words[] = {
                {"radios", Set::HandRadios},   {"solo", Set::HandSolo},
                {"save", Set::HandSave},       {"first-note", Set::HandFirstNote},
                {"cancel", Set::HandCancel},   {"ok", Set::HandOk},
                {"categories-label", Set::HandCategoriesLabel},
                {"sounds-label", Set::HandSoundsLabel},
            };
            const QStringList given = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (given.isEmpty()) return false;
            // The bits are collected apart and assigned at the end, so the value replaces the
            // earlier choice and a misspelt word changes nothing: "solo ok" gives HandSolo |
            // HandOk.
            unsigned bits = 0;
            for (const QString& w : given) {
                // "none" counts only when it stands alone and then leaves the bits at 0. Beside
                // other words it is looked up in the table, is not found there, and the value is
                // refused.
                if (w == QLatin1String("none") && given.size() == 1) break;
                const auto it = std::find_if(std::begin(words), std::end(words),
                                             [&w](const auto& p) { return w == QLatin1String(p.first); });
                if (it == std::end(words)) return false;
                bits |= it->second;
            }
            d.HandCursor = bits;
            return true;
        });
        // "x width" of the first-note button.
        add<Set>(t, "first-note", [](const QString& v, Set& d) {
            const auto n = numbers(v, 0, 2000);
            if (!n || n->size() != 2) return false;
            d.FirstNote = *n;
            return true;
        });
        add<Set>(t, "lsb-off-after-ok-on-120", flagOf(&Set::LsbOffAfterOkOn120));
        add<Set>(t, "kit-opener-fallback", flagOf(&Set::KitOpenerFallback));
        add<Set>(t, "other-bank-keeps-view", flagOf(&Set::OtherBankKeepsView));
        return t;
    }();
    return table;
}

// Joins a setter table to one target. The result holds references to both, so the target must
// still be in place while readKeys runs; the callers pass a local and use the taker at once.
// Unknown and Bad are kept apart so that a misspelt key can be told from a bad value.
template <typename T>
KeyTaker taker(const Setters<T>& table, T& out)
{
    return [&table, &out](const QString& key, const QString& v) {
        const auto it = table.find(key);
        if (it == table.end()) return Taken::Unknown;
        return it->second(v, out) ? Taken::Yes : Taken::Bad;
    };
}

// The first row of each group: rows[i] with the key "group".
std::vector<size_t> groupStarts(const Section& s)
{
    // Row positions in ascending order: the keys class, caption, group, label, group give 2 and 4.
    // With no group the result is empty.
    std::vector<size_t> out;
    for (size_t i = 0; i < s.Rows.size(); ++i)
        if (s.Rows[i].Key == QLatin1String("group")) out.push_back(i);
    return out;
}

// The groups of a section from rows `starts`; "" or what is wrong.
QString readGroups(const Section& s, const std::map<QString, Group>& templates, std::vector<Group>& groups, int& line)
{
    // A group reaches from the row after its head to the row before the next head, or to the end
    // of the section. With heads at 3 and 9 among 15 rows, counted from 0, the groups read rows 4
    // to 8 and 10 to 14. The reference line follows the reading, so that on a fault the caller can
    // name the row.
    const std::vector<size_t> starts = groupStarts(s);
    for (size_t k = 0; k < starts.size(); ++k) {
        const SectionRow& head = s.Rows[starts[k]];
        line = head.Line;
        // "group = TOKEN", or "group = TOKEN | TEMPLATE" to start from a template.
        const QStringList p = parts(head.Value);
        Group g;
        // The token has to be one word, since "read-order" lists tokens with blanks between them.
        if (p.size() > 2 || p[0].isEmpty() || p[0].contains(u' '))
            return QStringLiteral("bad value of \"group\": \"%1\"").arg(head.Value);
        if (p.size() == 2) {
            // templates holds what has been read so far, so a template must stand above the first
            // set that uses it.
            const auto it = templates.find(p[1]);
            if (it == templates.end()) return QStringLiteral("no bank template \"%1\"").arg(p[1]);
            // A copy: the keys of the group change this bank and leave the template as it was for
            // the next group.
            g = it->second;
        }
        g.Token = p[0];
        // Tokens are unique within a set because "read-order" finds groups by them; other sets may
        // use the same token.
        for (const Group& other : groups)
            if (other.Token == g.Token) return QStringLiteral("group \"%1\" given twice").arg(g.Token);
        // Fresh for each group: the same key may stand in several groups, and a key the template
        // gave may be given again here.
        std::set<QString> seen;
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : s.Rows.size();
        const QString fault =
            readKeys(s.Rows, starts[k] + 1, end, seen, line, taker(groupSetters(), g), {"user-block"});
        if (!fault.isEmpty()) return fault;
        groups.push_back(std::move(g));
    }
    return {};
}

using Roland = RolandNameTables;

// One section of roland-names.txt into `t`; "" or what is wrong.
QString rolandSection(const Section& s, Roland& t, int& line)
{
    // The three sections use their keys as data, not as fixed names. A key that does not read as
    // the numbers expected is reported as unknown, a value that fails as bad.
    std::set<QString> seen;
    if (s.Name == QLatin1String("gm2-kits"))
        return readKeys(s.Rows, 0, s.Rows.size(), seen, line, [&t](const QString& key, const QString& v) {
            const auto p = number(key, 0, 127);
            if (!p) return Taken::Unknown;
            t.Gm2Kits.push_back({*p, unquoted(v)});
            return Taken::Yes;
        });
    if (s.Name == QLatin1String("integra7-kits"))
        return readKeys(s.Rows, 0, s.Rows.size(), seen, line, [&t](const QString& key, const QString& v) {
            // The key is "MSB LSB" and the value "count | text", with a second text if wanted: "86
            // 0 = 64 | Kit" gives MSB 86, LSB 0, count 64 and the text "Kit".
            const QStringList bank = key.split(u' ', Qt::SkipEmptyParts);
            const auto msb = bank.size() == 2 ? number(bank[0], 0, 127) : std::nullopt;
            const auto lsb = bank.size() == 2 ? number(bank[1], 0, 127) : std::nullopt;
            if (!msb || !lsb) return Taken::Unknown;
            const QStringList p = parts(v);
            const auto count = number(p[0], 1, 128);
            if (p.size() < 2 || p.size() > 3 || !count || p[1].isEmpty()) return Taken::Bad;
            // p.value(2) gives an empty text when the third part is left out, where p[2] would
            // read past the end of the list.
            t.Integra7Kits.push_back({*msb, *lsb, *count, p[1], p.value(2)});
            return Taken::Yes;
        });
    if (s.Name == QLatin1String("juno-srx-boards"))
        return readKeys(s.Rows, 0, s.Rows.size(), seen, line, [&t](const QString& key, const QString& v) {
            const auto board = number(key, 1, 99);
            if (!board) return Taken::Unknown;
            const QStringList p = parts(v);
            const auto first = number(p[0], 0, 127);
            // The second part is a list of up to four numbers: "7 = 32 | 10 11" gives board 7,
            // first 32 and the list 10, 11.
            const auto last = p.size() == 2 ? numbers(p[1], 0, 127) : std::nullopt;
            if (!first || !last || last->size() > 4) return Taken::Bad;
            t.SrxBoards.push_back({*board, *first, *last});
            return Taken::Yes;
        });
    return QStringLiteral("unknown section \"%1\"").arg(s.Name);
}

}  // namespace groupedfile
}  // namespace

// Reads the sections in file order and stops at the first fault. The result is complete or empty,
// and error, if given, receives the fault or an empty text.
RolandNameTables readRolandNameTables(const QString& path, QString* error)
{
    using namespace groupedfile;
    const SectionFile file = ReadSectionFile(path);
    Roland t;
    QString fault = file.Error;
    std::set<QString> sections;
    for (const Section& s : file.Sections) {
        if (!fault.isEmpty()) break;
        int line = s.Line;
        // line is handed on by reference, so the fault below names the row where reading stopped;
        // for a section given twice it is still the section's own line.
        QString why = sections.insert(s.Name).second ? rolandSection(s, t, line)
                                                     : QStringLiteral("section \"%1\" given twice").arg(s.Name);
        if (!why.isEmpty()) fault = SectionFault(file.FileName, line, why);
    }
    for (const char* name : {"gm2-kits", "integra7-kits", "juno-srx-boards"})
        if (fault.isEmpty() && !sections.count(QLatin1String(name)))
            fault = SectionFault(file.FileName, 0, QStringLiteral("no section \"%1\"").arg(QLatin1String(name)));
    // Tables filled before the fault are dropped too, so a caller does not work with half a file.
    if (!fault.isEmpty()) t = {};
    if (error) *error = fault;
    return t;
}

// Walks the file once. A section name that reads as a number is taken as a set, any other as a
// bank template kept for the sets after it. The first fault ends the walk; why and line carry it
// from whichever step found it to one place at the end of the loop.
std::vector<GroupedSetDesc> readGroupedRows(const QString& path, QString* error)
{
    using namespace groupedfile;
    const SectionFile file = ReadSectionFile(path);
    std::vector<GroupedSetDesc> rows;
    std::map<QString, Group> templates;
    std::set<int> codes;
    QString fault = file.Error;
    for (const Section& s : file.Sections) {
        if (!fault.isEmpty()) break;
        int line = s.Line;
        bool isCode = false;
        const int code = s.Name.toInt(&isCode);
        const std::vector<size_t> starts = groupStarts(s);
        // The set's own keys end where the first group begins; without a group they run to the end
        // of the section, and the missing group is told further down.
        const size_t setEnd = starts.empty() ? s.Rows.size() : starts.front();
        QString why;
        if (!isCode) {
            // A bank template: bank keys alone.
            Group g;
            std::set<QString> seen;
            if (!starts.empty()) {
                line = s.Rows[starts.front()].Line;
                why = QStringLiteral("a bank template holds no group");
            } else {
                why = readKeys(s.Rows, 0, s.Rows.size(), seen, line, taker(groupSetters(), g));
            }
            // emplace leaves an earlier template of the same name in place and reports it through
            // second. readKeys may have moved line on, so it goes back to the section's head, as
            // in the checks of a whole set below.
            if (why.isEmpty() && !templates.emplace(s.Name, g).second) {
                line = s.Line;
                why = QStringLiteral("bank template \"%1\" given twice").arg(s.Name);
            }
        } else if (!IsKnownSoundSet(code)) {
            why = QStringLiteral("a section is a sound-set code or a bank template");
        } else {
            GroupedSetDesc d;
            d.Code = code;
            std::set<QString> seen;
            why = readKeys(s.Rows, 0, setEnd, seen, line, taker(setSetters(), d));
            if (why.isEmpty()) {
                line = s.Line;
                // A set needs its class, caption and opener; other keys can be left out and then
                // keep the defaults of GroupedSetDesc.
                why = missingKey(seen, {"class", "caption", "opener"}, code);
            }
            if (why.isEmpty() && starts.empty()) why = QStringLiteral("code %1 without a group").arg(code);
            if (why.isEmpty()) why = readGroups(s, templates, d.Groups, line);
            // Each token must match a group of this same set. After a first miss the loop runs on
            // without effect, as why is then filled.
            for (const QString& token : d.ReadOrder)
                if (why.isEmpty() && std::none_of(d.Groups.begin(), d.Groups.end(),
                                                  [&](const Group& g) { return g.Token == token; })) {
                    line = s.Line;
                    why = QStringLiteral("read-order names no group \"%1\"").arg(token);
                }
            if (why.isEmpty() && !codes.insert(code).second) {
                line = s.Line;
                why = QStringLiteral("code %1 given twice").arg(code);
            }
            if (why.isEmpty()) rows.push_back(std::move(d));
        }
        if (!why.isEmpty()) fault = SectionFault(file.FileName, line, why);
    }
    // All or nothing: one fault anywhere in the file empties the result, the sets read before it
    // included.
    if (!fault.isEmpty()) rows.clear();
    if (error) *error = fault;
    return rows;
}

}  // namespace vlx
