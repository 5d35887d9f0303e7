/*
 * Reads the text tags that tie a song's strips to output routes, and builds the texts of such
 * tags. ApplyRoutingTag picks a family by the tag's prefix, takes the number up to the first blank
 * and searches the route list with the remainder. A hit goes into the caller's route index and,
 * for most families, sets a track delay; drum and ignore marks go into the song. RouteTagText and
 * DrumEditorTagText produce forms that ApplyRoutingTag understands, so both sides must change
 * together.
 */
#include "core/RoutingTags.h"

#include "core/Ansi.h"

#include <optional>

namespace vlx {
namespace {

// What follows the blank differs by family: A holds an instrument name, B the same with an
// optional drum ending, C an instrument and perhaps an output, D a VST instrument's ID, output
// name or both, and E a drum editor's setting.
enum class Family { A, B, C, D, E };

struct Prefix {
    const char* text;
    Family family;
};

// Tested in this order; the first prefix that matches decides the family.
constexpr Prefix kPrefixes[] = {
    {"VL4P_ch.", Family::A},     {"VL5P_ch.", Family::A},     {"VL6P_ch.", Family::A},
    {"VL7_ch.", Family::B},      {"VL8_ch.", Family::B},
    {"VL9_ch.", Family::C},      {"VLX_ch.", Family::C},      {"VLXI_ch.", Family::C},
    {"VL9vsti_ch.", Family::D},  {"VLXvsti_ch.", Family::D},  {"VLXIvsti_ch.", Family::D},
    {"VL7_dr.", Family::E},      {"VL8_dr.", Family::E},      {"VL9_dr.", Family::E},
    {"VLX_dr.", Family::E},      {"VLXI_dr.", Family::E},
};

const QString kDrums = QStringLiteral("_Drums");
const QString kOutSep = QStringLiteral("///");

// Lets tags with these two spellings match routes listed under the longer names. Families A and B
// go through it; C compares the name as written.
QString renamed(const QString& instrument)
{
    if (instrument == QLatin1String("Ketron SD2")) return QStringLiteral("Ketron SD2/SD4");
    if (instrument == QLatin1String("Limex Tradition Exclusiv 200"))
        return QStringLiteral("Limex Tradition Exclusiv 200v3");
    return instrument;
}

// Cuts "_Drums" and everything after it; marks the strip a drum part.
void takeDrums(Song& song, int strip, QString& rest)
{
    // This has to run before the name is compared or split, because the ending stands last in the
    // tag and would otherwise count as part of the output name. A tag without it leaves DrumPart
    // untouched.
    const qsizetype at = rest.indexOf(kDrums);
    if (at >= 0) {
        song.MidiData[strip].DrumPart = 1;
        rest.truncate(at);
    }
}

// Keeps "not a number" apart from every value, so each caller can choose its own substitute.
std::optional<int64_t> decimal(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

void ApplyRoutingTag(Song& song, PtrMidiEvent ev, int track, const RoutingTagContext& ctx)
{
    const QString text = ansiToString(ev->Meta.left(ev->DLength));
    const std::vector<TMidiRouting> noRoutes;
    const std::vector<TMidiRouting>& routes = ctx.Routes ? *ctx.Routes : noRoutes;
    // The cap keeps each index at 99 or below, so it fits the uint8_t entries of the route index.
    const int routeCount = int(std::min<size_t>(routes.size(), kMaxMidiRoutes));

    const Prefix* hit = nullptr;
    for (const Prefix& p : kPrefixes) {
        if (text.startsWith(QLatin1String(p.text))) {
            hit = &p;
            break;
        }
    }

    if (hit) {
        // The text was copied above, so parsing can go on. The event is emptied even when the
        // number is bad or no route matches.
        ev->DLength = 0;  // applied tags are not saved again; writers add fresh ones
        // Only the first blank divides the tag, so names may contain blanks: "VLX_ch.10 My
        // Synth///Port A" gives the number 10 and the rest "My Synth///Port A".
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank >= 0) {
            const QString number = text.mid(qsizetype(strlen(hit->text)), blank - qsizetype(strlen(hit->text)));
            // 255 lies outside both accepted ranges, 1 to 3 and 1 to 16, so an unreadable number
            // has no effect.
            const int64_t n = decimal(number).value_or(255);
            QString rest = text.mid(blank + 1);

            auto setRoute = [&](int strip, int l, bool withDelay) {
                if (ctx.RouteIndex) (*ctx.RouteIndex)[strip] = uint8_t(l);
                if (!withDelay) return;
                // In the split layout strip 0 belongs to track 1, so the delay goes to strip + 1;
                // otherwise it goes to the track that carries the tag.
                const int t = ctx.SplitLayout ? strip + 1 : track;
                if (t >= 0 && t < int(song.MidiTrack.size())) song.MidiTrack[t].TrkDelay = routes[l].Delay;
            };

            if (hit->family == Family::E) {
                // Editor 1 is accepted but has no flag to set; "VLX_dr.2 10" sets the second
                // editor's.
                if (n >= 1 && n <= 3 && rest == QLatin1String("10")) {
                    if (n == 2) song.DrumsSecForceToChannel10 = true;
                    if (n == 3) song.DrumsThirdForceToChannel10 = true;
                }
            } else if (n >= 1 && n <= 16) {
                const int s = int(n) - 1;
                switch (hit->family) {
                case Family::A: {
                    const QString instrument = renamed(rest);
                    for (int l = 0; l < routeCount; ++l)
                        if (routes[l].Instrument == instrument) {
                            // This family sets the route but no track delay. As in the other
                            // searches, the first of several equal routes wins.
                            setRoute(s, l, false);
                            break;
                        }
                    break;
                }
                case Family::B: {
                    takeDrums(song, s, rest);
                    const QString instrument = renamed(rest);
                    for (int l = 0; l < routeCount; ++l)
                        if (routes[l].Instrument == instrument) {
                            setRoute(s, l, true);
                            break;
                        }
                    break;
                }
                case Family::C: {
                    takeDrums(song, s, rest);
                    QString instrument = rest, output;
                    const qsizetype sep = rest.indexOf(kOutSep);
                    const bool hasOutput = sep >= 0;
                    if (hasOutput) {
                        instrument = rest.left(sep);
                        output = rest.mid(sep + kOutSep.size());
                    }
                    int found = -1;
                    if (hasOutput)
                        for (int l = 0; l < routeCount && found < 0; ++l)
                            if (routes[l].Instrument == instrument && routes[l].OutputName == output) found = l;
                    // Runs only if no route matched both names, so a song whose port is absent
                    // still finds its instrument on another output.
                    for (int l = 0; l < routeCount && found < 0; ++l)
                        if (routes[l].Instrument == instrument) found = l;
                    if (found >= 0) setRoute(s, found, true);
                    break;
                }
                case Family::D: {
                    takeDrums(song, s, rest);
                    QString output;
                    bool hasOutput = false;
                    // -1 stands for "no ID"; it cannot equal a route's ID, which is unsigned and
                    // widened to 64 bits before the comparison.
                    int64_t id = -1;
                    // Three forms are accepted: "1234///Synth" gives ID and output, "1234" the ID
                    // alone, and "Synth" the output alone.
                    const qsizetype sep = rest.indexOf(kOutSep);
                    if (sep >= 0) {
                        hasOutput = true;
                        output = rest.mid(sep + kOutSep.size());
                        id = decimal(rest.left(sep)).value_or(-1);
                    } else if (auto v = decimal(rest)) {
                        id = *v;
                    } else {
                        hasOutput = true;
                        output = rest;
                    }
                    auto vst = [&](int l) { return routes[l].VSTi; };
                    auto idIs = [&](int l) { return int64_t(routes[l].VSTiUniqueID) == id; };
                    int found = -1;
                    if (hasOutput && id == -1) {
                        for (int l = 0; l < routeCount && found < 0; ++l)
                            if (vst(l) && routes[l].OutputName == output) found = l;
                    } else if (hasOutput) {
                        // The output name tells apart two instances with the same ID; if none fits
                        // both, the ID alone decides.
                        for (int l = 0; l < routeCount && found < 0; ++l)
                            if (vst(l) && routes[l].OutputName == output && idIs(l)) found = l;
                        for (int l = 0; l < routeCount && found < 0; ++l)
                            if (vst(l) && idIs(l)) found = l;
                    } else {
                        for (int l = 0; l < routeCount && found < 0; ++l)
                            if (vst(l) && idIs(l)) found = l;
                    }
                    // With no match the strip keeps its route, and setRoute is not called with -1,
                    // which it would use as an index.
                    if (found >= 0) setRoute(s, found, true);
                    break;
                }
                case Family::E:
                    break;
                }
            }
        }
    }

    // Any letter case is accepted, and only in format 1 files. Such a text matches none of the
    // prefixes, so its event keeps its length.
    if (text.toLower().startsWith(QLatin1String("vlx_ignore")) && ctx.MidiFileFormat == 1 && track >= 0 &&
        track < int(song.MidiTrack.size()))
        song.MidiTrack[track].TrkIgnore = true;
}

// The channel counts from 1, as the reader expects. Channel 10 with ID 1234, output "Synth" and
// drums gives "VLXvsti_ch.10 1234///Synth_Drums".
QString RouteTagText(int channel, const TMidiRouting& route, bool drums)
{
    // The names are filled in last, the two in the second form by a single arg call, so a percent
    // sign inside a name is not taken for a placeholder.
    QString t = route.VSTi
                    ? QStringLiteral("VLXvsti_ch.%1 %2///%3").arg(channel).arg(route.VSTiUniqueID).arg(route.OutputName)
                    : QStringLiteral("VLX_ch.%1 %2///%3").arg(channel).arg(route.Instrument, route.OutputName);
    if (drums) t += kDrums;
    return t;
}

QString DrumEditorTagText(int editor) { return QStringLiteral("VLX_dr.%1 10").arg(editor); }

}  // namespace vlx
