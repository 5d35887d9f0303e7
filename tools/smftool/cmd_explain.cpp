// smftool explain [--model CODE] FILE
// Prints every event of the file with its explanation, one line per event:
// track, position, channel, kind, value 1, explanation, value 2 (tab-separated).
// CODE is the sound-set code of the main output (default 0, General MIDI); it
// chooses how the effect blocks of the Yamaha models are named.
// It explains the file as read, before the program's load and with the
// automatic program change off: a program change is named by the bank
// selects the file itself has before it (`smftool list` shows the song as
// opened, with the bank selects the load adds or switches off).
#include "cmd_open.h"

#include "core/Instruments.h"
#include "core/MidiFileReader.h"
#include "core/Routing.h"
#include "core/Song.h"
#include "editors/EventExplainer.h"
#include "sounds/SoundNameProvider.h"

#include <QStringList>

#include <cstdio>
#include <vector>

int smftoolExplain(const QStringList& args)
{
    using namespace vlx;
    QString path;
    int model = 0;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            if (!smftoolModelCode(args[++i], model)) {
                path.clear();
                break;
            }
        } else if (path.isEmpty()) {
            path = args[i];
        } else {
            path.clear();
            break;
        }
    }
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: smftool explain [--model CODE] FILE\n");
        return 2;
    }

    std::vector<TMidiRouting> routes(1);
    routes[0].InstrumValue = uint8_t(model);
    routes[0].Instrument = InstrumentNameByCode(model);

    Song song;
    DecodeOptions opt;
    opt.Routes = routes;
    DecodeState state;
    QString error;
    if (!ReadMidiFile(path, song, opt, state, &error)) {
        smftoolPrint(stderr, error + u'\n');
        return 1;
    }
    for (const QString& m : state.Warnings) smftoolPrint(stderr, m + u'\n');

    ExplainContext ctx;
    ctx.Routes = routes;
    for (int c = 0; c < 16; ++c)
        ctx.RouteOfChannel[size_t(c)] = state.RouteIndex[size_t(c)] < routes.size() ? state.RouteIndex[size_t(c)] : 0;
    SoundNameProvider names;
    ctx.ProgramName = ProgramNamesBySoundSet(names, song, ctx);
    for (const QString& m : names.takeMessages()) smftoolPrint(stderr, QStringLiteral("warning: ") + m + u'\n');
    for (const QString& line : ExplainSongLines(song, ctx)) smftoolPrint(stdout, line + u'\n');
    return 0;
}
