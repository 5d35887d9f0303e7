#pragma once
// For the block editor window tests: a song opened headless for one model
// (its effect track built), and an editor window on one of its blocks with
// the keys it passes on, the messages it sends and the wheel's song state
// kept by the test.
#include "app/SongIO.h"
#include "effects/ui/BlockEditorWindow.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace edtest {

// Every message the editor let out.
using SentMessages = effecttest::SentSysex;

inline QString smallSong(const QTemporaryDir& dir)
{
    return effecttest::writeOneTrackSong(dir, testutil::ev(0, {0x90, 60, 100}) + testutil::ev(480, {0x80, 60, 0}) +
                                                     testutil::eot(1440));
}

// The row of the block's type table with that name; -1 (and a failure) when none has it.
inline int rowNamed(const vlx::BlockController& c, const char* name)
{
    const vlx::EffectCatalogueView* v = c.view();
    for (int i = 0; v && i < v->rowCount(); ++i)
        if (v->Rows[size_t(i)].Name == QLatin1String(name)) return i;
    ADD_FAILURE() << name;
    return -1;
}

// A song of one model and the editor of one of its blocks.
struct EditorRig {
    QTemporaryDir dir;
    vlx::HeadlessSong h;
    const vlx::EffectModelDescriptor* d;
    SentMessages out;
    QList<int> passed;          // keys the window handed on
    QList<int> released;        // key releases the window handed on
    QStringList messages;       // what the window told the user
    bool loaded = true;         // what the wheel asks
    vlx::IEffectSlotStore* slotStore = nullptr;   // the user slots the window offers; null: none
    QStringList asked;          // the questions the window put
    bool answer = true;         // the answer to each of them
    // Records the window edits instead of the song's own (a copy keeps the
    // track's links but no controller, so the window's controller takes
    // this rig's descriptor); null: the song's. Declared before the
    // window, so that it outlives it.
    std::unique_ptr<vlx::ModelEffectRecords> own;
    std::unique_ptr<vlx::BlockEditorWindow> w;

    explicit EditorRig(int code, const QString& song = QString(), bool german = false)
        : h(code, settingsOf(german)), d(vlx::EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        EXPECT_TRUE(h.open(song.isEmpty() ? smallSong(dir) : song)) << h.Loaded.Message.toStdString();
    }
    static vlx::SettingsValues settingsOf(bool german)
    {
        vlx::SettingsValues s;
        s.GermanLanguage = german;
        // The Motif models build their effect track only with their editing on.
        s.MotifDSPsEnabled = true;
        return s;
    }
    vlx::ModelEffectRecords& rec() { return own ? *own : h.EffectRecords.of(d->Row->Id); }
    // The window's controller is made on descriptor `other` (a changed copy
    // of the data): the song's load made its controllers on the shipped one.
    void useDescriptor(const vlx::EffectModelDescriptor* other)
    {
        own = std::make_unique<vlx::ModelEffectRecords>(h.EffectRecords.of(d->Row->Id));
        d = other;
    }
    // `load`: the window then shows what the song holds, as a window made
    // before the song does once the song's blocks change; false: as made.
    vlx::BlockEditorWindow& open(vlx::EffectBlockId block, int dsp = 0, bool depths = false, bool german = false,
                                 bool load = true)
    {
        vlx::BlockEditorSetup s;
        s.Doc = &h.doc;
        s.Records = &rec();
        s.Descriptor = d;
        s.Block = block;
        s.Dsp = dsp;
        s.Output = &out;
        s.German = german;
        s.ShowAllParams = depths;
        s.PartMenu = vlx::InsertionPartMenu(*d->Row, dsp);
        s.Slots = slotStore;
        s.SongLoaded = [this] { return loaded; };
        s.SongPath = [this] { return h.song.MidiFileName; };
        s.Message = [this](const QString& m) { messages << m; };
        s.Ask = [this](const QString& q) {
            asked << q;
            return answer;
        };
        s.PassKey = [this](QKeyEvent* e) {
            if (e->type() == QEvent::KeyPress) passed << e->key();
            if (e->type() == QEvent::KeyRelease) released << e->key();
            return true;
        };
        w = std::make_unique<vlx::BlockEditorWindow>(std::move(s));
        if (load) w->BlockChanged();
        out.Sent.clear();
        h.doc.SongChanged = false;
        return *w;
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w.get(), Qt::Key(k), mods); }
    int row(const char* name) const { return rowNamed(w->controller(), name); }
};

}  // namespace edtest
