/*
 * Edits effect messages that lie in the song's own tracks: the Sound Canvas insertion effect and
 * the part EQ of Korg and Integra-7 parts. The editors' codes, rows and ranges come from a text
 * table that is parsed once; Sound Canvas rows come from the type's own row list instead. An
 * editor finds its events through the bindings, copies their values into m_values on a fill, and
 * answers row() and valueText() from that copy. setValue() branches by kind, writes the event
 * through the template edit and sends the message. m_values has to be refilled whenever the part
 * or the Sound Canvas type changes, as both decide which events the rows stand for.
 */
#include "effects/SongEventEditor.h"

#include "core/ShippedData.h"
#include "effects/DisplayRules.h"
#include "effects/EditorTableReader.h"
#include "sysex/RolandScInsFx.h"
#include "sysex/RolandSysex.h"

#include <algorithm>
#include <map>

namespace vlx {

namespace {

QByteArray Hex(std::initializer_list<uint8_t> b)
{
    QByteArray a;
    for (uint8_t c : b) a.append(char(c));
    return a;
}

// Elements 7 and 8 of a part's nine messages are not table rows: 7 switches the EQ, 8 selects the
// output. The parser therefore limits rows to elements 0..6.
constexpr int kIntegraSwitch = 7;
constexpr int kIntegraOutput = 8;

// Turns a slider value, not the raw data byte, into text. Db and Pan are centred on 64: 70 gives
// "+6dB" or "R6", 60 gives "-4dB" or "L4", and 64 gives "+0dB" or "C".
QString ScText(ScValueText kind, int v)
{
    switch (kind) {
    case ScValueText::Number: return QString::number(v);
    case ScValueText::Rate: return QString::fromLatin1(ScRateText(v));
    case ScValueText::Frequency: return QString::fromLatin1(ScFrequencyText(v));
    case ScValueText::Db: return (v >= 64 ? QStringLiteral("+") : QString()) + QString::number(v - 64) + QStringLiteral("dB");
    case ScValueText::Pan:
        return v == 64 ? QStringLiteral("C")
                       : v > 64 ? QStringLiteral("R") + QString::number(v - 64) : QStringLiteral("L") + QString::number(64 - v);
    case ScValueText::LpfBpf: return v == 0 ? QStringLiteral("LPF") : QStringLiteral("BPF");
    case ScValueText::Freq200_400: return v == 0 ? QStringLiteral("200") : QStringLiteral("400");
    case ScValueText::Freq4000_8000: return v == 0 ? QStringLiteral("4000") : QStringLiteral("8000");
    case ScValueText::Amp: {
        static const char* const amps[4] = {"Small", "BltIn", "2-Stk", "3-Stk"};
        return QString::fromLatin1(amps[std::clamp(v, 0, 3)]);
    }
    case ScValueText::Q: {
        static const char* const qs[5] = {"0.5", "1.0", "2.0", "4.0", "9.0"};
        // Entry 0 also serves values outside 1..4, so the index can't leave the table.
        return QString::fromLatin1(v >= 1 && v <= 4 ? qs[v] : qs[0]);
    }
    case ScValueText::Polarity: return v ? QStringLiteral("Up") : QStringLiteral("Down");
    case ScValueText::AmpSwitch: return v ? QStringLiteral("On") : QStringLiteral("Off");
    case ScValueText::Speed: return v ? QStringLiteral("Fast") : QStringLiteral("Slow");
    }
    return QString::number(v);
}

// The byte a switch row writes for its state.
int ScSwitchByte(int type, bool on) { return on ? (type == kScRotary ? 0x7F : 0x01) : 0x00; }
// The switch state a switch row's byte stands for.
bool ScSwitchState(int type, int byte) { return type == kScRotary ? byte != 0 : byte == 0x01; }

// The head stops one byte short of the full address, so one layout matches all parameters under 40
// 03. The Integra-7 head below does the same: nine fixed bytes, then the last address byte at 9
// and the value at 10.
TemplateLayout GsParameterLayout() { return TemplateLayout::ofHead(Hex({0x41, 0x10, 0x42, 0x12, 0x40, 0x03})); }
TemplateLayout Integra7Layout() { return TemplateLayout::ofHead(Hex({0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00, 0x50})); }

// The key under which a kept message waits: its address.
QByteArray KeepKey(const QByteArray& msg) { return msg.left(7); }

}  // namespace

// The one send rule of the block, as the template edit calls it: the Sound
// Canvas sends while the song plays and else keeps the message for the next
// start; the part EQ editors follow the live-output rule.
class SongEventRuleOutput final : public IEffectOutput {
public:
    // Takes a reference to the editor's output pointer, not a copy of it, so a null or changed
    // pointer is seen at the next send. The object must not outlive the editor that holds the
    // pointer.
    SongEventRuleOutput(ISongEventOutput* const& out, bool keepWhenStopped) : m_out(out), m_keep(keepWhenStopped) {}
    bool SendSysexLive(const QByteArray& body) override
    {
        if (!m_out) return false;
        if (!m_keep) return m_out->SendLive(body);
        if (m_out->Playing()) {
            m_out->SendNow(body);
            return true;
        }
        m_out->Keep(KeepKey(body), body);
        // False tells the caller that nothing went out live; the message is only waiting.
        return false;
    }

private:
    ISongEventOutput* const& m_out;
    bool m_keep;
};

QString SongEventEditorsPath() { return shippedDataDir() + QStringLiteral("/effects/song-editors.txt"); }

// Reads "editor" rows, each opening a section, and the "row" lines that belong to it. The callback
// returns an error text, or an empty string when the row is accepted. An editor row must come
// before its own rows, and a section can have just one.
SongEventEditorTable ParseSongEventEditors(const QByteArray& text, const QString& fileName)
{
    SongEventEditorTable t;
    std::map<QString, SongEventEditorDesc> bySection;
    // The map sorts by section name, so the order of the file is kept here for the final list.
    std::vector<QString> order;
    t.Error = ReadEditorTable(text, fileName, [&](const EditorTableRow& r) -> QString {
        std::map<QString, QString> keys;
        QStringList words;
        for (const QString& f : r.Flags) {
            const qsizetype eq = f.indexOf(u'=');
            // Splits "range=0,30" into the key "range" and the value "0,30"; a flag without "=",
            // such as "wheel", is kept as a plain word.
            if (eq > 0) keys[f.left(eq)] = f.mid(eq + 1);
            else words << f;
        }
        auto number = [](const QString& v, int base, bool& ok) { return v.toInt(&ok, base); };
        bool ok = true;
        if (r.Name == QLatin1String("editor")) {
            static const std::map<QString, SongEventEditorKind> kinds = {{QStringLiteral("sc"), SongEventEditorKind::ScInsertion},
                                                                         {QStringLiteral("korg"), SongEventEditorKind::KorgPartEq},
                                                                         {QStringLiteral("integra7"), SongEventEditorKind::Integra7PartEq}};
            // Reading a missing key with [] yields an empty string, which no kind matches, so a
            // missing kind= is refused like a wrong one. It also inserts the key, which is why
            // optional keys are tested with count() before they are read.
            const auto kind = kinds.find(keys[QStringLiteral("kind")]);
            if (kind == kinds.end()) return QStringLiteral("kind must be sc, korg or integra7");
            if (bySection.count(r.Model)) return QStringLiteral("a second editor in [%1]").arg(r.Model);
            SongEventEditorDesc d;
            d.Kind = kind->second;
            int blockIndex = 0;
            const QString block = keys[QStringLiteral("block")];
            // An empty block name passes this test and is refused further down, together with
            // missing codes.
            if (!block.isEmpty() && (!EffectBlockFromName(block, d.Block, blockIndex) ||
                                     (d.Block != EffectBlockId::SongInsertion && d.Block != EffectBlockId::SongPartEq)))
                return QStringLiteral("block must be sc-insertion or part-eq");
            d.CaptionDe = d.CaptionEn = r.Caption;
            d.Place = keys[QStringLiteral("place")];
            for (const QString& c : keys[QStringLiteral("codes")].split(u',', Qt::SkipEmptyParts)) {
                d.Codes.push_back(number(c, 10, ok));
                if (!ok) return QStringLiteral("\"%1\" is not a code").arg(c);
            }
            d.Wheel = words.contains(QStringLiteral("wheel"));
            if (block.isEmpty() || d.Codes.empty()) return QStringLiteral("an editor needs block= and codes=");
            bySection.emplace(r.Model, d);
            order.push_back(r.Model);
            return QString();
        }
        if (r.Name != QLatin1String("row")) return QStringLiteral("\"%1\" is neither editor nor row").arg(r.Name);
        const auto d = bySection.find(r.Model);
        if (d == bySection.end()) return QStringLiteral("a row before its editor");
        static const std::map<QString, SongEventText> texts = {
            {QStringLiteral("half-db"), SongEventText::KorgHalfDb},       {QStringLiteral("db15"), SongEventText::Integra7Db},
            {QStringLiteral("low-freq"), SongEventText::Integra7LowFreq}, {QStringLiteral("mid-freq"), SongEventText::Integra7MidFreq},
            {QStringLiteral("mid-q"), SongEventText::Integra7Q},          {QStringLiteral("high-freq"), SongEventText::Integra7HiFreq}};
        SongEventRowDesc row;
        row.Name = r.Caption;
        const auto text = texts.find(keys[QStringLiteral("text")]);
        if (text == texts.end()) return QStringLiteral("unknown text= rule");
        row.Text = text->second;
        const QStringList range = keys[QStringLiteral("range")].split(u',');
        if (range.size() != 2) return QStringLiteral("range=MIN,MAX missing");
        row.Min = number(range[0], 10, ok);
        // toInt sets ok afresh on each call, so a later number is parsed only while ok still
        // holds. Otherwise a good maximum would hide a bad minimum; the optional keys below follow
        // the same rule.
        if (ok) row.Max = number(range[1], 10, ok);
        if (!ok || row.Min > row.Max) return QStringLiteral("bad range");
        if (keys.count(QStringLiteral("off"))) row.Inactive = number(keys[QStringLiteral("off")], 10, ok);
        if (ok && keys.count(QStringLiteral("byte"))) row.DataAt = number(keys[QStringLiteral("byte")], 10, ok);
        // The sign bit is read as hexadecimal, unlike the other numbers: sign=10 means bit value
        // 16.
        if (ok && keys.count(QStringLiteral("sign"))) row.SignBit = number(keys[QStringLiteral("sign")], 16, ok);
        if (ok && keys.count(QStringLiteral("element"))) row.Element = number(keys[QStringLiteral("element")], 10, ok);
        if (!ok) return QStringLiteral("a value is not a number");
        row.Gain = words.contains(QStringLiteral("gain"));
        const SongEventEditorKind kind = d->second.Kind;
        // Reached only by a row that is otherwise well formed, since its text and range are
        // checked first.
        if (kind == SongEventEditorKind::ScInsertion) return QStringLiteral("the Sound Canvas rows come with its types");
        // The bytes a row writes must lie in its message.
        if (kind == SongEventEditorKind::KorgPartEq && (row.DataAt < 14 || row.DataAt > 22 || row.SignBit <= 0 || row.SignBit > 0x7F))
            return QStringLiteral("a Korg row needs byte=14..22 and sign=");
        // Without element= the row would have no message to write, and 7 or 8 would make a slider
        // write the EQ switch or the output.
        if (kind == SongEventEditorKind::Integra7PartEq && (row.Element < 0 || row.Element > 6))
            return QStringLiteral("an Integra-7 row needs element=0..6");
        d->second.Rows.push_back(row);
        return QString();
    });
    // One bad row leaves the whole table without editors; a half-read table is never handed out.
    if (!t.Error.isEmpty()) return t;
    for (const QString& m : order) t.Editors.push_back(bySection[m]);
    return t;
}

// The table is read on first use and kept until the program ends, so references into it stay
// valid. A failed read is kept too: the error stays, and later changes to the file are not picked
// up.
const SongEventEditorTable& SongEventEditors()
{
    static const SongEventEditorTable table = [] {
        QByteArray bytes;
        if (!ReadEditorTableFile(SongEventEditorsPath(), bytes)) {
            SongEventEditorTable t;
            t.Error = QStringLiteral("%1: cannot be read").arg(SongEventEditorsPath());
            return t;
        }
        return ParseSongEventEditors(bytes, QStringLiteral("song-editors.txt"));
    }();
    return table;
}

const SongEventEditorDesc& SongEventEditorDescOf(SongEventEditorKind kind)
{
    for (const SongEventEditorDesc& d : SongEventEditors().Editors)
        if (d.Kind == kind) return d;
    // Without the table: an editor with no codes and no rows, which edits nothing.
    static const SongEventEditorDesc none[3] = {{SongEventEditorKind::ScInsertion}, {SongEventEditorKind::KorgPartEq},
                                                {SongEventEditorKind::Integra7PartEq}};
    // The entries must stand in the order of the enum, because the kind's number is the index.
    return none[int(kind)];
}

// The first editor in file order that lists the code wins; null means the model has no such
// editor.
const SongEventEditorDesc* SongEventEditorFor(int code)
{
    for (const SongEventEditorDesc& d : SongEventEditors().Editors)
        if (std::find(d.Codes.begin(), d.Codes.end(), code) != d.Codes.end()) return &d;
    return nullptr;
}

const QStringList& Integra7OutputNames()
{
    // The position in this list is the byte the output message carries, 0..11. Reordering the
    // names would make the text disagree with the output that is set.
    static const QStringList names = {
        QStringLiteral("Stereo Output A"), QStringLiteral("Stereo Output B"), QStringLiteral("Stereo Output C"),
        QStringLiteral("Stereo Output D"), QStringLiteral("Mono Output 1"),   QStringLiteral("Mono Output 2"),
        QStringLiteral("Mono Output 3"),   QStringLiteral("Mono Output 4"),   QStringLiteral("Mono Output 5"),
        QStringLiteral("Mono Output 6"),   QStringLiteral("Mono Output 7"),   QStringLiteral("Mono Output 8")};
    return names;
}

const QStringList& ScInsertionTypeNames()
{
    static const QStringList names = {QStringLiteral("Auto-Wah"), QStringLiteral("Distorsion"), QStringLiteral("Overdrive"),
                                      QStringLiteral("Rotary"), QStringLiteral("Stereo EQ")};
    return names;
}

// Bytes 41 0A become "41 0A". The cast to uint8_t matters from 80 on: a signed char would turn F7
// into a negative number.
QString SysexHexText(const QByteArray& bytes)
{
    QStringList parts;
    for (char c : bytes) parts << QStringLiteral("%1").arg(int(uint8_t(c)), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

SongEventEditor::SongEventEditor(SongDocument& doc, SysexBindings& bindings, const SongEventEditorDesc& desc,
                                 int modelCode, ISongEventOutput* out)
    : m_doc(doc), m_b(bindings), m_desc(desc), m_model(modelCode), m_out(out),
      m_point(DisplayRules::decimalPoint(QString()))
{
    const bool sc = desc.Kind == SongEventEditorKind::ScInsertion;
    // The rule output is made before the template edit, which is given its raw pointer. It refers
    // to the member m_out, not to the constructor's parameter.
    m_ruleOut = std::make_unique<SongEventRuleOutput>(m_out, sc);
    m_edit = std::make_unique<TemplateEdit>(doc, EffectBlockRef{modelCode, desc.Block}, m_ruleOut.get(),
                                            sc ? GsParameterLayout() : Integra7Layout());
    // The values are read at once, so row() is right before the first setPart() or change of type.
    fill();
}

SongEventEditor::~SongEventEditor() = default;

bool SongEventEditor::hasEvents() const
{
    // The Sound Canvas effect needs both its part assign and its type message. A Korg part has one
    // message for all its rows, while for the Integra-7 one message of the part is enough.
    switch (m_desc.Kind) {
    case SongEventEditorKind::ScInsertion:
        return !m_b.RolandInsFxUnsupported && m_b.RolandInsFxOnSysex && m_b.RolandInsFxTypeSysex;
    case SongEventEditorKind::KorgPartEq: return m_b.KorgPaXXXPartEQ[size_t(m_part)] != nullptr;
    case SongEventEditorKind::Integra7PartEq:
        for (PtrMidiEvent e : m_b.RolandIntegra7PartEQ[size_t(m_part)])
            if (e) return true;
        return false;
    }
    return false;
}

int SongEventEditor::rowCount() const
{
    // For the Sound Canvas the count follows the type currently held in the bindings, so it can
    // change without a new editor.
    return m_desc.Kind == SongEventEditorKind::ScInsertion ? int(ScInsertionRows(scType()).size()) : int(m_desc.Rows.size());
}

int SongEventEditor::trackOf(PtrMidiEvent e) const
{
    // Walks the song's tracks and compares pointers, so it costs time in proportion to the number
    // of events. The result is -1 when the event is in no track, or when it is null.
    const auto& tracks = m_doc.song().MidiTrack;
    for (size_t t = 0; t < tracks.size(); ++t)
        for (PtrMidiEvent p = tracks[t].TrkFirstEvent; p; p = p->NextEvent)
            if (p == e) return int(t);
    return -1;
}

PtrMidiEvent SongEventEditor::integraEvent(int element) const
{
    // Null for an element outside 0..8, which covers a row whose element was never set.
    return element >= 0 && element < 9 ? m_b.RolandIntegra7PartEQ[size_t(m_part)][size_t(element)] : nullptr;
}

PtrMidiEvent SongEventEditor::eventOf(int r) const
{
    if (r < 0 || r >= rowCount()) return nullptr;
    switch (m_desc.Kind) {
    case SongEventEditorKind::ScInsertion: return m_b.scField(ScInsFxField(ScInsertionRows(scType())[size_t(r)].field));
    // Every row of a Korg part gets the same event; the rows differ only in the byte and sign bit
    // they use.
    case SongEventEditorKind::KorgPartEq: return m_b.KorgPaXXXPartEQ[size_t(m_part)];
    case SongEventEditorKind::Integra7PartEq: return integraEvent(m_desc.Rows[size_t(r)].Element);
    }
    return nullptr;
}

// Sizes m_values to the rows of the current type and reads each value from byte 7 of its message.
// Where the message is missing or too short, the type's default stands in.
void SongEventEditor::fillSc()
{
    const auto& rows = ScInsertionRows(scType());
    m_values.assign(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScInsertionRow& row = rows[i];
        PtrMidiEvent e = m_b.scField(ScInsFxField(row.field));
        // Defaults are in slider units, so a times-8 default is scaled up here and passes through
        // the same shift as a real byte. A byte of 44 gives slider value 5 (44 >> 3), and so does
        // a default of 5 (40 >> 3).
        const int data = e && e->Meta.size() > 7 ? int(uint8_t(e->Meta[7])) : (row.times8 ? row.def * 8 : row.def);
        m_values[i] = row.isSwitch ? int(ScSwitchState(scType(), data)) : std::clamp(row.times8 ? data >> 3 : data, row.min, row.max);
    }
}

// Reads the current part's messages into m_values and m_output. A message of another length than
// the kind's own (24 for Korg, 13 for Integra-7) counts as absent, and the row then shows its
// inactive value, or 0 if it has none, clamped to its range.
void SongEventEditor::fill()
{
    if (m_desc.Kind == SongEventEditorKind::ScInsertion) {
        fillSc();
        return;
    }
    m_values.assign(m_desc.Rows.size(), 0);
    for (size_t i = 0; i < m_desc.Rows.size(); ++i) {
        const SongEventRowDesc& row = m_desc.Rows[i];
        PtrMidiEvent e = eventOf(int(i));
        int v = row.Inactive >= 0 ? row.Inactive : 0;
        if (m_desc.Kind == SongEventEditorKind::KorgPartEq) {
            if (e && e->Meta.size() == 24) {
                const int byte = int(uint8_t(e->Meta[row.DataAt]));
                // The byte is a seven-bit signed number: 5 stays 5, and 126 becomes 126 - 128 =
                // -2, shown as "-1.0dB" in half-dB steps.
                v = byte > 63 ? byte - 128 : byte;
            }
        } else if (e && e->Meta.size() == 13) {
            v = int(uint8_t(e->Meta[10]));
        }
        m_values[i] = std::clamp(v, row.Min, row.Max);
    }
    m_output = 0;
    if (m_desc.Kind == SongEventEditorKind::Integra7PartEq)
        if (PtrMidiEvent e = integraEvent(kIntegraOutput); e && e->Meta.size() == 13) {
            const int v = int(uint8_t(e->Meta[10]));
            // A byte beyond the twelve outputs is shown as output 0, so m_output is always a valid
            // index for the names.
            m_output = v <= 11 ? v : 0;
        }
}

QString SongEventEditor::valueText(int r, int v) const
{
    if (r < 0 || r >= rowCount()) return {};
    if (m_desc.Kind == SongEventEditorKind::ScInsertion) return ScText(ScInsertionRows(scType())[size_t(r)].text, v);
    switch (m_desc.Rows[size_t(r)].Text) {
    case SongEventText::KorgHalfDb: {
        // Qt formats the number with a point, which is then replaced by the separator chosen at
        // construction. A value of 3 gives "+1.5dB" or "+1,5dB".
        QString t = QString::number(v / 2.0, 'f', 1);
        t.replace(QLatin1Char('.'), m_point);
        return (v >= 0 ? QStringLiteral("+") : QString()) + t + QStringLiteral("dB");
    }
    case SongEventText::Integra7Db:
        // 15 is the flat setting: 18 gives "+3dB" and 12 gives "-3dB".
        return (v >= 15 ? QStringLiteral("+") : QString()) + QString::number(v - 15) + QStringLiteral("dB");
    case SongEventText::Integra7LowFreq: return v == 0 ? QStringLiteral("200Hz") : QStringLiteral("400Hz");
    case SongEventText::Integra7MidFreq: {
        static const char* const f[17] = {"200",  "250",  "315",  "400",  "500",  "630",  "800",  "1000", "1250",
                                          "1600", "2000", "2500", "3150", "4000", "5000", "6300", "8000"};
        return (v >= 0 && v < 17 ? QString::fromLatin1(f[v]) : QString::number(v)) + QStringLiteral("Hz");
    }
    case SongEventText::Integra7Q: {
        static const char* const q[5] = {"0.5", "1.0", "2.0", "4.0", "8.0"};
        return QString::fromLatin1(q[std::clamp(v, 0, 4)]);
    }
    case SongEventText::Integra7HiFreq: {
        static const char* const f[3] = {"2000Hz", "4000Hz", "8000Hz"};
        return QString::fromLatin1(f[std::clamp(v, 0, 2)]);
    }
    case SongEventText::ScRow: break;
    }
    return QString::number(v);
}

SongEventRowView SongEventEditor::row(int r) const
{
    SongEventRowView v;
    if (r < 0 || r >= rowCount()) return v;
    // The row count comes from the bindings' current type but the values from the last fill; a row
    // beyond them shows 0.
    v.Value = size_t(r) < m_values.size() ? m_values[size_t(r)] : 0;
    if (m_desc.Kind == SongEventEditorKind::ScInsertion) {
        const ScInsertionRow& row = ScInsertionRows(scType())[size_t(r)];
        v.Name = QString::fromLatin1(row.name);
        v.Min = row.min;
        v.Max = row.max;
        v.IsSwitch = row.isSwitch;
        v.HasEvent = eventOf(r) != nullptr;
        // Rotary's panorama stays off: the module's rotary has none.
        v.Enabled = v.HasEvent && scOn() && !(scType() == kScRotary && row.field == 18);
    } else {
        const SongEventRowDesc& row = m_desc.Rows[size_t(r)];
        v.Name = row.Name;
        v.Min = row.Min;
        v.Max = row.Max;
        const PtrMidiEvent e = eventOf(r);
        // Uses the same length test as the fill and the write, so a row reports an event only when
        // that event can be read and written.
        v.HasEvent = e && e->Meta.size() == (m_desc.Kind == SongEventEditorKind::KorgPartEq ? 24 : 13);
    }
    v.Text = valueText(r, v.Value);
    return v;
}

// Refuses unknown rows and calls made while the template edit has SettingValues set, then hands
// over to the kind's own method. False does not always mean that the value stayed as it was: the
// part EQ editors move the slider even when the part has no message.
bool SongEventEditor::setValue(int r, int value)
{
    if (r < 0 || r >= rowCount() || m_edit->SettingValues) return false;
    switch (m_desc.Kind) {
    case SongEventEditorKind::ScInsertion: return scSetValue(r, value);
    case SongEventEditorKind::KorgPartEq: return korgSetValue(r, value);
    case SongEventEditorKind::Integra7PartEq: return integraSetValue(r, value);
    }
    return false;
}

bool SongEventEditor::step(int r, int delta)
{
    if (r < 0 || r >= rowCount()) return false;
    const SongEventRowView v = row(r);
    if (v.IsSwitch) return false;
    // Only the sign of delta counts, so -3 goes one step down. At an end of the range the step is
    // refused, not clamped, and nothing is written or sent.
    const int to = v.Value + (delta < 0 ? -1 : 1);
    if (to < v.Min || to > v.Max) return false;
    return setValue(r, to);
}

bool SongEventEditor::resetRow(int r)
{
    if (m_desc.Kind != SongEventEditorKind::ScInsertion || r < 0 || r >= rowCount()) return false;
    const ScInsertionRow& row = ScInsertionRows(scType())[size_t(r)];
    // The default is in slider units like the argument of setValue(), so times-8 rows need no
    // conversion here.
    return !row.isSwitch && setValue(r, row.def);
}

// ---- Sound Canvas -----------------------------------------------------------

int SongEventEditor::scType() const { return ScInsertionTypeOf(m_b); }
// GS block numbers are not part numbers (block 0 is part 10), hence the conversion. A negative
// block is read as block 0.
int SongEventEditor::scChannel() const { return GsBlockToPartIndex(std::max(0, m_b.RolandInsFxOnBlock)) + 1; }
// A message that is off stays in the track with its bytes but with length 0, so the length tells
// the state, not the presence of the event.
bool SongEventEditor::scOn() const { return m_b.RolandInsFxOnSysex && m_b.RolandInsFxOnSysex->DLength > 0; }

int SongEventEditor::scSwitchRow() const
{
    const auto& rows = ScInsertionRows(scType());
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].isSwitch) return int(i);
    return -1;
}

// Maps a slider's tag to its parameter field and then to the row. Tags 1..9 are fields 0..8, and
// tags 10..16 are fields 16..22, so tag 12 is field 18, the panorama. The result is -1 if the
// current type has no slider for that field.
int SongEventEditor::scRowOfTag(int tag) const
{
    if (tag < 1 || tag > 16) return -1;
    // Stereo EQ's EQ Low slider serves parameter 10 ("M2 Gain").
    const int field = tag <= 9 ? tag - 1 : tag == 10 && scType() == kScStereoEq ? 9 : tag + 6;
    const auto& rows = ScInsertionRows(scType());
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].isSwitch && rows[i].field == field) return int(i);
    return -1;
}

bool SongEventEditor::scSwitchOn() const
{
    const int r = scSwitchRow();
    return r >= 0 && size_t(r) < m_values.size() && m_values[size_t(r)] != 0;
}

QString SongEventEditor::scSwitchText() const
{
    const int r = scSwitchRow();
    return r < 0 ? QString() : valueText(r, int(scSwitchOn()));
}

// Applies the send rule to messages that don't pass through the template edit, such as the type
// and the part assign. The message waits under its address, leaving out the data byte, so two
// values of one parameter share a key.
void SongEventEditor::scSendOrKeep(const QByteArray& msg)
{
    if (!m_out || msg.isEmpty()) return;
    if (m_out->Playing()) m_out->SendNow(msg);
    else m_out->Keep(KeepKey(msg), msg);
}

// Writes one slider's message, provided the effect is on and the value differs from the last one.
// A value equal to the default switches the message off in the song; any other switches it on. On
// a times-8 row slider value 5 is written as byte 40.
bool SongEventEditor::scSetValue(int r, int value)
{
    const ScInsertionRow& row = ScInsertionRows(scType())[size_t(r)];
    if (row.isSwitch || !scOn() || (scType() == kScRotary && row.field == 18)) return false;
    PtrMidiEvent e = m_b.scField(ScInsFxField(row.field));
    const int v = TemplateEdit::bound(value, row.min, row.max);
    if (!e || v == m_values[size_t(r)]) return false;
    const int track = trackOf(e);
    TemplateEdit::Operation op(*m_edit);
    // The x 8 rows compare the slider value, not the data byte, with the reset value.
    if (!m_edit->writeSongEventSwitched(track, e, row.times8 ? v * 8 : v, v != row.def)) return false;
    // Stored only after the write succeeded, so a refused value leaves the slider where it was.
    m_values[size_t(r)] = v;
    return true;
}

// Flips the type's switch row. It works from the state in m_values, which therefore has to match
// the song's message.
bool SongEventEditor::toggleScSwitch()
{
    const int r = scSwitchRow();
    if (r < 0 || !scOn()) return false;
    const int type = scType();
    const ScInsertionRow& row = ScInsertionRows(type)[size_t(r)];
    PtrMidiEvent e = m_b.scField(ScInsFxField(row.field));
    if (!e) return false;
    const bool on = !scSwitchOn();
    TemplateEdit::Operation op(*m_edit);
    // Off at the state the type starts with: Up and On for the wah and amps, Slow for the rotary.
    if (!m_edit->writeSongEventSwitched(trackOf(e), e, ScSwitchByte(type, on), on != bool(row.def))) return false;
    m_values[size_t(r)] = int(on);
    return true;
}

// The type can be changed only while the effect is off, and only if the song has a part assign
// message.
bool SongEventEditor::setScType(int type)
{
    if (type < 0 || type >= kScTypeCount || scOn() || !m_b.RolandInsFxOnSysex) return false;
    {
        // Choosing a type is part of setting the effect up: it marks nothing changed.
        SongEdit edit(m_doc, SongEdit::Values, {std::max(0, trackOf(m_b.RolandInsFxOnSysex))});
        edit.keepFlags();
        SelectScInsertionType(m_b, type);
    }
    if (PtrMidiEvent t = m_b.RolandInsFxTypeSysex) scSendOrKeep(t->Meta);
    // The new type has its own rows, so m_values must be sized and read again before a row is
    // shown or set.
    fillSc();
    return true;
}

// Takes channels 1..16 and stores the part counted from 0. Nothing is sent here: the new part
// assign goes out with setScOn().
bool SongEventEditor::setScChannel(int channel)
{
    if (channel < 1 || channel > 16 || scOn()) return false;
    SongEdit edit(m_doc, SongEdit::Values, {std::max(0, trackOf(m_b.RolandInsFxOnSysex))});
    edit.keepFlags();
    SetScInsertionPart(m_b, channel - 1);
    return true;
}

void SongEventEditor::setScOn(bool on)
{
    PtrMidiEvent assign = m_b.RolandInsFxOnSysex;
    if (!assign) return;
    const int type = scType();
    {
        // The inner block ends the edit before the first message is sent; the sends below then use
        // the events as the edit left them.
        SongEdit edit(m_doc, SongEdit::Values, {std::max(0, trackOf(assign))});
        edit.keepFlags();
        SwitchScInsertion(m_b, type, on);
    }
    // The part assign goes out either way: with 00 it takes the effect off the
    // part, also when the song is stopped (it waits for the next start).
    scSendOrKeep(assign->Meta);
    if (on) {
        auto active = [](PtrMidiEvent e) { return e && e->DLength > 0; };
        // Then every message of the effect that is on, from its part assign
        // on, as the player sends them when playback starts.
        if (active(assign)) scSendOrKeep(assign->Meta);
        if (active(m_b.RolandInsFxTypeSysex)) scSendOrKeep(m_b.RolandInsFxTypeSysex->Meta);
        // Parameters at their default have length 0 and are skipped; the type message ahead of
        // them goes first.
        for (const ScInsertionRow& row : ScInsertionRows(type))
            if (PtrMidiEvent e = m_b.scField(ScInsFxField(row.field)); active(e)) scSendOrKeep(e->Meta);
    }
    fillSc();
}

// ---- Korg ---------------------------------------------------------------------

bool SongEventEditor::korgSetValue(int r, int value)
{
    const SongEventRowDesc& row = m_desc.Rows[size_t(r)];
    const int g = TemplateEdit::bound(value, row.Min, row.Max);
    // The slider takes the value before the message is looked up, so it moves on a part that has
    // none.
    m_values[size_t(r)] = g;
    PtrMidiEvent e = eventOf(r);
    // A part without its message: only the slider moves; the song is not changed.
    if (!e || e->Meta.size() != 24) return false;
    const int track = trackOf(e);
    if (track < 0) return false;
    TemplateEdit::Operation op(*m_edit);
    // A MIDI data byte has only seven bits, so the sign is also held as the row's own bit in byte
    // 13, which the rows of the part share.
    return m_edit->writeSongEventMessage(track, e, WithSignedValue(e->Meta, 13, row.SignBit, row.DataAt, g), std::nullopt,
                                         true);
}

// ---- Integra-7 ---------------------------------------------------------------

bool SongEventEditor::integraSetValue(int r, int value)
{
    const SongEventRowDesc& row = m_desc.Rows[size_t(r)];
    const int v = TemplateEdit::bound(value, row.Min, row.Max);
    // Must be stored before the check for flat gains below, which reads the new value from
    // m_values.
    m_values[size_t(r)] = v;
    PtrMidiEvent e = eventOf(r);
    if (!e || e->Meta.size() != 13) return false;
    const int track = trackOf(e);
    TemplateEdit::Operation op(*m_edit);
    // The row's inactive value takes the message out of the song. A row with no inactive value
    // holds -1 there, which no value in range equals. The message itself is sent at the end of
    // this method, because the EQ switch has to go out first.
    if (!m_edit->writeSongEventSwitched(track, e, v, v != row.Inactive, false)) return false;
    PtrMidiEvent s = integraEvent(kIntegraSwitch);
    if (row.Gain && s && s->Meta.size() == 13) {
        // 15 is 0 dB. Moving a gain from 15 to 18 switches the EQ on. Moving it back to 15 while
        // another gain is at 20 leaves the switch alone; once all gains are at 15, the switch is
        // taken out of the song.
        bool allFlat = true;
        for (size_t i = 0; i < m_desc.Rows.size(); ++i)
            if (m_desc.Rows[i].Gain && m_values[i] != 15) allFlat = false;
        // A gain off 0 dB switches the part's EQ on; flat again it is left out
        // of the song, but no switch-off message is sent.
        if (v != 15 || allFlat)
            m_edit->writeSongEventMessage(std::max(0, trackOf(s)), s, v != 15 ? WithRolandChecksum(s->Meta, 6) : s->Meta,
                                          v != 15, false);
        // The module takes a part EQ gain only with a breath after the switch
        // and after the gain itself.
        if (s->DLength == 13) sendPaced(s->Meta);
    }
    if (row.Gain) sendPaced(e->Meta);
    else m_edit->send(e->Meta);
    return true;
}

// The pause is added only after a message that went out live; if nothing was sent, there is
// nothing to wait for.
void SongEventEditor::sendPaced(const QByteArray& msg)
{
    constexpr int kIntegraGainPauseMs = 5;
    if (m_out && m_out->SendLive(msg)) m_out->Space(kIntegraGainPauseMs);
}

QString SongEventEditor::outputText() const { return Integra7OutputNames().value(m_output, Integra7OutputNames()[0]); }

// Writes the output number into the part's output message. The choice is remembered even when the
// part has no such message, in which case the result is false.
bool SongEventEditor::setOutput(int output)
{
    if (m_desc.Kind != SongEventEditorKind::Integra7PartEq || output < 0 || output > 11) return false;
    m_output = output;
    PtrMidiEvent e = integraEvent(kIntegraOutput);
    if (!e || e->Meta.size() != 13) return false;
    TemplateEdit::Operation op(*m_edit);
    // Output A is the module's own: the message still goes out, so the part returns to it.
    return m_edit->writeSongEventSwitched(trackOf(e), e, output, output != 0);
}

void SongEventEditor::setPart(int part)
{
    // The part counts from 0 and indexes the bindings' arrays unchecked elsewhere, so this clamp
    // keeps those reads inside the sixteen parts. The refill then replaces the previous part's
    // values.
    m_part = std::clamp(part, 0, 15);
    fill();
}

}  // namespace vlx
