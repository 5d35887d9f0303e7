#include "tools/NewSong.h"

#include "core/EventRemoval.h"
#include "core/Lang.h"
#include "core/SoundSets.h"
#include "core/TempoMap.h"

#include <algorithm>

namespace vlx {

int ReadNewSongTempo(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

QString NewSongTempoError(int tempo, bool german)
{
    if (tempo >= 4 && tempo <= 65535) return QString();
    return tr2(german, QStringLiteral("Bitte geben Sie ein g\u00FCltiges Tempo ein."), QStringLiteral("Please enter a valid tempo."));
}

namespace {

int bankMsb(int code, bool drums)
{
    switch (NewSongBanks(code)) {
    case BankFamily::Xg: return drums ? 127 : 0;
    case BankFamily::Gm2: return drums ? 120 : 121;
    case BankFamily::None: break;
    }
    return 0;
}

}  // namespace

void CreateMidiData(Song& song, const NewSongParams& p)
{
    const int tempo = std::clamp(p.Tempo, 4, 65535);
    // A song of its own (being built): its tracks go with the song's links into them.
    for (int t = 0; t < int(song.MidiTrack.size()); ++t) RemoveAllSongTrackEvents(song, t);
    song.DrumsSecForceToChannel10 = song.DrumsThirdForceToChannel10 = false;
    song.MidiFileOrgFormat = 1;
    song.MidiFileFormat = 1;
    song.NumberOfSourceTracks = 17;
    song.MidiTrack.clear();
    song.MidiTrack.resize(17);
    const int tb = p.Resolution == 480 ? 480 : 384;
    song.SourceTimeBase = uint16_t(tb);
    song.CopyQuantWindow = tb / 5;

    // The meter: "n/d"; unreadable parts give 4.
    const QString num = p.Meter.section(QLatin1Char('/'), 0, 0), den = p.Meter.section(QLatin1Char('/'), 1, 1);
    bool okN = false, okD = false;
    int numerator = num.toInt(&okN), denominator = den.toInt(&okD);
    if (!okN || numerator < 1 || numerator > 64) numerator = 4;
    if (!okD) denominator = 4;
    int d = 0;
    while (d < 6 && (1 << d) < denominator) ++d;
    const bool sixEight = p.Meter == QLatin1String("6/8");
    const int M = p.Meter == QLatin1String("2/4") ? 2 * tb : (p.Meter == QLatin1String("3/4") || sixEight) ? 3 * tb : 4 * tb;
    const int step = sixEight ? tb / 2 : tb;
    const int clicks = p.Meter == QLatin1String("2/4") ? 2 : p.Meter == QLatin1String("3/4") ? 3 : sixEight ? 6 : 4;
    song.MaxSongPosition = 999 * M - 1;

    for (TCountInRec& c : song.CountInArray) {
        c = TCountInRec{};
        c.FirstNotePos = c.FirstClickPos = c.SecondClickPos = song.MaxSongPosition;
    }
    for (size_t t = 0; t < 17; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        trk.TrkDelay = p.TrackDelay;
        trk.TrkMidiIndex = int8_t(int(t) - 1);
        AppendEvent(trk, NewAnchorEvent());
        trk.TrkPlayEvent = trk.TrkFirstEvent;
    }
    const int32_t us = RoundToInt32(60000000.0 / tempo);
    TTempo t0;
    t0.SongPosition = 0;
    t0.Tempo = uint16_t(tempo);
    t0.TempoLongInt = t0.OriginalTempoLongint = t0.OldTempoLongInt = us;
    TTempo t1 = t0;
    t1.SongPosition = song.MaxSongPosition + 100000;
    song.SourceTempo = {t0, t1};
    song.SourceTempoElements = 2;
    TTimeSign s0;
    s0.Numerator = uint8_t(numerator);
    s0.Denominator = uint8_t(denominator);
    s0.TicksInMClick = 24;
    s0._32NotesInQNote = 8;
    s0.SongPosition = 0;
    TTimeSign s1 = s0;
    s1.SongPosition = song.MaxSongPosition + 100000;
    song.TimeSignature = {s0, s1};
    song.TimeSignElements = 2;
    song.HyphenArrayElements = 0;
    song.KaraokeArrayElements = 0;
    song.SysexTrack = -1;
    song.XF_ChordsArrayElements = 0;
    song.XF_Format = false;
    song.XF_Track = -1;
    song.XGSystemOnPresentOnLoad = false;
    song.MotifMartor = nullptr;

    TMyTrack& master = song.MidiTrack[0];
    QByteArray tempoBytes;
    tempoBytes.append(char((us >> 16) & 0xFF)).append(char((us >> 8) & 0xFF)).append(char(us & 0xFF));
    AppendEvent(master, NewMetaEvent(0x51, tempoBytes, 0));
    QByteArray meterBytes;
    meterBytes.append(char(numerator)).append(char(d)).append(char(0x18)).append(char(0x08));
    AppendEvent(master, NewMetaEvent(0x58, meterBytes, 0));
    AppendEvent(master, NewEndOfTrackEvent(song.MaxSongPosition));

    static const uint8_t kDefaults[][2] = {{7, 100}, {10, 64}, {11, 127}, {91, 40}, {93, 0}, {94, 0}, {1, 0}};
    static const uint8_t kLate[][2] = {{71, 64}, {72, 64}, {73, 64}, {74, 64}};
    for (int c = 0; c < 16; ++c) {
        TMyTrack& trk = song.MidiTrack[size_t(c + 1)];
        TMidiChannelData& data = song.MidiData[size_t(c)];
        const uint8_t cc = uint8_t(0xB0 | c);
        auto controller = [&](uint8_t number, uint8_t value, int tick) {
            PtrMidiEvent e = NewChannelEvent(cc, number, value, tick);
            e->MType = 0;
            AppendEvent(trk, e);
            song.FirstControllers[size_t(c)][number] = e;
            data.CtrlArray[number].CtrlEvent = e;
            data.CtrlArray[number].CtrlValue = value;
        };
        controller(121, 0, 252 + 2 * c);
        controller(0, uint8_t(bankMsb(p.SoundSetCode, c == 9)), 280 + 6 * c);
        controller(32, 0, 282 + 6 * c);
        PtrMidiEvent prog = NewChannelEvent(uint8_t(0xC0 | c), 0, 0, 284 + 6 * c);
        prog->MType = 0;
        AppendEvent(trk, prog);
        song.FirstPatches[size_t(c)] = prog;
        data.PatchEvent = prog;
        data.Patch = 0;
        const int base = tb + 52 * c;
        int k = 4;
        for (const auto& def : kDefaults) {
            controller(def[0], def[1], base + k);
            k += 4;
        }
        PtrMidiEvent bend = NewChannelEvent(uint8_t(0xE0 | c), 0, 64, base + k);
        bend->MType = 0;
        AppendEvent(trk, bend);
        k += 4;
        for (const auto& def : kLate) {
            controller(def[0], def[1], base + k);
            k += 4;
        }
        if (c == 9) {
            for (int m = p.Meter == QLatin1String("2/4") ? 3 : 2; m <= 999; ++m) {
                const int s = (m - 1) * M;
                for (int i = 0; i < clicks; ++i) {
                    PtrMidiEvent on = NewChannelEvent(0x99, 42, i == 0 ? 110 : 80, s + i * step);
                    PtrMidiEvent off = NewChannelEvent(0x89, 42, 64, s + i * step + 10);
                    on->MType = off->MType = 0;
                    AppendEvent(trk, on);
                    AppendEvent(trk, off);
                }
            }
        }
        AppendEvent(trk, NewEndOfTrackEvent(song.MaxSongPosition));
    }
    song.TickPositionOfFirstNote = song.TickOrgPosOfFirstNote = p.Meter == QLatin1String("2/4") ? 2 * M : M;
}

void InstallNewSongHook(OpenSongHooks& hooks, const NewSongParams& params)
{
    hooks.BuildNewSong = [params](Song& song) {
        CreateMidiData(song, params);
        return true;
    };
}

}  // namespace vlx
