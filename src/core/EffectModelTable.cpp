#include "core/EffectModelTable.h"

#include "core/ShippedData.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace vlx {

namespace {

const std::pair<const char*, EffectModelId> kIds[] = {
    {"Tyros1", EffectModelId::Tyros1},   {"MotifES", EffectModelId::MotifES},   {"Tyros2", EffectModelId::Tyros2},
    {"PSRS900", EffectModelId::PSRS900}, {"MotifXS", EffectModelId::MotifXS},   {"Tyros3", EffectModelId::Tyros3},
    {"PSRS910", EffectModelId::PSRS910}, {"Tyros4", EffectModelId::Tyros4},     {"MotifXF", EffectModelId::MotifXF},
    {"PSRS950", EffectModelId::PSRS950}, {"KorgPa", EffectModelId::KorgPa},     {"KorgMP10", EffectModelId::KorgMP10},
    {"Integra7", EffectModelId::Integra7}, {"Tyros5", EffectModelId::Tyros5},   {"PSRS970", EffectModelId::PSRS970},
    {"Genos", EffectModelId::Genos},     {"PSRSX900", EffectModelId::PSRSX900},
};

const std::pair<const char*, EffectWindowKind> kKinds[] = {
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

template <typename E, size_t N>
std::optional<E> lookup(const std::pair<const char*, E> (&table)[N], const QString& word)
{
    for (const auto& [name, value] : table)
        if (word == QLatin1String(name)) return value;
    return std::nullopt;
}

// Thrown inside the parser with the message of one faulty line.
struct Fault {
    QString Text;
};

[[noreturn]] void fail(const QString& text) { throw Fault{text}; }

QString quoted(const QString& s) { return u'"' + s + u'"'; }

int number(const QString& v, int lo, int hi)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < lo || n > hi)
        fail(QStringLiteral("%1 is not a number from %2 to %3").arg(quoted(v)).arg(lo).arg(hi));
    return n;
}

std::pair<int, int> range(const QString& v)
{
    const QStringList ends = v.split(u'-');
    if (ends.size() != 2) fail(quoted(v) + QStringLiteral(" is not a range a-b"));
    const int a = number(ends[0].trimmed(), 0, 127);
    const int b = number(ends[1].trimmed(), 0, 127);
    if (b < a) fail(quoted(v) + QStringLiteral(" ends before it starts"));
    return {a, b};
}

bool yesNo(const QString& v)
{
    if (v == QLatin1String("yes")) return true;
    if (v == QLatin1String("no")) return false;
    fail(quoted(v) + QStringLiteral(" is neither yes nor no"));
}

template <typename E, size_t N>
E word(const std::pair<const char*, E> (&table)[N], const QString& v)
{
    if (auto e = lookup(table, v)) return *e;
    QStringList allowed;
    for (const auto& entry : table) allowed << QLatin1String(entry.first);
    fail(quoted(v) + QStringLiteral(" is not one of ") + allowed.join(QStringLiteral(", ")));
}

QStringList items(const QString& v)
{
    QStringList out;
    for (const QString& part : v.split(u',')) {
        const QString t = part.trimmed();
        if (t.isEmpty()) fail(QStringLiteral("an empty item in ") + quoted(v));
        out << t;
    }
    return out;
}

// One slot word list: "insertion 2-6", "master-eq if-master-eq", "integra7-part-eq 1".
void addSlots(std::vector<EffectWindowSlot>& out, const QString& item)
{
    const QStringList words = item.split(u' ', Qt::SkipEmptyParts);
    const EffectWindowKind kind = word(kKinds, words[0]);
    int first = 0, last = 0;
    bool masterEq = false, vocal = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("if-master-eq")) masterEq = true;
        else if (w == QLatin1String("if-vocal")) vocal = true;
        else if (w.contains(u'-')) std::tie(first, last) = range(w);
        else first = last = number(w, 0, 127);
    }
    for (int dsp = first; dsp <= last; ++dsp) out.push_back({kind, dsp, masterEq, vocal});
}

class Parser {
public:
    explicit Parser(const QString& fileName) : m_file(fileName) {}

    EffectModelsRead run(const QByteArray& text)
    {
        EffectModelsRead r;
        const QStringList lines = QString::fromUtf8(text).split(u'\n');
        int lineNo = 0;
        try {
            for (const QString& raw : lines) {
                ++lineNo;
                const QString line = raw.trimmed();
                if (line.isEmpty() || line.startsWith(u'#')) continue;
                if (line.startsWith(u'[')) {
                    finish(r.Models, lineNo);
                    section(line);
                    m_start = lineNo;
                    continue;
                }
                const qsizetype eq = line.indexOf(u'=');
                if (eq < 0) fail(QStringLiteral("a line without \"key = value\""));
                if (!m_open) fail(QStringLiteral("a value before the first [model]"));
                const QString key = line.left(eq).trimmed();
                const QString value = line.mid(eq + 1).trimmed();
                if (value.isEmpty()) fail(QStringLiteral("key ") + quoted(key) + QStringLiteral(" has no value"));
                if (!m_seen.insert(key).second) fail(QStringLiteral("key ") + quoted(key) + QStringLiteral(" given twice"));
                apply(key, value);
            }
            finish(r.Models, lineNo);
        } catch (const Fault& f) {
            r.Models.clear();
            r.Error = m_file + QStringLiteral(", line ") + QString::number(lineNo) + QStringLiteral(": ") + f.Text;
            return r;
        }
        if (r.Models.empty()) r.Error = m_file + QStringLiteral(": no model");
        return r;
    }

private:
    void section(const QString& line)
    {
        if (!line.endsWith(u']')) fail(QStringLiteral("a section name without \"]\""));
        const QString id = line.mid(1, line.size() - 2).trimmed();
        const auto known = lookup(kIds, id);
        if (!known) fail(QStringLiteral("unknown model ") + quoted(id));
        if (!m_ids.insert(int(*known)).second) fail(QStringLiteral("model ") + quoted(id) + QStringLiteral(" given twice"));
        m_cur = EffectModelDesc{*known};
        m_seen.clear();
        m_open = true;
    }

    void apply(const QString& key, const QString& v)
    {
        EffectModelDesc& d = m_cur;
        using Handler = std::function<void()>;
        const std::map<QString, Handler> handlers = {
            {QStringLiteral("codes"),
             [&] {
                 for (const QString& c : items(v)) {
                     const int code = number(c, 0, 255);
                     if (!m_codes.insert(code).second) fail(QStringLiteral("code %1 belongs to two models").arg(code));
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
                 d.Switch = word(k, v);
             }},
            {QStringLiteral("windows"),
             [&] {
                 for (const QString& item : items(v)) addSlots(d.Windows, item);
             }},
            {QStringLiteral("thru"), [&] { d.ThruIndex = number(v, 0, 1023); }},
            {QStringLiteral("insertions"), [&] { std::tie(d.InsFirst, d.InsLast) = range(v); }},
            {QStringLiteral("part-insertions"), [&] { d.Motif = yesNo(v); }},
            {QStringLiteral("follows"),
             [&] {
                 std::tie(d.FollowFirst, d.FollowLast) = range(v);
                 d.FollowsParts = true;
             }},
            {QStringLiteral("moves-insertions"), [&] { d.MovesInsertions = yesNo(v); }},
            {QStringLiteral("insertion-buttons"), [&] { d.InsertionButtons = number(v, 0, 32); }},
            {QStringLiteral("copies"),
             [&] {
                 for (const QString& c : items(v)) {
                     if (c == QLatin1String("master-eq")) d.CopiesMasterEq = true;
                     else if (c == QLatin1String("vocal-harmony")) d.CopiesVocal = true;
                     else fail(quoted(c) + QStringLiteral(" is not one of master-eq, vocal-harmony"));
                 }
             }},
            {QStringLiteral("part-off-on-reset"), [&] { d.PartOffOnReset = yesNo(v); }},
            {QStringLiteral("bar"), [&] { d.BarMax = number(v, 0, 1000); }},
            {QStringLiteral("bar-master-eq"), [&] { d.BarPlusMasterEq = number(v, 0, 1000); }},
            {QStringLiteral("bar-vocal"), [&] { d.BarPlusVocal = number(v, 0, 1000); }},
            {QStringLiteral("bar-refresh"),
             [&] {
                 static const std::pair<const char*, EffectBarRefresh> k[] = {
                     {"none", EffectBarRefresh::None}, {"repaint", EffectBarRefresh::Repaint}, {"events", EffectBarRefresh::Events}};
                 d.Refresh = word(k, v);
             }},
            {QStringLiteral("bar-steps-first"), [&] { d.BarStepsFirst = yesNo(v); }},
            {QStringLiteral("track"), [&] { d.Track = v; }},
            {QStringLiteral("track-listed"), [&] { d.TrackListed = yesNo(v); }},
            {QStringLiteral("family"),
             [&] {
                 static const std::pair<const char*, EffectHeaderFamily> k[] = {{"XG", EffectHeaderFamily::XG},
                                                                                {"Motif", EffectHeaderFamily::Motif}};
                 d.Family = word(k, v);
             }},
            {QStringLiteral("save-tags"),
             [&] {
                 const QStringList t = items(v);
                 if (t.size() != 3) fail(QStringLiteral("save-tags needs three names"));
                 for (int i = 0; i < 3; ++i) d.SaveTags[size_t(i)] = t[i];
             }},
            {QStringLiteral("organ-flutes"), [&] { d.OrganFlutes = yesNo(v); }},
            {QStringLiteral("vocal-switches"),
             [&] {
                 static const std::pair<const char*, VocalSwitchMerge> k[] = {
                     {"every-writer", VocalSwitchMerge::EveryWriter}, {"format-0", VocalSwitchMerge::FormatZeroOnly}};
                 d.VocalSwitches = word(k, v);
             }},
            {QStringLiteral("panel"),
             [&] {
                 static const std::pair<const char*, EffectPanelKind> k[] = {
                     {"yamaha", EffectPanelKind::Yamaha}, {"motif", EffectPanelKind::Motif}, {"genos", EffectPanelKind::Genos}};
                 d.Panel = word(k, v);
             }},
            {QStringLiteral("panel-width"), [&] { d.PanelWidth = number(v, 1, 1000); }},
            {QStringLiteral("panel-dsp5-hidden"), [&] { d.PanelDsp5Hidden = yesNo(v); }},
        };
        const auto h = handlers.find(key);
        if (h == handlers.end()) fail(QStringLiteral("unknown key ") + quoted(key));
        h->second();
    }

    // Checks the section just read and keeps it.
    void finish(std::vector<EffectModelDesc>& out, int& lineNo)
    {
        if (!m_open) return;
        const int at = lineNo;
        lineNo = m_start;  // a missing key is the section's fault
        for (const char* key : {"codes", "name", "prefix", "settings", "windows"})
            if (!m_seen.count(QLatin1String(key))) fail(QStringLiteral("model without ") + quoted(QLatin1String(key)));
        const bool track = m_seen.count(QStringLiteral("track")) > 0;
        for (const char* key : {"family", "save-tags"})
            if (track != (m_seen.count(QLatin1String(key)) > 0))
                fail(QStringLiteral("\"track\", \"family\" and \"save-tags\" go together"));
        lineNo = at;
        out.push_back(std::move(m_cur));
        m_open = false;
    }

    QString m_file;
    EffectModelDesc m_cur{EffectModelId::Tyros1};
    bool m_open = false;
    int m_start = 0;
    std::set<QString> m_seen;
    std::set<int> m_ids;
    std::set<int> m_codes;
};

struct Loaded {
    EffectModelsRead Read;
    std::array<int, 256> ByCode{};  // index into Read.Models; -1 none
};

const Loaded& loaded()
{
    static const Loaded table = [] {
        Loaded l;
        l.ByCode.fill(-1);
        l.Read = ReadEffectModels(EffectModelsPath());
        for (size_t i = 0; i < l.Read.Models.size(); ++i)
            for (uint8_t c : l.Read.Models[i].Codes) l.ByCode[c] = int(i);
        return l;
    }();
    return table;
}

}  // namespace

EffectModelsRead ParseEffectModels(const QByteArray& text, const QString& fileName) { return Parser(fileName).run(text); }

EffectModelsRead ReadEffectModels(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        EffectModelsRead r;
        r.Error = path + QStringLiteral(": ") + f.errorString();
        return r;
    }
    return ParseEffectModels(f.readAll(), QFileInfo(path).fileName());
}

QString EffectModelsPath() { return shippedDataDir() + QStringLiteral("/effects/models.txt"); }

const std::vector<EffectModelDesc>& EffectModels() { return loaded().Read.Models; }

QString EffectModelsError() { return loaded().Read.Error; }

const EffectModelDesc* EffectModel(int code)
{
    if (code < 0 || code > 255) return nullptr;
    const Loaded& l = loaded();
    const int i = l.ByCode[size_t(code)];
    return i < 0 ? nullptr : &l.Read.Models[size_t(i)];
}

bool HasXgEffectTrack(int code)
{
    const EffectModelDesc* m = EffectModel(code);
    return m && m->Family == EffectHeaderFamily::XG;
}

bool HasMotifEffectTrack(int code)
{
    const EffectModelDesc* m = EffectModel(code);
    return m && m->Family == EffectHeaderFamily::Motif;
}

}  // namespace vlx
