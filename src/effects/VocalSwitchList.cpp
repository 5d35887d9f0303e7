#include "effects/VocalSwitchList.h"

#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "effects/TemplateEdit.h"

#include <cmath>

namespace vlx {

namespace {

struct VslParts {
    int Measure = 0;
    int Beat = 0;
    int Ticks = 0;
};

// "12.3.240", "12.3", "12": a part that is no number counts as 0.
VslParts vslParse(const QString& text)
{
    auto num = [](const QString& s) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    VslParts p;
    const int dot = text.indexOf(u'.');
    if (dot < 0) {
        p.Measure = num(text);
        p.Beat = 1;
        return p;
    }
    p.Measure = num(text.left(dot));
    const QString rest = text.mid(dot + 1);
    const int dot2 = rest.indexOf(u'.');
    if (dot2 < 0) {
        p.Beat = num(rest);
    } else {
        p.Beat = num(rest.left(dot2));
        p.Ticks = num(rest.mid(dot2 + 1));
    }
    return p;
}

int64_t vslPack(const Song& song, int measure, int beat, int ticks)
{
    int64_t scale = 1;
    for (int i = 0; i < song.MTB_Length; ++i) scale *= 10;
    return int64_t(measure) * scale * 100 + int64_t(beat) * scale + ticks;
}

// The zone holding the first beat of `measure`.
const TTimeZone* vslZone(const Song& song, int measure)
{
    const ATimeZone& z = *song.TimeZone;
    if (z.empty()) return nullptr;
    const int64_t at = vslPack(song, measure, 1, 0);
    size_t i = 0;
    while (i + 1 < z.size() && vslPack(song, z[i + 1].Measure, z[i + 1].Beat, z[i + 1].Ticks) <= at) ++i;
    return &z[i];
}

int vslDivisor(int denominator)
{
    switch (denominator) {
    case 8: return 2;
    case 16: return 4;
    case 32: return 8;
    case 64: return 16;
    default: return 1;
    }
}

QString vslText(const char* de, const char* en, bool german) { return german ? QString::fromUtf8(de) : QString::fromUtf8(en); }

}  // namespace

SwitchPositionCheck NormalizeSwitchPosition(const Song& song, const QString& text)
{
    using R = SwitchPositionCheck::Result;
    SwitchPositionCheck c;
    if (text.trimmed().isEmpty()) return c;
    const VslParts p = vslParse(text.trimmed());
    c.Measure = p.Measure;
    c.Beat = p.Beat;
    c.Ticks = p.Ticks;
    const ATimeZone& z = *song.TimeZone;
    const int lastMeasure = z.empty() ? 0 : z.back().Measure;
    if (c.Measure > lastMeasure || c.Measure < 0 || z.empty()) {
        c.R = R::MeasureTooLarge;
        c.Limit = lastMeasure;
        return c;
    }
    if (c.Measure == 0) c.Measure = 1;
    const TTimeZone* zone = vslZone(song, c.Measure);
    // Beat 0 is the first beat; a negative one is no beat of the meter.
    if (c.Beat == 0) c.Beat = 1;
    if (c.Beat > zone->TS_Numerator || c.Beat < 0) {
        c.R = R::BeatTooLarge;
        c.Limit = zone->TS_Numerator;
        return c;
    }
    const int limit = song.SourceTimeBase / vslDivisor(zone->TS_Denominator);
    if (c.Ticks > limit || c.Ticks < 0) {
        c.R = R::TicksTooLarge;
        c.Limit = limit;
        return c;
    }
    c.R = R::Ok;
    c.Text = MeasureBeatTickText(song, c.Measure, c.Beat, c.Ticks);
    return c;
}

QString SwitchPositionMessage(const SwitchPositionCheck& c, bool german)
{
    using R = SwitchPositionCheck::Result;
    const QString n = QString::number(c.Limit);
    switch (c.R) {
    case R::MeasureTooLarge:
        return vslText("Position ungültig: Takt darf nicht grösser als ", "Position not valid: measures greater than ", german) +
               n + vslText(" sein.\rBitte erneut eingeben!", " are not allowed.\rPlease enter again!", german);
    case R::BeatTooLarge:
        return vslText("Position ungültig: Schlag darf nicht grösser als ", "Position not valid: beats greater than ", german) +
               n + vslText(" sein.\rBitte erneut eingeben!", " are not allowed.\rPlease enter again!", german);
    case R::TicksTooLarge:
        return vslText("Position ungültig: Ticks darf nicht grösser als ", "Position not valid: ticks greater than ", german) +
               n + vslText(" sein.\rBitte erneut eingeben!", " are not allowed.\rPlease enter again!", german);
    case R::PastSongEnd:
        return vslText("Position ungültig: die Position liegt am oder hinter dem Songende.\rBitte erneut eingeben!",
                       "Position not valid: the position lies at or after the end of the song.\rPlease enter again!",
                       german);
    default: return QString();
    }
}

QString SwitchOrderMessage(const QString& previous, bool german)
{
    return vslText("Position muss größer sein als ", "Position should be greater than ", german) + previous;
}

int64_t PackSwitchPosition(const Song& song, const QString& text)
{
    const VslParts p = vslParse(text.trimmed());
    // Wide enough for every measure of a long song with four- or five-digit
    // ticks: a 32-bit number would refuse valid positions there.
    if (p.Measure < 0 || p.Beat < 0 || p.Ticks < 0) return -1;
    return vslPack(song, p.Measure, p.Beat, p.Ticks);
}

int32_t SwitchPositionToTicks(const Song& song, const QString& text)
{
    const SwitchPositionCheck c = NormalizeSwitchPosition(song, text);
    if (c.R != SwitchPositionCheck::Result::Ok) return -1;
    return MTCToSongPosition(song, c.Measure, c.Beat, c.Ticks);
}

std::vector<SwitchRow> VocalSwitchRows(const Song& song, const VocalLoadCopies& loads)
{
    std::vector<SwitchRow> rows;
    for (int i = 1; i < loads.SwitchCount && i < int(loads.Switches.size()); ++i) {
        const TypMidiEvent* e = loads.Switches[size_t(i)];
        if (!e) continue;
        rows.push_back({SongPositionToMTC(song, e->Position), TemplateByte(e, 6) == 0x40});
    }
    return rows;
}

bool StoreVocalSwitchRows(SongDocument& doc, VocalLoadCopies& loads, const std::vector<SwitchRow>& rows, bool german,
                          QString* message)
{
    const Song& song = doc.song();
    if (int(rows.size()) >= VocalLoadCopies::kSwitches || loads.Switches.size() < size_t(VocalLoadCopies::kSwitches)) {
        if (message) *message = german ? QStringLiteral("Höchstens 20 Einträge.") : QStringLiteral("At most 20 entries.");
        return false;
    }
    // Every row is checked before anything changes: a position that does
    // not convert is refused, never stored at tick 0 and sent at once.
    std::vector<int32_t> ticks;
    for (const SwitchRow& r : rows) {
        const SwitchPositionCheck c = NormalizeSwitchPosition(song, r.Position);
        if (c.R != SwitchPositionCheck::Result::Ok) {
            if (message)
                *message = c.R == SwitchPositionCheck::Result::Empty
                               ? SwitchPositionMessage({SwitchPositionCheck::Result::MeasureTooLarge, {}, 0, 0, 0, 0}, german)
                               : SwitchPositionMessage(c, german);
            return false;
        }
        const int32_t t = MTCToSongPosition(song, c.Measure, c.Beat, c.Ticks);
        if (t < 0) {
            // Stored at tick 0 it would play at the song's start.
            SwitchPositionCheck past = c;
            past.R = SwitchPositionCheck::Result::PastSongEnd;
            if (message) *message = SwitchPositionMessage(past, german);
            return false;
        }
        // The rows keep the grid's order, unsorted: the dialog checks a
        // typed position against the filled row above only, and two
        // positions may name one tick (1.1.480 and 1.2 in 4/4).
        ticks.push_back(t);
    }
    {
        // The list belongs to the model's vocal harmony block: its editor hears it.
        SongEdit edit(doc, EffectBlockRef{loads.ModelCode, EffectBlockId::VocalHarmony});
        for (size_t k = 0; k < rows.size(); ++k) {
            PtrMidiEvent e = loads.Switches[k + 1];
            if (!e) continue;
            QByteArray msg = QByteArray::fromHex("43104C04000C00F7");
            if (rows[k].On) msg[6] = char(0x40);
            PlaceSwitchEvent(e, ticks[k], TickToTime(*song.TimeZone, ticks[k]).value_or(0), msg);
        }
        if (rows.empty())
            for (int k = 1; k < VocalLoadCopies::kSwitches; ++k) ClearSwitchEvent(loads.Switches[size_t(k)]);
        // The player's next entry is its own: a list stored while the song
        // plays goes on from where the player stands.
        loads.SwitchCount = rows.empty() ? 0 : int32_t(rows.size()) + 1;
    }
    return true;
}

PtrMidiEvent NextDueVocalSwitch(VocalLoadCopies& loads, int32_t timeMs)
{
    if (loads.SwitchIndex < 1) loads.SwitchIndex = 1;
    const int i = loads.SwitchIndex;
    if (i >= loads.SwitchCount || i >= int(loads.Switches.size())) return nullptr;
    const PtrMidiEvent e = loads.Switches[size_t(i)];
    if (!e || e->TimePosition >= timeMs) return nullptr;
    ++loads.SwitchIndex;
    return e;
}

void RewindVocalSwitches(VocalLoadCopies& loads) { loads.SwitchIndex = 1; }

PtrMidiEvent SeekVocalSwitches(VocalLoadCopies& loads, int32_t timeMs)
{
    if (loads.SwitchCount <= 1) return nullptr;
    int i = 0;
    while (i < loads.SwitchCount && i < int(loads.Switches.size()) && loads.Switches[size_t(i)] &&
           loads.Switches[size_t(i)]->TimePosition < timeMs)
        ++i;
    // Sent once: a switch already in force (a wind step within its span) is not sent again.
    if (i == 0 || i == loads.SwitchIndex) return nullptr;
    loads.SwitchIndex = i;
    return loads.Switches[size_t(i - 1)];
}

}  // namespace vlx
