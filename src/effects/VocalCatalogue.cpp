/*
 * Reads the vocal harmony type files and the level table file into one VocalCatalogue and answers
 * lookups on it. load() passes each file name to PickCatalogueFile together with a parser,
 * parseHarmony or parseLevels. A parser returns a complete object or nothing: the first fault ends
 * it and leaves a text in its error argument. The lookups rely on what the parsers checked, such
 * as menu rows inside the table and level pairs that occur once. TheVocalCatalogue() loads once
 * and keeps the result for the rest of the run.
 */
#include "effects/VocalCatalogue.h"

#include "effects/CatalogueFile.h"
#include "effects/EffectCatalogue.h"
#include "core/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>
#include <set>

namespace vlx {

namespace {

const QString kLevelsFile = QStringLiteral("VocalLevels.txt");

// Empty text, trailing letters or a number too large for int give nullopt rather than 0, which
// would pass as a real value in fields that allow 0.
std::optional<int> vcInt(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// A missing value counts as out of range, so callers test here first and dereference afterwards.
bool inRange(std::optional<int> v, int lo, int hi) { return v && *v >= lo && *v <= hi; }

// "1=65;3=58" into (parameter, value) pairs; "-" is none.
std::optional<std::vector<std::pair<int, int>>> parseEffectValues(const QString& s)
{
    std::vector<std::pair<int, int>> out;
    // An empty list is a valid result, distinct from the nullopt of a malformed one. Empty text is
    // not the same as "-": it splits into one item without "=" and is refused.
    if (s == QLatin1String("-")) return out;
    for (const QString& item : s.split(u';')) {
        const QStringList nv = item.split(u'=');
        const auto n = nv.size() == 2 ? vcInt(nv[0]) : std::nullopt;
        const auto v = nv.size() == 2 ? vcInt(nv[1]) : std::nullopt;
        if (!inRange(n, 1, 16) || !inRange(v, 0, 255)) return std::nullopt;
        out.emplace_back(*n, *v);
    }
    return out;
}

std::optional<VocalHarmonyView> parseHarmony(const QString& text, const QString& file, QString& error)
{
    VocalHarmonyView v;
    v.FileName = file;
    // No heading leads back to Head, so its keys must come before the first bracketed section.
    enum class Section { Head, Rows, Menu, Captions } section = Section::Head;
    int declared = -1;
    // Runs parallel to v.Menu, one entry per category. The ranges become items after the last
    // line, since [menu] may stand before [rows] and [captions].
    std::vector<std::pair<int, std::vector<std::pair<int, int>>>> menuRanges;   // line, ranges
    std::map<int, QString> captions;
    auto fail = [&](int n, const QString& what) {
        error = SectionFault(file, n, what);
        return std::nullopt;
    };
    const auto lines = CatalogueLines(text, file, error);
    if (!error.isEmpty()) return std::nullopt;
    for (const auto& [n, l] : lines) {
        if (l == QLatin1String("[rows]")) { section = Section::Rows; continue; }
        if (l == QLatin1String("[menu]")) { section = Section::Menu; continue; }
        if (l == QLatin1String("[captions]")) { section = Section::Captions; continue; }
        const int eq = l.indexOf(u'=');
        if (eq < 1) return fail(n, QStringLiteral("expected key = value"));
        const QString k = l.left(eq).trimmed();
        const QString val = l.mid(eq + 1).trimmed();
        if (section == Section::Menu) {
            // "Standard = 0-2" a submenu and its rows, "* = 3-7" rows at the top level.
            EffectMenuCategory c;
            if (k != QLatin1String("*")) c.Path << k;
            std::vector<std::pair<int, int>> ranges;
            for (const QString& tok : val.split(u',')) {
                const QStringList ab = tok.split(u'-');
                const auto a = vcInt(ab[0]);
                // A lone number is a range of one: "5" gives a = b = 5, "3-7" gives 3 and 7. "-1"
                // splits into an empty part and "1", so it is refused.
                const auto b = ab.size() == 2 ? vcInt(ab[1]) : ab.size() == 1 ? a : std::nullopt;
                if (!a || !b || *a < 0 || *b < *a) return fail(n, QStringLiteral("bad menu item %1").arg(tok.trimmed()));
                ranges.emplace_back(*a, *b);
            }
            v.Menu.push_back(std::move(c));
            menuRanges.emplace_back(n, std::move(ranges));
            continue;
        }
        if (section == Section::Captions) {
            const auto row = vcInt(k);
            if (!row || *row < 0 || val.isEmpty()) return fail(n, QStringLiteral("bad caption"));
            // A second caption for the same row replaces the first.
            captions[*row] = val;
            continue;
        }
        if (section == Section::Head) {
            // The range tests are part of the branch conditions, so a value that fails one falls
            // to the final else and ends the parse. An empty optional compares less than any int,
            // so vcInt(val) > 0 also refuses text that is no number.
            if (k == QLatin1String("model")) v.Model = val;
            else if (k == QLatin1String("title")) v.Title = val;
            else if (k == QLatin1String("rows")) declared = vcInt(val).value_or(-1);
            else if (k == QLatin1String("user-slots") && inRange(vcInt(val), 1, 99)) v.UserSlots = *vcInt(val);
            else if (k == QLatin1String("slot-missing-from") && vcInt(val) > 0) v.SlotMissingFrom = *vcInt(val);
            else return fail(n, QStringLiteral("unknown key %1").arg(k));
            continue;
        }
        // The key must equal the index the row is about to get: 0 for the first, 3 after three
        // rows. Menu ranges and captions name rows by this number, so a gap would shift them.
        if (vcInt(k) != std::optional<int>(v.rowCount())) return fail(n, QStringLiteral("rows must count up from 0"));
        QStringList f = val.split(u'|');
        for (QString& x : f) x = x.trimmed();
        // Fields in order: name, MSB/LSB, mode, chordal type, effect type, on/off, effect values,
        // harmony and lead depth, chorus and reverb send, kind, source, defaults. The count is
        // tested before a field is read by index.
        if (f.size() != 14) return fail(n, QStringLiteral("a row has 14 fields"));
        VocalHarmonyPreset p;
        p.Name = f[0];
        const QStringList bytes = f[1].split(u'/');
        const auto msb = bytes.size() == 2 ? vcInt(bytes[0]) : std::nullopt;
        const auto lsb = bytes.size() == 2 ? vcInt(bytes[1]) : std::nullopt;
        const auto mode = vcInt(f[2]), chordal = vcInt(f[3]), effect = vcInt(f[4]);
        const auto hd = vcInt(f[7]), ld = vcInt(f[8]), cs = vcInt(f[9]), rs = vcInt(f[10]);
        const auto values = parseEffectValues(f[6]);
        // Covers the optionals dereferenced from here down to ReverbSend; a new numeric field
        // needs its check here before it is assigned.
        if (p.Name.isEmpty() || !inRange(msb, 0, 127) || !inRange(lsb, 0, 127) || !inRange(mode, 0, 2) ||
            !inRange(chordal, 0, 40) || !inRange(effect, 0, 23) || (f[5] != QLatin1String("on") && f[5] != QLatin1String("off")) ||
            !values || !inRange(hd, 0, 127) || !inRange(ld, 0, 127) || !inRange(cs, 0, 127) || !inRange(rs, 0, 127))
            return fail(n, QStringLiteral("bad row"));
        p.MSB = *msb;
        p.LSB = *lsb;
        p.Mode = *mode;
        p.ChordalType = *chordal;
        p.VocalEffectType = *effect;
        p.VocalEffectOn = f[5] == QLatin1String("on");
        p.VocalEffectParams = *values;
        p.HarmonyEffectDepth = *hd;
        p.LeadEffectDepth = *ld;
        p.ChorusSend = *cs;
        p.ReverbSend = *rs;
        if (f[11] == QLatin1String("harmony")) p.K = VocalHarmonyPreset::Kind::Harmony;
        else if (f[11] == QLatin1String("vocoder")) p.K = VocalHarmonyPreset::Kind::Vocoder;
        else if (f[11] == QLatin1String("thru")) p.K = VocalHarmonyPreset::Kind::Thru;
        else return fail(n, QStringLiteral("kind is harmony, vocoder or thru"));
        if (f[12] != QLatin1String("specified") && f[12] != QLatin1String("public") && f[12] != QLatin1String("generic"))
            return fail(n, QStringLiteral("unknown source"));
        p.Source = f[12];
        const QStringList d = f[13].split(u' ', Qt::SkipEmptyParts);
        if (d.size() != 48) return fail(n, QStringLiteral("48 defaults are needed"));
        for (int i = 0; i < 48; ++i) {
            const auto x = vcInt(d[i]);
            if (!inRange(x, -128, 255)) return fail(n, QStringLiteral("bad default"));
            p.ParamDefault[size_t(i)] = *x;
        }
        v.Rows.push_back(std::move(p));
    }
    if (v.Model.isEmpty() || v.Title.isEmpty()) return fail(0, QStringLiteral("model and title are required"));
    // declared is -1 without a usable "rows" key, so such a file fails here even when it lists no
    // rows. The count also catches a table cut short at its end, which the numbering cannot show.
    if (declared != v.rowCount()) return fail(0, QStringLiteral("%1 rows listed, %2 declared").arg(v.rowCount()).arg(declared));
    std::set<int> offered;
    for (size_t c = 0; c < v.Menu.size(); ++c)
        for (const auto& [a, b] : menuRanges[c].second)
            for (int r = a; r <= b; ++r) {
                // Tested inside the loop, so a range such as 0-2000000000 stops at the first row
                // past the table.
                if (r >= v.rowCount()) return fail(menuRanges[c].first, QStringLiteral("menu row %1 past the table").arg(r));
                // Each type stands once in the menu.
                if (!offered.insert(r).second) return fail(menuRanges[c].first, QStringLiteral("menu row %1 twice").arg(r));
                const auto it = captions.find(r);
                v.Menu[c].Items.push_back({r, it != captions.end() ? it->second : v.Rows[size_t(r)].Name});
            }
    // Negative rows were refused while reading, so the upper bound is enough. A caption for a row
    // the menu leaves out is accepted and has no effect.
    for (const auto& [row, text] : captions)
        if (row >= v.rowCount()) return fail(0, QStringLiteral("a caption names row %1 past the table").arg(row));
    return v;
}

struct Levels {
    VocalLevelTable Balance, Depth;
};

std::optional<Levels> parseLevels(const QString& text, const QString& file, QString& error)
{
    Levels lv;
    VocalLevelTable* cur = nullptr;
    auto fail = [&](int n, const QString& what) {
        error = SectionFault(file, n, what);
        return std::nullopt;
    };
    const auto lines = CatalogueLines(text, file, error);
    if (!error.isEmpty()) return std::nullopt;
    for (const auto& [n, l] : lines) {
        if (l == QLatin1String("[balance]")) { cur = &lv.Balance; continue; }
        if (l == QLatin1String("[depth]")) { cur = &lv.Depth; continue; }
        const int eq = l.indexOf(u'=');
        const auto pos = eq > 0 ? vcInt(l.left(eq)) : std::nullopt;
        const QStringList ab = eq > 0 ? l.mid(eq + 1).split(u' ', Qt::SkipEmptyParts) : QStringList();
        const auto a = ab.size() == 2 ? vcInt(ab[0]) : std::nullopt;
        const auto b = ab.size() == 2 ? vcInt(ab[1]) : std::nullopt;
        // Must come before cur is followed: it is null until the first heading.
        if (!cur) return fail(n, QStringLiteral("expected [balance] or [depth]"));
        // Entry 0 is a filler that makes index equal position. With it in place the size is the
        // next position expected: 1 for the first line, 128 once 127 lines are in.
        if (cur->Entries.empty()) cur->Entries.emplace_back(-1, -1);
        if (pos != std::optional<int>(int(cur->Entries.size())) || !inRange(a, 0, 127) || !inRange(b, 0, 127))
            return fail(n, QStringLiteral("positions count up from 1, two levels 0 to 127"));
        cur->Entries.emplace_back(*a, *b);
    }
    for (const VocalLevelTable* t : {&lv.Balance, &lv.Depth}) {
        // A table whose heading is absent has no entries and fails here. This has to precede the
        // set below, since begin() + 1 needs the filler to exist.
        if (t->Entries.size() != 128) return fail(0, QStringLiteral("each table holds positions 1 to 127"));
        // A stored pair must lead back to one position.
        std::set<std::pair<int, int>> seen(t->Entries.begin() + 1, t->Entries.end());
        // If one pair stood at positions 40 and 41, the set would hold 126 pairs and indexOf could
        // only give back 40.
        if (seen.size() != 127) return fail(0, QStringLiteral("a pair of levels occurs twice"));
    }
    return lv;
}

}  // namespace

// The -1 of GetFxIndex can go straight in and comes out as null. The pointer refers into Rows and
// must not be kept across a change to that vector.
const VocalHarmonyPreset* VocalHarmonyView::row(int index) const
{
    return index >= 0 && index < rowCount() ? &Rows[size_t(index)] : nullptr;
}

int VocalHarmonyView::GetFxIndex(int MSBx, int LSBx) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (Rows[size_t(i)].MSB == MSBx && Rows[size_t(i)].LSB == LSBx) return i;
    return -1;
}

std::pair<int, int> VocalLevelTable::at(int position) const
{
    return position >= 1 && position < int(Entries.size()) ? Entries[size_t(position)] : std::make_pair(-1, -1);
}

// Starts at 1 because the filler holds (-1, -1): a search for that pair reports -1, not position
// 0.
int VocalLevelTable::indexOf(int a, int b) const
{
    for (size_t p = 1; p < Entries.size(); ++p)
        if (Entries[p] == std::make_pair(a, b)) return int(p);
    return -1;
}

VocalCatalogue VocalCatalogue::load(const QString& shippedDir, const QString& userDir)
{
    VocalCatalogue cat;
    const QString shipped = shippedDir.endsWith(u'/') ? shippedDir : shippedDir + u'/';
    // An empty userDir stays empty; a slash added to it would name the root folder.
    const QString user = userDir.isEmpty() || userDir.endsWith(u'/') ? userDir : userDir + u'/';
    auto pick = [&](const QString& name, auto parse) {
        return PickCatalogueFile(user, shipped, name, cat.Messages, parse);
    };
    // Without a usable levels file both tables stay empty, so at() gives (-1, -1) and indexOf()
    // -1, while the harmony views still load.
    if (auto lv = pick(kLevelsFile, [](const QString& t, const QString& f, QString& e) { return parseLevels(t, f, e); })) {
        cat.Balance = std::move(lv->Balance);
        cat.Depth = std::move(lv->Depth);
    }
    // The names come from the shipped folder, so a harmony file that exists only in the user
    // folder is not picked up. Sorting by name fixes the order of Views, and with it which view
    // findView() meets first.
    const QStringList files = QDir(shipped).entryList({QStringLiteral("VocalHarmony_*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : files)
        if (auto v = pick(name, [](const QString& t, const QString& f, QString& e) { return parseHarmony(t, f, e); }))
            cat.Views.push_back(std::move(*v));
    return cat;
}

const VocalHarmonyView* VocalCatalogue::findView(const QString& model) const
{
    for (const VocalHarmonyView& v : Views)
        if (v.Model.compare(model, Qt::CaseInsensitive) == 0 || v.Title.compare(model, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

// The static is built on the first call, with other threads waiting for it. Files changed later
// are not seen until the next start.
const VocalCatalogue& TheVocalCatalogue()
{
    static const VocalCatalogue cat = VocalCatalogue::load(EffectCatalogueShippedDir(), userDataDir());
    return cat;
}

}  // namespace vlx
