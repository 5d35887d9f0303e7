/*
 * Reads the text file that describes the effect models and answers look-ups by sound-set code or
 * model id from the result. The text is first split into sections, one for each model; the parser
 * then opens a description, lets one handler per key fill it in, and checks it for missing keys
 * before keeping it. A fault in any line is thrown as a message, caught in one place and returned
 * with its line number, and no models are returned with it. The look-ups share one table that is
 * loaded at the first call and kept until the program ends, so the pointers they return stay
 * valid.
 */
#include "core/EffectModelTable.h"

#include "core/FileRead.h"
#include "core/SectionFile.h"
#include "core/ShippedData.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace vlx {

namespace {

// A section name must match one of these words exactly, upper and lower case included. A model
// needs its entry here before the file can describe it.
const std::pair<const char*, EffectModelId> kModelIds[] = {
    {"Tyros1", EffectModelId::Tyros1},   {"MotifES", EffectModelId::MotifES},   {"Tyros2", EffectModelId::Tyros2},
    {"PSRS900", EffectModelId::PSRS900}, {"MotifXS", EffectModelId::MotifXS},   {"Tyros3", EffectModelId::Tyros3},
    {"PSRS910", EffectModelId::PSRS910}, {"Tyros4", EffectModelId::Tyros4},     {"MotifXF", EffectModelId::MotifXF},
    {"PSRS950", EffectModelId::PSRS950}, {"KorgPa", EffectModelId::KorgPa},     {"KorgMP10", EffectModelId::KorgMP10},
    {"Integra7", EffectModelId::Integra7}, {"Tyros5", EffectModelId::Tyros5},   {"PSRS970", EffectModelId::PSRS970},
    {"Genos", EffectModelId::Genos},     {"PSRSX900", EffectModelId::PSRSX900},
};

// These are the words of the "windows" key. The message for a wrong word lists them in this order.
const std::pair<const char*, EffectWindowKind> kWindowKinds[] = {
    {"chorus", EffectWindowKind::Chorus},
    {"reverb", EffectWindowKind::Reverb},
    {"variation", EffectWindowKind::Variation},
    {"insertion", EffectWindowKind::Insertion},
    {"multi-part", EffectWindowKind::MultiPart},
    {"master-eq", EffectWindowKind::MasterEQ},
    {"master-effect", EffectWindowKind::MasterEffect},
    {"vocal-harmony", EffectWindowKind::VocalHarmony},
    {"vocal-effect", EffectWindowKind::VocalEffect},
    {"korg-part-eq", EffectWindowKind::KorgPartEQ},
    {"integra7-part-eq", EffectWindowKind::Integra7PartEQ},
};

// Returns nothing for an unknown word, so that the caller can word its own message; wordIn() is
// the variant that refuses at once.
template <typename E, size_t N>
std::optional<E> lookupWord(const std::pair<const char*, E> (&table)[N], const QString& wordIn)
{
    for (const auto& [name, value] : table)
        if (wordIn == QLatin1String(name)) return value;
    return std::nullopt;
}

// Thrown inside the parser with the message of one faulty line.
struct ModelFileFault {
    QString Text;
};

// Only the message is thrown; run() adds the file name and the line. Because the function never
// returns, the helpers below can end with it on a path that has no value to give.
[[noreturn]] void refuse(const QString& text) { throw ModelFileFault{text}; }

QString quotedText(const QString& s) { return u'"' + s + u'"'; }

// Both limits are allowed values. Empty text, trailing letters and a number too large for an int
// all fail in toInt and get the same message as a value out of range.
int numberIn(const QString& v, int lo, int hi)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < lo || n > hi)
        refuse(QStringLiteral("%1 is not a number from %2 to %3").arg(quotedText(v)).arg(lo).arg(hi));
    return n;
}

std::pair<int, int> rangeIn(const QString& v)
{
    // Exactly two parts are needed, so a negative end cannot slip in: "-1-3" splits into three.
    // Equal ends are fine, and "4-4" is a range of one.
    const QStringList ends = v.split(u'-');
    if (ends.size() != 2) refuse(quotedText(v) + QStringLiteral(" is not a range a-b"));
    const int a = numberIn(ends[0].trimmed(), 0, 127);
    const int b = numberIn(ends[1].trimmed(), 0, 127);
    if (b < a) refuse(quotedText(v) + QStringLiteral(" ends before it starts"));
    return {a, b};
}

bool yesNoIn(const QString& v)
{
    if (v == QLatin1String("yes")) return true;
    if (v == QLatin1String("no")) return false;
    refuse(quotedText(v) + QStringLiteral(" is neither yes nor no"));
}

template <typename E, size_t N>
E wordIn(const std::pair<const char*, E> (&table)[N], const QString& v)
{
    if (auto e = lookupWord(table, v)) return *e;
    // The message takes its list of words from the table, so a new entry shows up there without
    // further work.
    QStringList allowed;
    for (const auto& entry : table) allowed << QLatin1String(entry.first);
    refuse(quotedText(v) + QStringLiteral(" is not one of ") + allowed.join(QStringLiteral(", ")));
}

QStringList itemsIn(const QString& v)
{
    // The result holds at least one item and no empty one, since even an empty text splits into
    // one part, which is refused. Callers rely on this when they take the first word of an item
    // without a check.
    QStringList out;
    for (const QString& part : v.split(u',')) {
        const QString t = part.trimmed();
        if (t.isEmpty()) refuse(QStringLiteral("an empty item in ") + quotedText(v));
        out << t;
    }
    return out;
}

// One slot word list: "insertion 2-6", "master-eq if-master-eq", "integra7-part-eq 1".
void addWindowSlots(std::vector<EffectWindowSlot>& out, const QString& item)
{
    const QStringList words = item.split(u' ', Qt::SkipEmptyParts);
    const EffectWindowKind kind = wordIn(kWindowKinds, words[0]);
    // Without a number the window gets one slot with number 0. "insertion 2-6" gives five slots, 2
    // to 6, and "insertion 3" gives one.
    int first = 0, last = 0;
    bool masterEq = false, vocal = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        // The words after the kind may come in any order, and a flag applies to every slot of the
        // item. If an item has two numbers or ranges, the last one counts.
        if (w == QLatin1String("if-master-eq")) masterEq = true;
        else if (w == QLatin1String("if-vocal")) vocal = true;
        else if (w.contains(u'-')) std::tie(first, last) = rangeIn(w);
        else first = last = numberIn(w, 0, 127);
    }
    for (int dsp = first; dsp <= last; ++dsp) out.push_back({kind, dsp, masterEq, vocal});
}

// Holds the description being built and what has been seen so far: the keys of the current
// section, and the model ids and codes of the whole text. The ids and codes are never cleared, so
// an object serves for one run only.
class ModelFileParser {
public:
    explicit ModelFileParser(const QString& fileName) : m_file(fileName) {}

    EffectModelsRead run(const QByteArray& text)
    {
        EffectModelsRead r;
        // A fault in the section layout itself comes back with its message already complete, so it
        // is passed on as it is.
        const SectionFile file = ParseSections(text, m_file, KeyValueFileOptions(QStringLiteral("a value before the first [model]")));
        if (!file.ok()) {
            r.Error = file.Error;
            return r;
        }
        int lineNo = 0;
        try {
            for (const Section& s : file.Sections) {
                // The line number is kept up to date before each step that can refuse, because the
                // handler at the end uses it to say where the fault is.
                lineNo = s.Line;
                section(s.Name);
                m_start = s.Line;
                for (const SectionRow& row : s.Rows) {
                    lineNo = row.Line;
                    const QString& key = row.Key;
                    if (row.Value.isEmpty()) refuse(QStringLiteral("key ") + quotedText(key) + QStringLiteral(" has no value"));
                    // The set does two jobs: it finds a key given twice, and finish() looks in it
                    // for keys that are missing or need each other.
                    if (!m_seen.insert(key).second) refuse(QStringLiteral("key ") + quotedText(key) + QStringLiteral(" given twice"));
                    apply(key, row.Value);
                }
                finish(r.Models, lineNo);
            }
        } catch (const ModelFileFault& f) {
            // Models that were read before the fault are dropped too, so a caller gets either the
            // whole table or none of it.
            r.Models.clear();
            r.Error = SectionFault(m_file, lineNo, f.Text);
            return r;
        }
        // A text without any section is a fault as well. No single line is to blame, so the line
        // number is 0.
        if (r.Models.empty()) r.Error = SectionFault(m_file, 0, QStringLiteral("no model"));
        return r;
    }

private:
    void section(const QString& id)
    {
        const auto known = lookupWord(kModelIds, id);
        if (!known) refuse(QStringLiteral("unknown model ") + quotedText(id));
        // The ids are collected over the whole text, so a second section for the same model is
        // refused wherever it stands.
        if (!m_ids.insert(int(*known)).second) refuse(QStringLiteral("model ") + quotedText(id) + QStringLiteral(" given twice"));
        // Starts from a fresh description, since the last one was moved into the result and no
        // value of it may carry over to this model.
        m_cur = EffectModelDesc{};
        m_cur.Id = *known;
        m_seen.clear();
        m_open = true;
    }

    void apply(const QString& key, const QString& v)
    {
        EffectModelDesc& d = m_cur;
        using Handler = std::function<void()>;
        // The table is built anew for each row because its handlers refer to this row's value and
        // to the current description; it could not be made static as it stands. Only the handler
        // of the given key runs. A new key needs an entry here, and one in finish() as well if
        // every model must have it or if it depends on another key.
        const std::map<QString, Handler> handlers = {
            {QStringLiteral("codes"),
             [&] {
                 for (const QString& c : itemsIn(v)) {
                     const int code = numberIn(c, 0, 255);
                     // The codes are collected over all models, so each code leads to one model at
                     // most and the index by code has no conflicts. A code repeated within one
                     // model is refused with the same message.
                     if (!m_codes.insert(code).second) refuse(QStringLiteral("code %1 belongs to two models").arg(code));
                     d.Codes.push_back(uint8_t(code));
                 }
             }},
            {QStringLiteral("name"), [&] { d.Name = v; }},
            {QStringLiteral("prefix"), [&] { d.Prefix = v; }},
            {QStringLiteral("settings"),
             [&] {
                 static const std::pair<const char*, EffectFamilySwitch> k[] = {{"yamaha", EffectFamilySwitch::Yamaha},
                                                                                {"motif", EffectFamilySwitch::Motif},
                                                                                {"korg", EffectFamilySwitch::Korg},
                                                                                {"none", EffectFamilySwitch::None}};
                 d.Switch = wordIn(k, v);
             }},
            {QStringLiteral("windows"),
             [&] {
                 for (const QString& item : itemsIn(v)) addWindowSlots(d.Windows, item);
             }},
            {QStringLiteral("thru"), [&] { d.ThruIndex = numberIn(v, 0, 1023); }},
            {QStringLiteral("insertions"), [&] { std::tie(d.InsFirst, d.InsLast) = rangeIn(v); }},
            {QStringLiteral("part-insertions"), [&] { d.Motif = yesNoIn(v); }},
            {QStringLiteral("follows"),
             [&] {
                 std::tie(d.FollowFirst, d.FollowLast) = rangeIn(v);
                 // The flag is set apart from the two ends, because a range such as 0-0 is a valid
                 // value and must still count as given.
                 d.FollowsParts = true;
             }},
            {QStringLiteral("moves-insertions"), [&] { d.MovesInsertions = yesNoIn(v); }},
            {QStringLiteral("insertion-buttons"), [&] { d.InsertionButtons = numberIn(v, 0, 32); }},
            {QStringLiteral("copies"),
             [&] {
                 for (const QString& c : itemsIn(v)) {
                     if (c == QLatin1String("master-eq")) d.CopiesMasterEq = true;
                     else if (c == QLatin1String("vocal-harmony")) d.CopiesVocal = true;
                     else refuse(quotedText(c) + QStringLiteral(" is not one of master-eq, vocal-harmony"));
                 }
             }},
            {QStringLiteral("part-off-on-reset"), [&] { d.PartOffOnReset = yesNoIn(v); }},
            {QStringLiteral("bar"), [&] { d.BarMax = numberIn(v, 0, 1000); }},
            {QStringLiteral("bar-master-eq"), [&] { d.BarPlusMasterEq = numberIn(v, 0, 1000); }},
            {QStringLiteral("bar-vocal"), [&] { d.BarPlusVocal = numberIn(v, 0, 1000); }},
            {QStringLiteral("bar-refresh"),
             [&] {
                 static const std::pair<const char*, EffectBarRefresh> k[] = {
                     {"none", EffectBarRefresh::None}, {"repaint", EffectBarRefresh::Repaint}, {"events", EffectBarRefresh::Events}};
                 d.Refresh = wordIn(k, v);
             }},
            {QStringLiteral("bar-steps-first"), [&] { d.BarStepsFirst = yesNoIn(v); }},
            {QStringLiteral("track"), [&] { d.Track = v; }},
            {QStringLiteral("track-listed"), [&] { d.TrackListed = yesNoIn(v); }},
            {QStringLiteral("family"),
             [&] {
                 static const std::pair<const char*, EffectHeaderFamily> k[] = {{"XG", EffectHeaderFamily::XG},
                                                                                {"Motif", EffectHeaderFamily::Motif}};
                 d.Family = wordIn(k, v);
             }},
            {QStringLiteral("save-tags"),
             [&] {
                 const QStringList t = itemsIn(v);
                 // The count is checked before the loop takes three items by index. Their order in
                 // the file is the order in SaveTags.
                 if (t.size() != 3) refuse(QStringLiteral("save-tags needs three names"));
                 for (int i = 0; i < 3; ++i) d.SaveTags[size_t(i)] = t[i];
             }},
            {QStringLiteral("organ-flutes"), [&] { d.OrganFlutes = yesNoIn(v); }},
            {QStringLiteral("vocal-switches"),
             [&] {
                 static const std::pair<const char*, VocalSwitchMerge> k[] = {
                     {"every-writer", VocalSwitchMerge::EveryWriter}, {"format-0", VocalSwitchMerge::FormatZeroOnly}};
                 d.VocalSwitches = wordIn(k, v);
             }},
            {QStringLiteral("panel"),
             [&] {
                 static const std::pair<const char*, EffectPanelKind> k[] = {
                     {"yamaha", EffectPanelKind::Yamaha}, {"motif", EffectPanelKind::Motif}, {"genos", EffectPanelKind::Genos}};
                 d.Panel = wordIn(k, v);
             }},
            {QStringLiteral("panel-width"), [&] { d.PanelWidth = numberIn(v, 1, 1000); }},
            {QStringLiteral("panel-dsp5-hidden"), [&] { d.PanelDsp5Hidden = yesNoIn(v); }},
            {QStringLiteral("track-name"), [&] { d.TrackName = v; }},
            {QStringLiteral("layout"),
             [&] {
                 for (const QString& item : itemsIn(v)) {
                     const QStringList words = item.split(u' ', Qt::SkipEmptyParts);
                     // The kind is stored as text and not checked against a list here. "insertion
                     // 1-5" sets First to 1 and Last to 5, "insertion 3" sets both to 3, and a
                     // kind alone leaves their defaults.
                     if (words.size() > 2) refuse(quotedText(item) + QStringLiteral(" is not \"kind\" or \"kind a-b\""));
                     EffectModelDesc::LayoutItem li{words[0]};
                     if (words.size() == 2) {
                         if (words[1].contains(u'-')) std::tie(li.First, li.Last) = rangeIn(words[1]);
                         else li.First = li.Last = numberIn(words[1], 0, 127);
                     }
                     d.Layout.push_back(li);
                 }
             }},
            {QStringLiteral("two-byte-types"),
             [&] {
                 // "a-b" or "n", optionally "lsb<N": only types of those MSBs whose LSB is below N.
                 for (const QString& whole : itemsIn(v)) {
                     // Each item adds one entry to TwoByteTypes and one to TwoByteLsbBelow, so the
                     // two lists always have the same length and belong together by index. "64-66
                     // lsb<16" adds the range 64 to 66 and the limit 16; "70" adds 70 to 70 and
                     // the limit 128.
                     const QStringList words = whole.split(u' ', Qt::SkipEmptyParts);
                     if (words.isEmpty() || words.size() > 2) refuse(quotedText(whole) + QStringLiteral(" is not \"a-b [lsb<N]\""));
                     const QString& item = words[0];
                     if (item.contains(u'-')) d.TwoByteTypes.push_back(rangeIn(item));
                     else {
                         const int n = numberIn(item, 0, 127);
                         d.TwoByteTypes.push_back({n, n});
                     }
                     // An LSB goes up to 127, so a limit of 128 lets every one through when the
                     // item names none.
                     int below = 128;
                     if (words.size() == 2) {
                         // The limit is one word: with a space after the sign the item would have
                         // three words and be refused above.
                         if (!words[1].startsWith(QLatin1String("lsb<"))) refuse(quotedText(words[1]) + QStringLiteral(" is not \"lsb<N\""));
                         below = numberIn(words[1].mid(4), 1, 128);
                     }
                     d.TwoByteLsbBelow.push_back(below);
                 }
             }},
            {QStringLiteral("scan-ignored-tracks"), [&] { d.ScanIgnoredTracks = yesNoIn(v); }},
            {QStringLiteral("scan-last-event"),
             [&] {
                 static const std::pair<const char*, EffectModelDesc::LastEventScan> k[] = {
                     {"always", EffectModelDesc::LastEventScan::Always},
                     {"alone", EffectModelDesc::LastEventScan::Alone},
                     {"never", EffectModelDesc::LastEventScan::Never}};
                 d.ScanLastEvent = wordIn(k, v);
             }},
            {QStringLiteral("resets"),
             [&] {
                 for (const QString& item : itemsIn(v)) {
                     if (item != QLatin1String("reverb") && item != QLatin1String("chorus") &&
                         item != QLatin1String("variation") && item != QLatin1String("insertion"))
                         refuse(quotedText(item) + QStringLiteral(" is not one of reverb, chorus, variation, insertion"));
                     // The blocks are kept in the order in which the file lists them.
                     d.ResetOrder.push_back(item);
                 }
             }},
            {QStringLiteral("header-tail"),
             [&] {
                 for (const QString& w : v.split(u' ', Qt::SkipEmptyParts)) {
                     bool ok = false;
                     const int b = w.toInt(&ok, 16);
                     // The length test keeps out forms such as "0x10", which toInt accepts in base
                     // 16. "10 4C" adds the two bytes 0x10 and 0x4C.
                     if (!ok || w.size() > 2 || b < 0 || b > 0x7F) refuse(quotedText(w) + QStringLiteral(" is not a hex byte 00..7F"));
                     d.HeaderTail.append(char(b));
                 }
             }},
            {QStringLiteral("reset-tick"), [&] { d.ResetTick = numberIn(v, 0, 1000000); }},
            {QStringLiteral("marks-taken-types"), [&] { d.MarksTakenTypes = yesNoIn(v); }},
            {QStringLiteral("user-slots"), [&] { d.UserSlotBlocks = editorBlocksIn(v, false, true); }},
            {QStringLiteral("user-slot-key"), [&] { d.UserSlotKey = v; }},
            {QStringLiteral("user-slot-no-effect-ends"), [&] { d.NoEffectSlotEnds = editorBlocksIn(v, false); }},
            {QStringLiteral("block-export"), [&] { d.ExportBlocks = editorBlocksIn(v, true); }},
            {QStringLiteral("variation-export-below"), [&] { d.VariationExportBelow = numberIn(v, 1, 1000); }},
            {QStringLiteral("load-mic"),
             [&] {
                 for (const QString& item : itemsIn(v)) {
                     if (item == QLatin1String("variation")) d.LoadMicVariation = true;
                     else if (item == QLatin1String("insertion")) d.LoadMicInsertion = true;
                     else refuse(quotedText(item) + QStringLiteral(" is not one of variation, insertion"));
                 }
             }},
            {QStringLiteral("load-parts"),
             [&] {
                 for (const QString& item : itemsIn(v)) d.LoadKeyboardParts.push_back(item);
             }},
            {QStringLiteral("mic-move"),
             [&] {
                 // This is a pair and not a range, so rangeIn() does not fit: the first number may
                 // be the larger one, and both run from 1 to 16. "5-1" moves from 5 to 1.
                 const QStringList ab = v.split(u'-');
                 if (ab.size() != 2) refuse(quotedText(v) + QStringLiteral(" is not a pair of blocks a-b"));
                 d.MicMoveFrom = numberIn(ab.value(0).trimmed(), 1, 16);
                 d.MicMoveTo = numberIn(ab.value(1).trimmed(), 1, 16);
             }},
            {QStringLiteral("master-eq-presets"),
             [&] {
                 for (const QString& item : itemsIn(v)) d.MasterEqPresets.push_back(item);
             }},
            {QStringLiteral("master-eq-bands"), [&] { d.MasterEqBands = numberIn(v, 1, 32); }},
            {QStringLiteral("master-eq-type-on"),
             [&] {
                 const QStringList w = v.split(u' ', Qt::SkipEmptyParts);
                 // The number of "some-off" starts at 1, so the 0 stored for "none-on" cannot be
                 // confused with it.
                 if (w.size() == 1 && w[0] == QLatin1String("none-on")) d.MasterEqFlatCheck = 0;
                 else if (w.size() == 2 && w[0] == QLatin1String("some-off")) d.MasterEqFlatCheck = numberIn(w[1], 1, 32);
                 else refuse(quotedText(v) + QStringLiteral(" is not none-on or some-off N"));
             }},
            {QStringLiteral("insertion-title"), [&] { d.InsertionTitle = v; }},
            {QStringLiteral("mic-part"),
             [&] {
                 const QStringList w = v.split(u' ', Qt::SkipEmptyParts);
                 // "all" sets only its own flag. "5" stores block 5 with MicOnly off, and "5 only"
                 // stores the same block with MicOnly on.
                 if (w.size() == 1 && w[0] == QLatin1String("all")) d.MicAllBlocks = true;
                 else if (w.size() == 1 || (w.size() == 2 && w[1] == QLatin1String("only"))) {
                     d.MicBlock = numberIn(w[0], 0, 127);
                     d.MicOnly = w.size() == 2;
                 } else refuse(quotedText(v) + QStringLiteral(" is not all, N or N only"));
             }},
            {QStringLiteral("places-key"), [&] { d.PlacesKey = v; }},
            {QStringLiteral("part-eq-follows-strip"), [&] { d.PartEqFollowsStrip = yesNoIn(v); }},
            {QStringLiteral("master-eq-outlives-panel"), [&] { d.MasterEqOutlivesPanel = yesNoIn(v); }},
            {QStringLiteral("motif-rack"),
             [&] {
                 static const std::pair<const char*, MotifRack> k[] = {{"XS", MotifRack::XS}, {"XF", MotifRack::XF}};
                 d.Rack = wordIn(k, v);
             }},
            {QStringLiteral("yamaha-panel-vocal"), [&] { d.YamahaPanelVocal = yesNoIn(v); }},
            {QStringLiteral("generic-two-byte-types"), [&] { d.GenericTwoByteTypes = yesNoIn(v); }},
            {QStringLiteral("audio-outputs"),
             [&] {
                 static const std::pair<const char*, MotifAudioOutputs> k[] = {
                     {"numbered", MotifAudioOutputs::Numbered}, {"left-right", MotifAudioOutputs::LeftRight}};
                 d.AudioOutputs = wordIn(k, v);
             }},
            {QStringLiteral("offers-auto-master-eq"), [&] { d.OffersAutoMasterEq = yesNoIn(v); }},
        };
        const auto h = handlers.find(key);
        // An unknown key is a fault and not skipped, so a misspelt key is reported with its line.
        if (h == handlers.end()) refuse(QStringLiteral("unknown key ") + quotedText(key));
        h->second();
    }

    // "chorus", "reverb" (and, with `dspBlocks`, "variation", "insertion"),
    // comma-separated: the blocks a block editor serves.
    static std::vector<QString> editorBlocksIn(const QString& v, bool dspBlocks, bool masterEffect = false)
    {
        std::vector<QString> out;
        for (const QString& item : itemsIn(v)) {
            // The two flags widen the basic choice of chorus and reverb: the "block-export" key
            // also takes variation and insertion, "user-slots" also takes master-effect, and
            // "user-slot-no-effect-ends" takes neither.
            const bool dsp = item == QLatin1String("variation") || item == QLatin1String("insertion");
            if (masterEffect && item == QLatin1String("master-effect")) {
                out.push_back(item);
                continue;
            }
            if (item != QLatin1String("chorus") && item != QLatin1String("reverb") && !(dspBlocks && dsp))
                refuse(quotedText(item) + (dspBlocks ? QStringLiteral(" is not one of chorus, reverb, variation, insertion")
                                                     : QStringLiteral(" is not one of chorus, reverb")));
            out.push_back(item);
        }
        return out;
    }

    // Checks the section just read and keeps it.
    void finish(std::vector<EffectModelDesc>& out, int& lineNo)
    {
        if (!m_open) return;
        // The line number belongs to run() and is passed by reference, so changing it here changes
        // the line a refusal reports. It is put back once all checks have passed.
        const int at = lineNo;
        lineNo = m_start;  // a missing key is the section's fault
        for (const char* key : {"codes", "name", "prefix", "settings", "windows"})
            if (!m_seen.count(QLatin1String(key))) refuse(QStringLiteral("model without ") + quotedText(QLatin1String(key)));
        // The three keys must all be there or all be missing: each of the other two is compared
        // with "track", so a model with "family" but no "track" is refused, and so is the reverse.
        const bool track = m_seen.count(QStringLiteral("track")) > 0;
        for (const char* key : {"family", "save-tags"})
            if (track != (m_seen.count(QLatin1String(key)) > 0))
                refuse(QStringLiteral("\"track\", \"family\" and \"save-tags\" go together"));
        // A layout needs both other keys; either of them may still be given without a layout.
        if (m_seen.count(QStringLiteral("layout")) && !(track && m_seen.count(QStringLiteral("track-name"))))
            refuse(QStringLiteral("\"layout\" needs \"track\" and \"track-name\""));
        // A set holds a key once or not at all, so comparing the two counts compares presence.
        if (m_seen.count(QStringLiteral("user-slots")) != m_seen.count(QStringLiteral("user-slot-key")))
            refuse(QStringLiteral("\"user-slots\" and \"user-slot-key\" go together"));
        lineNo = at;
        // The description is empty or unspecified after the move; section() replaces it before the
        // next row is applied.
        out.push_back(std::move(m_cur));
        m_open = false;
    }

    QString m_file;
    EffectModelDesc m_cur{};
    bool m_open = false;
    int m_start = 0;
    std::set<QString> m_seen;
    std::set<int> m_ids;
    std::set<int> m_codes;
};

struct LoadedModels {
    EffectModelsRead Read;
    std::array<int, 256> ByCode{};  // index into Read.Models; -1 none
};

const LoadedModels& loadedModels()
{
    // The file is read once, at the first look-up, and the language makes that safe when several
    // threads come first together. Changes to the file show only after a restart.
    static const LoadedModels table = [] {
        LoadedModels l;
        // The default of 0 would be a valid index and lead every unlisted code to the first model.
        l.ByCode.fill(-1);
        l.Read = ReadEffectModels(EffectModelsPath());
        // After a failed read the list is empty, the loop does nothing, and every code stays
        // without a model.
        for (size_t i = 0; i < l.Read.Models.size(); ++i)
            for (uint8_t c : l.Read.Models[i].Codes) l.ByCode[c] = int(i);
        return l;
    }();
    return table;
}

}  // namespace

// Each call gets its own parser, so ids and codes of one text never clash with those of another.
EffectModelsRead ParseEffectModels(const QByteArray& text, const QString& fileName) { return ModelFileParser(fileName).run(text); }

EffectModelsRead ReadEffectModels(const QString& path)
{
    QByteArray bytes;
    if (const FileReadResult read = ReadFileBytes(path, bytes); !read.ok()) {
        EffectModelsRead r;
        // A file that cannot be read is reported with its full path, while faults in its text
        // carry the file name alone.
        r.Error = path + QStringLiteral(": ") + FileReadReason(read, false);
        return r;
    }
    return ParseEffectModels(bytes, QFileInfo(path).fileName());
}

QString EffectModelsPath() { return shippedDataDir() + QStringLiteral("/effects/models.txt"); }

// Empty when the file could not be read or has a fault; EffectModelsError() then holds the reason.
const std::vector<EffectModelDesc>& EffectModels() { return loadedModels().Read.Models; }

QString EffectModelsError() { return loadedModels().Read.Error; }

const EffectModelDesc* EffectModel(int code)
{
    // The range is checked before the code is used as an index, so any int may be passed. Codes
    // that no model lists give null as well.
    if (code < 0 || code > 255) return nullptr;
    const LoadedModels& l = loadedModels();
    const int i = l.ByCode[size_t(code)];
    return i < 0 ? nullptr : &l.Read.Models[size_t(i)];
}

const EffectModelDesc* EffectModelOf(EffectModelId id)
{
    // Each id occurs at most once in the table, so the first match is the only one. Null means
    // that the file has no section for this model or could not be used.
    for (const EffectModelDesc& m : EffectModels())
        if (m.Id == id) return &m;
    return nullptr;
}

bool HasXgEffectTrack(int code)
{
    const EffectModelDesc* m = EffectModel(code);
    // A code without a model gives false, so callers need not check for one first.
    return m && m->Family == EffectHeaderFamily::XG;
}

bool HasMotifEffectTrack(int code)
{
    const EffectModelDesc* m = EffectModel(code);
    return m && m->Family == EffectHeaderFamily::Motif;
}

}  // namespace vlx
