/*
 * Turns the rows of master-eq.txt into a table of EQ editors keyed by model, and hands out the one
 * table that the first request builds. Parsing runs in two stages: the rows of named layouts,
 * named preset sets and models are gathered, then each model's references are resolved and its
 * counts checked. Layouts and preset sets are copied into the models that name them, so several
 * models can share one. Slider numbers 1..n tie everything together: ranges and defaults are
 * indexed by number minus one. An error empties the whole table and leaves its reason in Error.
 */
#include "effects/MasterEqRules.h"

#include "core/ShippedData.h"
#include "effects/EditorTableReader.h"

#include <algorithm>

namespace vlx {

// Searches by the slider's own number, not by position, because the sliders stay in the order of
// their rows. Null for a number that no slider carries, which the checks below use to detect gaps.
const MasterEqSlider* MasterEqEditor::slider(int n) const
{
    for (const MasterEqSlider& s : Sliders)
        if (s.Number == n) return &s;
    return nullptr;
}

// Returns 0 for "no partner", which cannot clash with a slider since the parser accepts numbers
// from 1 up. Example: a shape slider 4 after a Q slider 3 gives 3, while a shape slider 4 after a
// gain slider 3 gives 0.
int MasterEqEditor::qPartner(int n) const
{
    // The shape row follows (band 1) or ends (the top band) the band whose
    // Q slider carries the number before its own.
    const MasterEqSlider* s = slider(n);
    return s && s->Kind == MasterEqKind::Shape && slider(n - 1) && slider(n - 1)->Kind == MasterEqKind::Q ? n - 1 : 0;
}

int MasterEqEditor::shapeOf(int q) const
{
    // The q > 0 test matters: qPartner() gives 0 for every slider without a partner, so asking for
    // q = 0 would otherwise match the first of those.
    for (const MasterEqSlider& s : Sliders)
        if (qPartner(s.Number) == q && q > 0) return s.Number;
    return 0;
}

// The pointer leads into this table and is good only as long as the table lives. Null means the
// model has no editor.
const MasterEqEditor* MasterEqTable::find(const QString& model) const
{
    const auto it = Editors.find(model);
    return it == Editors.end() ? nullptr : &it->second;
}

namespace {

bool number(const QString& s, int& v)
{
    bool ok = false;
    v = s.toInt(&ok);
    return ok;
}

// Empty text succeeds with an empty list, so callers that need a certain count test the size
// themselves. The list is cleared first, so a repeated row replaces the earlier numbers instead of
// adding to them.
bool numbers(const QString& s, std::vector<int>& out)
{
    out.clear();
    for (const QString& w : s.split(u' ', Qt::SkipEmptyParts)) {
        int v = 0;
        if (!number(w, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Holding places for the first stage, kept under the section's name until a model asks for them.
struct Layout {
    int Width = 0, Height = 0, Middle = 0;
    std::vector<MasterEqSlider> Sliders;
};
struct Presets {
    std::vector<std::pair<int, int>> Ranges;
    std::vector<MasterEqPreset> Rows;
};

}  // namespace

MasterEqTable ParseMasterEqTable(const QByteArray& text, const QString& fileName)
{
    MasterEqTable t;
    std::map<QString, Layout> layouts;
    std::map<QString, Presets> presets;
    // Model rows that name a layout or presets: resolved at the end, so that
    // the order of the sections does not matter.
    std::map<QString, std::pair<QString, QString>> uses;
    std::map<QString, std::map<int, std::pair<int, int>>> initial;
    std::map<QString, std::map<int, int>> labelDy;
    std::map<QString, int> labelDyAll;
    // The row handler answers with empty text for a row it has taken and with a message for one it
    // refuses.
    t.Error = ReadEditorTable(text, fileName, [&](const EditorTableRow& r) -> QString {
        std::vector<int> v;
        if (r.Model.startsWith(QLatin1String("layout "))) {
            Layout& l = layouts[r.Model.mid(7)];
            if (r.Name == QLatin1String("size")) {
                if (!numbers(r.Caption, v) || v.size() != 3) return QStringLiteral("size takes width, height and middle");
                l.Width = v[0], l.Height = v[1], l.Middle = v[2];
                return {};
            }
            const QStringList w = r.Name.split(u' ', Qt::SkipEmptyParts);
            int n = 0;
            if (w.size() != 2 || w[0] != QLatin1String("slider") || !number(w[1], n) || n < 1 || n > 26)
                return QStringLiteral("unknown row \"%1\"").arg(r.Name);
            // The five flags are, by index: 0 row, 1 kind, 2 minimum, 3 maximum, 4 the text shown
            // at the start.
            if (r.Flags.size() != 5) return QStringLiteral("slider %1 takes row, kind, min, max and text").arg(n);
            MasterEqSlider s;
            s.Number = n;
            s.Name = r.Caption;
            const QString& kind = r.Flags[1];
            if (kind == QLatin1String("gain")) s.Kind = MasterEqKind::Gain;
            else if (kind == QLatin1String("freq")) s.Kind = MasterEqKind::Frequency;
            else if (kind == QLatin1String("q")) s.Kind = MasterEqKind::Q;
            else if (kind == QLatin1String("shape")) s.Kind = MasterEqKind::Shape;
            else return QStringLiteral("unknown kind \"%1\"").arg(kind);
            if (!number(r.Flags[0], s.Row) || !number(r.Flags[2], s.Min) || !number(r.Flags[3], s.Max) || s.Min > s.Max)
                return QStringLiteral("slider %1: bad numbers").arg(n);
            s.Text = r.Flags[4];
            // Duplicates are refused here, while gaps can only be seen once all rows are in. The
            // later check for 1..n relies on the numbers being unique.
            for (const MasterEqSlider& o : l.Sliders)
                if (o.Number == n) return QStringLiteral("slider %1 given twice").arg(n);
            l.Sliders.push_back(s);
            return {};
        }
        if (r.Model.startsWith(QLatin1String("presets "))) {
            Presets& p = presets[r.Model.mid(8)];
            if (r.Name == QLatin1String("range")) {
                for (const QString& w : r.Caption.split(u' ', Qt::SkipEmptyParts)) {
                    // A word such as "0-127" becomes the pair (0, 127). A negative bound cannot be
                    // written: "-5-10" splits into three parts and is refused. Pairs are appended,
                    // the first belonging to slider 1, so the ranges may be spread over several
                    // rows.
                    const QStringList mm = w.split(u'-');
                    int lo = 0, hi = 0;
                    if (mm.size() != 2 || !number(mm[0], lo) || !number(mm[1], hi) || lo > hi)
                        return QStringLiteral("bad range \"%1\"").arg(w);
                    p.Ranges.emplace_back(lo, hi);
                }
                return {};
            }
            if (r.Name != QLatin1String("preset")) return QStringLiteral("unknown row \"%1\"").arg(r.Name);
            MasterEqPreset row;
            row.Name = r.Caption;
            // The first number is the type, the rest are the defaults in slider number order: "2
            // 64 30 7" gives type 2 and defaults 64, 30, 7. Whether there is one default per
            // slider is checked once the layout is known.
            if (!numbers(r.Flags.join(u' '), v) || v.size() < 2) return QStringLiteral("preset %1: bad numbers").arg(r.Caption);
            row.Type = v[0];
            row.Defaults.assign(v.begin() + 1, v.end());
            p.Rows.push_back(row);
            return {};
        }
        // Any section that is neither a layout nor a preset set counts as a model, and its first
        // row creates the editor.
        MasterEqEditor& e = t.Editors[r.Model];
        e.Model = r.Model;
        const QStringList w = r.Name.split(u' ', Qt::SkipEmptyParts);
        if (r.Name == QLatin1String("caption")) e.Caption = r.Caption;
        else if (r.Name == QLatin1String("subkey")) e.Subkey = r.Caption;
        else if (r.Name == QLatin1String("layout")) uses[r.Model].first = r.Caption;
        else if (r.Name == QLatin1String("presets")) uses[r.Model].second = r.Caption;
        else if (r.Name == QLatin1String("defaults")) {
            if (!numbers(r.Caption, e.Defaults)) return QStringLiteral("defaults takes numbers");
        } else if (r.Name == QLatin1String("load-order")) {
            if (!numbers(r.Caption, e.LoadOrder)) return QStringLiteral("load-order takes slider numbers");
        } else if (r.Name == QLatin1String("label-dy")) {
            int dy = 0;
            if (!number(r.Caption, dy)) return QStringLiteral("label-dy takes a number");
            labelDyAll[r.Model] = dy;
        } else if (r.Name == QLatin1String("name-x")) {
            if (!number(r.Caption, e.NameX)) return QStringLiteral("name-x takes a number");
        } else if (r.Name == QLatin1String("menu")) {
            // Empty items between commas are kept and count towards the five that a model with
            // presets must have.
            e.MenuItems.clear();
            for (const QString& item : r.Caption.split(u',')) e.MenuItems << item.trimmed();
        } else if (r.Name == QLatin1String("type-label")) {
            if (!numbers(r.Caption, v) || v.size() != 3) return QStringLiteral("type-label takes x, y and width");
            e.TypeLabelX = v[0], e.TypeLabelY = v[1], e.TypeLabelW = v[2];
        } else if (r.Name == QLatin1String("name-label-y")) {
            if (!number(r.Caption, e.NameLabelY)) return QStringLiteral("name-label-y takes a number");
        } else if (w.size() == 2 && (w[0] == QLatin1String("initial") || w[0] == QLatin1String("label-dy"))) {
            // The numbered forms apply to one slider: "initial 3" takes a minimum and a maximum,
            // "label-dy 3" a single offset. The form without a number was handled above.
            int n = 0;
            if (!number(w[1], n) || !numbers(r.Caption, v) || v.size() != (w[0] == QLatin1String("initial") ? 2u : 1u))
                return QStringLiteral("bad row \"%1\"").arg(r.Name);
            if (w[0] == QLatin1String("initial")) initial[r.Model][n] = {v[0], v[1]};
            else labelDy[r.Model][n] = v[0];
        } else if (r.Name == QLatin1String("flags")) {
            for (const QString& f : r.Caption.split(u' ', Qt::SkipEmptyParts)) {
                if (f == QLatin1String("hz")) e.Hz = true;
                else if (f == QLatin1String("wheel-away-lowers")) e.WheelAwayLowers = true;
                else if (f == QLatin1String("menu-type-9")) e.MenuType9 = true;
                else if (f == QLatin1String("menu-hint")) e.MenuHint = true;
                else if (f == QLatin1String("row-hints")) e.RowHints = true;
                else if (f == QLatin1String("flat-off")) e.FlatOff = true;
                else if (f == QLatin1String("bands-off-after")) e.BandsOffAfter = true;
                else if (f == QLatin1String("keys-step-disabled")) e.KeysStepDisabled = true;
                else if (f == QLatin1String("motif")) e.Motif = true;
                else return QStringLiteral("unknown flag \"%1\"").arg(f);
            }
        } else {
            return QStringLiteral("unknown row \"%1\"").arg(r.Name);
        }
        return {};
    });
    if (t.Error.isEmpty()) {
        for (auto& [model, e] : t.Editors) {
            // A model with neither a layout row nor a presets row has no entry in uses and counts
            // as naming unknown ones.
            const auto u = uses.find(model);
            const auto l = u == uses.end() ? layouts.end() : layouts.find(u->second.first);
            const auto p = u == uses.end() ? presets.end() : presets.find(u->second.second);
            // A Motif model whose layout is unknown falls through to the general check below,
            // which reports it.
            if (e.Motif && l != layouts.end()) {
                // No presets: the sliders' own ranges, a default of each and every slider once in the load order.
                e.Width = l->second.Width, e.Height = l->second.Height, e.Middle = l->second.Middle;
                e.Sliders = l->second.Sliders;
                const size_t n = e.Sliders.size();
                std::vector<int> order = e.LoadOrder;
                // Only a copy is sorted, since LoadOrder itself must keep its sequence for
                // loading. Sorted, "2 1 3" becomes 1 2 3 and passes; "1 1 3" fails at k = 2, where
                // 1 stands instead of 2.
                std::sort(order.begin(), order.end());
                bool whole = n > 0 && e.Defaults.size() == n && order.size() == n;
                for (size_t k = 1; k <= n && whole; ++k) whole = e.slider(int(k)) && order[k - 1] == int(k);
                for (const MasterEqSlider& s : e.Sliders) {
                    // Defaults is indexed only while the checks hold; by then the slider numbers
                    // are known to be exactly 1..n, so number - 1 stays inside the list.
                    const int def = whole ? e.Defaults[size_t(s.Number - 1)] : 0;
                    whole = whole && def >= s.Min && def <= s.Max;
                }
                if (!whole) {
                    t.Error = QStringLiteral("%1: [%2] needs a slider 1..n, a default of each inside its range and a load order of all")
                                  .arg(fileName, model);
                    break;
                }
                if (const auto it = labelDyAll.find(model); it != labelDyAll.end())
                    for (MasterEqSlider& s : e.Sliders) s.LabelDy = it->second;
                // Ranges and Presets stay empty for these models, so code that uses them must test
                // Motif or the preset count first.
                continue;
            }
            if (l == layouts.end() || p == presets.end()) {
                t.Error = QStringLiteral("%1: [%2] needs a known layout and presets").arg(fileName, model);
                break;
            }
            e.Width = l->second.Width, e.Height = l->second.Height, e.Middle = l->second.Middle;
            e.Sliders = l->second.Sliders;
            e.Ranges = p->second.Ranges;
            e.Presets = p->second.Rows;
            const size_t n = e.Sliders.size();
            bool whole = n > 0 && e.Ranges.size() == n && e.Presets.size() == 5 && e.MenuItems.size() == 5;
            for (const MasterEqPreset& row : e.Presets) whole = whole && row.Defaults.size() == n;
            // Every number 1..n once: the slider numbers are the links.
            for (size_t k = 1; k <= n; ++k) whole = whole && e.slider(int(k));
            if (!whole) {
                t.Error = QStringLiteral("%1: [%2] needs a slider 1..n, a range and a default of each, five presets and menu items")
                              .arg(fileName, model);
                break;
            }
            for (MasterEqSlider& s : e.Sliders) {
                // Replaces only the limits a slider starts with. Ranges is untouched and takes
                // over when the controller applies a preset.
                if (const auto it = initial[model].find(s.Number); it != initial[model].end())
                    s.Min = it->second.first, s.Max = it->second.second;
                if (const auto it = labelDy[model].find(s.Number); it != labelDy[model].end()) s.LabelDy = it->second;
            }
        }
    }
    // All or nothing: models already completed before the failing one are dropped too.
    if (!t.Error.isEmpty()) t.Editors.clear();
    return t;
}

const MasterEqTable& MasterEqEditors()
{
    // Built once, on the first call, and kept until the program ends, so editor pointers taken
    // from it stay valid. A failed read is kept as well and not tried again.
    static const MasterEqTable table = [] {
        const QString path = shippedDataDir() + QStringLiteral("/effects/master-eq.txt");
        QByteArray bytes;
        if (!ReadEditorTableFile(path, bytes)) {
            MasterEqTable t;
            t.Error = QStringLiteral("%1: cannot be read").arg(path);
            return t;
        }
        return ParseMasterEqTable(bytes, QStringLiteral("master-eq.txt"));
    }();
    return table;
}

// Null both for an unknown model and for every model when the table failed to load; the controller
// then has no sliders.
const MasterEqEditor* MasterEqEditorOf(const QString& model) { return MasterEqEditors().find(model); }

}  // namespace vlx
