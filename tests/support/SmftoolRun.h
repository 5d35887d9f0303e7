#pragma once
// Running the built smftool from a test, and the file surgery the smftool
// round-trip tests share: messages added to a real song, and an independent
// scan for where the save put them.
#include "core/SmfScan.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testutil {

struct ToolRun {
    int code = -1;
    QString out, err;
};

// What a started tool run gave; code -1 when it does not finish, -2 when it crashed.
inline ToolRun finishToolRun(QProcess& p)
{
    ToolRun r;
    if (!p.waitForFinished(300000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QString smftoolPath() { return QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool"; }

// smftool with `args`.
inline ToolRun runSmftool(const QStringList& args)
{
    QProcess p;
    p.start(smftoolPath(), args);
    return finishToolRun(p);
}

// `effects show` output: the effect track's listing, then the load's effect
// sync as "button …" lines (each with its row and active values indented).
struct EffectShow {
    QString track, buttons;
};

inline EffectShow splitEffectShow(const QString& out)
{
    const qsizetype at = out.indexOf(QLatin1String("\nbutton "));
    if (at < 0) return {out, QString()};
    return {out.left(at + 1), out.mid(at + 1)};
}

// The template lines (indented) of an `effects show` listing.
inline QStringList listedTemplates(const QString& track)
{
    QStringList lines;
    for (const QString& l : track.split(u'\n'))
        if (l.startsWith(QLatin1String("  "))) lines << l;
    return lines;
}

// What the sync leaves switched on in a song without effect messages: with
// the vocal blocks synced, the harmony as the editor's handlers write it
// ("Standard Trio", off, harmony channel 16, its effect depths and sends,
// its companion vocal effect "Tempo Delay" switched off); an untouched
// master EQ's type, with preset 0 ("Flat").
inline QStringList untouchedSongTemplates(bool masterEq, bool vocal = false)
{
    QStringList t;
    if (vocal)
        t << QStringLiteral("  FxType 04 00 00 data 0C 01 on") << QStringLiteral("  PartNumber 04 00 0C data 00 on")
          << QStringLiteral("  HarmonyChannel 04 00 14 data 0F on") << QStringLiteral("  LeadVEDryLevel 04 00 18 data 7D on")
          << QStringLiteral("  HarmonyVEDryLevel 04 00 19 data 7D on") << QStringLiteral("  LeadVESendLevel 04 00 1A data 18 on")
          << QStringLiteral("  HarmonyVESendLevel 04 00 1B data 18 on") << QStringLiteral("  ChorusSend 10 00 12 data 00 on")
          << QStringLiteral("  ReverbSend 10 00 13 data 12 on") << QStringLiteral("  FxType 04 00 60 data 15 00 on")
          << QStringLiteral("  Switch 04 00 76 data 00 on");
    if (masterEq) t << QStringLiteral("  FxType 02 40 00 data 00 on");
    return t;
}

inline QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFileBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

inline uint32_t be32At(const QByteArray& b, qsizetype at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint8_t(b[at + 3]);
}

// `file` with the SysEx messages of `atStart[t]` at tick 0 at the head of
// track t, and one more track holding `timed` (ticks ascending).
inline QByteArray withSysexMessages(const QByteArray& file, const std::map<int, std::vector<QByteArray>>& atStart,
                                    const std::vector<std::pair<uint32_t, QByteArray>>& timed)
{
    QByteArray out = file.left(14);
    const int tracks = (uint8_t(file[10]) << 8) | uint8_t(file[11]);
    out[10] = char(((tracks + 1) >> 8) & 0xFF);
    out[11] = char((tracks + 1) & 0xFF);
    qsizetype p = 14;
    for (int t = 0; t < tracks; ++t) {
        const uint32_t len = be32At(file, p + 4);
        QByteArray body = file.mid(p + 8, len);
        QByteArray head;
        if (auto it = atStart.find(t); it != atStart.end())
            for (const QByteArray& m : it->second) head += sysex(0, m);
        body = head + body;
        out += "MTrk" + be32(uint32_t(body.size())) + body;
        p += 8 + len;
    }
    QByteArray body;
    uint32_t at = 0;
    for (const auto& [tick, m] : timed) {
        body += sysex(tick - at, m);
        at = tick;
    }
    body += eot();
    out += "MTrk" + be32(uint32_t(body.size())) + body;
    return out;
}

// A saved file read back and saved again (`convert saved again args`, run by
// the caller) keeps what the first save wrote: in format 1 the same bytes; in
// format 0, whose first save merges the song's own tracks and the second the
// tracks a one-track file is read into, the same events at every tick and,
// from the second save on, the same bytes. The fault as text, empty for none.
inline std::string resavedChanged(const QByteArray& saved, const QString& again, const QStringList& args)
{
    const QByteArray second = readFileBytes(again);
    const bool format0 = saved.size() > 9 && saved[8] == 0 && saved[9] == 0;
    if (!format0) return second == saved ? std::string() : "the second save differs from the first";
    if (sortedEvents(second) != sortedEvents(saved)) return "the second save holds other events than the first";
    QString third = again;
    third.insert(third.lastIndexOf(QLatin1Char('.')), QLatin1String("-third"));
    const ToolRun r = runSmftool(QStringList{"convert", again, third} + args);
    if (r.code != 0) return "the third save failed: " + r.err.toStdString();
    return readFileBytes(third) == second ? std::string() : "the third save differs from the second";
}

struct SysexHit {
    int track;
    int64_t tick;
};

// Every SysEx event of `f` whose bytes after F0 are `afterF0`.
inline std::vector<SysexHit> findSysex(const ScannedFile& f, const QByteArray& afterF0)
{
    std::vector<SysexHit> hits;
    for (size_t t = 0; t < f.tracks.size(); ++t)
        for (const ScannedEvent& e : f.tracks[t])
            if (e.status == 0xF0 && e.data == afterF0) hits.push_back({int(t), e.tick});
    return hits;
}

}  // namespace testutil
