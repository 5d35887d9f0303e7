#pragma once
// For the vocal editor window tests: a song opened headless for one model
// with the vocal blocks built, both vocal windows on the shared
// controllers, the keys they pass on, the messages they send and show, and
// a slot store kept in memory.
#include "app/SongIO.h"
#include "effects/ui/VocalDialogs.h"
#include "effects/ui/VocalEffectWindow.h"
#include "effects/ui/VocalHarmonyWindow.h"
#include "support/EffectTestUtil.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace vocaltest {

using VocalSent = effecttest::SentSysex;
using MemorySlots = effecttest::MapSlotStore;

// A song of `measures` measures of 4/4 at 480 ticks per quarter note (with
// a change to 6/8 at measure `sixEightFrom` when given).
inline QString vocalSong(const QTemporaryDir& dir, int measures = 40, int sixEightFrom = 0)
{
    QByteArray t1;
    int32_t lastTick = 0;
    auto at = [&](int32_t tick, std::initializer_list<int> bytes) {
        t1 += testutil::ev(uint32_t(tick - lastTick), bytes);
        lastTick = tick;
    };
    at(0, {0xFF, 0x58, 4, 4, 2, 24, 8});
    int32_t end = 1920 * measures;
    if (sixEightFrom > 0) {
        const int32_t change = 1920 * (sixEightFrom - 1);
        at(change, {0xFF, 0x58, 4, 6, 3, 24, 8});
        end = change + 1440 * (measures - sixEightFrom + 1);
    }
    at(lastTick, {0x90, 60, 100});
    at(end - 10, {0x80, 60, 0});
    t1 += testutil::eot(10);
    return effecttest::writeOneTrackSong(dir, t1);
}

struct VocalRig {
    QTemporaryDir dir;
    vlx::HeadlessSong h;
    const vlx::EffectModelDescriptor* d;
    std::shared_ptr<VocalSent> out = std::make_shared<VocalSent>();
    MemorySlots store;
    QList<int> passed;
    QStringList messages;
    QStringList asked;
    bool loaded = true;
    std::function<bool(QWidget*)> dialog;   // answers a dialog in place of the user
    std::shared_ptr<vlx::VocalControllers> c;
    std::unique_ptr<vlx::VocalHarmonyWindow> vh;
    std::unique_ptr<vlx::VocalEffectWindow> ve;

    explicit VocalRig(int code, bool german = false, const QString& song = QString())
        : h(code, settingsOf(german)), d(vlx::EffectDescriptor(code))
    {
        EXPECT_NE(d, nullptr) << code;
        EXPECT_TRUE(h.open(song.isEmpty() ? vocalSong(dir) : song)) << h.Loaded.Message.toStdString();
        vlx::ModelEffectRecords& rec = h.EffectRecords.of(d->Row->Id);
        c = std::make_shared<vlx::VocalControllers>(h.doc, rec, *d, out.get(), german);
        vh = std::make_unique<vlx::VocalHarmonyWindow>(setup(german));
        ve = std::make_unique<vlx::VocalEffectWindow>(setup(german));
        out->Sent.clear();
        h.doc.SongChanged = false;
    }
    static vlx::SettingsValues settingsOf(bool german)
    {
        vlx::SettingsValues s;
        s.GermanLanguage = german;
        s.YamahaVocalHarmony = true;
        return s;
    }
    vlx::VocalEditorSetup setup(bool german)
    {
        vlx::VocalEditorSetup s;
        s.Doc = &h.doc;
        s.Records = &h.EffectRecords.of(d->Row->Id);
        s.Loads = &h.EffectRecords.loadsOf(d->Row->Id);
        s.Descriptor = d;
        s.Controllers = c;
        s.German = german;
        s.Slots = &store;
        s.SongLoaded = [this] { return loaded; };
        s.SongPath = [this] { return h.song.MidiFileName; };
        s.Message = [this](const QString& m) { messages << m; };
        s.Ask = [this](const QString& q) {
            asked << q;
            return true;
        };
        s.PassKey = [this](QKeyEvent* e) {
            if (e->type() == QEvent::KeyPress) passed << e->key();
            return true;
        };
        s.ToggleVocalEffect = [this] { ve->SetShown(!ve->isVisible()); };
        s.RunDialog = [this](QWidget* w) { return dialog ? dialog(w) : false; };
        return s;
    }
    vlx::ModelEffectRecords& rec() { return h.EffectRecords.of(d->Row->Id); }
    // The harmony window's setting saved in `slot` under `name`: the slot
    // dialog answered with that choice and OK.
    void saveSlotAs(int slot, const QString& name)
    {
        dialog = [slot, name](QWidget* w) {
            auto* dlg = static_cast<vlx::VocalSlotDialog*>(w);
            dlg->slotBox()->setCurrentIndex(slot - 1);
            dlg->nameEdit()->setText(name);
            EXPECT_TRUE(dlg->Ok());
            return true;
        };
        vh->SaveSlotClicked();
    }
    int harmonyRow(const char* name) const
    {
        const vlx::VocalHarmonyView* v = c->Harmony.view();
        for (int i = 0; v && i < v->rowCount(); ++i)
            if (v->Rows[size_t(i)].Name == QLatin1String(name)) return i;
        ADD_FAILURE() << name;
        return -1;
    }
    int effectRow(const char* name) const
    {
        const vlx::EffectCatalogueView* v = c->Effect.view();
        for (int i = 0; v && i < v->rowCount(); ++i)
            if (v->Rows[size_t(i)].Name == QLatin1String(name)) return i;
        ADD_FAILURE() << name;
        return -1;
    }
};

}  // namespace vocaltest
