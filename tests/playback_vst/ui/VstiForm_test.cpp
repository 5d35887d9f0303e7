// The VST instruments window with real plug-ins: rows off and on, settings
// written by the row buttons, editor windows, bypass and latency buttons,
// the set links, and screenshots.
#include "support/Artifacts.h"
#include "platform_audio/AudioTestUtil.h"

#include "app/AppContext.h"
#include "app/ui/PlaybackWiring.h"
#include "playback/ui/VstEditorForm.h"
#include "playback/ui/VstiForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

using namespace vlx;
using namespace audiotest;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx;
    VstHost host;
    std::unique_ptr<TVSTiForm> form;
    QStringList shown;

    Fixture()
    {
        ctx = std::make_unique<AppContext>(dir.path() + "/store.ini");
        ctx->settings.GermanLanguage = false;
        ctx->settings.WriteStrToUserRegistry("x64_VSTi1FileName", karsPath());
        ctx->settings.WriteStrToUserRegistry("x64_VST1FileName", freeverbPath());
        form = std::make_unique<TVSTiForm>(VstiWindowContextOf(*ctx), host);
        form->ShowMessage = [this](const QString& m) { shown << m; };
    }
    void switchOnOffline()
    {
        VstHost::LoadReport r;
        ASSERT_TRUE(host.SwitchOnOffline(false, &r));
        form->ShowLoaded(r);
    }
};

using testutil::artifactsDir;

}  // namespace

TEST(VstiForm, OffRowsChooseAndRemoveFilesIntoTheSettings)
{
    Fixture f;
    EXPECT_FALSE(f.form->Btn_VSTiEnabled->isChecked());
    EXPECT_EQ(f.form->E_VSTiFileName[0]->text(), karsPath());
    EXPECT_EQ(f.form->Btn_VSTiLatency[0]->text(), "....");
    EXPECT_EQ(f.form->Btn_VSTiLatency[0]->toolTip(), "Search for VSTi / Remove VSTi");
    EXPECT_FALSE(f.form->L_SaveVSTiSet->isEnabled());

    f.form->ChoosePluginFile = [](const QString&) { return QStringLiteral("/x/y.so"); };
    f.form->LatencyButton(3, false);
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTi3FileName", "?"), "/x/y.so");
    EXPECT_EQ(f.form->E_VSTiFileName[2]->text(), "/x/y.so");
    f.form->BypassButton(2, false);  // the effect rows choose their files the same way
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VST2FileName", "?"), "/x/y.so");
    EXPECT_EQ(f.form->E_VSTFileName[1]->text(), "/x/y.so");
    f.form->LatencyButton(3, true);
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTi3FileName", "?"), "");
    EXPECT_EQ(f.host.VSTiFileName[2], "");
}

TEST(VstiForm, OnRowsShowPluginsEditorsBypassAndLatency)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    TVSTiForm& w = *f.form;
    EXPECT_EQ(w.L_VSTiFileName[0]->text(), "Kars (VSTi)");
    EXPECT_EQ(w.L_VSTiFileName[1]->text(), "2.");
    EXPECT_EQ(w.L_VSTFileName[0]->text(), "MaFreeverb");
    EXPECT_EQ(w.Btn_VSTiLatency[0]->text(), "L");
    EXPECT_TRUE(w.L_SaveVSTiSet->isEnabled());
    ASSERT_TRUE(w.VSTiEditor[0]);
    ASSERT_TRUE(w.VSTEditor[0]);
    EXPECT_FALSE(w.VSTiEditor[0]->isVisible());

    // The editor button shows and hides the editor window.
    w.ToggleEditor(1);
    EXPECT_TRUE(w.VSTiEditor[0]->isVisible());
    EXPECT_TRUE(f.host.table.VSTiArray[0].Editor.Visible);
    // Kars has no editor of its own: its parameters, and moving one sets it.
    auto sliders = w.VSTiEditor[0]->findChildren<QSlider*>();
    ASSERT_EQ(int(sliders.size()), f.host.instrument(0)->paramCount());
    sliders.back()->setValue(250);  // its last one (volume) takes any value
    EXPECT_NEAR(f.host.instrument(0)->param(int(sliders.size()) - 1), 0.25f, 1e-3);

    // Bypass of effect row 1, twice.
    w.BypassButton(1, false);
    EXPECT_TRUE(f.host.table.VSTArray[0].Bypassed);
    EXPECT_TRUE(f.host.effect(0)->bypassed());
    EXPECT_TRUE(w.Btn_VSTBypass[0]->isChecked());
    w.BypassButton(1, true);  // the right button does nothing while on
    EXPECT_TRUE(f.host.table.VSTArray[0].Bypassed);
    w.BypassButton(1, false);
    EXPECT_FALSE(f.host.table.VSTArray[0].Bypassed);

    // Latency of row 1: the slider beside it, range by the engine's latency.
    w.show();
    w.LatencyButton(1, false);
    EXPECT_TRUE(w.TB_Latency->isVisible());
    EXPECT_EQ(w.TB_Latency->minimum(), 0);
    EXPECT_EQ(w.TB_Latency->maximum(), 127);
    w.LatencyButton(2, false);  // no instrument from file 2: nothing
    EXPECT_FALSE(w.Btn_VSTiLatency[1]->isChecked());

    w.VSTiEditor[0]->move(w.x() + w.width() + 10, w.y());
    EXPECT_TRUE(w.grab().save(artifactsDir() + "/vsti_window_kars.png"));
    EXPECT_TRUE(w.VSTiEditor[0]->grab().save(artifactsDir() + "/vsti_editor_kars.png"));
    w.ToggleEditor(11);
    EXPECT_TRUE(w.VSTEditor[0]->grab().save(artifactsDir() + "/vst_editor_mafreeverb.png"));
}

TEST(VstiForm, SaveLinkWritesThePairAndLoadLinkReadsIt)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    const QString chosen = f.dir.path() + "/myset";  // typed without the ending
    QString proposed = "?";
    f.form->ChooseSetToSave = [&](const QString&, const QString& p) {
        proposed = p;
        return chosen;
    };
    f.host.effect(0)->setParam(1, 0.125f);
    f.form->L_SaveVSTiSetClick();
    EXPECT_EQ(proposed, "") << "no song: no proposal";
    EXPECT_TRUE(QFileInfo::exists(chosen + ".osvsti"));
    EXPECT_TRUE(QFileInfo::exists(chosen + ".osvst"));
    EXPECT_FALSE(QFileInfo::exists(f.dir.path() + "/myse")) << "the effect file took the name minus its last character";
    // Kars keeps no state chunk: one message naming it.
    ASSERT_EQ(f.shown.size(), 1);
    EXPECT_TRUE(f.shown[0].contains("Kars (VSTi)"));

    f.host.effect(0)->setParam(1, 0.9f);
    f.form->ChooseSetToOpen = [&](const QString&) { return chosen + ".osvsti"; };
    f.form->L_LoadVSTiSetClick();
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
    EXPECT_EQ(f.form->settings.VSTiSourcePath, (f.dir.path() + "/").toLower());
    EXPECT_EQ(f.ctx->settings.ReadStrFromUserRegistry("x64_VSTiSourcePath", "?"), (f.dir.path() + "/").toLower());
}

TEST(VstiForm, SavingOverAnExistingPairAsksFirst)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    f.ctx->song.MidiFileName = f.dir.path() + "/ab.c";  // a name shorter than ".mid" gives no cut-off proposal
    const QString effectFile = f.dir.path() + "/set.osvst";
    {
        QFile old(effectFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString proposed;
    f.form->ChooseSetToSave = [&](const QString&, const QString& p) {
        proposed = p;
        return f.dir.path() + "/set";
    };
    QStringList asked;
    bool answer = false;
    f.form->ConfirmReplace = [&](const QString& q) {
        asked << q;
        return answer;
    };
    f.form->L_SaveVSTiSetClick();
    EXPECT_EQ(proposed, "ab.osvsti");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QDir::toNativeSeparators(effectFile)));
    EXPECT_FALSE(QFileInfo::exists(f.dir.path() + "/set.osvsti")) << "No keeps everything as it was";
    QFile kept(effectFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    kept.close();

    answer = true;
    f.form->L_SaveVSTiSetClick();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(f.dir.path() + "/set.osvsti"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_NE(kept.readAll(), "old");
}

TEST(VstiForm, SetTravelsBesideTheSongWhenSavedWithIt)
{
    VLX_REQUIRE_PLUGIN(karsPath());
    VLX_REQUIRE_PLUGIN(freeverbPath());
    Fixture f;
    f.switchOnOffline();
    const QString song = f.dir.path() + "/backup_20261217_020000.mid";
    f.form->settings.AutoSaveVSTiSet = false;
    EXPECT_TRUE(f.form->SaveSetBesideSong(song).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.dir.path() + "/backup_20261217_020000.osvsti"));

    f.form->settings.AutoSaveVSTiSet = true;
    f.host.effect(0)->setParam(1, 0.125f);
    f.form->SaveSetBesideSong(song);
    EXPECT_TRUE(QFileInfo::exists(f.dir.path() + "/backup_20261217_020000.osvsti"));
    EXPECT_TRUE(QFileInfo::exists(f.dir.path() + "/backup_20261217_020000.osvst"));

    f.host.effect(0)->setParam(1, 0.9f);
    f.form->LoadSetBesideSong(song);
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.125f);
    // A song without a set beside it changes nothing.
    f.host.effect(0)->setParam(1, 0.7f);
    EXPECT_TRUE(f.form->LoadSetBesideSong(f.dir.path() + "/other.mid").isEmpty());
    EXPECT_FLOAT_EQ(f.host.effect(0)->param(1), 0.7f);
}
