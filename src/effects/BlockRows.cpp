/*
 * Reads a block's fixed controls and panel heights from text lines, then answers lookups, value
 * texts and the panel height from them. Both parsers return an empty string on success or the
 * fault's text, and alter `rows` only on success. Parsing keeps the control numbers strictly
 * rising and each role unique, which the lookups build on. A height of -1 means not given, both to
 * the duplicate check and to the panel calculation.
 */
#include "effects/BlockRows.h"

#include <QStringList>

#include <algorithm>

namespace vlx {

namespace {

// `v` is overwritten even when the check fails, so callers must drop it then.
bool blockRowNumber(const QString& s, int lo, int hi, int& v)
{
    bool ok = false;
    v = s.trimmed().toInt(&ok);
    return ok && v >= lo && v <= hi;
}

}  // namespace

// The pointer leads into the vector and is good only until Rows changes.
const BlockControlRow* BlockControlRows::find(int n) const
{
    for (const BlockControlRow& r : Rows)
        if (r.N == n) return &r;
    return nullptr;
}

// Takes the last row as the highest number, which holds only while rows are added in rising order.
int BlockControlRows::last() const { return Rows.empty() ? 16 : Rows.back().N; }

bool BlockControlRows::hasDepths() const
{
    return std::any_of(Rows.begin(), Rows.end(), [](const BlockControlRow& r) { return r.depth(); });
}

QString BlockControlText(const BlockControlRow& row, int value, const EffectCatalogueView* view, QChar decimalPoint)
{
    // A fixed control has no descriptor: no display table, no unit of its own.
    static const EffectParamInfo none;
    // A rule the view holds for this control number takes precedence over the row's own.
    const EffectValueRule* own = view ? view->fixedRule(row.N) : nullptr;
    return EffectRuleText(own ? *own : row.Rule, value, none, view, decimalPoint);
}

QString ParseBlockControlLine(const QString& key, const QString& value, BlockControlRows& rows)
{
    const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
    BlockControlRow r;
    if (words.size() != 2 || words[0] != QLatin1String("control") ||
        !blockRowNumber(words[1], BlockControlRow::kFirst, BlockControlRow::kLast, r.N))
        return QStringLiteral("a control row is \"control N = ...\" with N from %1 to %2")
            .arg(BlockControlRow::kFirst)
            .arg(BlockControlRow::kLast);
    // Refusing an equal number as well rules out duplicates: after control 18, the next must be 19
    // or more.
    if (!rows.Rows.empty() && rows.Rows.back().N >= r.N)
        return QStringLiteral("control %1 after control %2: controls come in rising order").arg(r.N).arg(rows.Rows.back().N);
    // Empty fields are kept so that each field stays at its position and a missing label can be
    // reported.
    QStringList f = value.split(u'|');
    for (QString& x : f) x = x.trimmed();
    if (f.size() < 5 || f.size() > 6)
        return QStringLiteral("a control row is \"control N = Role | label | min-max | default | rule [| flags]\"");
    if (!EffectRoleByName(f[0], r.Role) || r.Role == EffectRole::FxType || r.Role == EffectRole::Parameter)
        return QStringLiteral("\"%1\" is no role of a fixed control").arg(f[0]);
    if (f[1].isEmpty()) return QStringLiteral("control %1 has no label").arg(r.N);
    r.Name = f[1];
    const QStringList range = f[2].split(u'-');
    // Min is read first because it is the lower bound for Max: "10-5" fails as 5 is below 10. A
    // negative bound such as "-5-10" splits into three pieces and fails too.
    if (range.size() != 2 || !blockRowNumber(range[0], 0, 127, r.Min) || !blockRowNumber(range[1], r.Min, 127, r.Max))
        return QStringLiteral("the range \"%1\" is not min-max within 0-127").arg(f[2]);
    if (!blockRowNumber(f[3], r.Min, r.Max, r.Default))
        return QStringLiteral("the default \"%1\" is not a number within %2-%3").arg(f[3]).arg(r.Min).arg(r.Max);
    const auto rule = ParseEffectValueRule(f[4]);
    if (!rule) return QStringLiteral("the value-text rule \"%1\" does not read").arg(f[4]);
    r.Rule = *rule;
    if (f.size() == 6)
        for (const QString& flag : f[5].split(u' ', Qt::SkipEmptyParts)) {
            if (flag == QLatin1String("off-at-default")) r.OffAtDefault = true;
            else if (flag == QLatin1String("depth")) r.K = BlockControlRow::Kind::Depth;
            else if (flag == QLatin1String("keeps")) r.Keeps = true;
            else return QStringLiteral("unknown control flag \"%1\"").arg(flag);
        }
    // Each role may be written by one control only, so two sliders cannot compete for the same
    // template.
    for (const BlockControlRow& other : rows.Rows)
        if (other.Role == r.Role) return QStringLiteral("two controls write %1").arg(f[0]);
    rows.Rows.push_back(std::move(r));
    return QString();
}

bool IsBlockEditorHeightKey(const QString& key)
{
    return key == QLatin1String("editor-height") || key == QLatin1String("editor-height-all") ||
           key == QLatin1String("editor-height-empty") || key == QLatin1String("editor-depths");
}

QString ParseBlockEditorHeight(const QString& key, const QString& value, BlockControlRows& rows)
{
    if (key == QLatin1String("editor-depths")) {
        if (value != QLatin1String("with-parameters")) return QStringLiteral("editor-depths is \"with-parameters\"");
        if (rows.DepthsNeedParameters) return QStringLiteral("key \"%1\" given twice").arg(key);
        rows.DepthsNeedParameters = true;
        return QString();
    }
    int v = 0;
    if (!blockRowNumber(value, 0, 2000, v)) return QStringLiteral("%1 is a number of pixels from 0 to 2000").arg(key);
    // Any key other than the first two lands on HeightEmpty, so the caller must have tested it
    // with IsBlockEditorHeightKey.
    int& target = key == QLatin1String("editor-height")       ? rows.Height
                  : key == QLatin1String("editor-height-all") ? rows.HeightAll
                                                              : rows.HeightEmpty;
    if (target >= 0) return QStringLiteral("key \"%1\" given twice").arg(key);
    target = v;
    return QString();
}

// A given height already covers the fixed rows, so only parameter rows add to it: 4 rows and a
// height of 100 make 92 + 100 = 192. Without one the fixed rows are counted: firstY 30, 2
// parameter and 3 fixed rows make 30 + 115 + 10 + 20 = 175.
int BlockEditorPanelHeight(const BlockControlRows& rows, int paramRows, bool depthsShown, int fixedShown, int firstY)
{
    constexpr int kPitch = 23;
    if (paramRows == 0 && fixedShown == 0 && rows.HeightEmpty >= 0) return rows.HeightEmpty;
    // With the depth rows on show but no HeightAll, the plain Height is used.
    const int given = depthsShown && rows.HeightAll >= 0 ? rows.HeightAll : rows.Height;
    if (given >= 0) return kPitch * paramRows + given;
    // Not given: 20 pixels below the last row, 10 between the parameter rows
    // and the fixed rows.
    return firstY + kPitch * (paramRows + fixedShown) + (fixedShown > 0 ? 10 : 0) + 20;
}

}  // namespace vlx
