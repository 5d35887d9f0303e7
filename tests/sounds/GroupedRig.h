#pragma once
// A multi-bank set from the shipped lists and a browser on a small song:
// strip `strip` on (msb, lsb, program), strip 1 on 0/0/0 as a neighbour.
#include "SoundsTestUtil.h"

#include "core/SongDocument.h"
#include "sounds/GroupedSet.h"
#include "sounds/browser/GroupedBrowser.h"

#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace soundtest {

// The set with user files from `userDir`; its messages go to `messages`, or
// must be none.
inline std::unique_ptr<vlx::GroupedSet> groupedSetOf(int code, const QString& userDir,
                                                     QStringList* messages = nullptr,
                                                     vlx::GroupedOptions options = {})
{
    QStringList m;
    auto set = vlx::GroupedSet::create(*vlx::groupedSetDesc(code), sourceData(), userDir + "/", false, options, m);
    if (messages) *messages = m;
    else EXPECT_TRUE(m.isEmpty()) << m.join('\n').toStdString();
    return set;
}

template <class Output>
struct GroupedRig {
    QTemporaryDir dir;
    vlx::SongDocument doc;
    Output out;
    std::unique_ptr<vlx::GroupedSet> set;
    std::unique_ptr<vlx::GroupedBrowser> b;

    GroupedRig(int code, int strip, std::array<int, 3> v, bool drumPart = false)
    {
        set = groupedSetOf(code, dir.path());
        if (strip != 1) addChannel(doc.song(), 1, 0, 0, 0);
        addChannel(doc.song(), strip, v[0], v[1], v[2]);
        doc.song().MidiData[size_t(strip)].DrumPart = drumPart ? 1 : 0;
        doc.song().MidiFileLoaded = true;
        b = std::make_unique<vlx::GroupedBrowser>(*set, doc, out);
    }
    vlx::TMidiChannelData& strip(int s) { return doc.song().MidiData[size_t(s)]; }
    // The bank selects and program as the strip's record holds them.
    std::array<int, 3> values(int s)
    {
        vlx::TMidiChannelData& d = strip(s);
        return {int8_t(d.CtrlArray[0].CtrlValue), int8_t(d.CtrlArray[32].CtrlValue), d.Patch};
    }
    // The same as the song's events hold them.
    std::array<int, 3> events(int s)
    {
        vlx::TMidiChannelData& d = strip(s);
        return {d.CtrlArray[0].CtrlEvent->Value[1], d.CtrlArray[32].CtrlEvent->Value[1], d.PatchEvent->Value[0]};
    }
};

}  // namespace soundtest
