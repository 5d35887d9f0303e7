#include "cmd_effects_song.h"

#include "cmd_convert.h"
#include "cmd_open.h"

#include "app/Settings.h"
#include "app/SongIO.h"
#include "effects/SongEventEditor.h"
#include "sysex/RolandScInsFx.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using namespace vlx;

// Helper names are the file's own: tests compile this file beside others.
namespace {

void songOut(const QString& s) { smftoolPrint(stdout, s); }

// Headless: nothing plays, nothing is live.
struct NoSongEventOutput final : ISongEventOutput {
    bool Playing() const override { return false; }
    bool SendLive(const QByteArray&) override { return false; }
    void SendNow(const QByteArray&) override {}
    void Keep(const QByteArray&, const QByteArray&) override {}
};

const char* const kSongSetUsage =
    "usage: smftool effects set IN OUT --model CODE --block sc-insertion [--channel 1-16]\n"
    "         [--type auto-wah|distortion|overdrive|rotary|stereo-eq] [--on|--off] [--param N V]... [--switch]\n"
    "         [--format 0|1]\n"
    "       smftool effects set IN OUT --model CODE --block part-eq --part 1-16 [--treble-gain V] [--mid-gain V]\n"
    "         [--bass-gain V] [--bass-freq V] [--mid-freq V] [--mid-q V] [--treble-freq V] [--output 0-11]\n"
    "         [--format 0|1]\n";

int usageError()
{
    smftoolErr(QString::fromLatin1(kSongSetUsage));
    return 2;
}

// Any whole number: each row tells its own range.
bool number(const QString& s, int& v)
{
    return smftoolNumber(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

SettingsValues songSettings()
{
    SettingsValues s;
    // The Korg part EQ messages are prepared only with the Korg effect setting on.
    s.KorgDSPsEnabled = true;
    return s;
}

// An edit the song has no message for is lost: say so, and save nothing.
int noMessage(const QString& row)
{
    smftoolErr(QStringLiteral("smftool: the song holds no message for %1; nothing was written\n").arg(row));
    return 1;
}

QString onOff(PtrMidiEvent e) { return e && e->DLength > 0 ? QStringLiteral("on") : QStringLiteral("off"); }

QString scState(const SongEventEditor& ed, const SysexBindings& b)
{
    QString t = QStringLiteral("sc-insertion: %1, channel %2, effect %3")
                    .arg(ScInsertionTypeNames()[ed.scType()])
                    .arg(ed.scChannel())
                    .arg(ed.scOn() ? QStringLiteral("on") : QStringLiteral("off"));
    if (ed.scSwitchRow() >= 0) t += QStringLiteral(", switch ") + ed.scSwitchText();
    t += u'\n';
    const auto& rows = ScInsertionRows(ed.scType());
    for (int r = 0; r < ed.rowCount(); ++r) {
        const SongEventRowView v = ed.row(r);
        if (v.IsSwitch) continue;
        PtrMidiEvent e = const_cast<SysexBindings&>(b).scField(ScInsFxField(rows[size_t(r)].field));
        t += QStringLiteral("  %1: %2 (%3) %4\n").arg(v.Name, v.Text).arg(v.Value).arg(onOff(e));
    }
    return t;
}

QString partState(SongEventEditor& ed, int part)
{
    ed.setPart(part);
    QString t = QStringLiteral("part %1:").arg(part + 1);
    if (!ed.hasEvents()) return t + QStringLiteral(" no messages\n");
    for (int r = 0; r < ed.rowCount(); ++r) {
        const SongEventRowView v = ed.row(r);
        t += QStringLiteral(" %1 %2%3").arg(v.Name, v.Text, r + 1 < ed.rowCount() ? QStringLiteral(",") : QString());
    }
    if (ed.kind() == SongEventEditorKind::Integra7PartEq) t += QStringLiteral("; ") + ed.outputText();
    return t + u'\n';
}

}  // namespace

bool smftoolSongEventShow(int code, const QString& path, int& exitCode)
{
    const SongEventEditorDesc* d = SongEventEditorFor(code);
    if (!d) return false;
    HeadlessSong h(code, songSettings());
    if (!smftoolOpen(h, path)) {
        smftoolErr(h.Loaded.Message + u'\n');
        exitCode = 1;
        return true;
    }
    NoSongEventOutput none;
    SongEventEditor ed(h.doc, h.Bindings, *d, code, &none);
    exitCode = 0;
    if (d->Kind == SongEventEditorKind::ScInsertion) {
        if (!ed.hasEvents()) {
            songOut(QStringLiteral("sc-insertion: the song selects an insertion type the editor does not know\n"));
            return true;
        }
        songOut(scState(ed, h.Bindings));
        return true;
    }
    for (int p = 0; p < 16; ++p) songOut(partState(ed, p));
    return true;
}

int smftoolSongEventSet(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString m = smftoolTakeOption(args, QStringLiteral("--model")).value_or(QString());
    const QString block = smftoolTakeOption(args, QStringLiteral("--block")).value_or(QString());
    const int format = smftoolTakeFormat(args);
    int code = 0;
    if (!smftoolModelCode(m, code) || format < 0) return usageError();
    const SongEventEditorDesc* d = SongEventEditorFor(code);
    const bool sc = block == QLatin1String("sc-insertion");
    if (!d || (sc != (d->Kind == SongEventEditorKind::ScInsertion))) {
        smftoolErr(QStringLiteral("smftool: model %1 has no %2 editor\n").arg(code).arg(block));
        return 1;
    }

    // The edits, in the order the window allows them.
    const bool on = args.removeAll(QStringLiteral("--on")) > 0;
    const bool off = args.removeAll(QStringLiteral("--off")) > 0;
    const bool toggle = args.removeAll(QStringLiteral("--switch")) > 0;
    const std::optional<QString> channelText = smftoolTakeOption(args, QStringLiteral("--channel"));
    const std::optional<QString> typeText = smftoolTakeOption(args, QStringLiteral("--type"));
    const std::optional<QString> partText = smftoolTakeOption(args, QStringLiteral("--part"));
    const std::optional<QString> outputText = smftoolTakeOption(args, QStringLiteral("--output"));
    std::vector<std::pair<int, int>> values;  // row or slider tag, value
    for (qsizetype at; (at = args.indexOf(QStringLiteral("--param"))) >= 0;) {
        int n = 0, v = 0;
        if (!sc || at + 2 >= args.size() || !smftoolNumber(args[at + 1], 1, 16, n) || !number(args[at + 2], v))
            return usageError();
        values.emplace_back(n, v);
        args.remove(at, 3);
    }
    // The part EQ rows by their option: the Korg row, the Integra-7 row (null: none).
    struct PartOption {
        const char* option;
        const char* korg;
        const char* integra;
    };
    static const PartOption partOptions[] = {{"--treble-gain", "Equalizer Hi Gain", "Hi Gain"},
                                             {"--mid-gain", "Equalizer Mid Gain", "Mid Gain"},
                                             {"--bass-gain", "Equalizer Low Gain", "Low Gain"},
                                             {"--bass-freq", nullptr, "Low Frequency"},
                                             {"--mid-freq", nullptr, "Mid Frequency"},
                                             {"--mid-q", nullptr, "Mid Q"},
                                             {"--treble-freq", nullptr, "Hi Frequency"}};
    const bool korg = d->Kind == SongEventEditorKind::KorgPartEq;
    std::vector<std::pair<QString, int>> partValues;  // row name, value
    for (const PartOption& o : partOptions) {
        const std::optional<QString> v = smftoolTakeOption(args, QLatin1String(o.option));
        if (!v) continue;
        int n = 0;
        const char* row = korg ? o.korg : o.integra;
        if (sc || !row || !number(*v, n)) return usageError();
        partValues.emplace_back(QLatin1String(row), n);
    }
    if (args.size() != 2 || (on && off)) return usageError();
    int channel = 0, part = 0, output = -1, type = -1;
    if (channelText && (!sc || !smftoolNumber(*channelText, 1, 16, channel))) return usageError();
    if (typeText) {
        static const QStringList names = {"auto-wah", "distortion", "overdrive", "rotary", "stereo-eq"};
        type = int(names.indexOf(*typeText));
        if (!sc || type < 0) return usageError();
    }
    if (!sc && (!partText || !smftoolNumber(*partText, 1, 16, part))) return usageError();
    if (outputText && (d->Kind != SongEventEditorKind::Integra7PartEq || !smftoolNumber(*outputText, 0, 11, output)))
        return usageError();
    if (sc && (partText || on + off + toggle + int(bool(channelText)) + int(type >= 0) + int(values.size()) == 0))
        return usageError();
    if (!sc && (on || off || toggle || (partValues.empty() && output < 0))) return usageError();

    HeadlessSong h(code, songSettings());
    if (!smftoolOpen(h, args[0])) {
        smftoolErr(h.Loaded.Message + u'\n');
        return 1;
    }
    NoSongEventOutput none;
    SongEventEditor ed(h.doc, h.Bindings, *d, code, &none);
    if (sc) {
        if (!ed.hasEvents()) {
            smftoolErr(QStringLiteral("smftool: Not supported Insert FX found, so editing is not possible\n"));
            return 1;
        }
        if (off) ed.setScOn(false);
        if ((channel || type >= 0) && ed.scOn()) {
            smftoolErr(QStringLiteral("smftool: the type and channel change only while the effect is off (--off)\n"));
            return 1;
        }
        if (channel) ed.setScChannel(channel);
        if (type >= 0) ed.setScType(type);
        if (on) ed.setScOn(true);
        if ((toggle || !values.empty()) && !ed.scOn()) {
            smftoolErr(QStringLiteral("smftool: the rows take values only while the effect is on (--on)\n"));
            return 1;
        }
        for (const auto& [tag, v] : values) {
            const int r = ed.scRowOfTag(tag);
            if (r >= 0 && !ed.row(r).HasEvent) return noMessage(ed.row(r).Name);
            if (r < 0 || !ed.row(r).Enabled) {
                smftoolErr(QStringLiteral("smftool: %1 does not use slider %2\n").arg(ScInsertionTypeNames()[ed.scType()]).arg(tag));
                return 1;
            }
            // The slider stops at its ends; a value past them is a mistake, not a wish for the end.
            if (const SongEventRowView view = ed.row(r); v < view.Min || v > view.Max) {
                smftoolErr(QStringLiteral("smftool: %1 takes %2 to %3\n").arg(view.Name).arg(view.Min).arg(view.Max));
                return 2;
            }
            ed.setValue(r, v);
        }
        if (toggle && ed.scSwitchRow() >= 0 && !ed.row(ed.scSwitchRow()).HasEvent) return noMessage(ed.row(ed.scSwitchRow()).Name);
        if (toggle && !ed.toggleScSwitch()) {
            smftoolErr(QStringLiteral("smftool: %1 has no switch\n").arg(ScInsertionTypeNames()[ed.scType()]));
            return 1;
        }
        songOut(scState(ed, h.Bindings));
    } else {
        ed.setPart(part - 1);
        if (!ed.hasEvents()) {
            smftoolErr(QStringLiteral("smftool: the song has no part EQ messages for part %1\n").arg(part));
            return 1;
        }
        for (const auto& [name, v] : partValues) {
            int row = 0;
            while (row < ed.rowCount() && ed.row(row).Name != name) ++row;
            const SongEventRowView view = ed.row(row);
            if (v < view.Min || v > view.Max) {
                smftoolErr(QStringLiteral("smftool: %1 takes %2 to %3\n").arg(view.Name).arg(view.Min).arg(view.Max));
                return 2;
            }
            if (!view.HasEvent) return noMessage(view.Name);
            ed.setValue(row, v);
        }
        if (output >= 0 && !ed.setOutput(output)) return noMessage(QStringLiteral("Output Assign"));
        songOut(partState(ed, part - 1));
    }
    return smftoolSaveSong(h, format, args[1]);
}
