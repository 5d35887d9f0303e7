// The mixer's edits of the song each run as one edit of the document: the
// song is marked changed and exactly one change notice goes out, so that
// open editors show what the strip did.
#include "MixerTestUtil.h"

#include "mixer/StripEdit.h"
#include "mixer/StripRouting.h"
#include "mixer/Transposition.h"
#include "mixer/VelocityEdit.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mixertest;

namespace {

struct NoticeRig : Rig {
    PtrMidiEvent note = nullptr;
    PtrMidiEvent volume = nullptr;
    int notices = 0;

    NoticeRig()
    {
        load({0});
        volume = addChannel(song(), 1, 0xB0, 7, 100, 0);
        note = addChannel(song(), 1, 0x90, 64, 40, 120);
        addChannel(song(), 1, 0x80, 64, 0, 240);
        finish();
        TNotesVelocity& nv = ctx->mixer.NotesVelocities[0];
        nv.NoteCount = 2;
        nv.OrgMin = nv.NewMin = 40;
        nv.OrgMax = nv.NewMax = 80;
        nv.OrgRange = nv.NewRange = 40;
        QObject::connect(&ctx->doc.notifier(), &SongNotifier::tracksChanged, [this] { ++notices; });
    }
};

}  // namespace

TEST(ChangeNotices, EachMixerEditIsOneNotice)
{
    struct Case {
        const char* name;
        std::function<void(NoticeRig&)> before;  // set-up that may itself notify
        std::function<void(NoticeRig&)> edit;
        int notices;
        std::function<bool(NoticeRig&)> done;
    };
    const Case cases[] = {
        {"strip octave step", {}, [](NoticeRig& r) { StripOctaveStep(*r.ctx, 0, +1); }, 1,
         [](NoticeRig& r) { return r.note->Value[0] == 76; }},
        {"transpose mode", [](NoticeRig& r) { SongTransposeStep(*r.ctx, +1); },
         [](NoticeRig& r) { SetTransposeMode(*r.ctx, 3); }, 1,
         [](NoticeRig& r) { return r.ctx->settings.IntelligentTransp_M == 3; }},
        {"velocity range", {}, [](NoticeRig& r) { SetVelocityRange(*r.ctx, 0, 60, 100, [](int) { return 0; }); }, 1,
         [](NoticeRig& r) { return r.note->Value[1] == 60; }},
        {"volume slider", {},
         [](NoticeRig& r) { StripControllerEdit(*r.ctx, 0, 7, 50, TEditSource::VolumeSlider); }, 1,
         [](NoticeRig& r) { return r.volume->Value[1] == 50; }},
        {"route", {}, [](NoticeRig& r) { ChooseRoute(*r.ctx, 1, false); }, 1,
         [](NoticeRig& r) { return r.ctx->RouteIndex[0] == 1; }},
        // A controller the strip has no event of is not part of the song.
        {"controller without event", {},
         [](NoticeRig& r) { StripControllerEdit(*r.ctx, 0, 71, 50, TEditSource::ControllerSlider); }, 0,
         [](NoticeRig& r) { return !r.ctx->doc.SongChanged; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeRig rig;
        if (c.before) c.before(rig);
        rig.notices = 0;
        rig.ctx->doc.SongChanged = false;
        c.edit(rig);
        EXPECT_EQ(rig.notices, c.notices);
        EXPECT_EQ(rig.ctx->doc.SongChanged, c.notices > 0);
        EXPECT_TRUE(c.done(rig));
    }
}
