/*
 * Puts one MIDI event into the three text cells of a list row. ExplainEvent picks an explainer by
 * status byte; the channel, meta and System Exclusive explainers read the event and an
 * ExplainContext and change neither. What carries over from row to row is the caller's BankMemory,
 * so the events of a track have to come in list order, with one memory per channel.
 * SetListDrumParts fills the drum fields of a context whose routes and MidiData are already set.
 * ExplainSongLines runs the explainers over a whole song and returns tab-separated lines.
 */
#include "editors/EventExplainer.h"

#include "core/Ansi.h"
#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/Song.h"
#include "sounds/ProgramNames.h"
#include "sounds/SoundNameProvider.h"

#include <algorithm>
#include <array>

namespace vlx {
namespace {

QString num(qint64 v) { return QString::number(v); }

// Byte i of a meta payload, 0 past its end: short payloads are read as far
// as they go.
uint8_t byteAt(const QByteArray& d, int i) { return i < d.size() ? uint8_t(d[i]) : 0; }

struct ControllerNameEntry {
    uint8_t number;
    const char* name;
};
// Looked up by number, not by index, so gaps such as 3 or 9 need no filler entry and simply have
// no name. A coarse controller and its LSB partner lie 32 apart, as 7 and 39 for the volume.
constexpr ControllerNameEntry kControllerNames[] = {
    {0, "Bank MSB"},          {1, "Modulation"},       {2, "Breath"},          {4, "Foot controller"},
    {5, "Portamento Time"},   {6, "Data MSB"},         {7, "Volume"},          {8, "Balance"},
    {10, "Panorama"},         {11, "Expression"},      {32, "Bank LSB"},       {33, "Modulation LSB"},
    {34, "Breath LSB"},       {36, "Foot Ctrl LSB"},   {38, "Data LSB"},       {39, "Volume LSB"},
    {40, "Balance LSB"},      {42, "Panorama LSB"},    {43, "Expression LSB"}, {64, "Damper Pedal"},
    {65, "Portamento Pedal"}, {66, "Sostenuto"},       {67, "Soft Pedal"},     {71, "Harmonics"},
    {72, "Release Time"},     {73, "Attack Time"},     {74, "Brightness"},     {75, "Decay Time"},
    {76, "Vibrato Rate"},     {77, "Vibrato Depth"},   {78, "Vibrato Delay"},  {84, "Porta Ctrl"},
    {91, "Hall Depth"},       {92, "Tremolo Depth"},   {93, "Chorus Depth"},   {94, "Celeste Depth"},
    {95, "Phaser Depth"},     {96, "Data increment"},  {97, "Data decrement"}, {98, "NRPN LSB"},
    {99, "NRPN MSB"},         {100, "RPN LSB"},        {101, "RPN MSB"},       {120, "All Sounds Off"},
    {121, "Reset Ctrl"},      {122, "Local Ctrl"},     {123, "All Note Off"},  {124, "Omni Mode Off"},
    {125, "Omni Mode On"},    {126, "Mono Mode On"},   {127, "Poly Mode On"},
};

// `sf` counts sharps when positive and flats when negative: 2 gives "D", -3 reads kFlats[3] and
// gives "Eb". A count outside -7..7 falls back to "C" instead of indexing past the tables.
QString keyName(int sf, bool minor, bool german)
{
    static constexpr const char* kSharps[8] = {"C", "G", "D", "A", "E", "B", "F#", "C#"};
    static constexpr const char* kFlats[8] = {"C", "F", "Bb", "Eb", "Ab", "Db", "Gb", "Cb"};
    QString name = QString::fromLatin1(sf >= 0 && sf <= 7 ? kSharps[sf] : sf < 0 && sf >= -7 ? kFlats[-sf] : "C");
    if (minor) name += tr2(german, " mol", " min");
    return name;
}

// 60000000 / T, rounded to the nearest integer with halves to even.
qint64 tempoBpm(qint64 t)
{
    // Also reached by an empty tempo payload, whose missing bytes read as 0. The MIDI default of
    // 500000 microseconds per quarter note avoids a division by zero and shows 120.
    if (t == 0) t = 500000;
    const qint64 q = 60000000 / t, r = 60000000 % t;
    // Exact halves go to the even neighbour: T = 1600000 gives q = 37 with r = 800000, and the odd
    // q goes up to 38, while T = 960000 gives q = 62 with r = 480000 and stays at 62.
    if (2 * r > t || (2 * r == t && (q & 1))) return q + 1;
    return q;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString metaText(const QByteArray& d) { return ansiToString(d); }

// Null when the channel's route index lies past the end of Routes; callers then use sound set code
// 0 or an empty instrument name. `channel` must be 0..15, as the index into RouteOfChannel is not
// checked.
const TMidiRouting* channelRoute(const ExplainContext& ctx, int channel)
{
    const size_t r = ctx.RouteOfChannel[size_t(channel)];
    return r < ctx.Routes.size() ? &ctx.Routes[r] : nullptr;
}

// The first drum part on the event's channel decides, so where two parts share a channel the lower
// part's names win. A drum note shows its number and its name, other notes their note name.
QString noteText(const TypMidiEvent& ev, const ExplainContext& ctx)
{
    const int key = ev.Value[0];
    for (size_t part = 0; part < 3; ++part) {
        const int drumChannel = ctx.DrumMidiChannel[part];
        if (drumChannel < 0 || drumChannel > 15 || ev.channel() != drumChannel) continue;
        QString name;
        // The name tables hold 128 entries. A larger data byte is shown as its number with an
        // empty name.
        if (key < 128) {
            if (ctx.DrumNoteNames[part])
                name = (*ctx.DrumNoteNames[part])[size_t(key)];
            else if (ctx.MidiData)
                name = (*ctx.MidiData)[size_t(drumChannel)].DrumArray[size_t(key)].Name;
        }
        return num(key) + " " + name;
    }
    return NoteName(key, ctx.UseGermanChords);
}

QString programName(const TypMidiEvent& ev, const ExplainContext& ctx, const BankMemory& bank)
{
    // When this function is set it answers alone: SoundNames and the channel's route are not
    // consulted here.
    if (ctx.ProgramName) return ctx.ProgramName(bank.Msb, bank.Lsb, ev);
    UnknownSoundNames unknown;
    ISoundNameProvider& names = ctx.SoundNames ? *ctx.SoundNames : unknown;
    const TMidiRouting* route = channelRoute(ctx, ev.channel());
    // The casts turn the 255 that marks a missing bank select into -1.
    return names.ProgramChangeName(route ? route->InstrumValue : 0, int8_t(bank.Msb), int8_t(bank.Lsb),
                                   int8_t(ev.Value[0]));
}

}  // namespace

int ExplainContext::mainSoundSetCode() const { return Routes.empty() ? 0 : Routes[0].InstrumValue; }

// Reads the routes, RouteOfChannel and MidiData of `ctx`, so these must be set before the call.
// May be called again on the same context: both drum fields of the three parts are written anew.
void SetListDrumParts(ExplainContext& ctx, const std::array<DrumEditorSetup, 3>& parts,
                      const SoundNameProvider& names, const DrumNameSettings& settings)
{
    for (size_t p = 0; p < 3; ++p) {
        const int c = parts[p].Strip;
        // Set for a disabled part too. Its notes are then still shown as drum notes, with the
        // names that MidiData holds.
        ctx.DrumMidiChannel[p] = c >= 0 && c <= 15 ? c : -1;
        ctx.DrumNoteNames[p] = nullptr;
        if (c < 0 || c > 15 || !parts[p].Enabled || !ctx.MidiData) continue;
        const TMidiChannelData& d = (*ctx.MidiData)[size_t(c)];
        // A read leaves no note without a name: an editor that read its kit
        // (or a kit it auditions) is taken as it stands.
        const bool read = std::any_of(d.DrumArray.begin(), d.DrumArray.end(),
                                      [](const TDrumsRec& r) { return !r.Name.isEmpty(); });
        if (read) continue;
        const TMidiRouting* route = channelRoute(ctx, c);
        const int code = route ? route->InstrumValue : 0;
        // The kit is chosen by the channel's stored controllers 0 and 32, the two halves of the
        // bank select, together with its program.
        DrumKitNames kit = ReadDrumNames(code, names.kitSource(code), int8_t(d.CtrlArray[0].CtrlValue),
                                         int8_t(d.CtrlArray[32].CtrlValue), d.Patch, settings);
        // Shared and constant, so copies of the context use one table instead of copying 128
        // strings each.
        ctx.DrumNoteNames[p] = std::make_shared<const std::array<QString, 128>>(std::move(kit.Names));
    }
}

QString ControllerName(int number)
{
    for (const ControllerNameEntry& e : kControllerNames)
        if (e.number == number) return QString::fromLatin1(e.name);
    return {};
}

void RememberBankSelect(const TypMidiEvent& ev, BankMemory& bank)
{
    // The load keeps placeholder bank selects switched off (an LSB before a
    // channel-10 kit, the banks the mixer reset clears); the strip's bank
    // holds their values all the same, so a program change is named by them.
    if ((ChannelStatusOf(ev) & 0xF0) != 0xB0) return;
    // The two halves are kept apart: after controller 0 with value 8 alone, a fresh memory holds 8
    // and 255, and the program change can still tell that no LSB came.
    if (ev.Value[0] == 0) bank.Msb = ev.Value[1];
    if (ev.Value[0] == 32) bank.Lsb = ev.Value[1];
}

// Control changes and program changes are the messages that touch `bank`; the others leave it as
// it is. Aftertouch of a channel and pitch bend have a single value, which goes into the middle
// cell.
EventExplanation ExplainChannelEvent(const TypMidiEvent& ev, const ExplainContext& ctx, BankMemory& bank)
{
    EventExplanation out;
    const uint8_t v1 = ev.Value[0], v2 = ev.Value[1];
    switch (ev.kind()) {
    case 0x80:  // never a list row (its length goes to the note-on); tools show it like one
    case 0x90:
        out.Value1 = noteText(ev, ctx);
        out.Value2 = num(v2);
        break;
    case 0xA0:
        out.Value1 = NoteName(v1, ctx.UseGermanChords);
        out.Value2 = num(v2);
        break;
    case 0xB0:
        RememberBankSelect(ev, bank);
        out.Value1 = num(v1);
        out.Explanation = ControllerName(v1);
        out.Value2 = num(v2);
        break;
    case 0xC0: {
        const TMidiRouting* route = channelRoute(ctx, ev.channel());
        // Programs are counted from 1 in the list, so a stored 0 shows as 1. Without a route the
        // instrument cell reads "()".
        out.Value1 = num(v1 + 1);
        out.Explanation = "(" + (route ? route->Instrument : QString()) + ")";
        out.Value2 = programName(ev, ctx, bank);
        // Must follow the name lookup, which still needs the bank. Clearing it afterwards keeps a
        // later program change without its own bank select from being named by this one.
        bank = BankMemory{};
        break;
    }
    case 0xD0:
        out.Explanation = num(v1);
        break;
    case 0xE0:
        // Value[0] is the low and Value[1] the high 7 bits of a 14-bit number centred on 8192: 0
        // and 64 give 0, 0 and 0 give -8192, 127 and 127 give 8191.
        out.Explanation = num(int(v2) * 128 + v1 - 8192);
        break;
    default:
        break;
    }
    return out;
}

EventExplanation ExplainMetaEvent(const TypMidiEvent& ev, const ExplainContext& ctx)
{
    EventExplanation out;
    const QByteArray& d = ev.Meta;
    const int type = uint8_t(ev.MType);
    out.Value1 = num(type);
    switch (type) {
    case 1: {
        out.Explanation = QStringLiteral("Text");
        QString t = metaText(d);
        // Line breaks become one visible character each, so the text stays on one row. Just the
        // shown copy changes; the event keeps its bytes.
        t.replace(QChar('\n'), QChar(0xF7)).replace(QChar('\r'), QChar(0xB6));
        out.Value2 = t;
        break;
    }
    case 2: out.Explanation = QStringLiteral("Copyright info"); out.Value2 = metaText(d); break;
    case 3: out.Explanation = QStringLiteral("Track name"); out.Value2 = metaText(d); break;
    case 4: out.Explanation = QStringLiteral("Instrument name"); out.Value2 = metaText(d); break;
    case 5: {
        out.Explanation = QStringLiteral("Lyric");
        QString t = metaText(d);
        t.replace(QChar('\n'), QLatin1String("***_NP_***")).replace(QChar('\r'), QLatin1String("***_NL_***"));
        out.Value2 = t;
        break;
    }
    case 6: out.Explanation = QStringLiteral("Marker"); out.Value2 = metaText(d); break;
    case 7: out.Explanation = QStringLiteral("Cue point"); out.Value2 = metaText(d); break;
    case 8: out.Explanation = QStringLiteral("Program Name"); out.Value2 = metaText(d); break;
    case 9: out.Explanation = QStringLiteral("Device Name"); out.Value2 = metaText(d); break;
    case 75: out.Explanation = QStringLiteral("Miditemp MP11 Meta"); out.Value2 = BytesToHexText(d); break;
    case 81:
        out.Explanation = QStringLiteral("Tempo");
        // Three bytes, highest first: 07 A1 20 is 7 * 65536 + 161 * 256 + 32 = 500000, shown as
        // 120.
        out.Value2 = num(tempoBpm(qint64(byteAt(d, 0)) * 65536 + byteAt(d, 1) * 256 + byteAt(d, 2)));
        break;
    case 84:
        out.Explanation = QStringLiteral("SMPTE Offset");
        // The mask drops the frame-rate bits that share the byte with the hours: 61 shows as hour
        // 01.
        out.Value2 = twoDigits(byteAt(d, 0) & 0x1F) + ":" + twoDigits(byteAt(d, 1)) + ":" + twoDigits(byteAt(d, 2)) +
                     ":" + twoDigits(byteAt(d, 3)) + "." + twoDigits(byteAt(d, 4));
        break;
    case 88: {
        out.Explanation = QStringLiteral("Time signature");
        // A note value beyond 2^62 only comes from a damaged file; it is shown
        // as a power instead of a number that would not fit.
        const int exp = byteAt(d, 1);
        // The file stores the note value as a power of two: 06 03 gives 1 << 3 = 8 and so "6/8".
        // The shift is done in 64 bits, where 62 is the largest exponent that stays positive.
        const QString value = exp <= 62 ? num(qint64(1) << exp) : "2^" + num(exp);
        out.Value2 = num(byteAt(d, 0)) + "/" + value;
        break;
    }
    case 89:
        out.Explanation = QStringLiteral("Key signature");
        // The signed cast makes flats negative: a stored FD becomes -3.
        out.Value2 = keyName(int8_t(byteAt(d, 0)), byteAt(d, 1) == 1, ctx.German);
        break;
    case 127:
        // The length 3 has to be passed: without it the literal would end at its 00 byte, and the
        // prefix 43 7B would match the chord events as well.
        if (d.size() == 9 && d.startsWith(QByteArray("\x43\x7B\x00", 3))) {
            out.Explanation = QStringLiteral("XF Version ID");
            out.Value2 = BytesToHexText(d);
        } else if (d.size() == 7 && d.startsWith(QByteArray("\x43\x7B\x01", 3))) {
            out.Explanation = tr2(ctx.German, "XF-Akkord", "XF chord");
            out.Value2 = XFChordToStr(d, ctx.German, ctx.UseGermanChords);
        } else {
            out.Explanation = QStringLiteral("Seq.specific");
            out.Value2 = BytesToHexText(d);
        }
        break;
    default:
        out.Explanation = tr2(ctx.German, "Unbekanntes Meta-Event", "Unknown meta event");
        out.Value2 = metaText(d);
        break;
    }
    return out;
}

EventExplanation ExplainSysex(const TypMidiEvent& ev, const ExplainContext& ctx, bool editVariant)
{
    EventExplanation out;
    out.Value1 = ev.Command == 0xF7 ? QStringLiteral("F7") : QStringLiteral("F0");
    out.Value2 = BytesToHexText(ev.Meta);
    // An F7 packet continues or escapes another message; only the edit
    // variant explains what the user typed into one.
    if (ev.Command == 0xF0 || editVariant)
        out.Explanation = ExplainSysexMessage(ev.Meta, {ctx.mainSoundSetCode(), editVariant});
    return out;
}

// Uses the list wording for System Exclusive rows; the edit variant is reached by calling
// ExplainSysex directly.
EventExplanation ExplainEvent(const TypMidiEvent& ev, const ExplainContext& ctx, BankMemory& bank)
{
    if (ev.Command >= 0x80 && ev.Command <= 0xEF) return ExplainChannelEvent(ev, ctx, bank);
    if (ev.Command == 0xF0 || ev.Command == 0xF7) return ExplainSysex(ev, ctx);
    if (ev.Command == 0xFF) return ExplainMetaEvent(ev, ctx);
    return {};
}

ProgramNameFn ProgramNamesBySoundSet(SoundNameProvider& names, const Song& song, const ExplainContext& ctx,
                                     const ProgramNameSettings& settings)
{
    for (const TMidiRouting& r : ctx.Routes) names.createSoundSet(r.InstrumValue);
    // Without routes the lookup falls back to code 0, so that set has to exist as well.
    if (ctx.Routes.empty()) names.createSoundSet(0);
    return ProgramNamesOfSoundSets(names, song, ctx, settings);
}

ProgramNameFn ProgramNamesOfSoundSets(SoundNameProvider& names, const Song& song, const ExplainContext& ctx,
                                      const ProgramNameSettings& settings)
{
    const std::span<const TMidiRouting> routes = ctx.Routes;
    const std::array<uint8_t, 16> routeOf = ctx.RouteOfChannel;
    const bool german = ctx.German;
    // The route span is copied but still points at the caller's routes, and the organ-flute
    // pointers in `settings` must stay valid too. Channel routes and language are copied: later
    // changes to the context do not reach the function.
    return [&names, &song, routes, routeOf, german, settings](uint8_t msb, uint8_t lsb, const TypMidiEvent& ev) {
        const size_t r = routeOf[size_t(ev.channel())];
        const int code = r < routes.size() ? routes[r].InstrumValue : 0;
        ProgramNameOptions opt;
        opt.GermanLanguage = german;
        opt.AutoSysex = settings.AutoSysex;
        opt.YamahaDSPsEnabled = settings.YamahaDSPsEnabled;
        opt.OrganFluteSysex = settings.OrganFluteSysexs[size_t(ev.channel())];
        return ProgramChangeToStr(names, song, code, msb, lsb, ev, opt);
    };
}

QStringList ExplainSongLines(const Song& song, const ExplainContext& ctx)
{
    // Indexed by the high half of the status byte less 8: 9x gives 1, "Note", and Ex gives 6,
    // "Pitch bend".
    static constexpr std::array<const char*, 7> kKinds = {"Note off", "Note", "Key after-touch", "Controller",
                                                          "Program change", "Ch. after-touch", "Pitch bend"};
    QStringList lines;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        const TMyTrack& track = song.MidiTrack[t];
        if (!track.TrkFirstEvent) continue;
        // Made anew for each track, so a bank select in one track never names a program change in
        // another.
        std::array<BankMemory, 16> banks;  // per channel, as the list keeps them
        for (PtrMidiEvent ev = track.TrkFirstEvent->NextEvent; ev; ev = ev->NextEvent) {
            // The mask keeps the index within 0..15 for meta and System Exclusive events as well,
            // although these leave the memory untouched.
            const EventExplanation x = ExplainEvent(*ev, ctx, banks[ChannelStatusOf(*ev) & 0x0F]);
            QString channel = QStringLiteral("-"), kind;
            if (ev->Command >= 0x80 && ev->Command <= 0xEF) {
                // The channel shown is the one stored in the song's channel record, counted from
                // 1, and can differ from the channel in the event's status byte.
                channel = num(song.MidiData[size_t(ev->channel())].MidiChannel + 1);
                kind = QString::fromLatin1(kKinds[size_t((ev->Command >> 4) - 8)]);
            } else if (ev->Command == 0xF0 || ev->Command == 0xF7) {
                kind = QStringLiteral("Sysex");
            } else if (ev->Command == 0xFF) {
                kind = QStringLiteral("Meta event");
            } else {
                kind = QStringLiteral("...unknown");
            }
            QStringList cells{num(qint64(t)), num(ev->Position), channel, kind, x.Value1, x.Explanation, x.Value2};
            // one line per event, whatever a text event holds
            for (QString& cell : cells)
                for (QChar& ch : cell)
                    if (ch == QChar('\t') || ch == QChar('\n') || ch == QChar('\r')) ch = QChar(' ');
            // The cells hold no tab or line break by now, so a line splits back into exactly seven
            // fields.
            lines << cells.join(QChar('\t'));
        }
    }
    return lines;
}

}  // namespace vlx
