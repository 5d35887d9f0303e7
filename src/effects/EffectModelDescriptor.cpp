/*
 * Turns the text of the block-kinds file and the rows of the effect model table into one
 * descriptor per model. KindsParser reads the text into frames and block kinds;
 * ResolveEffectDescriptor expands a row's layout over them into block instances, each with the
 * bytes its messages begin with. loaded() runs both on first use and keeps the result, which
 * EffectDescriptor() and EffectDescriptorsError() answer from. Descriptors point into the parsed
 * kinds and the model rows, so both must outlive them. Faults reach callers as text.
 */
#include "effects/EffectModelDescriptor.h"

#include "core/FileRead.h"
#include "core/SectionFile.h"
#include "core/ShippedData.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace vlx {

namespace {

// Thrown by refuse() from any depth of the parser and caught in KindsParser::run, which adds the
// file and line, so the helpers need not know where they are.
struct KindsFault {
    QString Text;
};
[[noreturn]] void refuse(const QString& text) { throw KindsFault{text}; }
QString quoted(const QString& s) { return u'"' + s + u'"'; }

// The length test is separate from the range test: "043" has a value that fits a byte but is
// refused for its three characters.
int hexByte(const QString& w)
{
    bool ok = false;
    const int v = w.toInt(&ok, 16);
    if (!ok || v < 0 || v > 255 || w.size() > 2) refuse(quoted(w) + QStringLiteral(" is not a hex byte"));
    return v;
}

// Text without words gives an empty array, not a fault; a caller that needs bytes has to test for
// that itself.
QByteArray hexBytes(const QString& text)
{
    QByteArray out;
    for (const QString& w : text.split(u' ', Qt::SkipEmptyParts)) out.append(char(hexByte(w)));
    return out;
}

// Both bounds are allowed values. The trim matters because callers split at ':' or '+' and pass
// the pieces with their spaces, as "100 " from "100 +2".
int decimal(const QString& w, int lo, int hi)
{
    bool ok = false;
    const int v = w.trimmed().toInt(&ok);
    if (!ok || v < lo || v > hi) refuse(QStringLiteral("%1 is not a number from %2 to %3").arg(quoted(w)).arg(lo).arg(hi));
    return v;
}

class KindsParser {
public:
    explicit KindsParser(const QString& file) : m_file(file) {}

    // Returns either the whole file or nothing but an error: both fault paths build a fresh
    // result, so half-read kinds are not handed on.
    EffectBlockKinds run(const QByteArray& text)
    {
        EffectBlockKinds out;
        const SectionFile file = ParseSections(text, m_file, KeyValueFileOptions(QStringLiteral("a value before the first section")));
        if (!file.ok()) {
            EffectBlockKinds bad;
            bad.Error = file.Error;
            return bad;
        }
        // Declared outside the try so that the handler still knows the line that was being read
        // when the fault was thrown.
        int lineNo = 0;
        try {
            for (size_t i = 0; i < file.Sections.size(); ++i) {
                const Section& s = file.Sections[i];
                lineNo = s.Line;
                section(QStringLiteral("[") + s.Name + QStringLiteral("]"), out);
                for (const SectionRow& row : s.Rows) {
                    lineNo = row.Line;
                    apply(row.Key, row.Value);
                }
                // A section's own faults are found where the next one starts.
                lineNo = i + 1 < file.Sections.size() ? file.Sections[i + 1].Line : file.LineCount;
                // Has to run before the next section() call, which clears m_seen and moves the
                // current pointers.
                finish(out);
            }
        } catch (const KindsFault& f) {
            EffectBlockKinds bad;
            bad.Error = SectionFault(m_file, lineNo, f.Text);
            return bad;
        }
        return out;
    }

private:
    // Leaves exactly one of m_frame and m_kind set, which apply() relies on to choose its keys.
    // The pointers stay good while the lists grow, because the vectors hold unique_ptrs and the
    // objects themselves do not move.
    void section(const QString& line, EffectBlockKinds& out)
    {
        const QStringList words = line.mid(1, line.size() - 2).split(u' ', Qt::SkipEmptyParts);
        if (words.size() != 2) refuse(QStringLiteral("a section is [frame FAMILY] or [block KIND]"));
        if (!m_names.insert(line).second) refuse(QStringLiteral("section ") + quoted(line) + QStringLiteral(" given twice"));
        // Keys are unique within a section, so each section starts with an empty set; section
        // names are unique across the file and stay in m_names.
        m_seen.clear();
        if (words[0] == QLatin1String("frame")) {
            out.Frames.push_back(std::make_unique<EffectFrame>());
            m_frame = out.Frames.back().get();
            m_frame->Family = words[1];
            m_kind = nullptr;
        } else if (words[0] == QLatin1String("block")) {
            out.Kinds.push_back(std::make_unique<EffectBlockKind>());
            m_kind = out.Kinds.back().get();
            m_kind->Name = words[1];
            m_frame = nullptr;
        } else {
            refuse(QStringLiteral("unknown section kind ") + quoted(words[0]));
        }
    }

    // In a block, a key that matches none of the fixed names is taken for a template row. A
    // misspelt key therefore ends in templateRow(), usually as an unknown role. Template rows and
    // control lines do not go through m_seen here, as a block may hold several.
    void apply(const QString& key, const QString& v)
    {
        if (m_frame) return frameKey(key, v);
        if (key.startsWith(QLatin1String("control "))) {
            // The control parsers hand back a reason, empty on success; passing it to refuse()
            // gives it the file and line like other faults.
            if (const QString why = ParseBlockControlLine(key, v, m_kind->Controls); !why.isEmpty()) refuse(why);
            return;
        }
        if (IsBlockEditorHeightKey(key)) {
            if (const QString why = ParseBlockEditorHeight(key, v, m_kind->Controls); !why.isEmpty()) refuse(why);
            return;
        }
        if (key == QLatin1String("part") || key == QLatin1String("slot") || key == QLatin1String("starts-at-quarters")) {
            if (!m_seen.insert(key).second) refuse(QStringLiteral("key ") + quoted(key) + QStringLiteral(" given twice"));
            if (key == QLatin1String("part")) {
                if (v == QLatin1String("select")) m_kind->PartFrom = EffectPartFrom::Select;
                else if (v == QLatin1String("current")) m_kind->PartFrom = EffectPartFrom::Current;
                else refuse(QStringLiteral("part is \"select\" or \"current\""));
            } else if (key == QLatin1String("slot")) {
                if (v == QLatin1String("A")) m_kind->Slot = 0;
                else if (v == QLatin1String("B")) m_kind->Slot = 1;
                else refuse(QStringLiteral("slot is \"A\" or \"B\""));
            } else {
                m_kind->StartQuarters = decimal(v, 1, 64);
            }
            return;
        }
        if (key == QLatin1String("record") || key == QLatin1String("address") || key == QLatin1String("source") ||
            key == QLatin1String("header") || key == QLatin1String("load") || key == QLatin1String("built-with") ||
            key == QLatin1String("imported-with")) {
            if (!m_seen.insert(key).second) refuse(QStringLiteral("key ") + quoted(key) + QStringLiteral(" given twice"));
            if (key == QLatin1String("header")) {
                m_kind->Header = hexBytes(v);
                // An empty header cannot be stored, since ResolveEffectDescriptor reads an empty
                // one as "use the model's header".
                if (m_kind->Header.isEmpty()) refuse(QStringLiteral("an empty header"));
            } else if (key == QLatin1String("load")) {
                if (v != QLatin1String("yes") && v != QLatin1String("no")) refuse(QStringLiteral("load is yes or no"));
                m_kind->IntoLoadCopies = v == QLatin1String("yes");
            } else if (key == QLatin1String("built-with") || key == QLatin1String("imported-with")) {
                EffectBlockSetting s;
                if (v == QLatin1String("master-eq")) s = EffectBlockSetting::MasterEQ;
                else if (v == QLatin1String("vocal-harmony")) s = EffectBlockSetting::VocalHarmony;
                else if (v == QLatin1String("mic-volume")) s = EffectBlockSetting::RemoveMicVolume;
                else refuse(quoted(v) + QStringLiteral(" is not one of master-eq, vocal-harmony, mic-volume"));
                if (key == QLatin1String("built-with")) {
                    // The other two settings may decide an import but not a build, so they are
                    // accepted for imported-with alone.
                    if (s != EffectBlockSetting::MasterEQ) refuse(QStringLiteral("only master-eq decides a build"));
                    m_kind->BuiltWith = s;
                } else {
                    m_kind->ImportedWith = s;
                }
            } else if (key == QLatin1String("record")) {
                if (!EffectRecordKindByName(v, m_kind->Record)) refuse(QStringLiteral("unknown record ") + quoted(v));
            } else if (key == QLatin1String("source")) {
                if (v != QLatin1String("header")) refuse(QStringLiteral("source is \"header\""));
                m_kind->SourceOnHeader = true;
            } else {
                // Each word gives one byte, so the word index is also the byte index. "08 #"
                // becomes 08 00 with InstanceAt 1, and instance 3 later turns it into 08 03. The
                // zero only keeps the place.
                const QStringList words = v.split(u' ', Qt::SkipEmptyParts);
                for (qsizetype i = 0; i < words.size(); ++i) {
                    if (words[i] == QLatin1String("#")) {
                        if (m_kind->InstanceAt >= 0) refuse(QStringLiteral("two instance places"));
                        m_kind->InstanceAt = int(i);
                        m_kind->Address.append(char(0));
                    } else {
                        m_kind->Address.append(char(hexByte(words[i])));
                    }
                }
            }
            return;
        }
        templateRow(key, v);
    }

    // The ticks are checked one by one; nothing here compares them with each other, so their order
    // on the track is up to the file.
    void frameKey(const QString& key, const QString& v)
    {
        if (!m_seen.insert(key).second) refuse(QStringLiteral("key ") + quoted(key) + QStringLiteral(" given twice"));
        if (key == QLatin1String("header")) m_frame->Header = hexBytes(v);
        else if (key == QLatin1String("port")) m_frame->PortTick = decimal(v, 0, 1000000);
        else if (key == QLatin1String("reset")) {
            const QStringList parts = v.split(u':');
            if (parts.size() != 2) refuse(QStringLiteral("reset is \"tick : bytes\""));
            m_frame->ResetTick = decimal(parts[0], 0, 1000000);
            m_frame->Reset = hexBytes(parts[1]);
        } else if (key == QLatin1String("templates")) {
            // "100 +2" gives a first tick of 100 and a step of 2, which puts template 3 at tick
            // 106 (see templateTick). The step is at least 1, so no two templates share a tick.
            const QStringList parts = v.split(u'+');
            if (parts.size() != 2) refuse(QStringLiteral("templates is \"tick +step\""));
            m_frame->FirstTemplateTick = decimal(parts[0], 0, 1000000);
            m_frame->TemplateStep = decimal(parts[1], 1, 1000);
        } else if (key == QLatin1String("switch")) {
            // The field's default of -1 means no switch copy. The range starts at 0, so a frame
            // without one leaves the key out.
            m_frame->SwitchTick = decimal(v, 0, 1000000);
        } else if (key == QLatin1String("scan")) {
            if (v != QLatin1String("all-but-last")) refuse(QStringLiteral("scan is \"all-but-last\""));
            m_frame->ScanAllButLast = true;
        } else {
            refuse(QStringLiteral("unknown key ") + quoted(key));
        }
    }

    // "Role [a-b]" or "also Role [a-b]" = "address [+step] : data [: flags]"
    void templateRow(const QString& key, const QString& v)
    {
        // "Parameter 3-5" = "10 +2 : 40" gives three rows with N 3, 4 and 5 at addresses 10, 12
        // and 14 hex. The address and data are hex, while the numbers and the step are decimal.
        QStringList words = key.split(u' ', Qt::SkipEmptyParts);
        bool also = false;
        if (!words.isEmpty() && words[0] == QLatin1String("also")) {
            also = true;
            words.removeFirst();
        }
        if (words.isEmpty() || words.size() > 2) refuse(QStringLiteral("a template row is \"Role [a-b] = ...\""));
        EffectRole role;
        if (!EffectRoleByName(words[0], role)) refuse(QStringLiteral("unknown role ") + quoted(words[0]));
        // Without numbers both ends stay 0, so the loop at the end runs once and stores N as 0.
        int first = 0, last = 0;
        if (words.size() == 2) {
            const QStringList ends = words[1].split(u'-');
            first = decimal(ends[0], 1, 64);
            // The first number is the lower bound of the second, so a reversed range such as 5-3
            // is refused.
            last = ends.size() == 2 ? decimal(ends[1], first, 64) : first;
            if (ends.size() > 2) refuse(quoted(words[1]) + QStringLiteral(" is not a range a-b"));
        }
        if ((role == EffectRole::Parameter) != (words.size() == 2))
            refuse(QStringLiteral("Parameter and only Parameter takes numbers"));
        const QStringList parts = v.split(u':');
        if (parts.size() < 2 || parts.size() > 3) refuse(QStringLiteral("a template row is \"address : data [: flags]\""));
        const QStringList addr = parts[0].split(u'+');
        // A "-" means that the block's head is the complete address. Address is then 0 as a
        // filler, and NoAddress tells it apart from a real low address 0.
        const bool noAddress = addr[0].trimmed() == QLatin1String("-");
        if (noAddress && (words.size() == 2 || addr.size() == 2)) refuse(QStringLiteral("a row without address is one template"));
        const int address = noAddress ? 0 : hexByte(addr[0].trimmed());
        const int step = addr.size() == 2 ? decimal(addr[1], 1, 16) : 1;
        // "#" among the data bytes stands for the instance.
        int instanceAt = -1;
        QByteArray data;
        for (const QString& w : parts[1].split(u' ', Qt::SkipEmptyParts)) {
            if (w == QLatin1String("#")) {
                if (instanceAt >= 0) refuse(QStringLiteral("two instance places"));
                // The size before the append is the place of the instance byte: "00 # 7F" gives 1.
                instanceAt = int(data.size());
                data.append(char(0));
            } else {
                data.append(char(hexByte(w)));
            }
        }
        // An import address may go without data because it has no template to fill; a row with its
        // own template needs default bytes.
        if (!also && data.isEmpty()) refuse(QStringLiteral("a template without default data"));
        EffectTemplateRow row;
        row.DataInstanceAt = instanceAt;
        row.Role = role;
        row.Data = data;
        row.ImportOnly = also;
        row.NoAddress = noAddress;
        // two-byte, if-off and drop count only on an "also" row; on a template row they fall
        // through to the unknown-flag fault.
        if (parts.size() == 3)
            for (const QString& f : parts[2].split(u' ', Qt::SkipEmptyParts)) {
                if (f == QLatin1String("source")) row.StartsSource = true;
                else if (f == QLatin1String("remember-type")) row.RemembersType = true;
                else if (f == QLatin1String("two-byte") && also) row.TwoByteOnly = true;
                else if (f == QLatin1String("routing")) row.Routing = true;
                else if (f == QLatin1String("if-off") && also) row.OnlyIntoOff = true;
                else if (f == QLatin1String("drop") && also) row.Drop = true;
                else if (f == QLatin1String("switch")) row.Switch = true;
                else refuse(QStringLiteral("unknown flag ") + quoted(f));
            }
        // The rows of a range share data and flags and differ in N and Address alone. The limit is
        // tested per row: 7E with numbers 1-3 passes 7E and 7F and is refused at 80.
        for (int n = first; n <= last; ++n) {
            const int a = address + step * (n - first);
            if (a > 0x7F) refuse(QStringLiteral("address beyond 7F"));
            row.N = n;
            row.Address = uint8_t(a);
            m_kind->Rows.push_back(row);
        }
    }

    // Checks what can be known only when a section is complete, since its keys may come in any
    // order.
    void finish(EffectBlockKinds&)
    {
        // Tests the bytes and not the keys, so a header or reset given without bytes is refused as
        // well.
        if (m_frame && (m_frame->Header.isEmpty() || m_frame->Reset.isEmpty()))
            refuse(QStringLiteral("frame ") + quoted(m_frame->Family) + QStringLiteral(" needs header and reset"));
        if (m_kind) {
            // Asks for the keys and not the values: Record has a default, so a forgotten record
            // key would otherwise pass as a reverb block.
            if (!m_seen.count(QStringLiteral("record")) || !m_seen.count(QStringLiteral("address")))
                refuse(QStringLiteral("block ") + quoted(m_kind->Name) + QStringLiteral(" needs record and address"));
            // A kind of import addresses only (they feed another kind's templates) is fine.
            if (m_kind->Rows.empty()) refuse(QStringLiteral("block ") + quoted(m_kind->Name) + QStringLiteral(" has no template"));
            bool noAddress = false;
            for (const EffectTemplateRow& r : m_kind->Rows) noAddress = noAddress || r.NoAddress;
            if (noAddress && m_kind->Rows.size() != 1)
                refuse(QStringLiteral("block ") + quoted(m_kind->Name) + QStringLiteral(": a row without address stands alone"));
            // A control writes a template of its own block.
            for (const BlockControlRow& c : m_kind->Controls.Rows)
                if (std::none_of(m_kind->Rows.begin(), m_kind->Rows.end(), [&](const EffectTemplateRow& r) {
                        // An import-only row does not count, as it has no template that the
                        // control could write.
                        return r.Role == c.Role && !r.ImportOnly;
                    }))
                    refuse(QStringLiteral("block ") + quoted(m_kind->Name) + QStringLiteral(": control %1 writes ").arg(c.N) +
                           EffectRoleName(c.Role) + QStringLiteral(", which has no template here"));
        }
        m_frame = nullptr;
        m_kind = nullptr;
    }

    QString m_file;
    // The current section's object, owned by the result under construction; null outside a section
    // or in one of the other kind.
    EffectFrame* m_frame = nullptr;
    EffectBlockKind* m_kind = nullptr;
    // The single-use keys met so far in the current section; finish() also reads it to find
    // required keys that are absent.
    std::set<QString> m_seen;
    std::set<QString> m_names;
};

// Keeps the kinds beside the models because each descriptor points into them, and ByCode points
// into Models. Moving the whole leaves these pointers good, since the targets sit behind
// unique_ptrs.
struct LoadedDescriptors {
    EffectBlockKinds Kinds;
    std::vector<std::unique_ptr<EffectModelDescriptor>> Models;
    std::map<int, const EffectModelDescriptor*> ByCode;
    QString Error;
};

// The static is built on the first call, once even when threads meet here, and is not read again
// later: a changed file or a cured fault shows after a restart. One model that fails to resolve
// empties the tables for all, so callers do not get a partial set.
const LoadedDescriptors& loaded()
{
    static const LoadedDescriptors l = [] {
        LoadedDescriptors d;
        d.Kinds = LoadEffectBlockKinds(EffectBlockKindsPath());
        if (!d.Kinds.Error.isEmpty()) {
            d.Error = d.Kinds.Error;
            return d;
        }
        for (const EffectModelDesc& row : EffectModels()) {
            // Such a model is no fault: its codes stay out of ByCode, and EffectDescriptor() gives
            // null for them without an error text.
            if (!row.hasTrackLayout()) continue;
            QString error;
            auto desc = ResolveEffectDescriptor(row, d.Kinds, error);
            if (!desc) {
                d.Error = error;
                d.Models.clear();
                d.ByCode.clear();
                return d;
            }
            // All codes of a row share one descriptor. This must come before the move below, after
            // which desc is null.
            for (uint8_t c : row.Codes) d.ByCode[c] = desc.get();
            d.Models.push_back(std::move(desc));
        }
        return d;
    }();
    return l;
}

}  // namespace

// Import-only rows feed templates that other rows own, so they add nothing to the count.
int EffectBlockInstance::templateCount() const
{
    int n = 0;
    for (const EffectTemplateRow& r : Kind->Rows) n += r.ImportOnly ? 0 : 1;
    return n;
}

int EffectModelDescriptor::templateCount() const
{
    int n = 0;
    for (const EffectBlockInstance& b : Blocks) n += b.templateCount();
    return n;
}

// Goes by BuiltWith alone. ImportedWith has no say, so a block that is not imported still has its
// templates counted.
int EffectModelDescriptor::templateCount(const EffectTrackOptions& o) const
{
    int n = 0;
    for (const EffectBlockInstance& b : Blocks) n += b.built(o) ? b.templateCount() : 0;
    return n;
}

// One block kind with load = yes is enough, whatever the options say.
bool EffectModelDescriptor::hasLoadCopies() const
{
    for (const EffectBlockInstance& b : Blocks)
        if (b.Kind->IntoLoadCopies) return true;
    return false;
}

// Gives null for an unknown family. The pointer belongs to this object and lasts as long as it
// does.
const EffectFrame* EffectBlockKinds::frame(const QString& family) const
{
    for (const auto& f : Frames)
        if (f->Family == family) return f.get();
    return nullptr;
}

const EffectBlockKind* EffectBlockKinds::kind(const QString& name) const
{
    for (const auto& k : Kinds)
        if (k->Name == name) return k.get();
    return nullptr;
}

// A new parser for each call, so section names of one text do not count as duplicates in the next.
EffectBlockKinds ParseEffectBlockKinds(const QByteArray& text, const QString& fileName)
{
    return KindsParser(fileName).run(text);
}

QString EffectBlockKindsPath() { return shippedDataDir() + QStringLiteral("/effects/blocks.txt"); }

EffectBlockKinds LoadEffectBlockKinds(const QString& path)
{
    QByteArray bytes;
    if (const FileReadResult r = ReadFileBytes(path, bytes); !r.ok()) {
        EffectBlockKinds bad;
        // A read fault carries the full path, while parse faults carry the bare file name passed
        // on below.
        bad.Error = path + QStringLiteral(": ") + FileReadReason(r, false);
        return bad;
    }
    return ParseEffectBlockKinds(bytes, QFileInfo(path).fileName());
}

// On a fault returns null and sets `error`; on success `error` is left as it was, so the pointer
// is what tells. The result keeps the addresses of `row` and of objects in `kinds`, so neither may
// be a temporary.
std::unique_ptr<EffectModelDescriptor> ResolveEffectDescriptor(const EffectModelDesc& row, const EffectBlockKinds& kinds,
                                                               QString& error)
{
    auto d = std::make_unique<EffectModelDescriptor>();
    d->Row = &row;
    const QString family = row.Family == EffectHeaderFamily::Motif ? QStringLiteral("Motif") : QStringLiteral("XG");
    d->Frame = kinds.frame(family);
    if (!d->Frame) {
        error = row.Name + QStringLiteral(": no frame for family ") + family;
        return nullptr;
    }
    d->Header = d->Frame->Header + row.HeaderTail;
    // A negative tick in the row means "take the frame's"; 0 is a tick of its own.
    d->ResetTick = row.ResetTick >= 0 ? row.ResetTick : d->Frame->ResetTick;
    // Within one message head, one low address names one template.
    std::map<std::pair<QByteArray, int>, std::tuple<EffectRecordKind, int, EffectRole, int>> owner;
    // The blocks whose part is not in their address share their head across parts.
    std::set<const EffectBlockKind*> partless;
    for (const EffectModelDesc::LayoutItem& item : row.Layout) {
        // "a+b+c a-b": the kinds in turn for each instance.
        std::vector<const EffectBlockKind*> group;
        // A name without '+' gives a group of one, so single kinds and groups take the same path.
        for (const QString& name : item.Kind.split(u'+')) {
            const EffectBlockKind* k = kinds.kind(name);
            if (!k) {
                error = row.Name + QStringLiteral(": unknown block kind ") + quoted(name);
                return nullptr;
            }
            group.push_back(k);
        }
        // Instances run outside and kinds inside: "a+b" over 0-1 gives a0, b0, a1, b1. This order
        // fixes the template order and with it the ticks, so swapping the loops would move
        // templates on the track.
        for (int i = item.First; i <= item.Last; ++i)
        for (const EffectBlockKind* k : group) {
            EffectBlockInstance b;
            b.Kind = k;
            b.Instance = i;
            // Motif parts have two insertions side by side: part 3 gives index 6 for slot A and 7
            // for slot B. Plain insertions count from the row's InsFirst, so with 1 there,
            // instance 2 is block 3. Kinds not named here have a single record, index 0.
            b.RecordIndex = k->Record == EffectRecordKind::Insertion        ? row.InsFirst + i
                            : k->Record == EffectRecordKind::Part           ? i
                            : k->Record == EffectRecordKind::MotifPart      ? i
                            : k->Record == EffectRecordKind::MotifInsertion ? 2 * i + k->Slot
                                                                            : 0;
            QByteArray address = k->Address;
            if (k->InstanceAt >= 0) address[k->InstanceAt] = char(i);
            // A block of its own header (the vocal blocks) keeps it; else the
            // model's header (the frame's with the model's tail).
            b.Head = (k->Header.isEmpty() ? d->Header : k->Header) + address;
            // Later instances of such a kind repeat the first one's head with another record
            // index, which the address check would take for a clash. They skip the check but are
            // still added as blocks; the first instance is checked against the rest. The insert
            // runs only for these kinds.
            if (k->PartFrom != EffectPartFrom::Address && !partless.insert(k).second) {
                d->Blocks.push_back(b);
                continue;
            }
            for (const EffectTemplateRow& r : k->Rows) {
                // The -1 keeps a row without address apart from low address 0, as real addresses
                // run from 0 to 7F.
                const auto key = std::make_pair(b.Head, r.NoAddress ? -1 : int(r.Address));
                const auto val = std::make_tuple(k->Record, b.RecordIndex, r.Role, r.N);
                const auto [it, fresh] = owner.emplace(key, val);
                // A repeated address passes only when an import-only row names the same record,
                // index, role and number as the earlier entry. A row with its own template is
                // refused on a taken address even if the target is the same, since that would
                // build the template twice.
                if (!fresh && (it->second != val || !r.ImportOnly)) {
                    error = row.Name + QStringLiteral(": address %1 of block %2 is taken twice")
                                           .arg(int(r.Address), 2, 16, QLatin1Char('0'))
                                           .arg(k->Name);
                    return nullptr;
                }
            }
            d->Blocks.push_back(b);
        }
    }
    return d;
}

// The highest instance plus one, not the number of blocks: instances 0-15 give 16, and 4-7 alone
// would give 8.
int EffectModelDescriptor::selectableParts() const
{
    int n = 0;
    for (const EffectBlockInstance& b : Blocks)
        if (b.Kind->PartFrom == EffectPartFrom::Select) n = std::max(n, b.Instance + 1);
    return n;
}

// The pointer leads into the static tables, so callers may keep it but do not own it.
const EffectModelDescriptor* EffectDescriptor(int code)
{
    const LoadedDescriptors& l = loaded();
    const auto it = l.ByCode.find(code);
    return it == l.ByCode.end() ? nullptr : it->second;
}

// The model table's fault comes first because the descriptors are built from that table; loaded()
// is not even called then.
QString EffectDescriptorsError()
{
    const QString models = EffectModelsError();
    return models.isEmpty() ? loaded().Error : models;
}

}  // namespace vlx
