// The row files of the category-list sets (data/sounds/category-rows.txt):
// one section per sound-set code, one key per setting of its row. Keys not
// given keep the row's defaults (SoundSetDesc.h).
#include "sounds/SoundSetDesc.h"

#include "core/SectionFile.h"
#include "core/SoundSets.h"
#include "sounds/RowFileValues.h"

#include <functional>
#include <map>
#include <set>

namespace vlx {

// Named inside the anonymous namespace: the unity build joins this file with
// the other readers of the folder.
namespace {
namespace rowfile {

using namespace rowvalues;
using Key = NameRule::Key;
using Place = NameRule::Place;

// One spelling of the key words serves the sounds, the kits, DrumsChangeName and the opener, so a
// form added to NameKeys needs its word here once. The result is false for a word outside the
// list.
bool keys(const QString& v, NameKeys& out)
{
    return word<NameKeys>(v,
                          {{"msb-lsb-program", NameKeys::MsbLsbProgram},
                           {"msb-program", NameKeys::MsbProgram},
                           {"lsb-program", NameKeys::LsbProgram},
                           {"program", NameKeys::Program}},
                          out);
}

// Read for two separate fields, Names.Drums through "drums" and Opener.Drums through
// "opener-drums"; the words follow the enumerators one for one.
bool drums(const QString& v, DrumStrip& out)
{
    return word<DrumStrip>(v,
                           {{"strip10-or-drum-part", DrumStrip::Strip10OrDrumPart},
                            {"strip10", DrumStrip::Strip10},
                            {"drum-part", DrumStrip::DrumPart}},
                           out);
}

// "127 0 Standard Kit 1 XG | any 29 Tradition Exclusiv Kit".
bool kitNames(const QString& v, std::vector<NameRules::KitName>& out)
{
    // The example above gives two entries: MSB 127, program 0, "Standard Kit 1 XG", and MSB -1,
    // program 29, "Tradition Exclusiv Kit". Entries read before a bad one stay in `out`, which
    // does no harm because rowSection hands its row on only when the whole section has read.
    for (const QString& p : parts(v)) {
        const QStringList w = p.split(u' ', Qt::SkipEmptyParts);
        // Bank, program and at least one word of the name; an entry without a name is refused, not
        // stored empty.
        if (w.size() < 3) return false;
        NameRules::KitName k;
        // "any" leaves Msb at its default of -1, the value that stands for every bank. A written
        // -1 is outside 0..127 and is refused, so the word is the only way to say it.
        if (w[0] != QLatin1String("any")) {
            const auto m = number(w[0], 0, 127);
            if (!m) return false;
            k.Msb = *m;
        }
        const auto prog = number(w[1], 0, 127);
        if (!prog) return false;
        k.Program = *prog;
        // The name is put together again from the words after the first two, so a run of blanks
        // inside it becomes a single blank.
        k.Name = w.mid(2).join(u' ');
        out.push_back(k);
    }
    return true;
}

// A further sound list: "LIST | category prefix | import message tail | name prefix [| te200]";
// it reads as the row's own sound list otherwise.
struct More {
    // Held back until all keys of the section are read, because the final layout copies the row's
    // own, which a later line can still change.
    QString List, CategoryPrefix, Tail, NamePrefix;
    bool Te200 = false;
};

bool more(const QString& v, std::vector<More>& out)
{
    const QStringList p = parts(v);
    // The list name and the message tail must have text; the two prefixes may be empty but keep
    // their places between the bars, since the fields are told apart by position alone.
    if (p.size() < 4 || p.size() > 5 || p[0].isEmpty() || p[2].isEmpty()) return false;
    // A fifth field can only be the word te200, so a misspelt one refuses the line instead of
    // leaving the list on without the extension.
    if (p.size() == 5 && p[4] != QLatin1String("te200")) return false;
    out.push_back({p[0], p[1], p[2], p[3], p.size() == 5});
    return true;
}

using Setter = std::function<bool(const QString&, SoundSetDesc&)>;

// Makes a setter for a plain text field. A setter writes one value into the row and returns false
// for a value it does not accept; this one accepts any text, the empty one included. It captures
// only the member pointer, so the same setter serves every row.
Setter text(QString SoundSetDesc::* field)
{
    return [field](const QString& v, SoundSetDesc& d) { d.*field = unquoted(v); return true; };
}

Setter flag(bool SoundSetDesc::* field)
{
    return [field](const QString& v, SoundSetDesc& d) { return yes(v, d.*field); };
}

// Like `flag`, but for the fields of the row's Names: the pointer is to a NameRules member and is
// applied to d.Names of the row being read.
Setter nameFlag(bool NameRules::* field)
{
    return [field](const QString& v, SoundSetDesc& d) { return yes(v, d.Names.*field); };
}

// Only 0..127 is accepted, the range of a MIDI data byte. The fields whose default of -1 means "no
// such step" or "any bank" can therefore not be set to -1 from the file: leaving the key out is
// how a row says it. A refused value leaves the field untouched.
Setter nameInt(int NameRules::* field)
{
    return [field](const QString& v, SoundSetDesc& d) {
        const auto n = number(v, 0, 127);
        if (n) d.Names.*field = *n;
        return n.has_value();
    };
}

Setter nameUnknown(UnknownText NameRules::* field)
{
    return [field](const QString& v, SoundSetDesc& d) { return unknown(v, d.Names.*field); };
}

// The same range and refusal as nameInt, applied to the opener's fields. The kit the opener falls
// back on is set apart from the default kit of the names, so a row that wants both the same gives
// both sets of keys.
Setter openerInt(int OpenerSpec::* field)
{
    return [field](const QString& v, SoundSetDesc& d) {
        const auto n = number(v, 0, 127);
        if (n) d.Opener.*field = *n;
        return n.has_value();
    };
}

// Every key but the few the section reads itself (columns, min-fields,
// import, kit-import, more), which the layout is built from afterwards.
const std::map<QString, Setter>& setters()
{
    // Built once, on the first key looked up, and only read afterwards. It can be shared by all
    // sections because the setters keep no state and get the row as an argument.
    static const std::map<QString, Setter> table = [] {
        std::map<QString, Setter> t;
        // emplace keeps the first entry of a key: adding a name a second time further down would
        // be ignored without a sign, so each name must be added once.
        auto add = [&t](const char* key, Setter s) { t.emplace(QLatin1String(key), std::move(s)); };
        add("class", text(&SoundSetDesc::ClassName));
        add("caption", [](const QString& v, SoundSetDesc& d) { return twoTexts(v, d.CaptionDe, d.CaptionEn); });
        add("file", text(&SoundSetDesc::UserFile));
        // The number is the base the file counts from: with 1, program 1 in a line is MIDI program
        // 0; with 0, the numbers stand as they are.
        add("programs", [](const QString& v, SoundSetDesc& d) {
            const auto n = number(v, 0, 1);
            if (n) d.Sounds.ProgramBase = *n;
            return n.has_value();
        });
        add("kit-lines", [](const QString& v, SoundSetDesc& d) {
            return word<KitLineForm>(v,
                                     {{"program-sharing", KitLineForm::ProgramSharing},
                                      {"lsb-program", KitLineForm::LsbProgram},
                                      {"program", KitLineForm::Program},
                                      {"msb-program", KitLineForm::MsbProgram},
                                      {"msb-lsb-program", KitLineForm::MsbLsbProgram},
                                      {"fields", KitLineForm::Fields}},
                                     d.Kits);
        });
        // "120 0" gives KitLineMsb 120 and KitLineLsb 0. simplified() first reduces runs of blanks
        // to one, without which the split would yield empty parts and the count of two would fail.
        // Both numbers are checked before either is stored.
        add("kit-bank", [](const QString& v, SoundSetDesc& d) {
            const QStringList parts = v.simplified().split(u' ');
            if (parts.size() != 2) return false;
            const auto msb = number(parts[0], 0, 127), lsb = number(parts[1], 0, 127);
            if (!msb || !lsb) return false;
            d.KitLineMsb = *msb;
            d.KitLineLsb = *lsb;
            return true;
        });
        add("kit-program", [](const QString& v, SoundSetDesc& d) {
            const auto n = number(v, 0, 127);
            if (n) d.KitLineProgram = *n;
            return n.has_value();
        });
        add("opener", [](const QString& v, SoundSetDesc& d) { return twoTexts(v, d.Opener.CaptionDe, d.Opener.CaptionEn); });
        add("sound-names", [](const QString& v, SoundSetDesc& d) { return nameRules(v, d.Sounds.Names); });
        add("kit-names", [](const QString& v, SoundSetDesc& d) { return nameRules(v, d.KitNames); });
        add("sort", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Sounds.Sort); });
        add("blanklines", [](const QString& v, SoundSetDesc& d) { return blankLines(v, d.Sounds.BlankLineIsShort); });
        // Lists the messages that leave the line's text out: "short", "bad" or both in either
        // order. The flags are only ever cleared here, so a message not named keeps showing its
        // line. An unknown word refuses the key.
        add("hide-line", [](const QString& v, SoundSetDesc& d) {
            for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) {
                if (w == QLatin1String("short")) d.Sounds.Short.ShowLine = false;
                else if (w == QLatin1String("bad")) d.Sounds.Bad.ShowLine = false;
                else return false;
            }
            return true;
        });
        add("bad-number", [](const QString& v, SoundSetDesc& d) {
            return word<BadLinePolicy>(v, {{"stop", BadLinePolicy::Stop}, {"skip", BadLinePolicy::Skip}}, d.Sounds.BadNumber);
        });
        add("bad-line-category", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Sounds.BadNumberOpensCategory); });
        add("category-prefix", [](const QString& v, SoundSetDesc& d) { d.Sounds.CategoryPrefix = unquoted(v); return true; });
        add("line-break", [](const QString& v, SoundSetDesc& d) { return lineBreak(v, d.Sounds.Break); });
        add("kit-break", [](const QString& v, SoundSetDesc& d) { return lineBreak(v, d.KitBreak); });
        // The two words are independent: "end" stops the kit import at a short line, "hide-line"
        // drops the line from its message, and "end hide-line" does both. Both matter only with
        // kit-lines = fields.
        add("kit-short", [](const QString& v, SoundSetDesc& d) {
            for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) {
                if (w == QLatin1String("end")) d.KitShortEnds = true;
                else if (w == QLatin1String("hide-line")) d.KitShortHidesLine = true;
                else return false;
            }
            return true;
        });
        add("kit-name-whole", [](const QString& v, SoundSetDesc& d) { return yes(v, d.KitNameWhole); });

        add("drums", [](const QString& v, SoundSetDesc& d) { return drums(v, d.Names.Drums); });
        add("sound-keys", [](const QString& v, SoundSetDesc& d) { return keys(v, d.Names.SoundKeys); });
        add("kit-keys", [](const QString& v, SoundSetDesc& d) { return keys(v, d.Names.KitKeys); });
        // Read into a local first because the field is an optional: it must stay empty unless the
        // key is given, as empty means that DrumsChangeName matches by KitKeys.
        add("drums-change-keys", [](const QString& v, SoundSetDesc& d) {
            NameKeys k{};
            if (!keys(v, k)) return false;
            d.Names.DrumsChangeKeys = k;
            return true;
        });
        add("default-msb", nameInt(&NameRules::DefaultMsb));
        add("default-lsb", nameInt(&NameRules::DefaultLsb));
        add("default-program", nameInt(&NameRules::DefaultProgram));
        add("default-kit", [](const QString& v, SoundSetDesc& d) { d.Names.DefaultKitName = unquoted(v); return true; });
        add("drums-change-default", [](const QString& v, SoundSetDesc& d) { d.Names.DrumsChangeDefault = unquoted(v); return true; });
        add("fallback-msb", nameInt(&NameRules::FallbackMsb));
        add("fallback-lsb", nameInt(&NameRules::FallbackLsb));
        add("fallback-writes-bank", nameFlag(&NameRules::FallbackWritesBank));
        add("program-change-any-bank", nameFlag(&NameRules::ProgramChangeAnyBank));
        // Exactly two numbers, MSB then LSB, and both are set together, so a row never has a
        // fallback bank of its own for ProgramChangeName with one half missing.
        add("program-change-fallback", [](const QString& v, SoundSetDesc& d) {
            const auto n = numbers(v, 0, 127);
            if (!n || n->size() != 2) return false;
            d.Names.ChangeFallbackMsb = (*n)[0];
            d.Names.ChangeFallbackLsb = (*n)[1];
            return true;
        });
        add("program-change-fallback-empty", nameFlag(&NameRules::ChangeFallbackAnswersEmpty));
        add("unnamed-finds-nothing", nameFlag(&NameRules::UnnamedFindsNothing));
        add("first-of-program-decides", nameFlag(&NameRules::FirstOfProgramDecides));
        add("kit-repair-program-only", nameFlag(&NameRules::KitRepairProgramOnly));
        add("unknown-shows-values", nameFlag(&NameRules::UnknownShowsValues));
        add("drums-change-fallback", nameFlag(&NameRules::DrumsChangeFallback));
        add("sound-msbs", [](const QString& v, SoundSetDesc& d) {
            const auto n = numbers(v, 0, 127);
            if (n) d.Names.SoundMsbs = *n;
            return n.has_value();
        });
        // These strips become drum strips by their bank, in addition to those that the "drums" key
        // picks by row or drum part.
        add("kit-msbs", [](const QString& v, SoundSetDesc& d) {
            const auto n = numbers(v, 0, 127);
            if (n) d.Names.KitMsbs = *n;
            return n.has_value();
        });
        add("kit-bank-apart", nameInt(&NameRules::KitBankApart));
        add("kit-msb", nameInt(&NameRules::KitMsb));
        add("kit-lsb", nameInt(&NameRules::KitLsb));
        add("sound-msb", nameInt(&NameRules::SoundMsb));
        add("named-kit-program", nameInt(&NameRules::NamedKitProgram));
        add("named-kit-name", [](const QString& v, SoundSetDesc& d) { d.Names.NamedKitName = unquoted(v); return true; });
        add("lsb-zero-tries", nameInt(&NameRules::LsbZeroTries));
        add("msb0-tries", nameInt(&NameRules::Msb0Tries));
        add("apart-kit", nameUnknown(&NameRules::ApartKit));
        add("patch-kit", nameUnknown(&NameRules::PatchKit));
        add("drums-change-kit", nameUnknown(&NameRules::DrumsChangeKit));
        add("unknown-sound", nameUnknown(&NameRules::Sound));
        add("patch-sound", nameUnknown(&NameRules::PatchSound));
        add("patch-kit-names", [](const QString& v, SoundSetDesc& d) { return kitNames(v, d.Names.PatchKitNames); });
        add("drums-change-kit-names", [](const QString& v, SoundSetDesc& d) { return kitNames(v, d.Names.DrumsChangeKitNames); });

        // Not derived from "drums": a row that changes which strips the names treat as drum strips
        // must give this key as well, or the opener keeps Strip10OrDrumPart. The Ketron rows
        // differ here, as ketronRow copies the one into the other.
        add("opener-drums", [](const QString& v, SoundSetDesc& d) { return drums(v, d.Opener.Drums); });
        // Shares its field with "kit-caption-label" below; in a section with both keys, the setter
        // that runs last decides.
        add("kit-caption", [](const QString& v, SoundSetDesc& d) {
            if (v == QLatin1String("10")) d.Opener.KitChannel10 = true;
            else if (v == QLatin1String("label")) d.Opener.KitChannel10 = false;
            else return false;
            return true;
        });
        // One text for both languages, whereas "sound-heading" takes a German and an English one.
        add("kit-heading", [](const QString& v, SoundSetDesc& d) {
            d.Opener.KitHeadingDe = d.Opener.KitHeadingEn = unquoted(v);
            return true;
        });
        add("sound-heading", [](const QString& v, SoundSetDesc& d) {
            return twoTexts(v, d.Opener.SoundHeadingDe, d.Opener.SoundHeadingEn);
        });
        add("opener-kits", [](const QString& v, SoundSetDesc& d) {
            return word<KitFallback>(v,
                                     {{"none", KitFallback::None},
                                      {"program0", KitFallback::Program0},
                                      {"all0", KitFallback::All0},
                                      {"msb", KitFallback::Msb}},
                                     d.Opener.Kits);
        });
        // As with "drums-change-keys", the optional stays empty unless the key is given, and the
        // kit view then matches kits as the names do.
        add("opener-kit-keys", [](const QString& v, SoundSetDesc& d) {
            NameKeys k{};
            if (!keys(v, k)) return false;
            d.Opener.KitKeys = k;
            return true;
        });
        add("kit-fallback-msb", openerInt(&OpenerSpec::KitFallbackMsb));
        add("kit-fallback-lsb", openerInt(&OpenerSpec::KitFallbackLsb));
        add("kit-fallback-program", openerInt(&OpenerSpec::KitFallbackProgram));
        // The key asks the opposite of the field: yes means that the label's channel is named, so
        // KitChannel10 becomes false. The local takes the answer before it is turned round.
        add("kit-caption-label", [](const QString& v, SoundSetDesc& d) {
            bool label = false;
            if (!yes(v, label)) return false;
            d.Opener.KitChannel10 = !label;
            return true;
        });
        add("sound-fallback-msb0", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Opener.SoundFallbackMsb0); });
        add("sound-fallback-lsb0", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Opener.SoundFallbackLsb0); });

        add("writes-at-once", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Policy.WritesAtOnce); });
        add("find-by-name", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Policy.FindByName); });
        add("key-release-chooses", [](const QString& v, SoundSetDesc& d) { return yes(v, d.Policy.KeyReleaseChooses); });

        add("save-voices", flag(&SoundSetDesc::SaveVoices));
        add("label-menu-on-press", flag(&SoundSetDesc::MenuOnLabelPress));
        add("save-voices-label", [](const QString& v, SoundSetDesc& d) { return twoTexts(v, d.SaveVoicesDe, d.SaveVoicesEn); });
        add("sounds-label", text(&SoundSetDesc::SoundsLabel));
        add("first-note-hint", text(&SoundSetDesc::FirstNoteHintEn));
        // Reads the mode and the line count from one value, since ExactLines means nothing without
        // its count; "kit-accept" does the same for the user's kit file.
        add("accept", [](const QString& v, SoundSetDesc& d) { return accept(v, d.UserAccept, d.UserCount); });
        add("kit-accept", [](const QString& v, SoundSetDesc& d) { return accept(v, d.KitAccept, d.KitCount); });
        add("sort-setting", text(&SoundSetDesc::SortSetting));
        add("sound-list", text(&SoundSetDesc::SoundList));
        add("kit-list", text(&SoundSetDesc::KitList));
        add("user-kit-file", text(&SoundSetDesc::UserKitFile));
        add("more-kit-list", text(&SoundSetDesc::MoreKitList));
        add("more-kits-te200-only", flag(&SoundSetDesc::MoreKitsOnlyWithTe200));
        add("kit-rows", [](const QString& v, SoundSetDesc& d) {
            const auto n = numbers(v, 0, 10000);
            if (n) d.KitRows = *n;
            return n.has_value();
        });
        add("kit-row-texts", [](const QString& v, SoundSetDesc& d) {
            // "row text | row text": the row's number, a blank, the text it shows.
            for (const QString& part : v.split(u'|')) {
                const QString t = part.trimmed();
                // For "12 Power Kit" the blank is at 2, so the row is 12 and the text is "Power
                // Kit". Only the first blank separates; those in the text stay. Without a blank
                // the index is -1 and the part is refused, as is the empty part a trailing bar
                // leaves.
                const qsizetype blank = t.indexOf(u' ');
                const auto row = blank > 0 ? number(t.left(blank), 0, 10000) : std::nullopt;
                if (!row) return false;
                d.KitRowTexts.emplace_back(*row, t.mid(blank + 1));
            }
            return true;
        });
        add("form-width", [](const QString& v, SoundSetDesc& d) {
            const auto n = formWidth(v);
            if (n) d.FormWidth = *n;
            return n.has_value();
        });
        add("sounds-label-x", [](const QString& v, SoundSetDesc& d) {
            // The default of -1, which leaves the place to the window's layout, lies outside the
            // range and so holds only while the key is absent.
            const auto n = number(v, 0, 4000);
            if (n) d.SoundsLabelX = *n;
            return n.has_value();
        });
        add("save-tells-user", flag(&SoundSetDesc::SaveTellsUser));
        add("save-question-names-file", flag(&SoundSetDesc::SaveQuestionNamesFile));
        add("save-writes-table", flag(&SoundSetDesc::SaveWritesTable));
        add("save-writes-loaded-list", flag(&SoundSetDesc::SaveWritesLoadedList));
        add("note-lists", [](const QString& v, SoundSetDesc& d) {
            d.NoteLists.clear();
            // The names are split at blanks, so a note list whose name contains a blank cannot be
            // given here.
            for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) d.NoteLists.push_back(w);
            return true;
        });
        return t;
    }();
    return table;
}

// One section into a row; "" or what is wrong (and the line it is wrong on).
QString rowSection(const Section& section, SoundSetDesc& out, int& line)
{
    // `line` tells the caller where a fault is. It starts at the section's own line, which is the
    // right one when the code itself is bad.
    line = section.Line;
    // Everything is read into a local row with the defaults of SoundSetDesc.h; `out` is written
    // only at the very end, so a faulty section leaves it as it was.
    SoundSetDesc d;
    bool ok = false;
    d.Code = section.Name.toInt(&ok);
    if (!ok || !IsKnownSoundSet(d.Code)) return QStringLiteral("a section is a sound-set code");
    // The solo silences the other strips whether or not the player runs.
    d.Policy.SoloAtOnce = true;
    std::set<QString> seen;
    std::vector<ListColumn> cols;
    // 0 means "not given". The key accepts 1..16, so the marker cannot clash with a written value.
    int minFields = 0;
    QString import, kitMissing, kitBad;
    std::vector<More> mores;
    const QString fault = readKeys(
        section.Rows, 0, section.Rows.size(), seen, line,
        [&](const QString& key, const QString& v) {
            bool good = true;
            if (key == QLatin1String("columns")) good = columns(v, cols);
            else if (key == QLatin1String("min-fields")) {
                const auto n = number(v, 1, 16);
                good = n.has_value();
                minFields = n.value_or(0);
            } else if (key == QLatin1String("import")) import = unquoted(v);
            else if (key == QLatin1String("kit-import")) {
                // One part serves both kit messages; with two, the first is for a line without
                // notes and the second for a line whose head does not read.
                const QStringList p = parts(v);
                good = p.size() <= 2;
                kitMissing = p[0];
                kitBad = p.value(1, p[0]);
            } else if (key == QLatin1String("more")) good = more(v, mores);
            else {
                const auto it = setters().find(key);
                // Unknown is kept apart from Bad so that a misspelt key is not reported as a wrong
                // value. A key needs an entry in the table or a branch above, otherwise any file
                // using it is refused whole.
                if (it == setters().end()) return Taken::Unknown;
                good = it->second(v, d);
            }
            return good ? Taken::Yes : Taken::Bad;
        },
        // The only key that may stand more than once: one list each.
        {"more"});
    if (!fault.isEmpty()) return fault;
    // Reading the keys has moved `line`; a missing key has no line of its own, so it is reported
    // on the section's.
    line = section.Line;
    if (QString why = missingKey(seen, {"class", "caption", "file", "columns", "programs", "import", "kit-lines", "kit-import"}, d.Code);
        !why.isEmpty())
        return why;

    d.Sounds.Columns = cols;
    // Without min-fields a line must fill every column: five columns ask for five fields. A
    // smaller number lets the last columns be absent.
    d.Sounds.MinFields = minFields ? minFields : int(cols.size());
    d.Sounds.Tail = importTail(import, QStringLiteral("Sounds"));
    d.KitTailMissing = importTail(kitMissing, QStringLiteral("Drums"));
    d.KitTailBad = importTail(kitBad, QStringLiteral("Drums"));
    // Runs after the columns, the field count and the tail are set, because each further list
    // starts as a copy of the finished d.Sounds. Moved up, the copies would have no columns. In
    // this place the order of the keys in the section does not matter: a "sort" below a "more"
    // still reaches its list.
    for (const More& m : mores) {
        ListLayout l = d.Sounds;
        l.CategoryPrefix = m.CategoryPrefix;
        // Taken as it is written, while the row's own tail above is put together by importTail; a
        // "more" line must therefore give the whole ending of its message.
        l.Tail = m.Tail;
        // The row's "sound-names" rules belong to its own list. They are dropped from the copy,
        // and the only rule a further list can have is its own prefix, which is put before every
        // name.
        l.Names.clear();
        if (!m.NamePrefix.isEmpty()) l.Names = {NameRule{.On = Key::Always, .Values = {}, .At = Place::Prefix, .Text = m.NamePrefix}};
        d.More.push_back({m.List, l, m.Te200});
    }
    out = std::move(d);
    return {};
}

}  // namespace rowfile
}  // namespace

// Shared by the category and the Ketron rows, which differ only in the `read` they pass. The
// result is all or nothing: either every section has read and has a code of its own, or the vector
// is empty.
std::vector<SoundSetDesc> readRowFile(const QString& path, QString* error, const RowSectionReader& read)
{
    const SectionFile file = ReadSectionFile(path);
    std::vector<SoundSetDesc> rows;
    // A file that could not be read starts with its error as the fault, so the loop ends before
    // the first section and the same text reaches the caller.
    QString fault = file.Error;
    std::set<int> codes;
    for (const Section& s : file.Sections) {
        // The first fault ends the reading, so `error` names one fault at a time, and later
        // sections are not looked at.
        if (!fault.isEmpty()) break;
        SoundSetDesc d;
        // Preset to the section's line, so that a reader that returns a fault without touching
        // `line` still points at the right section.
        int line = s.Line;
        QString why = read(s, d, line);
        // The code is entered only after the section has read without a fault. insert().second is
        // false when the set already holds it, so the second of two equal sections is the one
        // reported.
        if (why.isEmpty() && !codes.insert(d.Code).second) why = QStringLiteral("code %1 given twice").arg(d.Code);
        if (!why.isEmpty()) fault = SectionFault(file.FileName, line, why);
        else rows.push_back(std::move(d));
    }
    // Drops the rows that were good before the fault as well: a half-read file would otherwise
    // look like one that simply has fewer sets.
    if (!fault.isEmpty()) rows.clear();
    // Written on success too, as an empty text, so a string the caller uses again does not keep an
    // old fault.
    if (error) *error = fault;
    return rows;
}

// appendRowFile in SoundSetDesc.cpp takes this function and readKetronRows by address, so the two
// must keep the same signature.
std::vector<SoundSetDesc> readSoundSetRows(const QString& path, QString* error)
{
    return readRowFile(path, error, rowfile::rowSection);
}

}  // namespace vlx
