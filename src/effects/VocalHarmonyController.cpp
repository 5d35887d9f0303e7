/*
 * Keeps what the vocal harmony editor shows and turns each choice or slider move into template
 * events of the harmony block and, for reverb and chorus, of the microphone. Choosing a type goes
 * through SetHarmony, which makes the row current, sets the slider ranges for its kind, writes the
 * type event and then applies the type's defaults, including those of the companion vocal effect.
 * A single slider goes through SetValue or ForceValue to handler, which sets the label and writes
 * the message. The Show methods change only the display. While SettingValues is set, templates are
 * still written, but nothing is sent or marked as changed.
 */
#include "effects/VocalHarmonyController.h"

#include "effects/BlockController.h"

#include "effects/EffectTrack.h"

#include <algorithm>

namespace vlx {

namespace {

struct VhSliderRange {
    int Min;
    int Max;
};

// The harmony sliders' ranges; {0, -1}: no slider.
VhSliderRange vhHarmonyRange(int k)
{
    // Parameters are numbered from 1. Those without a range here get no slider; 1 and 17 are among
    // them because SetMode and SetChordalType write them.
    if (k == 9) return {0, 6};
    if (k == 11) return {0, 11};
    if (k == 12) return {0, 2};
    if (k == 18) return {0, 7};
    if (k == 19 || k == 20) return {0, 3};
    if (k >= 21 && k <= 24) return {2, 126};
    if (k >= 25 && k <= 28) return {14, 114};
    if (k == 29) return {61, 67};
    if (k >= 30 && k <= 32) return {28, 100};
    if (k >= 33 && k <= 36) return {0, 127};
    if (k >= 37 && k <= 40) return {1, 127};
    if (k == 41) return {0, 127};
    if (k == 42) return {0, 15};
    if (k == 43) return {0, 18};
    if (k == 44) return {0, 1};
    if (k >= 45 && k <= 48) return {0, 127};
    return {0, -1};
}

// The synth vocoder sliders' ranges.
VhSliderRange vhVocoderRange(int k)
{
    // These ranges match the texts of paramText: 62..66 gives the five shifts "-2" to "+2", 27..58
    // the 32 entries from "Thru" to "16kHz", and 46..82 reads as -18dB to +18dB. Parameters 29 and
    // 30 have no slider here, since SetCarrier writes them as a pair.
    if (k == 1 || k == 32) return {62, 66};
    if (k == 2 || k == 8 || k == 12 || k == 13) return {0, 127};
    if (k == 3) return {0, 29};
    if (k == 4) return {0, 23};
    if (k == 7) return {27, 58};
    if (k >= 15 && k <= 24) return {46, 82};
    return {0, -1};
}

// 64 is the centre: 70 gives "+6", 64 gives "+0", and 60 gives "-4" with the minus sign coming
// from the number itself.
QString vhOffsetText(int v, const QString& unit = QString())
{
    return (v >= 64 ? QStringLiteral("+") : QString()) + QString::number(v - 64) + unit;
}

// A value outside the list gives an empty text, which setText takes as "leave the label as it is".
QString vhListText(const char* const* list, int n, int v)
{
    return v >= 0 && v < n ? QString::fromUtf8(list[v]) : QString();
}

// The index is the value written to parameter 17, so the order must not change. Entry 39,
// "ScaleDiatonic", brings the key rows and entry 40, "Parallel", brings neither table; vhRowsOf
// depends on these positions.
const char* const kVhChordal[41] = {
    "2Abv&1Blw.Simple", "1Abv&2Blw.Simple", "1Abv&2Blw.Open", "1Abv&2Blw.OpenPara", "1Abv&2Blw.OpenBlues",
    "1Abv&2Blw + UnsD.Simple", "3Blw.Closed", "3Blw.ClosedPara", "3Blw.ClosedBlues", "2Blw+Bass.Chordal",
    "2Blw+UnsD.Modal", "2Blw+UnsD.ModalBlues", "1Blw+UnsD+Bass", "1Blw.Far+UnsD+Bass", "3Abv.Jazz",
    "3Abv.Chordal", "3Abv.JazzPara", "3Abv.JazzBluesPara", "2Abv&1Blw.WideH", "2Abv&1Blw.forDuo",
    "2Abv&1Blw.Jazz", "2Abv&1Blw.WideL", "2Abv+UnsD.Modal6th", "2Abv+Bass.Modal6th", "UnsU+1Abv+Bass.Open",
    "1Abv&2Blw.Jazz", "1Abv&2Blw.80s", "1Abv&1Blw.Blues", "1Abv&2Blw.ChordalBlues", "1Abv&2Blw.Chordal",
    "1Abv&2Blw.Wide", "1Abv&2Blw.WideBlues", "1Abv&1Blw+Bass", "1Abv&1Blw+UnsD.Modal6th",
    "1Abv&1Blw+Bass.Modal6th", "3Blw.Jazz", "3Blw.JazzBlues", "2Blw+UnsD.Modal6th", "2Blw+Bass.Modal6th",
    "ScaleDiatonic", "Parallel"};

// A carrier is selected by two values together, those of parameters 29 and 30; neither alone
// identifies a row, as 81 occurs twice.
struct VhCarrierRow {
    int P29;
    int P30;
    const char* Name;
};
// In the order of the carrier menu.
const VhCarrierRow kVhCarriers[10] = {{18, 81, "Simple Saw"}, {19, 81, "Fat Saw"},    {3, 84, "Sync Saw"},
                                  {23, 88, "Strong Detuned"}, {6, 90, "VP Pad"},   {9, 53, "Choir"},
                                  {11, 16, "Organ"},      {5, 95, "Sweeping"},   {7, 94, "Atmosphere"},
                                  {12, 101, "Ambient FX"}};

// The row that "Vocoder XG" has in every vocal harmony table: its harmony
// transposes have no meaning there, and it shows the vocoder chordal row.
constexpr int kVocoderXgRow = 43;
// From this row on (the XG types and the two before them) a type's own
// defaults show no session table or key rows.
constexpr int kFirstRowWithoutSession = 38;

VocalHarmonyController::ChordalRows vhRowsOf(int chordalType)
{
    using R = VocalHarmonyController::ChordalRows;
    return chordalType < 39 ? R::Session : chordalType == 39 ? R::Keys : R::None;
}

}  // namespace

VocalHarmonyController::VocalHarmonyController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                               VocalEffectController& effect, IEffectOutput* out, bool german,
                                               const VocalHarmonyView* view)
    : m_edit(doc, EffectBlockRef{d.code(), EffectBlockId::VocalHarmony}, out), m_doc(doc), m_rec(rec), m_d(d), m_effect(effect),
      m_german(german),
      m_view(view ? view : TheVocalCatalogue().findView(d.Row->Prefix))
{
    // Where the block's messages keep their data bytes.
    m_edit.setLayout(EffectRecordLayout(d, EffectRecordKind::VocalHarmony, 0));
    // Fixed ranges for the controls above the 48 parameters. Whether one of them can be used
    // depends on the kind of type shown, which offers() decides without looking at Shown.
    auto range = [&](int n, int lo, int hi) {
        m_controls[size_t(n)].Min = lo;
        m_controls[size_t(n)].Max = hi;
        m_controls[size_t(n)].Shown = true;
    };
    range(kBalance, 1, 127);
    range(kLeadEffect, 1, 127);
    range(kHarmonyEffect, 1, 127);
    range(kEffectReverb, 0, 127);
    range(kEffectChorus, 0, 127);
    // The two channel controls keep "Off" at opposite ends: harmony uses 0 for off and 1..16 for
    // the channels, melody uses 0..15 for channels 1..16 and 16 for off.
    range(kHarmonyChannel, 0, 16);
    range(kMelodyChannel, 0, 16);
    range(kKeyboardCtrl, 0, 2);
    range(kSwitch, kSwitchOff, kSwitchOn);
    range(kSVEffectDepth, 1, 127);
    range(kSVEffectReverb, 0, 127);
    range(kSVEffectChorus, 0, 127);
    setRanges();
}

QString VocalHarmonyController::rowName() const
{
    const VocalHarmonyPreset* p = preset();
    return p ? p->Name : QString();
}

// Narrower than vocoderParams(): true for the Vocoder kind alone, so a Thru type gives false here
// but true there. Without a preset both are false.
bool VocalHarmonyController::vocoderShown() const
{
    const VocalHarmonyPreset* p = preset();
    return p && p->K == VocalHarmonyPreset::Kind::Vocoder;
}

bool VocalHarmonyController::vocoderParams() const
{
    const VocalHarmonyPreset* p = preset();
    return p && p->K != VocalHarmonyPreset::Kind::Harmony;
}

const EffectControlState& VocalHarmonyController::control(int n) const
{
    static const EffectControlState none;
    return n >= 1 && n <= kLastControl ? m_controls[size_t(n)] : none;
}

// The gate for SetValue, ForceValue and ShowValue. Parameters follow the ranges set for the
// current type; the SV controls belong to types that are not of the Harmony kind, and balance, the
// two effect depths and the effect sends to the others. Channels, keyboard control and switch are
// open for every type.
bool VocalHarmonyController::offers(int n) const
{
    if (n < 1 || n > kLastControl) return false;
    if (n <= 48) return m_controls[size_t(n)].Shown;
    const bool sv = vocoderParams();
    if (n == kSVEffectDepth || n == kSVEffectReverb || n == kSVEffectChorus) return sv;
    if (n == kLeadEffect || n == kHarmonyEffect || n == kEffectReverb || n == kEffectChorus || n == kBalance) return !sv;
    return true;
}

void VocalHarmonyController::setRanges()
{
    const bool sv = vocoderParams();
    for (int k = 1; k <= 48; ++k) {
        const VhSliderRange r = sv ? vhVocoderRange(k) : vhHarmonyRange(k);
        EffectControlState& c = m_controls[size_t(k)];
        // A parameter without a slider keeps its old limits and is only hidden. Value is not
        // touched for any parameter: a 100 that parameter 32 held under 28..100 stays when the
        // range becomes 62..66, until a new value is set.
        c.Shown = r.Max >= r.Min;
        if (!c.Shown) continue;
        c.Min = r.Min;
        c.Max = r.Max;
    }
}

PtrMidiEvent VocalHarmonyController::param(int k) const
{
    // Maps the one-based number to the zero-based array. Out of range gives null, which write and
    // storeOff ignore.
    return k >= 1 && k <= 48 ? m_rec.VocalHarmony.Parameter[size_t(k - 1)] : nullptr;
}

int VocalHarmonyController::defaultOf(int k) const
{
    const VocalHarmonyPreset* p = preset();
    // The fallback is a number no slider can reach, so a comparison with it never finds a
    // parameter at its default.
    return p && k >= 1 && k <= 48 ? p->ParamDefault[size_t(k - 1)] : -100000;
}

// The message with `value` at `byte`, closed by F7. A template that took a
// song's message over may end before its value (the song's message lacked
// it): the value then goes in front of the F7 instead of over it, so that
// no unterminated message is written or sent. Empty when even the bytes
// before the value are missing.
static QByteArray vhWithValue(const QByteArray& meta, int byte, int value)
{
    QByteArray msg = meta;
    // Both the value and a closing byte must fit. With the value at byte 8 the message needs ten
    // bytes; one of nine with F7 at byte 8 keeps its first eight and gets the value and a new F7.
    if (msg.size() < byte + 2) {
        msg = meta.left(byte);
        // An F7 among the leading bytes means the message ended even earlier, so there is no
        // complete head to put a value behind.
        if (msg.size() < byte || msg.contains(char(0xF7))) return QByteArray();
        msg.append(char(0));
        msg.append(char(0xF7));
    }
    // A data byte inside the message must stay below 0x80, hence the mask.
    msg[byte] = char(value & 0x7F);
    return msg;
}

// Here k is the offset of the value from the first data byte, not a parameter number. A message
// that is off in the template is still sent, so the keyboard follows the slider even when the
// value is not kept as an active event.
void VocalHarmonyController::write(PtrMidiEvent e, int k, int value, bool on)
{
    if (!e) return;
    const QByteArray msg = vhWithValue(e->Meta, m_edit.layout().DataFirst + k, value);
    if (msg.isEmpty()) return;
    // While a loaded song is shown the template takes the value unsent and unmarked.
    m_edit.write(e, msg, on, !SettingValues);
    if (!SettingValues) m_edit.send(msg);
}

// Like write, but the event always ends up off and nothing is sent: it records a value the type
// already implies.
void VocalHarmonyController::storeOff(PtrMidiEvent e, int k, int value)
{
    if (!e) return;
    const QByteArray msg = vhWithValue(e->Meta, m_edit.layout().DataFirst + k, value);
    if (msg.isEmpty()) return;
    m_edit.write(e, msg, false, !SettingValues);
}

QString VocalHarmonyController::paramText(int k, int v) const
{
    // The texts as a label shows them: one ampersand ("R&B", "Cmp&EQ Hi").
    static const char* const session[] = {"Normal", "Simple", "R&B", "Urban A", "Urban B", "Blues7", "Urban C"};
    static const char* const keys[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const char* const keyType[] = {"Maj", "min(Natur)", "min(Harm)"};
    static const char* const p18[] = {"0", "Auto", "-3", "-2", "-1", "+1", "+2", "+3"};
    static const char* const pitch[] = {"Off", "Soft1", "Soft2", "Hard"};
    static const char* const effect[] = {"Thru", "Basic", "Lite", "Female", "Female Lite", "EQ Hi", "EQ HiLo",
                                         "EQ Heavy", "EQ Lite", "EQ Mid", "EQ Wide", "Cmp", "Cmp&EQ Hi",
                                         "Cmp&EQ HiLo", "Cmp&EQ Heavy", "Cmp&EQ Lite", "Cmp&EQ Mid",
                                         "Cmp&EQ Wide", "Cmp&EQ Solid"};
    static const int attack[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 23, 26, 30, 35, 40, 50, 60, 70, 80,
                                 100, 120, 140, 160, 180, 200};
    static const int release[] = {10, 15, 25, 35, 45, 55, 65, 75, 85, 100, 115, 140, 170, 230, 340, 680, 850, 1000,
                                  1200, 1500, 1700, 2000, 2400, 3000};
    static const char* const hpf[] = {"Thru", "500Hz", "560Hz", "630Hz", "700Hz", "800Hz", "900Hz", "1.0kHz",
                                      "1.1kHz", "1.2kHz", "1.4kHz", "1.6kHz", "1.8kHz", "2.0kHz", "2.2kHz", "2.5kHz",
                                      "2.8kHz", "3.2kHz", "3.6kHz", "4.0kHz", "4.5kHz", "5.0kHz", "5.6kHz", "6.3kHz",
                                      "7.0kHz", "8.0kHz", "9.0kHz", "10kHz", "11kHz", "12kHz", "14kHz", "16kHz"};
    static const char* const shift[] = {"-2", "-1", "+0", "+1", "+2"};
    if (vocoderParams()) {
        if (k == 1 || k == 32) return vhListText(shift, 5, v - 62);
        if (k == 2) return vhOffsetText(v);
        // Values index a table of times, so 10 reads "12ms". Values past the end show the last
        // time, and a negative one gives an empty text.
        if (k == 3) return v >= 0 ? QString::number(attack[std::min(v, 29)]) + QStringLiteral("ms") : QString();
        if (k == 4) return v >= 0 ? QString::number(release[std::min(v, 23)]) + QStringLiteral("ms") : QString();
        if (k == 7) return vhListText(hpf, 32, v - 27);
        if (k >= 15 && k <= 24) return vhOffsetText(v, QStringLiteral("dB"));
        return QString::number(v);
    }
    if (k == 9) return vhListText(session, 7, v);
    if (k == 11) return vhListText(keys, 12, v);
    if (k == 12) return vhListText(keyType, 3, v);
    // This list is not an offset around a centre: 0 is "0", 1 is "Auto", and the shifts start at 2
    // with "-3", so 5 reads "+1".
    if (k == 18) return vhListText(p18, 8, v);
    if (k == 19) return vhListText(pitch, 4, v);
    if (k == 20) return v == 0 ? QStringLiteral("Off") : QString::number(v);
    if (k >= 21 && k <= 28) return vhOffsetText(v);
    if (k == 29) return vhOffsetText(v, QStringLiteral("oct."));
    // The dashes are deliberate text: an empty string would make setText keep the label of the
    // previous type.
    if (k >= 30 && k <= 32) return m_row == kVocoderXgRow ? QStringLiteral("---") : vhOffsetText(v);
    if (k >= 37 && k <= 40) {
        // 64 is the centre; the range 1..127 runs from "L63" to "R63".
        if (v == 64) return QStringLiteral("C");
        return v < 64 ? QStringLiteral("L") + QString::number(64 - v) : QStringLiteral("R") + QString::number(v - 64);
    }
    if (k == 41 || k == 42) {
        if (v == 0) return QStringLiteral("as MIC");
        if (v == 1) return QStringLiteral("1 (slow)");
        if (v == 4) return QStringLiteral("4 (normal)");
        if (v == 15) return QStringLiteral("15 (fast)");
        return QString::number(v);
    }
    if (k == 43) return vhListText(effect, 19, v);
    if (k == 44) return v == 0 ? QStringLiteral("Dynamic") : v == 1 ? QStringLiteral("Stable") : QString();
    return QString::number(v);
}

void VocalHarmonyController::setText(int n)
{
    EffectControlState& c = m_controls[size_t(n)];
    const int v = c.Value;
    QString t;
    // Balance is worded around 64: 100 gives "L<H36" and 30 gives "L34>H". The melody channel
    // shows its value plus one, so 4 reads "5".
    if (n <= 48) t = paramText(n, v);
    else if (n == kBalance)
        t = v == 64 ? QStringLiteral("Ld=Hrm")
                    : v > 64 ? QStringLiteral("L<H") + QString::number(v - 64)
                             : QStringLiteral("L") + QString::number(64 - v) + QStringLiteral(">H");
    else if (n == kHarmonyChannel) t = v == 0 ? QStringLiteral("Off") : QString::number(v);
    else if (n == kMelodyChannel) t = v == 16 ? QStringLiteral("Off") : QString::number(v + 1);
    else if (n == kKeyboardCtrl) t = v == 1 ? QStringLiteral("Upper") : v == 2 ? QStringLiteral("Lower") : QStringLiteral("Off");
    else if (n == kSwitch) t = v == kSwitchOn ? QStringLiteral("On") : QStringLiteral("Off");
    else t = QString::number(v);
    if (!t.isEmpty()) c.Text = t;   // a value no rule lists keeps the label
}

void VocalHarmonyController::handler(int n)
{
    // The label is set first, so it follows the value even when the record has no event to write.
    setText(n);
    const int v = m_controls[size_t(n)].Value;
    TYamahaVocalHarmony& h = m_rec.VocalHarmony;
    const TYamahaMicSends& mic = m_rec.Microphone;
    if (n <= 48) {
        const PtrMidiEvent e = param(n);
        // A parameter at its type's default is written and sent but left off, because the type
        // event already implies it. Any other value switches the event on, as does every value
        // before a type is shown.
        write(e, 0, v, m_row < 0 || v != defaultOf(n) ? 1 : 0);
        return;
    }
    switch (n) {
    // The only control here that writes the second data byte; the first one of this message is
    // left as it stands.
    case kKeyboardCtrl: write(h.AdditionalParam, 1, v, 1); break;
    // The slider is one above the stored channel: 5 writes 4, while 0 writes kChannelOff. The
    // melody slider needs no such shift.
    case kHarmonyChannel: write(h.HarmonyChannel, 0, v == 0 ? kChannelOff : v - 1, 1); break;
    // Switched on like the harmony channel: a channel the musician set and
    // heard must not be missing from the saved song.
    case kMelodyChannel: write(h.MelodyChannel, 0, v >= 16 ? kMelodyOff : v, 1); break;
    // One slider position becomes a pair of levels, dry and send, looked up in the catalogue; both
    // messages have to be written for the depth to be complete.
    case kHarmonyEffect: {
        const auto [dry, send] = TheVocalCatalogue().depth(v);
        write(h.HarmonyVEDryLevel, 0, dry, 1);
        write(h.HarmonyVESendLevel, 0, send, 1);
        break;
    }
    case kLeadEffect: {
        const auto [dry, send] = TheVocalCatalogue().depth(v);
        write(h.LeadVESendLevel, 0, send, 1);
        write(h.LeadVEDryLevel, 0, dry, 1);
        break;
    }
    // Uses the same two lead messages as kLeadEffect. offers() opens only one of the two controls
    // for a given type, so they do not compete.
    case kSVEffectDepth: {
        const auto [dry, send] = TheVocalCatalogue().depth(v);
        write(h.LeadVEDryLevel, 0, dry, 1);
        write(h.LeadVESendLevel, 0, send, 1);
        break;
    }
    // Both pages' sends switch their message on: an edit left off would
    // reach the keyboard but be missing from the saved song.
    case kEffectReverb:
    case kSVEffectReverb: write(mic.ReverbSend, 0, v, 1); break;
    case kEffectChorus:
    case kSVEffectChorus: write(mic.ChorusSend, 0, v, 1); break;
    case kBalance: {
        // One position gives both output levels. At 64 the pair is still written and sent, but
        // both events go off.
        const auto [lead, harmony] = TheVocalCatalogue().balance(v);
        write(h.HarmonyOutputLevel, 0, harmony, v == 64 ? 0 : 1);
        write(h.LeadOutputLevel, 0, lead, v == 64 ? 0 : 1);
        break;
    }
    // The event is on in both positions, so that a harmony switched off is stored as well.
    case kSwitch: write(h.PartNumber, 0, v == kSwitchOn ? 0x40 : 0, 1); break;
    default: break;
    }
}

bool VocalHarmonyController::SetValue(int n, int value)
{
    if (!offers(n)) return false;
    EffectControlState& c = m_controls[size_t(n)];
    // The value is bounded before the comparison: balance at 127 asked for 200 is unchanged, so
    // nothing is written and false comes back. False also stands for a control the current type
    // does not offer.
    if (c.bounded(value) == c.Value) return false;
    Op op(*this);
    c.take(value);
    handler(n);
    return true;
}

void VocalHarmonyController::ForceValue(int n, int value)
{
    if (!offers(n)) return;
    EffectControlState& c = m_controls[size_t(n)];
    // Only the value the slider shows runs the handler again; a value that
    // the range bounds to the shown one changes nothing.
    if (value != c.Value) {
        // SetValue does its own comparison and opens its own operation, so a change runs the
        // handler once.
        SetValue(n, value);
        return;
    }
    Op op(*this);
    handler(n);
}

QString VocalHarmonyController::ChordalTypeName(int c) { return c >= 0 && c <= 40 ? QString::fromUtf8(kVhChordal[c]) : QString(); }

// On false the output arguments are untouched.
bool VocalHarmonyController::CarrierOf(int item, int& p29, int& p30, QString& name)
{
    if (item < 0) return false;
    const VhCarrierRow& r = kVhCarriers[std::min(item, 9)];   // any later item is the last carrier
    p29 = r.P29;
    p30 = r.P30;
    name = QString::fromUtf8(r.Name);
    return true;
}

// The reverse of CarrierOf. A pair that is not in the menu gives -1, and showCarrierOfRow then
// keeps the label it has.
int VocalHarmonyController::CarrierItem(int p29, int p30)
{
    for (int i = 0; i < 10; ++i)
        if (kVhCarriers[i].P29 == p29 && kVhCarriers[i].P30 == p30) return i;
    return -1;
}

// Mode 0 is the chordal one, the only mode that shows the chordal selector. An invalid mode
// changes nothing.
void VocalHarmonyController::SetMode(int m)
{
    if (m < 0 || m > 2) return;
    Op op(*this);
    static const char* const names[] = {"Chordal", "Vocoder", "Vocoder Mono"};
    m_mode = m;
    m_modeText = QString::fromUtf8(names[m]);
    m_selectorShown = m == 0;
    const VocalHarmonyPreset* p = preset();
    // Choosing the type's own mode again leaves parameter 1 off, but the message is still sent so
    // that the keyboard returns to it.
    write(param(1), 0, m, !p || m != p->Mode ? 1 : 0);
}

void VocalHarmonyController::SetChordalType(int c)
{
    if (c < 0 || c > 40) return;
    Op op(*this);
    m_chordal = c;
    m_chordalText = ChordalTypeName(c);
    m_chordalRows = vhRowsOf(c);
    // Counted here only, not in ShowChordalType or applyDefaults, so the number tells deliberate
    // choices from values that were merely shown.
    ++m_chordalChoices;
    const VocalHarmonyPreset* p = preset();
    write(param(17), 0, c, !p || c != p->ChordalType ? 1 : 0);
}

void VocalHarmonyController::SetCarrier(int item)
{
    int p29 = 0, p30 = 0;
    QString name;
    if (!CarrierOf(item, p29, p30, name)) return;
    Op op(*this);
    m_carrierText = name;
    // Each half of the pair is compared with its own default, so one event may go on while the
    // other stays off.
    write(param(29), 0, p29, m_row < 0 || p29 != defaultOf(29) ? 1 : 0);
    write(param(30), 0, p30, m_row < 0 || p30 != defaultOf(30) ? 1 : 0);
    // Assigned directly because a vocoder type offers no slider for 29 and 30, and SetValue would
    // refuse them.
    m_controls[29].Value = p29;
    m_controls[30].Value = p30;
}

// Display only: the value is bounded and labelled, but no event is written, so the template keeps
// what it holds.
void VocalHarmonyController::ShowValue(int n, int value)
{
    if (!offers(n)) return;
    EffectControlState& c = m_controls[size_t(n)];
    c.Value = c.bounded(value);
    setText(n);
}

void VocalHarmonyController::ShowCarrier(int item)
{
    if (item >= 0 && item < 10) m_carrierText = QString::fromUtf8(kVhCarriers[item].Name);
}

void VocalHarmonyController::ShowMode(int m)
{
    static const char* const names[] = {"Chordal", "Vocoder", "Vocoder Mono"};
    if (m < 0 || m > 2) return;
    m_mode = m;
    m_modeText = QString::fromUtf8(names[m]);
    m_selectorShown = m == 0;
}

// Same display state as SetChordalType, without the write, the send and the count.
void VocalHarmonyController::ShowChordalType(int c)
{
    if (c < 0 || c > 40) return;
    m_chordal = c;
    m_chordalText = ChordalTypeName(c);
    m_chordalRows = vhRowsOf(c);
}

// Puts the type's own pair back into the template, off and unsent, and shows its name. It applies
// to the Vocoder kind only, as other types use parameters 29 and 30 as ordinary sliders.
void VocalHarmonyController::RestoreOwnCarrier()
{
    if (!vocoderShown()) return;
    Op op(*this);
    storeOff(param(29), 0, defaultOf(29));
    storeOff(param(30), 0, defaultOf(30));
    showCarrierOfRow();
}

void VocalHarmonyController::showCarrierOfRow()
{
    const VocalHarmonyPreset* p = preset();
    if (!p) return;
    // Indexes 28 and 29 of the zero-based defaults are parameters 29 and 30.
    const int item = CarrierItem(p->ParamDefault[28], p->ParamDefault[29]);
    if (item >= 0) m_carrierText = QString::fromUtf8(kVhCarriers[item].Name);
}

void VocalHarmonyController::SetHarmony(int row)
{
    const VocalHarmonyPreset* p = m_view ? m_view->row(row) : nullptr;
    if (!p) return;   // no row to read: nothing changes
    Op op(*this);
    // The row must be current before setRanges, which picks the ranges by the preset shown;
    // applyDefaults later relies on both.
    m_row = row;
    setRanges();
    const PtrMidiEvent type = m_rec.VocalHarmony.FxType;
    // Without a type event the row and its ranges have changed already, but no message is written
    // and no defaults are applied.
    if (!type) return;
    // Needs room for the two type bytes and one more after them. A shorter message is left alone,
    // while the name and the defaults below still follow the new type.
    if (const int at = m_edit.layout().DataFirst; type->Meta.size() >= at + 3) {
        QByteArray msg = type->Meta;
        msg[at] = char(p->MSB & 0x7F);
        msg[at + 1] = char(p->LSB & 0x7F);
        m_edit.write(type, msg, true, !SettingValues);
        if (!SettingValues) m_edit.send(msg);
    }
    // MSB and LSB of the record keep the type bytes the song was opened
    // with (also a type the table lacks); a choice lives in the type event.
    m_rec.VocalHarmony.Name = p->Name;
    // A Thru type writes its type event alone; parameters, balance and the companion effect keep
    // their state.
    if (p->K != VocalHarmonyPreset::Kind::Thru) applyDefaults();
}

void VocalHarmonyController::applyDefaults()
{
    // Needs a valid preset, which SetHarmony ensures by returning early when the row does not
    // exist.
    const VocalHarmonyPreset& p = *preset();
    auto off = [&](std::initializer_list<int> ks) {
        // Switches events off with their bytes unchanged and sends nothing; those already off are
        // skipped, so they cause no write.
        for (int k : ks)
            if (const PtrMidiEvent e = param(k); e && e->DLength != 0) m_edit.write(e, e->Meta, false, !SettingValues);
    };
    // ForceValue makes sure the default is sent even when the slider already stands on it. As the
    // value equals the default, handler leaves the event off.
    auto def = [&](int k) { ForceValue(k, p.ParamDefault[size_t(k - 1)]); };
    // This branch touches each of the 48 parameters once, by default or by switching off, and
    // returns before balance, depths, sends and the companion effect, which a vocoder type leaves
    // as they are.
    if (p.K == VocalHarmonyPreset::Kind::Vocoder) {
        showCarrierOfRow();
        off({5, 6, 9, 10, 11, 14});
        for (int k : {3, 4, 7, 8, 1, 2, 12, 32, 13}) def(k);
        for (int k = 15; k <= 24; ++k) def(k);
        off({25, 26, 27, 28, 31});
        // The carrier events go off holding the type's own pair, so that a
        // user slot saved now recalls the carrier shown, not one left from
        // an earlier type.
        storeOff(param(29), 0, defaultOf(29));
        storeOff(param(30), 0, defaultOf(30));
        for (int k = 33; k <= 48; ++k) off({k});
        return;
    }
    static const char* const names[] = {"Chordal", "Vocoder", "Vocoder-Mono"};
    m_mode = p.Mode;
    m_modeText = p.Mode >= 0 && p.Mode <= 2 ? QString::fromUtf8(names[p.Mode]) : QString();
    // Mode and chordal type are stored off and unsent, since they are the type's own; SetMode and
    // SetChordalType are the calls that send them.
    storeOff(param(1), 0, p.Mode);
    m_chordal = p.ChordalType;
    m_chordalText = ChordalTypeName(p.ChordalType);
    // The two limits differ: in mode 0, row 40 still shows the chordal selector but no session or
    // key rows, while row 43 shows neither.
    m_selectorShown = p.Mode == 0 && m_row < kVocoderXgRow;
    m_chordalRows = p.Mode == 0 && m_row < kFirstRowWithoutSession ? vhRowsOf(p.ChordalType) : ChordalRows::None;
    if (m_chordalText.isEmpty()) m_chordalText = QStringLiteral("???");
    storeOff(param(17), 0, p.ChordalType);
    // The centre position sends both output levels and leaves their events off.
    ForceValue(kBalance, 64);
    ForceValue(kLeadEffect, p.LeadEffectDepth);
    ForceValue(kHarmonyEffect, p.HarmonyEffectDepth);
    // The companion vocal effect.
    m_effect.SettingValues = SettingValues;
    // Must come before the switch and the listed parameters: SetEffect sets every parameter it
    // uses to the effect's default, which would overwrite them. SettingValues is copied first so
    // that a song being loaded sends nothing through the effect either.
    m_effect.SetEffect(p.VocalEffectType);
    if (p.VocalEffectOn) {
        m_effect.ForceValue(VocalEffectController::kSwitch, 1);
        for (const auto& [n, v] : p.VocalEffectParams) {
            // The effect controller refuses number 10 in both calls, so an entry for it changes
            // nothing.
            if (n == 10) m_effect.SetValue(n, v);
            else m_effect.ForceValue(n, v);
        }
    } else {
        // Forced, so that the off message is written even when the switch already shows off.
        m_effect.ForceValue(VocalEffectController::kSwitch, 0);
    }
    ForceValue(kEffectReverb, p.ReverbSend);
    ForceValue(kEffectChorus, p.ChorusSend);
    // With the loops below and parameters 1 and 17 above, this covers all 48, so no active event
    // of the previous type is left behind.
    off({2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 15, 16});
    for (int k : {9, 11, 12}) def(k);
    for (int k = 18; k <= 48; ++k) def(k);
    m_pitchShown = m_controls[19].Value;
}

void VocalHarmonyController::ChooseType(int row)
{
    if (!m_view || !m_view->row(row)) return;
    // Encloses the type and the switch in one operation. SetHarmony alone does not touch the
    // harmony switch, so a choice by the user has to turn it on here, after the type is in place.
    Op op(*this);
    SetHarmony(row);
    ForceValue(kSwitch, kSwitchOn);
}



}  // namespace vlx
