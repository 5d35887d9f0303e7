#pragma once
// The song-event editors' messages through the program's player: sent while
// the song plays (or, for the part EQ editors, through a port held open),
// else kept by the player for the next start.
#include "effects/SongEventEditor.h"

namespace vlx {

class TLiveOutput;

class PlayerSongEventOutput final : public ISongEventOutput {
public:
    explicit PlayerSongEventOutput(TLiveOutput& live) : m_live(live) {}
    bool Playing() const override;
    bool SendLive(const QByteArray& body) override;
    void SendNow(const QByteArray& body) override;
    void Keep(const QByteArray& key, const QByteArray& body) override;
    void Space(int ms) override;

private:
    TLiveOutput& m_live;
};

}  // namespace vlx
