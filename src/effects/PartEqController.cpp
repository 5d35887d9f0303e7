/*
 * Shows and edits the equaliser of one part as a set of slider rows, four for XG models and seven
 * for the Motif family, and copies such settings between parts. Static row tables tie each row to
 * its range, its default and the record field holding its SysEx template. LoadPart reads a
 * channel's templates into the controls, and user edits go back through SetValue and changed()
 * into the same templates. Each of these edits runs inside a TemplateEdit operation. The free
 * functions at the end work without a controller: they copy one part's EQ onto another in the
 * effect templates or, for Korg and Integra-7, in the song's own events.
 */
#include "effects/PartEqController.h"

#include "core/ShippedData.h"
#include "effects/BlockEditorRules.h"
#include "effects/DisplayRules.h"
#include "effects/EditorTableReader.h"
#include "effects/EffectCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace vlx {

// ---- The editor table ------------------------------------------------------------

const PartEqBehaviour* PartEqTable::find(const QString& model) const
{
    // Gives null for a model without a row, and otherwise a pointer into Rows, which is good only
    // as long as this table lives and keeps the row.
    const auto it = Rows.find(model);
    return it == Rows.end() ? nullptr : &it->second;
}

// Reads the editor table and keeps only its "multi-part" rows; rows with other names are passed
// over without an error, as they belong to other editors. The callback's returned text is the
// complaint about a row, empty when the row is fine.
PartEqTable ParsePartEqTable(const QByteArray& text, const QString& fileName)
{
    PartEqTable t;
    t.Error = ReadEditorTable(text, fileName, [&t](const EditorTableRow& r) {
        if (r.Name != QLatin1String("multi-part")) return QString();
        PartEqBehaviour b;
        b.Caption = r.Caption;
        for (const QString& flag : r.Flags) {
            if (flag == QLatin1String("wheel-raises")) b.WheelRaises = true;
            else if (flag == QLatin1String("name-selects")) b.NameSelects = true;
            else if (flag == QLatin1String("narrow-channel-name")) b.NarrowChannelName = true;
            else if (flag == QLatin1String("caption-export")) b.CaptionExport = true;
            else if (flag == QLatin1String("on-top")) b.OnTop = true;
            else return QStringLiteral("unknown flag \"%1\"").arg(flag);
        }
        // emplace leaves an existing entry alone and reports it, so a second row for the same
        // model is an error instead of silently replacing the first.
        if (!t.Rows.emplace(r.Model, b).second) return QStringLiteral("\"multi-part\" given twice");
        return QString();
    });
    // All or nothing: one bad row empties the table, so no caller works with half of it.
    if (!t.Error.isEmpty()) t.Rows.clear();
    return t;
}

// The table is read once, on first use, and kept for the life of the process. A failed read is
// kept too, as an empty table with its Error set, and is not tried again.
const PartEqTable& PartEqEditors()
{
    static const PartEqTable table = [] {
        QByteArray bytes;
        if (!ReadEditorTableFile(BlockEditorsPath(), bytes)) {
            PartEqTable t;
            t.Error = QStringLiteral("%1: cannot be read").arg(BlockEditorsPath());
            return t;
        }
        return ParsePartEqTable(bytes, QStringLiteral("editors.txt"));
    }();
    return table;
}

// ---- Rows ------------------------------------------------------------------------

namespace {

// One XG slider row. Field is a pointer to member, so one table serves all sixteen parts: the
// part's record is picked first and the field is applied to it. Entry 0 only makes rows count from
// 1; its Field is null and must not be applied, so the row number has to be checked beforehand.
struct RowSpec {
    int Min, Max, Default;
    PtrMidiEvent TYamahaMultiPart::*Field;
};
// Row order of the window: bass gain, bass frequency, treble gain, treble frequency.
constexpr RowSpec kRowSpecs[PartEqController::kRows + 1] = {
    {0, 0, 0, nullptr},
    {0, 127, 64, &TYamahaMultiPart::EQBassGain},
    {4, 40, 12, &TYamahaMultiPart::EQBassFreq},
    {0, 127, 64, &TYamahaMultiPart::EQTrebleGain},
    {28, 58, 54, &TYamahaMultiPart::EQTrebleFreq},
};

bool frequencyRow(int row) { return row == PartEqController::kBassFreq || row == PartEqController::kTrebleFreq; }

// The Motif counterpart of RowSpec. TwoBytes marks the frequencies, whose values run past 127 and
// so don't fit a single 7-bit SysEx data byte: the low frequency's top value 182 is 1 * 128 + 54.
struct MotifRowSpec {
    int Min, Max, Default;
    bool TwoBytes;
    PtrMidiEvent TMotifMultiPart::*Field;
    const char* Name;
};
// Row order of the Motif window; the Motif ES's low frequency goes off at 54.
constexpr MotifRowSpec kMotifRowSpecs[PartEqController::kMotifRows + 1] = {
    {0, 0, 0, false, nullptr, ""},
    {32, 96, 64, false, &TMotifMultiPart::EQBassGain, "Low Gain"},
    {46, 182, 56, true, &TMotifMultiPart::EQBassFreq, "Low Frequency"},
    {32, 96, 64, false, &TMotifMultiPart::EQMidGain, "Mid Gain"},
    {83, 241, 141, true, &TMotifMultiPart::EQMidFreq, "Mid Frequency"},
    {0, 31, 0, false, &TMotifMultiPart::EQMidQ, "Mid Q"},
    {32, 96, 64, false, &TMotifMultiPart::EQTrebleGain, "Hi Gain"},
    {131, 255, 231, true, &TMotifMultiPart::EQTrebleFreq, "Hi Frequency"},
};

// The XG EQ frequency texts (display table 3 of the catalogue): index to text.
const std::vector<QString>& frequencyTexts()
{
    // Searched once and then reused. At least 61 texts are asked for because ValueText looks up
    // indexes 0 to 60. If no view has such a table the result is empty and the frequencies show as
    // plain numbers.
    static const std::vector<QString> texts = [] {
        for (const EffectCatalogueView& v : TheEffectCatalogue(QStringLiteral("Tyros1")).views()) {
            const auto it = v.Tables.find(3);
            if (it != v.Tables.end() && it->second.Texts.size() >= 61) return it->second.Texts;
        }
        return std::vector<QString>{};
    }();
    return texts;
}

}  // namespace

// The row set is fixed here by the descriptor's family and doesn't change later.
PartEqController::PartEqController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                   IEffectOutput* out, bool german)
    : m_edit(doc, EffectBlockRef{d.code(), EffectBlockId::MultiPart}, out), m_doc(doc), m_rec(rec), m_d(d), m_german(german),
      m_point(DisplayRules::decimalPoint(QString())),
      m_motif(d.Row && d.Row->Family == EffectHeaderFamily::Motif)
{
    // XG multi-part messages: 43 10 4C 08 pp | aa dd F7; Motif 43 10 7F mm 37 pp | aa dd [dd] F7.
    m_edit.setLayout(TemplateLayout::ofHead(QByteArray::fromHex(m_motif ? "43107F003700" : "43104C0800")));
    // The rows must be described before showDefaults runs, as the Motif texts are made from each
    // control's Default.
    for (int row = 1; row <= rowCount(); ++row) {
        m_controls[size_t(row)].describe(rowControl(row));
        m_controls[size_t(row)].Shown = true;
    }
    showDefaults();
    m_label = german ? QStringLiteral("Ch 1") : QStringLiteral("MIDI Channel");
}

// Numbered audio outputs are what tells the ES from the other Motif models here; it matters only
// for the low frequency's default, 54 instead of 56.
EffectControlDescription PartEqController::rowControl(int row) const
{
    return m_motif ? MotifRowControl(row, m_d.Row && m_d.Row->AudioOutputs == MotifAudioOutputs::Numbered) : RowControl(row);
}

QString PartEqController::text(int row, int value) const
{
    return m_motif ? MotifValueText(row, value, m_point) : ValueText(row, value, m_point);
}

EffectControlDescription PartEqController::MotifRowControl(int row, bool es)
{
    if (row < 1 || row > kMotifRows) return {};
    const MotifRowSpec& r = kMotifRowSpecs[row];
    return {r.Min, r.Max, row == kLowFreq && es ? 54 : r.Default, true};
}

QString PartEqController::MotifRowName(int row)
{
    return row >= 1 && row <= kMotifRows ? QString::fromLatin1(kMotifRowSpecs[row].Name) : QString();
}

// The default branch serves the three frequency rows, but also takes a row number outside the
// table, so the caller has to pass a real row.
QString PartEqController::MotifValueText(int row, int value, QChar point)
{
    switch (row) {
    case kLowGain:
    case kMidGain: return MotifPartEqGainText(value, 2, point);
    case kHiGain: return MotifPartEqGainText(value, 1, point);
    case kMidQ: return MotifPartEqQText(value);
    default: return MotifPartEqFrequencyText(value);
    }
}

// Sets texts only and leaves the controls' values alone, so a text seen before the first LoadPart
// says nothing about a stored value.
void PartEqController::showDefaults()
{
    if (m_motif) {
        for (int row = 1; row <= kMotifRows; ++row)
            m_controls[size_t(row)].Text = MotifValueText(row, m_controls[size_t(row)].Default, m_point);
        return;
    }
    // The texts the window shows until a part is loaded.
    m_controls[kBassGain].Text = QStringLiteral("+0dB");
    m_controls[kBassFreq].Text = QStringLiteral("100Hz");
    m_controls[kTrebleGain].Text = QStringLiteral("+0dB");
    m_controls[kTrebleFreq].Text = QStringLiteral("10kHz");
}

// Looked up by the model's prefix on each call. A model without a row, or a table that failed to
// load, gets a default PartEqBehaviour.
PartEqBehaviour PartEqController::behaviour() const
{
    const PartEqBehaviour* b = PartEqEditors().find(m_d.Row ? m_d.Row->Prefix : QString());
    return b ? *b : PartEqBehaviour{};
}

void PartEqController::setGerman(bool german)
{
    m_german = german;
    // After the first LoadPart the label names a channel and its sound, which a change of language
    // must not overwrite.
    if (!m_loaded) m_label = german ? QStringLiteral("Ch 1") : QStringLiteral("MIDI Channel");
}

// ChannelSource, when set, takes precedence over the stored channel. The mask keeps the result
// usable as an index into the sixteen parts: 16 becomes 0 and -1 becomes 15.
int PartEqController::channel() const { return (ChannelSource ? ChannelSource() : m_channel) & 15; }

// A row outside the model's set gets element 0, which belongs to no slider, so the returned
// reference is valid for whatever number is asked.
const EffectControlState& PartEqController::control(int row) const
{
    return m_controls[size_t(hasRow(row) ? row : 0)];
}

// The one place where a channel and row become a template, with both checked before the tables are
// touched. Null also comes back for a valid pair while the effect track isn't built, so callers
// must test the result.
PtrMidiEvent PartEqController::templateOf(int channel, int row) const
{
    if (!hasRow(row) || channel < 0 || channel > 15) return nullptr;
    if (m_motif) return m_rec.Motif.MultiPart[size_t(channel)].*kMotifRowSpecs[row].Field;
    return m_rec.MultiPart[size_t(channel)].*kRowSpecs[row].Field;
}

PtrMidiEvent PartEqController::outputTemplate(int channel) const
{
    return m_motif && channel >= 0 && channel <= 15 ? m_rec.Motif.MultiPart[size_t(channel)].OutputAssign : nullptr;
}

const std::vector<MotifOutputChoice>& PartEqController::outputChoices() const
{
    static const std::vector<MotifOutputChoice> none;
    // A reference is returned, so "no choices" needs a static empty list that outlives the call.
    if (!m_motif || !m_d.Row) return none;
    const auto it = MotifPartEq().Outputs.find(m_d.Row->AudioOutputs);
    return it == MotifPartEq().Outputs.end() ? none : it->second;
}

QString PartEqController::outputCaption() const
{
    return m_german ? QStringLiteral("Audio Ausgang") : QStringLiteral("Output select");
}

// Sets the Motif part's audio output. The value and text of the box are taken over first, so they
// have changed even when the call then returns false for lack of a template.
bool PartEqController::ChooseOutput(int value)
{
    if (!m_motif || !m_d.Row) return false;
    m_outputValue = value & 0x7F;
    m_outputText = MotifOutputBoxText(m_d.Row->AudioOutputs, m_outputValue);
    TemplateEdit::Operation op(m_edit);
    // The box shows the choice even without a template.
    m_edit.Wrote = true;
    const PtrMidiEvent e = outputTemplate(channel());
    if (!e) return false;
    const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), m_outputValue, false);
    if (msg.isEmpty()) return false;
    // Where the part plays is no edit of the song's sound: its unsaved-changes flag stays.
    m_edit.write(e, msg, m_outputValue != 0, false);
    // Sent for output 0 as well: choosing 0 switches the event off in the song, but the keyboard
    // still has to leave the output it was using.
    m_edit.send(msg);
    return true;
}

// One template stands for the whole set: row 1, the lowest band's gain in both row tables.
bool PartEqController::hasTrack() const { return templateOf(channel(), kBassGain) != nullptr; }

EffectControlDescription PartEqController::RowControl(int row)
{
    if (!validRow(row)) return {};
    return {kRowSpecs[row].Min, kRowSpecs[row].Max, kRowSpecs[row].Default, true};
}

QString PartEqController::RowName(int row)
{
    static const char* const names[kRows + 1] = {"", "Bass Gain", "Bass Frequency", "Treble Gain", "Treble Frequency"};
    return validRow(row) ? QString::fromLatin1(names[row]) : QString();
}

// A gain step is 0.2 dB around 64: 127 gives 126 tenths, "+12.6dB", 0 gives "-12.8dB" and 64 gives
// "+0.0dB". Frequencies take their text from the catalogue, or the bare number when there is none.
QString PartEqController::ValueText(int row, int value, QChar point)
{
    if (frequencyRow(row)) {
        const std::vector<QString>& t = frequencyTexts();
        const QString name = value >= 0 && value <= 60 && size_t(value) < t.size() ? t[size_t(value)] : QString::number(value);
        return name + QStringLiteral("Hz");
    }
    // Tenths of a decibel, rounded as the one-decimal format rounds (halves away from zero).
    const int tenths = (value - 64) * 2;
    // The sign is written separately because integer division loses it for small cuts: 63 gives -2
    // tenths, whose whole part is 0, yet must read "-0.2dB".
    const int whole = std::abs(tenths) / 10;
    const QString text = QString::number(whole) + point + QString::number(std::abs(tenths) % 10);
    return (value >= 64 ? QStringLiteral("+") : QStringLiteral("-")) + text + QStringLiteral("dB");
}

// The common way in for sliders, steps, wheel and loading. When the control doesn't take the
// value, the text and the template stay untouched and false comes back.
bool PartEqController::SetValue(int row, int value)
{
    if (!hasRow(row)) return false;
    if (!m_controls[size_t(row)].take(value)) return false;
    changed(row);
    return true;
}

// Brings text and template into line with a value the control has already taken. It writes to the
// part channel() names at this moment, not to one remembered from the last load.
void PartEqController::changed(int row)
{
    EffectControlState& c = m_controls[size_t(row)];
    c.Text = text(row, c.Value);
    TemplateEdit::Operation op(m_edit);
    // The label shows even without a template, and while a part is loaded.
    m_edit.Wrote = true;
    // The default goes along only for rows with OffAtDefault, where reaching it switches the event
    // off; the other rows pass no such value.
    m_edit.writeBounded(templateOf(channel(), row), c.Value, m_motif && kMotifRowSpecs[row].TwoBytes,
                        c.OffAtDefault ? std::optional<int>(c.Default) : std::nullopt);
}

bool PartEqController::ResetToDefault(int row)
{
    return hasRow(row) && SetValue(row, m_controls[size_t(row)].Default);
}

// Only the sign of delta counts, so 5 moves as far as 1. A row without a value yet can only be
// stepped up, which puts it on its minimum; a delta of 0 does nothing there but counts as up on a
// row that has a value.
bool PartEqController::StepActive(int delta)
{
    if (!hasRow(ActiveParameter)) return false;
    const EffectControlState& c = m_controls[size_t(ActiveParameter)];
    if (c.Value == EffectControlState::kUnset) return delta > 0 && SetValue(ActiveParameter, c.Min);
    const std::optional<int> target = c.stepped(delta >= 0);
    return target && SetValue(ActiveParameter, *target);
}

// Moves the selection by one row and doesn't wrap: at either end it returns false and the
// selection stays. A delta of 0 counts as forward.
bool PartEqController::MoveActive(int delta)
{
    const int target = ActiveParameter + (delta < 0 ? -1 : 1);
    if (!hasRow(target)) return false;
    ActiveParameter = target;
    return true;
}

bool PartEqController::Wheel(int row, int wheelDelta, bool songLoaded)
{
    if (!songLoaded || !hasRow(row)) return false;
    const EffectControlState& c = m_controls[size_t(row)];
    // The model's table decides the direction: a delta of 120 raises the value with the
    // "wheel-raises" flag and lowers it without. Zero counts as raising in both cases.
    const bool raise = behaviour().WheelRaises ? wheelDelta >= 0 : wheelDelta <= 0;
    if (c.Value == EffectControlState::kUnset) return raise && SetValue(row, c.Min);
    const std::optional<int> target = c.stepped(raise);
    return target && SetValue(row, *target);
}

// Fills the rows and label from the templates of channel `ch`, wrapped to 0..15. Without a
// ChannelSource the channel is stored first, since changed() finds its templates through
// channel(); with one, the source is expected to name the same channel.
void PartEqController::LoadPart(int ch, const QString& soundName)
{
    ch &= 15;
    if (!ChannelSource) m_channel = ch;
    TemplateEdit::Operation op(m_edit);
    m_edit.Wrote = true;
    m_loaded = true;
    m_label = QStringLiteral("Ch ") + QString::number(ch + 1) + QStringLiteral(" - ") + soundName;
    // SettingValues marks the rows as following the templates and not the user. The old state is
    // put back afterwards instead of plain false, so a load inside another such phase doesn't end
    // that phase early.
    const bool was = SettingValues;
    SettingValues = true;
    for (int row = 1; row <= rowCount(); ++row) {
        const TypMidiEvent* e = templateOf(ch, row);
        const bool two = m_motif && kMotifRowSpecs[row].TwoBytes;
        // Only the message bytes are read, not the on/off switch, so an event that is off still
        // shows the value it holds.
        const int v = e ? TemplateValue(e->Meta, m_edit.layout(), two) : -1;
        // No template (the track is not built again yet), or one too short
        // for its value: the defaults.
        SetValue(row, v < 0 ? m_controls[size_t(row)].Default : v);
    }
    SettingValues = was;
    if (m_motif && m_d.Row) {
        const TypMidiEvent* o = outputTemplate(ch);
        const int v = o ? TemplateValue(o->Meta, m_edit.layout(), false) : -1;
        // A missing or too short output template shows as output 0, the value that ChooseOutput
        // stores as off.
        m_outputValue = v < 0 ? 0 : v;
        m_outputText = MotifOutputBoxText(m_d.Row->AudioOutputs, m_outputValue);
    }
}

// Sets the four XG rows of a part from values in row order: bass gain, bass frequency, treble
// gain, treble frequency. It does nothing for the Motif family, whose rows and ranges differ.
void PartEqController::SetPartEq(int part, const std::array<int, 4>& values)
{
    if (part < 0 || part > 15 || m_motif) return;
    TemplateEdit::Operation op(m_edit);
    // The part on display goes through SetValue, so its sliders and texts move along. The outer
    // operation encloses the ones changed() opens for each row.
    if (part == channel()) {
        for (int row = 1; row <= kRows; ++row) SetValue(row, values[size_t(row - 1)]);
        return;
    }
    // Another part: its templates only; the keyboard hears it when the song plays.
    for (int row = 1; row <= kRows; ++row) {
        PtrMidiEvent e = templateOf(part, row);
        const EffectControlState& c = m_controls[size_t(row)];
        // The control on display lends only its range and default here; its own value belongs to
        // the shown part and stays as it is.
        const int v = c.bounded(values[size_t(row - 1)]);
        if (!e || SettingValues) continue;
        const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), v, false);
        // The same switch rule as for a shown row: with OffAtDefault set, a bass frequency of 12
        // is stored with its event off, while 13 turns it on.
        if (!msg.isEmpty()) m_edit.write(e, msg, !(c.OffAtDefault && v == c.Default));
    }
}

QString PartEqController::ExportStem() const
{
    return QStringLiteral("_PartEQ_ch") + QString::number(channel() + 1);
}

// Collects the messages of the current part's rows in row order, leaving out templates that are
// missing or off. Rows resting at an off default are therefore absent from the export.
QByteArray PartEqController::ExportBytes() const
{
    std::vector<QByteArray> bodies;
    for (int row = 1; row <= rowCount(); ++row) {
        const TypMidiEvent* e = templateOf(channel(), row);
        // DLength is the length in force while a template is on, so the message is cut to it in
        // case Meta holds more bytes.
        if (TemplateOn(e)) bodies.push_back(e->Meta.left(e->DLength));
    }
    return BlockExportFileBytes(ExportStem(), bodies);
}

BlockExportResult PartEqController::Export(const QString& songPath, const QString& dir) const
{
    return WriteBlockExportFile(ExportBytes(), BlockExportFilePath(ExportStem(), songPath, dir), m_german);
}

// ---- Callers ---------------------------------------------------------------------

bool CopyPartEq(SongDocument& doc, ModelEffectRecords& rec, int modelCode, int source, int target)
{
    // Copying a part onto itself is refused, so false can also mean that there was nothing to do.
    if (source < 0 || source > 15 || target < 0 || target > 15 || source == target) return false;
    const EffectModelDesc* m = EffectModel(modelCode);
    // A model code without an entry counts as not Motif and goes down the XG path.
    const bool motif = m && m->Family == EffectHeaderFamily::Motif;
    // (template, its value bytes) of each row of both parts: XG byte 6; Motif
    // byte 7, a frequency also byte 8. The output choice is no EQ row and stays.
    struct Pair {
        const TypMidiEvent* From;
        PtrMidiEvent To;
        int First, Count;
    };
    std::vector<Pair> rows;
    if (motif) {
        const TMotifMultiPart& s = rec.Motif.MultiPart[size_t(source)];
        TMotifMultiPart& t = rec.Motif.MultiPart[size_t(target)];
        for (int row = 1; row <= PartEqController::kMotifRows; ++row)
            rows.push_back({s.*kMotifRowSpecs[row].Field, t.*kMotifRowSpecs[row].Field, 7,
                            kMotifRowSpecs[row].TwoBytes ? 2 : 1});
    } else {
        const TYamahaMultiPart& s = rec.MultiPart[size_t(source)];
        TYamahaMultiPart& t = rec.MultiPart[size_t(target)];
        for (int row = 1; row <= PartEqController::kRows; ++row)
            rows.push_back({s.*kRowSpecs[row].Field, t.*kRowSpecs[row].Field, 6, 1});
    }
    // No output is handed to this edit, unlike the controller's own: the copy changes templates
    // only.
    TemplateEdit edit(doc, EffectBlockRef{modelCode, EffectBlockId::MultiPart});
    TemplateEdit::Operation op(edit);
    bool copied = false;
    for (const Pair& r : rows) {
        const int end = r.First + r.Count;
        // Rows are judged one by one, so a missing or short template skips that row and the rest
        // still copy. A Motif frequency has First 7 and Count 2, so end is 9 and both messages
        // need at least nine bytes.
        if (!r.From || !r.To || r.From->Meta.size() < end || r.To->Meta.size() < end) continue;
        // The target keeps its own part byte; only the values and the switch travel.
        QByteArray msg = r.To->Meta;
        for (int b = r.First; b < end; ++b) msg[b] = r.From->Meta[b];
        // The switch comes from the source: a row that is off there goes off in the target too,
        // even if the target had it on.
        edit.write(r.To, msg, r.From->DLength > 0);
        copied = true;
    }
    // True as soon as one row was copied, not only when all were.
    return copied;
}

// Tells whether this program's part EQ is in use for the main model: SysEx automation on, a
// multi-part window for the model, and the DSP switch of its family on. Families other than Motif
// and XG don't pass.
bool PartEqGate::applies() const
{
    const EffectModelDesc* m = EffectModel(MainCode);
    if (!AutoSysex || !m || !m->hasWindow(EffectWindowKind::MultiPart)) return false;
    if (m->Family == EffectHeaderFamily::Motif) return MotifDSPsEnabled;
    return YamahaDSPsEnabled && m->Family == EffectHeaderFamily::XG;
}

// Turns mixer strips into parts before copying. Two strips on the same channel share one part, so
// CopyPartEq returns false for them.
bool CopyStripPartEq(SongDocument& doc, EffectState& effects, const PartEqGate& gate, int sourceStrip, int targetStrip)
{
    if (!gate.applies() || sourceStrip < 0 || sourceStrip > 15 || targetStrip < 0 || targetStrip > 15) return false;
    const EffectModelDesc* m = EffectModel(gate.MainCode);
    const auto& data = doc.song().MidiData;
    // The part is the channel: a strip playing on another channel copies that channel's part.
    return CopyPartEq(doc, effects.of(m->Id), gate.MainCode, data[size_t(sourceStrip)].MidiChannel & 15,
                      data[size_t(targetStrip)].MidiChannel & 15);
}

namespace {

// The track of the song that holds `e`; -1 when none does.
int trackHolding(const Song& song, const TypMidiEvent* e)
{
    // Compares addresses, not contents, since equal messages may occur more than once in a song.
    // The walk is linear over every track, and a null `e` ends in -1.
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent)
            if (p == e) return int(t);
    return -1;
}

}  // namespace

// Copies the Korg part EQ as one whole message between two events of the song. It needs both
// events bound, and the target must still be found in a track, as the write is addressed by track.
bool CopyKorgPartEq(SongDocument& doc, SysexBindings& bindings, int modelCode, int source, int target)
{
    if (source < 0 || source > 15 || target < 0 || target > 15 || source == target) return false;
    const TypMidiEvent* from = bindings.KorgPaXXXPartEQ[size_t(source)];
    PtrMidiEvent to = bindings.KorgPaXXXPartEQ[size_t(target)];
    // 42 7F 60 00 01 00 10 00, the part, the part's EQ data up to F7.
    constexpr int kSize = 24, kPartByte = 8;
    // The whole message is replaced, so both must have exactly the expected length; otherwise byte
    // 8 might not be the part and the target could take on a foreign layout.
    if (!from || !to || from->Meta.size() != kSize || to->Meta.size() != kSize) return false;
    const int track = trackHolding(doc.song(), to);
    if (track < 0) return false;
    // The target keeps its own part byte: a message in the target's place that
    // named the source's part would set the source's EQ on the keyboard.
    QByteArray msg = from->Meta;
    msg[kPartByte] = to->Meta[kPartByte];
    TemplateEdit edit(doc, EffectBlockRef{modelCode, EffectBlockId::SongPartEq});
    TemplateEdit::Operation op(edit);
    // No switch state is passed here, whereas the Integra-7 copy hands over the source's.
    return edit.writeSongEventMessage(track, to, msg, std::nullopt, false);
}

// Copies the Integra-7 part EQ, where each element is a song event of its own with a single data
// byte. Elements that are unbound, of another length or not in a track are skipped, and the rest
// still copy.
bool CopyIntegra7PartEq(SongDocument& doc, SysexBindings& bindings, int modelCode, int source, int target)
{
    if (source < 0 || source > 15 || target < 0 || target > 15 || source == target) return false;
    // 41 10 00 00 64 12, the address 18 00 a3 a4, the data, the checksum, F7.
    constexpr int kSize = 13, kDataByte = 10, kFirstAddressByte = 6;
    constexpr int kEqElements = 8;  // high freq .. EQ switch; the output assign follows them
    TemplateEdit edit(doc, EffectBlockRef{modelCode, EffectBlockId::SongPartEq});
    TemplateEdit::Operation op(edit);
    bool copied = false;
    for (int k = 0; k < kEqElements; ++k) {
        const TypMidiEvent* from = bindings.RolandIntegra7PartEQ[size_t(source)][size_t(k)];
        PtrMidiEvent to = bindings.RolandIntegra7PartEQ[size_t(target)][size_t(k)];
        if (!from || !to || from->Meta.size() != kSize || to->Meta.size() != kSize) continue;
        const int track = trackHolding(doc.song(), to);
        if (track < 0) continue;
        QByteArray msg = to->Meta;
        // Only the data byte travels, so the target keeps its own address and with it its part.
        // The checksum covers address and data and must be made anew: a data byte higher by 1
        // needs a checksum lower by 1, modulo 128.
        msg[kDataByte] = from->Meta[kDataByte];
        // The write stands left of `||` on purpose: with `copied` first, the first success would
        // short-circuit the expression and the remaining elements would never be written.
        copied = edit.writeSongEventMessage(track, to, WithRolandChecksum(msg, kFirstAddressByte), from->DLength > 0,
                                            false) ||
                 copied;
    }
    return copied;
}

// The strip copy for part EQs held in the song's own events. Korg has its own switch in the gate,
// while the Integra-7 copy depends on AutoSysex alone and does nothing where its events aren't
// bound.
bool CopyStripLinkedPartEq(SongDocument& doc, SysexBindings& bindings, const PartEqGate& gate, int sourceStrip,
                           int targetStrip)
{
    if (!gate.AutoSysex || sourceStrip < 0 || sourceStrip > 15 || targetStrip < 0 || targetStrip > 15) return false;
    const auto& data = doc.song().MidiData;
    // As the arrangers' part EQ: the part is the channel the strip plays on.
    const int source = data[size_t(sourceStrip)].MidiChannel & 15, target = data[size_t(targetStrip)].MidiChannel & 15;
    // Both results are stored before being joined, so a successful Korg copy doesn't keep the
    // Integra-7 copy from running.
    const bool korg = gate.KorgDSPsEnabled && CopyKorgPartEq(doc, bindings, gate.MainCode, source, target);
    const bool integra = CopyIntegra7PartEq(doc, bindings, gate.MainCode, source, target);
    return korg || integra;
}

}  // namespace vlx
