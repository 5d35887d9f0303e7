#pragma once
// For the effect controller and editor tests: the messages a controller
// lets out, the user-slot settings kept in a map, and the one-track song
// (480 ticks per quarter note) a rig opens.
#include "effects/EffectOutput.h"
#include "support/TestUtil.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace effecttest {

// Every message the controller let out; with Live false it sends nothing
// and says so.
class SentSysex final : public vlx::IEffectOutput {
public:
    bool Live = true;
    std::vector<QByteArray> Sent;
    std::vector<int> Pauses;   // each pause, in ms
    bool SendSysexLive(const QByteArray& body) override
    {
        if (Live) Sent.push_back(body);
        return Live;
    }
    void Pause(int ms) override { Pauses.push_back(ms); }
};

// The settings store of the user slots: (subkey, key) to value.
class MapSlotStore final : public vlx::IEffectSlotStore {
public:
    std::map<std::pair<QString, QString>, QString> Values;
    bool WritesFail = false;   // a store that cannot be written: nothing kept
    QString ReadStr(const QString& subkey, const QString& key, const QString& def) override
    {
        const auto it = Values.find({subkey, key});
        return it == Values.end() ? def : it->second;
    }
    bool WriteStr(const QString& subkey, const QString& key, const QString& value) override
    {
        if (WritesFail) return false;
        Values[{subkey, key}] = value;
        return true;
    }
};

// Writes a format-0 file of the one track `t1` at 480 ticks per quarter note
// as `name` in `dir`; its path.
inline QString writeOneTrackSong(const QTemporaryDir& dir, const QByteArray& t1, const QString& name = QStringLiteral("song.mid"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testutil::header(0, 1, 480) + testutil::chunk(t1));
    return path;
}

}  // namespace effecttest
