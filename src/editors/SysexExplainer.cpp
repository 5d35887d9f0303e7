/*
 * Finds a descriptive text for a System Exclusive payload, which starts after the F0 and normally
 * ends with F7. ExplainSysexMessage tries all of kRules in order and keeps the last text found, so
 * general rules stand before specific ones. The last four rules call the Motif, XG effect, XG part
 * and vocal explainers, which test their own headers and can also be called directly. Msg gives
 * them bounds-checked access to the bytes, counted from 1. Its edit flag selects between the
 * list's and the edit view's length tests, and further checks of the flag choose wording and leave
 * out messages.
 */
#include "editors/SysexExplainer.h"

#include "core/SoundSets.h"
#include "sounds/OrganFlutes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace vlx {
namespace {

using Text = std::optional<QString>;

// A run of leading bytes (manufacturer, device, model, address).
struct Hdr {
    // Twelve bytes are the limit for one header. The constructor stores the listed values one
    // after another without counting against it, so a longer header needs a larger array first.
    std::array<uint8_t, 12> b{};
    int n = 0;
    constexpr Hdr() = default;
    // Takes int rather than uint8_t so that a computed value such as 0x2F + setup can stand in the
    // braces; a list of bytes would refuse it as a narrowing conversion.
    constexpr Hdr(std::initializer_list<int> l)
    {
        for (int v : l) b[size_t(n++)] = uint8_t(v);
    }
};

// Read access to a payload that never leaves it. The edit variant counts a
// byte only when it lies before the closing F7 of a terminated message. The
// list reads the payload as stored: the header rules test a byte only when
// the payload holds it (its F7 counts as a byte), and the model-specific
// recognisers read a byte past the end as 0 (reads() is then always true).
class Msg {
public:
    explicit Msg(const QByteArray& p, bool edit = true) : d_(p), edit_(edit) {}
    int size() const { return int(d_.size()); }
    bool edit() const { return edit_; }
    bool terminated() const { return !d_.isEmpty() && uint8_t(d_.back()) == 0xF7; }
    // For the payload 43 10 F7 the list has bytes 1 to 3, the edit variant just 1 and 2. Without a
    // closing F7 the edit variant has no byte at all.
    bool has(int n) const { return n >= 1 && (edit_ ? terminated() && n < size() : n <= size()); }
    // Guards a decision that depends on byte n. In the edit variant it stops a missing byte from
    // passing as a real 00; in the list it lets that 00 through on purpose.
    bool reads(int n) const { return edit_ ? has(n) : n >= 1; }
    // A result of 0 can mean a stored 00 or a byte that is not there. Where the two must differ,
    // test has() first. In the edit variant the closing F7 also reads as 0.
    uint8_t at(int n) const { return has(n) ? uint8_t(d_[n - 1]) : 0; }
    // Compares the stored bytes in both variants, closing F7 included, and does not ask whether
    // the message is terminated. `from` counts from 1: begins(addr, 5) compares from the fifth
    // byte on. A message shorter than the header does not match.
    bool begins(const Hdr& h, int from = 1) const
    {
        if (from < 1 || from - 1 + h.n > size()) return false;
        for (int i = 0; i < h.n; ++i)
            if (uint8_t(d_[from - 1 + i]) != h.b[size_t(i)]) return false;
        return true;
    }
    // The sizes must agree too, so a header meant for this test has to list the F7 itself.
    bool equals(const Hdr& h) const { return size() == h.n && begins(h); }
    const QByteArray& data() const { return d_; }

private:
    // A reference, not a copy: the payload must live as long as the Msg that reads it.
    const QByteArray& d_;
    bool edit_;
};

QString num(int v) { return QString::number(v); }
QString lat(const char* s) { return QString::fromLatin1(s); }

// One named address of a parameter table, or a run of numbered parameters:
// addresses lo, lo + step, ... hi are named `text` followed by k, counting
// from firstK.
struct AddrName {
    uint8_t lo, hi, step;
    // Runs must count from 1 or higher, because 0 marks the fixed texts and would drop the number.
    int firstK;                      // 0: one address with a fixed text
    const char* text;
    const char* editText = nullptr;  // the edit variant's wording where it differs
};

constexpr AddrName fix(uint8_t a, const char* t, const char* edit = nullptr) { return {a, a, 1, 0, t, edit}; }
// run(0x42, 0x54, 2, 1, ...) names 42 as 1, 44 as 2 and so on up to 54 as 10; the odd addresses
// between them stay without a name.
constexpr AddrName run(uint8_t lo, uint8_t hi, uint8_t step, int k, const char* t) { return {lo, hi, step, k, t}; }

Text lookup(std::span<const AddrName> table, uint8_t a, bool edit)
{
    for (const AddrName& e : table) {
        if (a < e.lo || a > e.hi) continue;
        if (e.firstK == 0) return lat(edit && e.editText ? e.editText : e.text);
        // An address between two steps does not end the search; a later entry may still name it.
        if ((a - e.lo) % e.step) continue;
        return lat(e.text) + num(e.firstK + (a - e.lo) / e.step);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Universal, GS, Dream, Ketron, Korg, Roland and Technics messages

QString partSuffix(uint8_t map) { return map == 1 ? lat(": Drum MAP1") : map == 2 ? lat(": Drum MAP2") : lat(": Voice"); }

// Byte 6 holds the part in its low half, byte 7 the address and byte 8 the value. 41 10 42 12 40
// 11 15 01 gives "Roland Part 2: Drum MAP1". At any other address than 15 nothing is returned, so
// the text of an earlier rule stays.
Text gsLikePart(const Msg& m, const char* maker)
{
    if (m.at(7) != 0x15) return std::nullopt;
    return lat(maker) + num((m.at(6) & 0x0F) + 1) + partSuffix(m.at(8));
}

Text dreamPart(const Msg& m, const SysexExplainOptions&) { return gsLikePart(m, "Dream Part "); }
Text rolandPart(const Msg& m, const SysexExplainOptions&) { return gsLikePart(m, "Roland Part "); }

// Always returns a text and so replaces the plain "Ketron Sysex". 26 7B 0F 00 02 01 F7 is part 2 +
// 1 = 3 with a non-zero byte 6, hence a rhythm part.
Text ketronPart(const Msg& m, const SysexExplainOptions& o)
{
    const char* kind = m.at(6) != 0 ? ": Rhythm part" : o.EditVariant ? ": Sound part" : ": Voice part";
    return "Ketron Part " + num(m.at(5) + 1) + lat(kind);
}

Text korgPartEq(const Msg& m, const SysexExplainOptions&) { return "Korg Pa - Part EQ for Channel " + num(m.at(9) + 1); }

Text rolandInsertOn(const Msg& m, const SysexExplainOptions&)
{
    // Just the value 01 is named. With any other value at this address the general "Roland Sysex"
    // remains.
    if (m.at(6) >= 0x40 && m.at(6) <= 0x4F && m.at(7) == 0x22 && m.at(8) == 0x01) return lat("Roland Insert EFX - On");
    return std::nullopt;
}

Text rolandInsertType(const Msg& m, const SysexExplainOptions&)
{
    // The effect type takes two bytes. The types named here share the first byte 01, and byte 9
    // tells them apart; an unlisted type keeps the more general text.
    if (m.at(8) != 0x01) return std::nullopt;
    switch (m.at(9)) {
    case 0x10: return lat("Roland Insert EFX - Overdrive");
    case 0x11: return lat("Roland Insert EFX - Distorsion");
    case 0x21: return lat("Roland Insert EFX - Auto Wah");
    case 0x22: return lat("Roland Insert EFX - Rotary");
    default: return std::nullopt;
    }
}

constexpr AddrName kRolandInsertParams[] = {
    run(0x03, 0x16, 1, 1, "Roland Insert EFX Parameter "),
    fix(0x17, "Roland Insert EFX - Send Level to Reverb"),
    fix(0x18, "Roland Insert EFX - Send Level to Chorus"),
    fix(0x19, "Roland Insert EFX - Send Level to Delay"),
    fix(0x1B, "Roland Insert EFX - Control Source 1"),
    fix(0x1C, "Roland Insert EFX - Control Depth 1"),
    fix(0x1D, "Roland Insert EFX - Control Source 2"),
    fix(0x1E, "Roland Insert EFX - Control Depth 2"),
    fix(0x1F, "Roland Insert EFX - Send EQ Switch"),
};

// Runs after rolandInsertType on messages that share its header. Address 00, the effect type, is
// missing from the table on purpose of that order: no result here means the type name already
// found is kept.
Text rolandInsertParam(const Msg& m, const SysexExplainOptions&) { return lookup(kRolandInsertParams, m.at(7), false); }

// The order is the order of the addresses. bk9PartEq indexes it from address 44 and integra7 from
// 00, so moving an entry changes the names of both.
constexpr const char* kEqSuffix[] = {" EQ Switch", " EQ Low Freq", " EQ Low Gain", " EQ Mid Freq",
                                     " EQ Mid Gain", " EQ Mid Q",    " EQ High Freq", " EQ High Gain"};

Text bk9PartEq(const Msg& m, const SysexExplainOptions&)
{
    // Parts start at 20 and parameters at 44: bytes 21 48 give part 2 and index 4, "EQ Mid Gain".
    // The range test below also rejects bytes too small for either, which come out below 1 or
    // below 0.
    const int part = m.at(9) - 0x1F, p = m.at(10) - 0x44;
    if (part < 1 || part > 16 || p < 0 || p > 7) return std::nullopt;
    return "Roland BK-9 Part " + num(part) + lat(kEqSuffix[p]);
}

constexpr const char* kIntegraOutputs[] = {
    " to Stereo Output A", " to Stereo Output B", " to Stereo Output C", " to Stereo Output D",
    " to Mono Output 1",   " to Mono Output 2",   " to Mono Output 3",   " to Mono Output 4",
    " to Mono Output 5",   " to Mono Output 6",   " to Mono Output 7",   " to Mono Output 8"};

Text integra7(const Msg& m, const SysexExplainOptions&)
{
    // The rule for this function vouches for nine bytes. The branches that look further therefore
    // test for byte 10 or 11 themselves.
    const uint8_t b9 = m.at(9);
    if (b9 == 0x04) return lat("Roland Integra-7 Common Chorus Level");
    if (b9 == 0x06) return lat("Roland Integra-7 Common Reverb Level");
    // Without has(11) a missing byte would read as 0 and pass for Stereo Output A. The limit 0B
    // matches the twelve output names, and it also turns away an F7 in that place.
    if (b9 >= 0x20 && b9 <= 0x2F && m.has(11) && m.at(11) <= 0x0B)
        return "Roland Integra-7 Part " + num(b9 - 0x1F) + lat(kIntegraOutputs[m.at(11)]);
    // Bytes 52 03 give part 0x52 - 0x4F = 3 and "EQ Mid Freq".
    if (b9 >= 0x50 && b9 <= 0x5F && m.has(10) && m.at(10) <= 0x07)
        return "Roland Integra-7 Part " + num(b9 - 0x4F) + lat(kEqSuffix[m.at(10)]);
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Motif ES, XF and XS parameter changes: 43 10 7F mm AH AM AL dd ... F7

enum : uint8_t { kES = 1, kXF = 2, kXS = 4, kXFXS = kXF | kXS, kAnyMotif = kES | kXF | kXS };

// `id` is the model byte of the message, `bit` the flag under which MotifEntry lists the models an
// address belongs to.
struct MotifModel {
    uint8_t id, bit;
    const char* prefix;
};
constexpr MotifModel kMotifModels[] = {
    {0x00, kES, "Yamaha Motif ES - "}, {0x12, kXF, "Yamaha Motif XF - "}, {0x03, kXS, "Yamaha Motif XS - "}};

// An effect block: type, template (XF/XS), 16 parameters on every second
// address (ES from 02, XF/XS from 03), then the named addresses of `tail`
// (ES from 22, XF/XS from 23).
struct MotifBlock {
    const char* name;
    // Names for three addresses in a row; null leaves that address without a name.
    std::array<const char*, 3> tail;
};
constexpr MotifBlock kMotifChorus{"Chorus", {"Return", "Pan", "Send Chorus To Reverb"}};
constexpr MotifBlock kMotifReverb{"Reverb", {"Return", "Pan", nullptr}};
constexpr MotifBlock kMotifMasterFx{"Master FX", {"On/Off", nullptr, nullptr}};
constexpr MotifBlock kMotifInsertA{"Insert A", {nullptr, nullptr, nullptr}};
constexpr MotifBlock kMotifInsertB{"Insert B", {nullptr, nullptr, nullptr}};

// With the ES, address 06 is (6 - 2) / 2 + 1 = parameter 3; with XF and XS, 07 is (7 - 3) / 2 + 1
// = 3. The sixteenth parameter lies 30 above the first, at 20 or 21, just below the tail.
Text motifBlockParam(const MotifBlock& b, bool es, uint8_t p)
{
    const QString name = lat(b.name);
    if (p == 0) return name + " Effect Type";
    // Address 02 is the template on XF and XS but already parameter 1 on the ES, so the model has
    // to be asked before the parameter run is tried.
    if (!es && p == 2) return name + " Template";
    const int first = es ? 0x02 : 0x03;
    if (p >= first && p <= first + 30 && (p - first) % 2 == 0) return name + " Parameter " + num((p - first) / 2 + 1);
    const int t = p - (es ? 0x22 : 0x23);
    if (t >= 0 && t < 3 && b.tail[size_t(t)]) return name + " " + lat(b.tail[size_t(t)]);
    return std::nullopt;
}

// 07, 0B and 0F have no entry, so a message to one of them gets no Motif text.
constexpr AddrName kMotifMasterEq[] = {
    fix(0x00, "Master EQ 1 Gain"),  fix(0x01, "Master EQ 1 Frequency"), fix(0x02, "Master EQ 1 Q"),
    fix(0x03, "Master EQ 1 Shape"), fix(0x04, "Master EQ 2 Gain"),      fix(0x05, "Master EQ 2 Frequency"),
    fix(0x06, "Master EQ 2 Q"),     fix(0x08, "Master EQ 3 Gain "),     fix(0x09, "Master EQ 3 Frequency"),
    fix(0x0A, "Master EQ 3 Q"),     fix(0x0C, "Master EQ 4 Gain"),      fix(0x0D, "Master EQ 4 Frequency"),
    fix(0x0E, "Master EQ 4 Q"),     fix(0x10, "Master EQ 5 Gain"),      fix(0x11, "Master EQ 5 Frequency"),
    fix(0x12, "Master EQ 5 Q"),     fix(0x13, "Master EQ 5 Shape"),
};

// Multi-part parameters: ES address, XF/XS address (-1: none), text;
// a null text is the output select.
struct MotifPartParam {
    // Wider than a byte so that -1 can mark a parameter the model lacks: no address byte 00..FF
    // ever equals it.
    int16_t es, xfxs;
    const char* text;
};
constexpr MotifPartParam kMotifPartParams[] = {
    {0x1E, 0x1F, nullptr},
    {0x2E, -1, " - EQ Low Frequency"},
    {0x30, -1, " - EQ Low Gain"},
    {-1, 0x31, " - EQ Bass Frequency"},
    {-1, 0x33, " - EQ Bass Gain"},
    {0x32, 0x35, " - EQ Mid Frequency"},
    {0x34, 0x37, " - EQ Mid Gain"},
    {0x35, 0x38, " - EQ Mid Q"},
    {0x36, 0x39, " - EQ High Frequency"},
    {0x38, 0x3B, " - EQ High Gain"},
};

// Pairs and single outputs count differently. On XF and XS 0A gives 2 * 1 + 1 = 3 and so
// "mLAN3&4", while 43 gives "mLAN2"; on the ES 41 gives "asn2". Values without a case of their own
// read "L&R".
QString motifOutputSelect(bool es, uint8_t v)
{
    QString out;
    if (es) {
        switch (v) {
        case 0x08: out = "asn1&2"; break;
        case 0x09: out = "asn3&4"; break;
        case 0x40: case 0x41: case 0x42: case 0x43: out = "asn" + num(v - 0x3F); break;
        default: break;
        }
    } else if (v == 0x08) {
        out = "asnL&R";
    } else if (v >= 0x09 && v <= 0x0F) {
        const int first = 2 * (v - 0x09) + 1;
        out = "mLAN" + num(first) + "&" + num(first + 1);
    } else if (v == 0x40) {
        out = "asnL";
    } else if (v == 0x41) {
        out = "asnR";
    } else if (v >= 0x42 && v <= 0x4F) {
        out = "mLAN" + num(v - 0x41);
    }
    return " - Output Select to " + (out.isEmpty() ? QStringLiteral("L&R") : out);
}

enum class MotifKind : uint8_t { Fixed, Block, MasterEq, MultiPart };
// The length of `addr` depends on the kind. Fixed entries list all three address bytes, blocks and
// the master EQ leave byte 7 open as the parameter, and the multi part leaves byte 6 as the part
// and byte 7 as the parameter.
struct MotifEntry {
    uint8_t models;
    Hdr addr;  // from byte 5 on
    MotifKind kind;
    const char* text = nullptr;
    const MotifBlock* block = nullptr;
    bool editJoined = false;  // the edit variant writes the model and text without " - "
};
// The first entry that fits both model and address decides. If it has no name for the parameter,
// the search ends without a text, so two entries for one model must not overlap.
const MotifEntry kMotifEntries[] = {
    {kES, {0x36, 0x00, 0x60}, MotifKind::Fixed, "Insertion Part SW", nullptr, true},
    {kXFXS, {0x36, 0x00, 0x4D}, MotifKind::Fixed, "Insertion Part SW", nullptr, true},
    {kAnyMotif, {0x36, 0x02}, MotifKind::Block, nullptr, &kMotifChorus},
    {kAnyMotif, {0x36, 0x01}, MotifKind::Block, nullptr, &kMotifReverb},
    {kAnyMotif, {0x36, 0x10}, MotifKind::MasterEq},
    {kAnyMotif, {0x36, 0x11}, MotifKind::Block, nullptr, &kMotifMasterFx},
    {kAnyMotif, {0x37}, MotifKind::MultiPart},
    {kXFXS, {0x40, 0x03}, MotifKind::Block, nullptr, &kMotifInsertA},
    {kXFXS, {0x40, 0x04}, MotifKind::Block, nullptr, &kMotifInsertB},
    {kXFXS, {0x40, 0x00, 0x4E}, MotifKind::Fixed, "Insert Connect Type"},
    {kXFXS, {0x0D, 0x00, 0x00}, MotifKind::Fixed, "Part Set Control"},
};

// ---------------------------------------------------------------------------
// XG effect blocks: 43 10 4C 02 01 (reverb, chorus, variation), 43 10 4C 03 bb
// (insertion blocks), 43 10 4C 02 40 (master EQ); address low in byte 6.

constexpr AddrName kXGReverb[] = {
    fix(0x00, "Effect Type"), run(0x02, 0x0B, 1, 1, "Parameter "), fix(0x0C, "Return"),
    fix(0x0D, "Panorama"),    run(0x10, 0x15, 1, 11, "Parameter "),
};
// Reverb, chorus and variation share one header and differ by address alone: 00..15, 20..35 and
// 40..75. The ranges must stay apart, because ExplainXGEffectSysex asks the tables one after
// another and takes the first answer.
constexpr AddrName kXGChorus[] = {
    fix(0x20, "Effect Type"), run(0x22, 0x2B, 1, 1, "Parameter "), fix(0x2C, "Return"),
    fix(0x2D, "Pan"),         fix(0x2E, "Send Chorus To Reverb"),  run(0x30, 0x35, 1, 11, "Parameter "),
};
// Parameters 1 to 10 of the variation take two bytes each and are named at
// their first address.
constexpr AddrName kXGVariation[] = {
    fix(0x40, "Effect Type"),
    run(0x42, 0x54, 2, 1, "Parameter "),
    fix(0x56, "Variation Return"),
    fix(0x57, "Variation Pan"),
    fix(0x58, "Send Variation To Reverb"),
    fix(0x59, "Send Variation To Chorus"),
    fix(0x5A, "Variation Connection"),
    fix(0x5B, "Part Number"),
    fix(0x5C, "MW Variation"),
    fix(0x5D, "Bend Variation"),
    fix(0x5E, "Cat Variation", "CAT Variation"),
    fix(0x5F, "AC1 Variation"),
    fix(0x60, "AC2 Variation"),
    run(0x70, 0x75, 1, 11, "Parameter "),
};
// 30..42 carry parameters 1 to 10 of the effect types that need two bytes.
constexpr AddrName kXGInsertion[] = {
    fix(0x00, "Effect Type"),
    run(0x02, 0x0B, 1, 1, "Parameter "),
    fix(0x0C, "Part Number"),
    fix(0x0D, "MW Insertion"),
    fix(0x0E, "Bend Insertion"),
    fix(0x0F, "Cat Insertion", "CAT Insertion"),
    fix(0x10, "AC1 Insertion"),
    fix(0x11, "AC2 Insertion"),
    run(0x20, 0x25, 1, 11, "Parameter "),
    run(0x30, 0x42, 2, 1, "Parameter "),
};
// The entries carry the full text, not a suffix, because the caller adds no prefix. Addresses left
// out, such as 08, are reported as not used.
constexpr AddrName kXGMasterEq[] = {
    fix(0x00, "Yamaha Master EQ Type"),
    fix(0x01, "Yamaha Master EQ 1 - Gain"), fix(0x02, "Yamaha Master EQ 1 - Frequency"),
    fix(0x03, "Yamaha Master EQ 1 - Q"),    fix(0x04, "Yamaha Master EQ 1 - Shape"),
    fix(0x05, "Yamaha Master EQ 2 - Gain"), fix(0x06, "Yamaha Master EQ 2 - Frequency"),
    fix(0x07, "Yamaha Master EQ 2 - Q"),
    fix(0x09, "Yamaha Master EQ 3 - Gain"), fix(0x0A, "Yamaha Master EQ 3 - Frequency"),
    fix(0x0B, "Yamaha Master EQ 3 - Q"),
    fix(0x0D, "Yamaha Master EQ 4 - Gain"), fix(0x0E, "Yamaha Master EQ 4 - Frequency"),
    fix(0x0F, "Yamaha Master EQ 4 - Q"),
    fix(0x11, "Yamaha Master EQ 5 - Gain"), fix(0x12, "Yamaha Master EQ 5 - Frequency"),
    fix(0x13, "Yamaha Master EQ 5 - Q"),    fix(0x14, "Yamaha Master EQ 5 - Shape"),
};

// ---------------------------------------------------------------------------
// XG multi part (43 10 4C 08 / 0A), drum setup (43 10 4C 30 / 31), organ
// flutes, score and style control

constexpr AddrName kXGMultiPart[] = {
    fix(0x00, " - Element Reserve"), fix(0x01, " - Bank Select MSB"), fix(0x02, " - Bank Select LSB"),
    fix(0x03, " - Program Number"), fix(0x04, " - Rcv Channel"), fix(0x05, " - Mono/Poly Mode"),
    fix(0x06, " - Same Note..."), fix(0x08, " - Note Shift"), fix(0x09, " - Detune 1st"),
    fix(0x0A, " - Detune 2nd"), fix(0x0B, " - Volume"), fix(0x0C, " - Velocity Sense Depth"),
    fix(0x0D, " - Velocity Sense Offset"), fix(0x0E, " - Pan"), fix(0x0F, " - Note Limit Low"),
    fix(0x10, " - Note Limit High"), fix(0x11, " - Dry Level"), fix(0x12, " - Chorus Level"),
    fix(0x13, " - Reverb Send"), fix(0x14, " - Variation Send"), fix(0x15, " - Vibrato Rate"),
    fix(0x16, " - Vibrato Depth"), fix(0x17, " - Vibrato Delay"), fix(0x18, " - Filter Cutoff Freq"),
    fix(0x19, " - Filter Resonance"), fix(0x1A, " - EG Attack Time"), fix(0x1B, " - EG Decay Time"),
    fix(0x1C, " - EG Release Time"), fix(0x1D, " - MW Pitch Control"), fix(0x1E, " - MW Low Pass Filter Control"),
    fix(0x1F, " - MW Amplitude Control"), fix(0x20, " - MW LFO PMOD Depth"), fix(0x21, " - MW LFO FMOD Depth"),
    fix(0x22, " - MW LFO AMOD Depth"), fix(0x23, " - Bend Pitch Control"),
    fix(0x24, " - Bend Low Pass Filter Control"), fix(0x25, " - Bend Amplitude Control"),
    fix(0x26, " - Bend LFO PMOD Depth"), fix(0x27, " - Bend LFO FMOD Depth"), fix(0x28, " - Bend LFO AMOD Depth"),
    fix(0x30, " - Rcv Pitch Bend"), fix(0x31, " - Rcv Ch After Touch"), fix(0x32, " - Rcv Program Change"),
    fix(0x33, " - Rcv Control Change"), fix(0x34, " - Rcv Poly After Touch"), fix(0x35, " - Rcv Note Message"),
    fix(0x36, " - Rcv RPN"), fix(0x37, " - Rcv NRPN"), fix(0x38, " - Rcv Modulation"),
    fix(0x39, " - Rcv Volume"), fix(0x3A, " - Rcv Pan"), fix(0x3B, " - Rcv Expression"),
    fix(0x3C, " - Rcv Hold1"), fix(0x3D, " - Rcv Portamento"), fix(0x3E, " - Rcv Sostenuto"),
    fix(0x3F, " - Rcv Soft Pedal"), fix(0x40, " - Rcv Bank Select"),
    fix(0x41, " - Scale Tuning C"), fix(0x42, " - Scale Tuning C#"), fix(0x43, " - Scale Tuning D"),
    fix(0x44, " - Scale Tuning D#"), fix(0x45, " - Scale Tuning E"), fix(0x46, " - Scale Tuning F"),
    fix(0x47, " - Scale Tuning F#"), fix(0x48, " - Scale Tuning G"), fix(0x49, " - Scale Tuning G#"),
    fix(0x4A, " - Scale Tuning A"), fix(0x4B, " - Scale Tuning A#"), fix(0x4C, " - Scale Tuning B"),
    fix(0x4D, " - CAT Pitch Control"), fix(0x4E, " - CAT Low Pass Filter Control"),
    fix(0x4F, " - CAT Amplitude Control"), fix(0x50, " - CAT LFO PMOD Depth"), fix(0x51, " - CAT LFO FMOD Depth"),
    fix(0x52, " - CAT LFO AMOD Depth"), fix(0x53, " - PAT Pitch Control"),
    fix(0x54, " - PAT Low Pass Filter Control"), fix(0x55, " - PAT Amplitude Control"),
    fix(0x56, " - PAT LFO PMOD Depth"), fix(0x57, " - PAT LFO FMOD Depth"), fix(0x58, " - PAT LFO AMOD Depth"),
    fix(0x59, " - AC1 Controller Number"), fix(0x5A, " - AC1 Pitch Control"),
    fix(0x5B, " - AC1 Low Pass Filter Control"), fix(0x5C, " - AC1 Amplitude Control"),
    fix(0x5D, " - AC1 LFO PMOD Depth"), fix(0x5E, " - AC1 LFO FMOD Depth"), fix(0x5F, " - AC1 LFO AMOD Depth"),
    fix(0x60, " - AC2 Controller Number"), fix(0x61, " - AC2 Pitch Control"),
    fix(0x62, " - AC2 Low Pass Filter Control"), fix(0x63, " - AC2 Amplitude Control"),
    fix(0x64, " - AC2 LFO PMOD Depth"), fix(0x65, " - AC2 LFO FMOD Depth"), fix(0x66, " - AC2 LFO AMOD Depth"),
    fix(0x67, " - Portamento Switch"), fix(0x68, " - Portamento Time"), fix(0x69, " - Pitch EG Initial Level"),
    fix(0x6A, " - Pitch EG Attack Time"), fix(0x6B, " - Pitch EG Release Level"),
    fix(0x6C, " - Pitch EG Release Time"), fix(0x6D, " - Velocity Limit Low"), fix(0x6E, " - Velocity Limit High"),
    fix(0x72, " - EQ Bass Gain"), fix(0x73, " - EQ Treble Gain"), fix(0x76, " - EQ Bass Frequency"),
    fix(0x77, " - EQ Treble Frequency"),
};
// Kept apart from kXGMultiPart because the addresses overlap: 40 is "Rcv Bank Select" there and
// "MW Offset Level Control" here. The fourth message byte, 08 or 0A, tells which table applies.
constexpr AddrName kXGMultiPart2[] = {
    fix(0x40, " - MW Offset Level Control"),  fix(0x41, " - Bend Offset Level Control"),
    fix(0x42, " - CAT Offset Level Control"), fix(0x43, " - PAT Offset Level Control"),
    fix(0x44, " - AC1 Offset Level Control"), fix(0x45, " - AC2 Offset Level Control"),
};
// Serves both drum setups; the number of the setup comes from the header, not from the table.
constexpr AddrName kXGDrumSetup[] = {
    fix(0x00, " - Pitch Coarse"), fix(0x01, " - Pitch Fine"), fix(0x02, " - Level"),
    fix(0x03, " - Alternate Group"), fix(0x04, " - Pan"), fix(0x05, " - Reverb Send"),
    fix(0x06, " - Chorus Send"), fix(0x07, " - Variation Send"), fix(0x08, " - Key Assign"),
    fix(0x09, " - Rcv Note Off"), fix(0x0A, " - Rcv Note On"), fix(0x0B, " - Low Pass Filter Cutoff Freq"),
    fix(0x0C, " - Low Pass Filter Resonance"), fix(0x0D, " - EG Attack Rate"), fix(0x0E, " - EG Decay1 Rate"),
    fix(0x0F, " - EG Decay2 Rate"), fix(0x20, " - EQ Bass Gain"), fix(0x21, " - EQ Treble Gain"),
    fix(0x24, " - EQ Bass Frequency"), fix(0x25, " - EQ Treble Frequency"),
};

// ---------------------------------------------------------------------------
// Vocal harmony and vocal effect: 43 10 4C 04 00 pp dd ... F7

constexpr AddrName kVocal[] = {
    fix(0x00, "Yamaha Vocal Harmony - Effect Type"),
    run(0x02, 0x0B, 1, 1, "Yamaha Vocal Harmony - Parameter "),
    fix(0x0D, "Yamaha Vocal Harmony - MW Insertion"),
    fix(0x0E, "Yamaha Vocal Harmony - Bend Insertion"),
    fix(0x0F, "Yamaha Vocal Harmony - Cat Insertion"),
    fix(0x10, "Yamaha Vocal Harmony - AC1 Insertion"),
    fix(0x11, "Yamaha Vocal Harmony - AC2 Insertion"),
    fix(0x14, "Yamaha Vocal Harmony - Harmony Channel"),
    fix(0x15, "Yamaha Vocal Harmony - Melody Channel"),
    fix(0x16, "Yamaha Vocal Harmony - Lead Output Level"),
    fix(0x17, "Yamaha Vocal Harmony - Harmony Output Level"),
    fix(0x18, "Yamaha Vocal Harmony - Lead Vocal Effect Dry Level"),
    fix(0x19, "Yamaha Vocal Harmony - Harmony Vocal Effect Dry Level"),
    fix(0x1A, "Yamaha Vocal Harmony - Lead Vocal Effect Send Level"),
    fix(0x1B, "Yamaha Vocal Harmony - Harmony Vocal Effect Send Level"),
    run(0x20, 0x45, 1, 11, "Yamaha Vocal Harmony - Parameter "),
    fix(0x60, "Yamaha Vocal Effect - Effect Type"),
    run(0x62, 0x74, 2, 1, "Yamaha Vocal Effect - Parameter "),
    fix(0x77, "Yamaha Vocal Effect - Output Level"),
    run(0x7A, 0x7F, 1, 11, "Yamaha Vocal Effect - Parameter "),
};

// ---------------------------------------------------------------------------
// The chain

using RuleFn = Text (*)(const Msg&, const SysexExplainOptions&);

// This and the next three functions adapt the public explainers to RuleFn. They pass on the raw
// payload, and the explainer builds its own Msg from it with the same edit flag.
Text chainMotif(const Msg& m, const SysexExplainOptions& o) { return ExplainMotifSysex(m.data(), o.EditVariant); }
Text chainXGEffect(const Msg& m, const SysexExplainOptions& o)
{
    return ExplainXGEffectSysex(m.data(), o.MainSoundSetCode, o.EditVariant);
}
Text chainXGPart(const Msg& m, const SysexExplainOptions& o) { return ExplainXGPartSysex(m.data(), o.EditVariant); }
Text chainVocal(const Msg& m, const SysexExplainOptions& o) { return ExplainVocalSysex(m.data(), o.EditVariant); }

enum class Match : uint8_t {
    Generic,   // begins with the header; any message
    Equals,    // the whole message, F7 included
    Specific,  // begins with the header, terminated, bytes up to `need` before the F7
    Chain,     // a model-specific explainer that tests its own headers
};

// Apart from the match, a rule needs either `text` or `fn`: the loop calls `fn` without a test
// whenever `text` is null. `need` and `listNeed` count for Specific rules alone.
struct Rule {
    Match match;
    Hdr hdr;
    int need = 0;
    const char* text = nullptr;  // the text, or nullptr when fn decides
    RuleFn fn = nullptr;
    int listNeed = 0;  // the list's length test when it differs from `need`
};

// In order: a later match replaces the text of an earlier one.
const Rule kRules[] = {
    {Match::Generic, {0x41, 0x00, 0x42, 0x12}, 0, "Dream Sysex"},
    {Match::Generic, {0x26}, 0, "Ketron Sysex"},
    {Match::Generic, {0x42, 0x7F, 0x60, 0x00}, 0, "Korg Sysex"},
    {Match::Generic, {0x7F, 0x7F, 0x04, 0x04}, 0, "Master Coarse Tuning"},
    {Match::Generic, {0x7F, 0x7F, 0x04, 0x03}, 0, "Master Fine Tuning"},
    {Match::Generic, {0x7F, 0x7F, 0x04, 0x01}, 0, "Master Volume"},
    {Match::Generic, {0x41, 0x10, 0x42, 0x12}, 0, "Roland Sysex"},
    {Match::Generic, {0x41, 0x10, 0x45, 0x12}, 0, "Roland Display Sysex"},
    {Match::Generic, {0x50, 0x2C, 0x20}, 0, "Technics Sysex"},
    {Match::Generic, {0x43, 0x10, 0x4C, 0x00}, 0, "Yamaha Sysex"},
    {Match::Equals, {0x7E, 0x7F, 0x09, 0x01, 0xF7}, 0, "GM System On"},
    {Match::Equals, {0x7E, 0x7F, 0x09, 0x02, 0xF7}, 0, "GM System Off"},
    {Match::Equals, {0x7E, 0x7F, 0x09, 0x03, 0xF7}, 0, "GM2 System On"},
    {Match::Equals, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 0, "Roland GS Reset"},
    {Match::Equals, {0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7}, 0, "Ketron Global GM Reset"},
    {Match::Equals, {0x50, 0x2C, 0x20, 0x7E, 0x1F, 0x00, 0x00, 0x7F, 0x00, 0xF7}, 0, "Technics NX Sound On"},
    {Match::Equals, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 0, "XG System On"},
    {Match::Specific, {0x41, 0x00, 0x42, 0x12, 0x40}, 8, nullptr, dreamPart},
    {Match::Specific, {0x26, 0x7B, 0x0F, 0x00}, 6, nullptr, ketronPart},
    {Match::Specific, {0x42, 0x7F, 0x60, 0x00, 0x01, 0x00, 0x10, 0x00}, 9, nullptr, korgPartEq, 10},
    {Match::Specific, {0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x52}, 7, "Roland Delay-Time Sysex"},
    {Match::Specific, {0x41, 0x10, 0x42, 0x12, 0x40}, 8, nullptr, rolandPart},
    {Match::Specific, {0x41, 0x10, 0x42, 0x12, 0x40}, 8, nullptr, rolandInsertOn},
    {Match::Specific, {0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00}, 9, nullptr, rolandInsertType},
    {Match::Specific, {0x41, 0x10, 0x42, 0x12, 0x40, 0x03}, 7, nullptr, rolandInsertParam},
    {Match::Specific, {0x41, 0x10, 0x00, 0x00, 0x54, 0x12, 0x18, 0x00}, 10, nullptr, bk9PartEq},
    {Match::Specific, {0x41, 0x10, 0x00, 0x00, 0x64, 0x12, 0x18, 0x00}, 9, nullptr, integra7},
    {Match::Chain, {}, 0, nullptr, chainMotif},
    {Match::Chain, {}, 0, nullptr, chainXGEffect},
    {Match::Chain, {}, 0, nullptr, chainXGPart},
    {Match::Chain, {}, 0, nullptr, chainVocal},
};

}  // namespace

// ---------------------------------------------------------------------------


QString BytesToHexText(const QByteArray& bytes)
{
    // Two capital digits per byte with a space between: "43 10 4C". An empty array gives an empty
    // string.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// For 41 10 42 12 40 03 00 01 10 and so on, the general rule sets "Roland Sysex", rolandPart and
// rolandInsertOn return nothing, rolandInsertType sets "Roland Insert EFX - Overdrive", and
// rolandInsertParam has no name for address 00 and leaves it. The result is empty when no rule
// knows the message.
QString ExplainSysexMessage(const QByteArray& payload, const SysexExplainOptions& opt)
{
    const Msg m(payload, opt.EditVariant);
    QString text;
    // No early exit: stopping at the first hit would leave the general maker's text in place of
    // the specific one.
    for (const Rule& r : kRules) {
        bool hit = false;
        switch (r.match) {
        case Match::Generic: hit = m.begins(r.hdr); break;
        case Match::Equals: hit = m.equals(r.hdr); break;
        case Match::Specific:
            // The larger of the needed length and the header length is tested, so in the edit
            // variant the header too must end before the F7. The Korg rule needs byte 9 before the
            // F7 there and ten stored bytes in the list, which comes to the same least size.
            hit = m.has(std::max(m.edit() || !r.listNeed ? r.need : r.listNeed, r.hdr.n)) && m.begins(r.hdr);
            break;
        case Match::Chain: hit = true; break;
        }
        if (!hit) continue;
        // A function that returns nothing leaves the text of the earlier rules untouched; it does
        // not clear it.
        if (r.text) {
            text = lat(r.text);
        } else if (Text t = r.fn(m, opt)) {
            text = *t;
        }
    }
    return text;
}

// Reads the model from byte 4 and the address from byte 5 on. 43 10 7F 12 36 02 00 is Motif XF,
// matches the chorus block and gives "Yamaha Motif XF - Chorus Effect Type".
Text ExplainMotifSysex(const QByteArray& payload, bool edit)
{
    const Msg m(payload, edit);
    if (!m.reads(4) || !m.begins({0x43, 0x10, 0x7F})) return std::nullopt;
    // In the list a message that ends after 43 10 7F reads model 00, which is the ES. It still
    // gets no name, since none of the addresses can match without a fifth byte.
    const auto model = std::find_if(std::begin(kMotifModels), std::end(kMotifModels),
                                    [&](const MotifModel& mm) { return mm.id == m.at(4); });
    if (model == std::end(kMotifModels)) return std::nullopt;
    // The edit variant knows no Motif XF message and wants a data byte.
    if (edit && (model->bit == kXF || m.size() < 8)) return std::nullopt;
    const QString prefix = lat(model->prefix);
    const bool es = model->bit == kES;
    for (const MotifEntry& e : kMotifEntries) {
        // Both tests are needed: the ES and the newer models keep the insertion part switch at
        // different addresses, and some blocks exist on XF and XS alone.
        if (!(e.models & model->bit) || !m.begins(e.addr, 5)) continue;
        switch (e.kind) {
        case MotifKind::Fixed:
            if (!m.reads(4 + e.addr.n)) return std::nullopt;
            // Chopping two characters takes the "- " off the prefix and leaves one space: "Yamaha
            // Motif ES Insertion Part SW".
            return (edit && e.editJoined ? prefix.chopped(2) : prefix) + lat(e.text);
        case MotifKind::Block:
            if (!m.reads(7)) return std::nullopt;
            if (Text t = motifBlockParam(*e.block, es, m.at(7))) return prefix + *t;
            return std::nullopt;
        case MotifKind::MasterEq:
            if (!m.reads(7)) return std::nullopt;
            if (Text t = lookup(kMotifMasterEq, m.at(7), edit)) return prefix + *t;
            return std::nullopt;
        case MotifKind::MultiPart: {
            if (!m.reads(7)) return std::nullopt;
            // Byte 6 is the part counted from 0 and byte 7 the parameter, which is compared with
            // the address column of the model at hand.
            const uint8_t p = m.at(7);
            const auto param = std::find_if(std::begin(kMotifPartParams), std::end(kMotifPartParams),
                                            [&](const MotifPartParam& pp) { return (es ? pp.es : pp.xfxs) == p; });
            if (param == std::end(kMotifPartParams)) return std::nullopt;
            const QString part = prefix + "MutiPart" + num(m.at(6) + 1);
            if (param->text) return part + lat(param->text);
            // The output select is the one parameter whose value is spelled out. On the ES, 37 02
            // 1E 41 is part 3 with its output set to asn2. In the list a missing value reads as 00
            // and gives "L&R".
            if (!m.reads(8)) return std::nullopt;
            return part + motifOutputSelect(es, m.at(8));
        }
        }
    }
    return std::nullopt;
}

Text ExplainXGEffectSysex(const QByteArray& payload, int mainSoundSetCode, bool edit)
{
    const Msg m(payload, edit);
    // Changes two things below: the variation block gets no name, and the insertion blocks are
    // numbered from DSP1 instead of DSP2.
    const bool genos = NamesEffectsLikeGenos(mainSoundSetCode);
    if (m.begins({0x43, 0x10, 0x4C, 0x02, 0x01})) {
        if (!m.reads(6)) return std::nullopt;
        const uint8_t a = m.at(6);
        // The edit variant names reverb and chorus only in messages of one data byte.
        if (Text t = lookup(kXGReverb, a, edit)) {
            // Eight bytes are the header of five, the address, one data byte and the F7. The edit
            // variant returns here rather than trying the next table.
            if (edit && m.size() != 8) return std::nullopt;
            return "Yamaha Reverb - " + *t;
        }
        if (Text t = lookup(kXGChorus, a, edit)) {
            if (edit && m.size() != 8) return std::nullopt;
            return "Yamaha Chorus - " + *t;
        }
        if (genos || (edit && m.size() < 8)) return std::nullopt;
        // The variation block is shown as DSP1, so address 44 gives "Yamaha DSP1 - Parameter 2".
        if (Text t = lookup(kXGVariation, a, edit)) return "Yamaha DSP1 - " + *t;
        return std::nullopt;
    }
    // The block number is part of the header: a message that stops before it is no block's.
    if (m.begins({0x43, 0x10, 0x4C, 0x03}) && m.size() >= 5) {
        if (!m.reads(6) || (edit && m.size() < 8)) return std::nullopt;
        // Counted from 0. With Genos naming, 00..13 become DSP1 to DSP20; otherwise 00..07 become
        // DSP2 to DSP9, because DSP1 is the variation block. Higher blocks get no name.
        const uint8_t block = m.at(5);
        QString name;
        if (genos && block <= 0x13)
            name = "Yamaha Genos DSP" + num(block + 1);
        else if (!genos && block <= 0x07)
            name = "Yamaha DSP" + num(block + 2);
        else
            return std::nullopt;
        if (Text t = lookup(kXGInsertion, m.at(6), edit)) return name + " - " + *t;
        return std::nullopt;
    }
    if (m.begins({0x43, 0x10, 0x4C, 0x02, 0x40})) {
        if (edit) return std::nullopt;
        // The sixth byte is the address even when it is the closing F7; a
        // message that stops after the header has address 00.
        const uint8_t address = m.at(6);
        // An F7 read as the address is in no table entry and gives "Not used", while a missing
        // address reads 00 and gives "Yamaha Master EQ Type".
        return lookup(kXGMasterEq, address, edit).value_or(QStringLiteral("Yamaha Master EQ - Not used"));
    }
    return std::nullopt;
}

// The headers of the branches exclude one another, so their order does not matter. Once a header
// fits, its branch returns, with a text or without, except for the tests for score and style
// control, which are the last ones.
Text ExplainXGPartSysex(const QByteArray& payload, bool edit)
{
    const Msg m(payload, edit);
    if (m.begins({0x43, 0x10, 0x4C, 0x08})) {
        if (!m.reads(6) || (edit && m.size() < 8)) return std::nullopt;
        const QString part = "Yamaha MultiPart " + num(m.at(5) + 1);
        // Treated before the table because the text depends on the value in byte 7, not just on
        // the address. In the list a missing value reads as 00 and gives the normal mode.
        if (m.at(6) == 0x07) {
            if (!m.reads(7)) return std::nullopt;
            switch (m.at(7)) {
            case 1: return part + " - Part Mode DRUMS1";
            case 2: return part + (edit ? " - Part Mode DRUM" : " - Part Mode DRUMS");
            case 3: return part + " - Part Mode DRUMS2";
            default: return part + " - Part Mode Normal";
            }
        }
        if (Text t = lookup(kXGMultiPart, m.at(6), edit)) return part + *t;
        // The list marks an unknown address as not used. The edit variant returns nothing, so the
        // caller keeps what it had.
        if (edit) return std::nullopt;
        return part + " - Not Used";
    }
    if (m.begins({0x43, 0x10, 0x4C, 0x0A})) {
        if (!m.reads(6) || (edit && m.size() < 8)) return std::nullopt;
        if (Text t = lookup(kXGMultiPart2, m.at(6), edit)) return "Yamaha MultiPart " + num(m.at(5) + 1) + *t;
        return std::nullopt;
    }
    if (m.begins({0x43, 0x73, 0x01, 0x06, 0x0B, 0x00, 0x00, 0x01, 0x06})) {
        // Organ flute settings are named in the list alone. The edit variant gets no text for them
        // from here.
        if (edit || !m.reads(9)) return std::nullopt;
        QString text = QStringLiteral("Yamaha Organ Flute Sx: Custom Setting");
        // The registrations of the 30-preset models, named without the
        // " (OrganFlutes)" of their sound lists.
        const QString name = organFluteMatchIn(OrganFluteThirtyRows(), payload);
        // An empty name means that the payload matches none of the known registrations, and the
        // text stays "Custom Setting".
        if (!name.isEmpty()) text = "Yamaha Organ Flute Sx: " + QString(name).remove(QStringLiteral(" (OrganFlutes)"));
        return text;
    }
    for (int setup = 1; setup <= 2; ++setup) {
        // The header ends in 2F + setup: 30 is drum setup 1 and 31 is drum setup 2.
        if (!m.begins({0x43, 0x10, 0x4C, 0x2F + setup})) continue;
        if (!m.reads(6) || (edit && m.size() < 8)) return std::nullopt;
        // The edit view counts drum notes from 1.
        const QString note = "Yamaha Drum" + num(setup) + " Note " + num(m.at(5) + (edit ? 1 : 0));
        // For 43 10 4C 30 24 02 the list shows "Yamaha Drum1 Note 36 - Level" and the edit view
        // note 37. An address without a name still yields a text in both variants, unlike the
        // multi part above.
        return note + lookup(kXGDrumSetup, m.at(6), edit).value_or(QStringLiteral(" - Not Used"));
    }
    if (m.reads(4) && m.begins({0x43, 0x73, 0x01, 0x50})) return QStringLiteral("_Yamaha Score Control");
    if (m.reads(4) && m.begins({0x43, 0x73, 0x01, 0x51})) return QStringLiteral("_Yamaha Style Control");
    return std::nullopt;
}

// Two addresses are switches whose value is put into words; the others are named from kVocal,
// where harmony and vocal effect share one address range. An address in neither gives no text.
Text ExplainVocalSysex(const QByteArray& payload, bool edit)
{
    const Msg m(payload, edit);
    if (m.begins({0x43, 0x10, 0x4C, 0x04, 0x00})) {
        if (!m.reads(6) || (edit && m.size() < 8)) return std::nullopt;
        const uint8_t p = m.at(6);
        // The harmony editor writes 40 for on; the vocal effect takes any non-zero value.
        if (p == 0x0C || p == 0x76) {
            if (!m.reads(7)) return std::nullopt;
            // The same value can mean different things: 01 is off at address 0C but on at 76. A
            // value missing from a list message reads as 00 and so shows as off.
            const bool on = p == 0x0C ? m.at(7) == 0x40 : m.at(7) != 0;
            return QString(p == 0x0C ? "Yamaha Vocal Harmony - " : "Yamaha Vocal Effect - ") +
                   (on ? "Switched On" : "Switched Off");
        }
        return lookup(kVocal, p, edit);
    }
    // These two are recognised by the header alone; address and data after it are not looked at,
    // so all messages to one block share a text.
    if (m.reads(6) && m.begins({0x43, 0x10, 0x4C, 0x10, 0x00, 0x12})) return QStringLiteral("Yamaha Vocal Harmony - Chorus");
    if (m.reads(6) && m.begins({0x43, 0x10, 0x4C, 0x10, 0x00, 0x13})) return QStringLiteral("Yamaha Vocal Harmony - Reverb");
    return std::nullopt;
}

}  // namespace vlx
