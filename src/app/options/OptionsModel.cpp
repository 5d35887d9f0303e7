/*
 * Holds the settings window's contents as plain data in an OptionsState: FillOptions loads it from
 * the settings and the MIDI routes, and the click and change functions update it while the user
 * works. The main output's model decides which boxes, tabs and lists show; ApplyModelRules works
 * this out by asking InModelGroup about the model's code. That model and its port are held twice,
 * in the Instrument and MidiOutput lists and in the grid row marked Default, so handlers that
 * change one side carry the change to the other. FillOptions has to run first, because the
 * handlers work on the rows, lists and names it fills. No setting is assigned here; the edits stay
 * in the state.
 */
#include "app/options/OptionsModel.h"

#include "app/AppContext.h"
#include "core/EffectModelTable.h"
#include "core/Instruments.h"
#include "core/Lang.h"
#include "core/SoundSets.h"
#include "playback/MidiPlayer.h"

#include <algorithm>

namespace vlx {

namespace {

// The Motif audio outputs of the main output's model.
MotifAudioOutputs audioOutputs(int code)
{
    // A code without an entry in the effect model table counts as a model with no assignable
    // outputs, so callers need no null check of their own.
    const EffectModelDesc* m = EffectModel(code);
    return m ? m->AudioOutputs : MotifAudioOutputs::None;
}

bool offersAutoMasterEq(int code)
{
    const EffectModelDesc* m = EffectModel(code);
    return m && m->OffersAutoMasterEq;
}

// The model text of a grid row that is not used. The grid handlers compare against it to see
// whether a row still needs a model, so it must stay distinct from every real model name.
const QString kNone = QStringLiteral("-");
// The model a row gets when it is switched on while it still has none, so that a used row does not
// keep the "-" text.
const QString kGM = QStringLiteral("GM Soundset");

QString noInputText(bool german) { return tr2(german, QStringLiteral("kein MIDI-Eingang"), QStringLiteral("no MIDI in port")); }
QString noOutputText(bool german) { return tr2(german, QStringLiteral("kein MIDI-Ausgang"), QStringLiteral("no MIDI port")); }

}  // namespace

// The order matters: the position of a name here is also the index into
// OptionsState::VocalHarmonyNames. The texts serve as registry subkeys and as names for
// InstrumentCodeByName too, so changing one cuts the link to the stored slot names and to the
// model's code.
const std::array<const char*, kVocalHarmonyModels>& VocalHarmonyModelNames()
{
    static const std::array<const char*, kVocalHarmonyModels> names = {
        "Yamaha Genos", "Yamaha PSR-S970", "Yamaha PSR-SX900", "Yamaha Tyros 4", "Yamaha Tyros 5"};
    return names;
}

// Gives the index of the first row marked Default, or -1 when there is none, which is a normal
// state once every row has been unticked. Callers have to test for -1 before they index Rows.
int OptionsState::defaultRow() const
{
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Default) return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Model groups and tables

int ModelCodeOf(const QString& modelName)
{
    // This model can appear without the "(VSTi)" ending that its entry in the instrument table
    // carries, so the short name is turned into the full one before the lookup.
    if (modelName == QLatin1String("Roland SC-VA")) return InstrumentCodeByName(QStringLiteral("Roland SC-VA (VSTi)"));
    return InstrumentCodeByName(modelName);
}

// Answers from three sources: most groups read the effect model table, KorgTrackEQChoice compares
// names, and Limex and SoundCanvas ask their own functions. A code without a table entry gives a
// null m, hence the test in front of each use; such a code can still belong to the groups that do
// not look at m.
bool InModelGroup(ModelGroup group, int code)
{
    const EffectModelDesc* m = EffectModel(code);
    switch (group) {
    case ModelGroup::KorgTrackEQ: return m && m->Switch == EffectFamilySwitch::Korg;
    case ModelGroup::KorgTrackEQChoice: {
        // Choosing a model while the window is open shows the box for these
        // seven only (MP10 Pro, Pa2Xpro, Pa3X, Pa4X, Pa5X, Pa500, Pa800); the
        // filling shows it for every Korg Pa model of the main output.
        static const QStringList names = {
            QStringLiteral("Korg MP10 Pro"),      QStringLiteral("Korg Pa2Xpro"),       QStringLiteral("Korg Pa3X Musikant"),
            QStringLiteral("Korg Pa4X Musikant"), QStringLiteral("Korg Pa5X Musikant"), QStringLiteral("Korg Pa500 Musikant"),
            QStringLiteral("Korg Pa800")};
        return names.contains(InstrumentNameByCode(code));
    }
    case ModelGroup::Limex: return OffersLimexTe200Kits(code);
    case ModelGroup::Integra7: return m && m->hasWindow(EffectWindowKind::Integra7PartEQ);
    case ModelGroup::Motif: return m && m->Switch == EffectFamilySwitch::Motif;
    case ModelGroup::YamahaEffects: return m && m->Switch == EffectFamilySwitch::Yamaha;
    case ModelGroup::YamahaMasterEQ: return m && m->CopiesMasterEq;
    case ModelGroup::YamahaVocalHarmony: return m && m->CopiesVocal;
    case ModelGroup::SoundCanvas: return IsSoundCanvasSet(code);
    }
    return false;
}

QStringList ToneMapEntries(int code) { return SoundCanvasToneMaps(code); }

// The position in this list is the stored value: 0 to 3 are the stereo outputs A to D, 4 to 11 the
// mono outputs 1 to 8. Entries may not be reordered, or stored routings would point to other
// outputs.
QStringList Integra7AudioChoices()
{
    QStringList l = {QStringLiteral("Stereo Output A"), QStringLiteral("Stereo Output B"),
                     QStringLiteral("Stereo Output C"), QStringLiteral("Stereo Output D")};
    for (int i = 1; i <= 8; ++i) l << QStringLiteral("Mono Output %1").arg(i);
    return l;
}

QString Integra7AudioText(int value)
{
    const QStringList l = Integra7AudioChoices();
    // Values outside 0 to 11 show as the plain main output, a text that is not among the choices.
    // Value 5, for example, is "Mono Output 2".
    return value >= 0 && value < l.size() ? l[value] : QStringLiteral("Output L+ R");
}

int Integra7AudioValue(const QString& text)
{
    const qsizetype i = Integra7AudioChoices().indexOf(text);
    // indexOf gives -1 for a text that is not in the list; it becomes 0, the value "Stereo Output
    // A" also has.
    return i < 0 ? 0 : int(i);
}

namespace {
// One drop-down text with its value on each of the two kinds of Motif outputs. The table serves
// only the way from text to value; MotifAudioText has the way back and must be kept in step with
// it.
struct MotifAudioEntry {
    const char* Text;
    int ValueES;   // Motif-Rack ES
    int ValueXFXS; // Motif XF, Motif-Rack XS
};
// Texts of the drop-down lists with their values per model; 0 where the model has no such output.
constexpr MotifAudioEntry kMotifAudio[] = {
    {"Assignable Output 1+2", 8, 8},   {"Assignable Output 3+4", 9, 0}, {"Assignable Output 1", 64, 64},
    {"Assignable Output 2", 65, 65},   {"Assignable Output 3", 66, 0},  {"Assignable Output 4", 67, 0},
    {"Assignable Output L+R", 8, 8},   {"Assignable Output L", 64, 64}, {"Assignable Output R", 65, 65},
};
}  // namespace

// Finds the text in the table and takes the column of the main output's model. "Assignable Output
// 3+4" gives 9 on a model with numbered outputs and 0 on the others. "Output L+R" is left out of
// the table on purpose of the lookup: it falls through to 0.
int MotifAudioValue(int mainCode, const QString& text)
{
    for (const MotifAudioEntry& e : kMotifAudio)
        if (text == QLatin1String(e.Text)) return audioOutputs(mainCode) == MotifAudioOutputs::Numbered ? e.ValueES : e.ValueXFXS;
    return 0;
}

// The same value has different texts per model: 64 is "Assignable Output 1" with numbered outputs
// and "Assignable Output L" with left and right ones. Everything without a text of its own, such
// as 0, or 9 on a left/right model, ends at "Output L+R", which MotifAudioValue turns into 0
// again.
QString MotifAudioText(int mainCode, int value)
{
    const MotifAudioOutputs outputs = audioOutputs(mainCode);
    if (outputs == MotifAudioOutputs::Numbered) {
        switch (value) {
        case 8: return QStringLiteral("Assignable Output 1+2");
        case 9: return QStringLiteral("Assignable Output 3+4");
        case 64: return QStringLiteral("Assignable Output 1");
        case 65: return QStringLiteral("Assignable Output 2");
        case 66: return QStringLiteral("Assignable Output 3");
        case 67: return QStringLiteral("Assignable Output 4");
        default: break;
        }
    } else if (outputs == MotifAudioOutputs::LeftRight) {
        switch (value) {
        case 8: return QStringLiteral("Assignable Output L+R");
        case 64: return QStringLiteral("Assignable Output L");
        case 65: return QStringLiteral("Assignable Output R");
        default: break;
        }
    }
    return QStringLiteral("Output L+R");
}

// Goes by the model's name, not its code, and gives an empty list for any other model. Each text
// offered here has to be known to MotifAudioValue, except "Output L+R", whose value 0 is the
// fallback there.
QStringList MotifAudioChoices(const QString& modelName)
{
    if (modelName == QLatin1String("Yamaha Motif XF") || modelName == QLatin1String("Yamaha Motif-Rack XS"))
        return {QStringLiteral("Output L+R"), QStringLiteral("Assignable Output L+R"),
                QStringLiteral("Assignable Output L"), QStringLiteral("Assignable Output R")};
    if (modelName == QLatin1String("Yamaha Motif-Rack ES"))
        return {QStringLiteral("Output L+R"),          QStringLiteral("Assignable Output 1+2"),
                QStringLiteral("Assignable Output 3+4"), QStringLiteral("Assignable Output 1"),
                QStringLiteral("Assignable Output 2"),   QStringLiteral("Assignable Output 3"),
                QStringLiteral("Assignable Output 4")};
    return {};
}

// Pads with zeros to at least three digits and never cuts: 5 becomes "005" and 1920 stays "1920".
QString TickFieldText(int32_t ticks) { return QStringLiteral("%1").arg(ticks, 3, 10, QLatin1Char('0')); }

// Builds one text per slot, in slot order and without gaps, so that slot n always sits at index n
// - 1. FillVocalHarmonySlots depends on this when it turns a slot number into a list index.
QStringList ReadVocalHarmonyNames(Settings& settings, const QString& modelSubkey)
{
    QStringList names;
    for (int n = 1; n <= kVocalHarmonySlots; ++n) {
        const QString v = settings.ReadStrFromUserRegistrySubdir(modelSubkey, TwoDigitName("VocalHarmonyUserData", n),
                                                                 QString());
        if (!v.isEmpty()) {
            // The stored value holds the slot's name, then ":VH=" and the data. Only the part
            // before the mark is shown: "Choir:VH=..." in slot 3 becomes "3 Choir". A value
            // without the mark is shown whole.
            const qsizetype cut = v.indexOf(QLatin1String(":VH="));
            names << QString::number(n) + u' ' + (cut < 0 ? v : v.left(cut));
        } else {
            // An empty slot still needs its entry to keep the numbering. arg replaces both %1
            // marks with the same number, so slot 3 reads "3 VocalHarm.User 3".
            names << QStringLiteral("%1 VocalHarm.User %1").arg(n);
        }
    }
    return names;
}

// ---------------------------------------------------------------------------
// Model rules

void RebuildToneMap(OptionsState& st, const QString& model)
{
    ListState& l = st.RolandSCDefaultMapIdxList;
    l.Items = ToneMapEntries(ModelCodeOf(model));
    const int n = int(l.Items.size());
    // The map number counts from 1, the list index from 0. A number the model does not have moves
    // to its last map: with four maps, 0 or 7 becomes 4 and Index 3. With no maps at all the
    // number becomes 0 and the index -1, meaning nothing is selected.
    if (st.RolandSCDefaultMapIdx < 1 || st.RolandSCDefaultMapIdx > n) st.RolandSCDefaultMapIdx = n;
    l.Index = st.RolandSCDefaultMapIdx - 1;
    l.Enabled = st.RolandSCDefaultMap;
}

// Shows the names of the one model whose code matches; for any other code the list stays as it
// was. selectIdx is a slot number from 1, so slot 3 gives Index 2, and a number outside the list
// leaves nothing selected.
void FillVocalHarmonySlots(OptionsState& st, int code, int32_t selectIdx)
{
    for (int m = 0; m < kVocalHarmonyModels; ++m)
        if (InstrumentCodeByName(QLatin1String(VocalHarmonyModelNames()[size_t(m)])) == code) {
            st.VocalHarmonySlots.Items = st.VocalHarmonyNames[size_t(m)];
            st.VocalHarmonySlots.Index =
                selectIdx >= 1 && selectIdx <= st.VocalHarmonySlots.Items.size() ? selectIdx - 1 : -1;
        }
}

// Sets what shows for the given model; a is the state of CB_AutoSysex, passed in because the
// effect tabs need both it and a fitting model. The set narrows the work: AllButIntegra7Tab leaves
// that tab as it is, and AutoSysexOnly stops after the parts that depend on a. Only visibility,
// the slot list and the tone map change here, not the ticks.
void ApplyModelRules(OptionsState& st, const QString& model, bool a, ModelRuleSet set)
{
    const int code = ModelCodeOf(model);
    st.c(QStringLiteral("CB_KorgDSPsEnabled")).Visible = InModelGroup(ModelGroup::KorgTrackEQChoice, code) && a;
    if (set != ModelRuleSet::AllButIntegra7Tab)
        st.c(QStringLiteral("TI_Integra7AudioRouting")).Visible = InModelGroup(ModelGroup::Integra7, code) && a;
    const bool motif = InModelGroup(ModelGroup::Motif, code);
    st.c(QStringLiteral("TI_MotifDSPs")).Visible = motif && a;
    // Set only for Motif models; for other models this function leaves the box as it was, and
    // InstrumentChange hides it itself.
    if (motif) st.c(QStringLiteral("CB_MotifAutoMasterEQ")).Visible = offersAutoMasterEq(code);
    // This tab has a third condition, the tick of CB_MotifDSPsEnabled, so clicking that box has to
    // update the tab as well.
    st.c(QStringLiteral("TI_MotifAudioRouting")).Visible = motif && a && st.checked(QStringLiteral("CB_MotifDSPsEnabled"));
    st.c(QStringLiteral("TI_YamahaDSPs")).Visible = InModelGroup(ModelGroup::YamahaEffects, code) && a;
    // What follows depends on the model alone. A click on CB_AutoSysex changes no model, so it can
    // stop here and leave the slot list and the tone map untouched.
    if (set == ModelRuleSet::AutoSysexOnly) return;

    st.setVisible({"GB_YamahaAutoFX", "CB_YamahaMasterEQ", "CB_YamahaAutoMasterEQ"},
                  InModelGroup(ModelGroup::YamahaMasterEQ, code));
    const bool vh = InModelGroup(ModelGroup::YamahaVocalHarmony, code);
    st.setVisible({"CB_YamahaVocalHarmony", "CB_YamahaAutoVocalHarmony"}, vh);
    // The list's index is turned into a slot number and back, which keeps the chosen slot when the
    // model changes: Index 2 goes in as 3 and comes out as 2. With nothing selected, -1 goes in as
    // 0 and stays -1.
    st.VocalHarmonySlots.Visible = vh;
    // The slot names shown must be the model's own.
    if (vh) FillVocalHarmonySlots(st, code, st.VocalHarmonySlots.Index + 1);
    const bool sc = InModelGroup(ModelGroup::SoundCanvas, code);
    st.c(QStringLiteral("CB_RolandSCDefaultMap")).Visible = sc;
    st.RolandSCDefaultMapIdxList.Visible = sc;
    if (sc) RebuildToneMap(st, model);
}

// Takes the model chosen in the main-output list; an index outside the list counts as no choice.
// The model rules run first, then the audio routings go back to their defaults, and last the grid
// row of the current port takes the model so that both views agree.
void InstrumentChange(OptionsState& st, int index)
{
    st.Instrument.Index = index >= 0 && index < st.Instrument.Items.size() ? index : -1;
    const QString m = st.Instrument.current();
    const int code = ModelCodeOf(m);
    ApplyModelRules(st, m, st.checked(QStringLiteral("CB_AutoSysex")), ModelRuleSet::All);
    st.c(QStringLiteral("CB_LimexTE200")).Visible = InModelGroup(ModelGroup::Limex, code);
    // Choosing a model resets its audio routing entries, so a routing made for the model before is
    // not carried over. The Motif texts below need this too, because their output names differ
    // between the models.
    if (InModelGroup(ModelGroup::Integra7, code)) st.Integra7Audio.fill(QStringLiteral("Stereo Output A"));
    if (InModelGroup(ModelGroup::Motif, code))
        st.MotifAudio.fill(QStringLiteral("Output L+R"));
    else
        st.c(QStringLiteral("CB_MotifAutoMasterEQ")).Visible = false;
    const QString port = st.MidiOutput.current();
    for (RoutingRow& r : st.Rows)
        if (r.Port == port) r.Model = m;
}

// Moves the default mark to the row of the newly chosen port and gives that row the model from the
// Instrument list, so the model stays and only the port changes.
void MidiOutputChange(OptionsState& st, int index)
{
    st.MidiOutput.Index = index >= 0 && index < st.MidiOutput.Items.size() ? index : -1;
    for (RoutingRow& r : st.Rows)
        if (r.Default) {
            // The old default row is switched off completely rather than just losing the mark;
            // otherwise the old port would remain as an additional route with the same model.
            r.Used = false;
            r.Default = false;
            r.Model = kNone;
        }
    const QString port = st.MidiOutput.current();
    for (RoutingRow& r : st.Rows)
        if (r.Port == port) {
            r.Used = true;
            r.Default = true;
            r.Model = st.Instrument.current();
            // Only the first row with this port is marked, which keeps a single default row. If no
            // row has the port, the grid is left without one.
            break;
        }
}

// Keeps the list index and the map number one apart: picking entry 2 stores map 3. An index
// outside the list is ignored, so the last valid choice stays.
void RolandSCDefaultMapIdxChange(OptionsState& st, int index)
{
    ListState& l = st.RolandSCDefaultMapIdxList;
    if (index < 0 || index >= l.Items.size()) return;
    l.Index = index;
    st.RolandSCDefaultMapIdx = index + 1;
}

namespace {
// The default row's model into the main-output lists and the model rules.
void takeDefaultRow(OptionsState& st, int row)
{
    const RoutingRow& r = st.Rows[size_t(row)];
    st.Instrument.select(r.Model);
    st.MidiOutput.select(r.Port);
    ApplyModelRules(st, r.Model, st.checked(QStringLiteral("CB_AutoSysex")), ModelRuleSet::AllButIntegra7Tab);
}
}  // namespace

void GridCheckBoxClick(OptionsState& st, int row, bool ticked)
{
    // While the grid is disabled, which is the case during playback, clicks change nothing. The
    // test for a negative row comes first because the cast to size_t would turn it into a huge
    // number.
    if (row < 0 || size_t(row) >= st.Rows.size() || !st.GridEnabled) return;
    RoutingRow& r = st.Rows[size_t(row)];
    r.Used = ticked;
    if (ticked) {
        if (r.Model == kNone) r.Model = kGM;
    } else {
        // A row that is not used may not stay the default, so both are cleared together. This has
        // to come before the search for a default row below.
        r.Model = kNone;
        r.Default = false;
    }
    // With a default row still present nothing more is needed. Otherwise the first used row from
    // the top takes over: with rows 0, 2 and 3 used and 0 the default, unticking 0 makes row 2 the
    // default. The first tick in an empty grid takes the same path, and with no used row left
    // there is simply no default.
    if (st.defaultRow() >= 0) return;
    for (size_t i = 0; i < st.Rows.size(); ++i)
        if (st.Rows[i].Used) {
            st.Rows[i].Default = true;
            takeDefaultRow(st, int(i));
            return;
        }
}

// Makes the row the only default. A default row has to be used and to have a model, so a row that
// was off is switched on and gets the GM model if it had none.
void GridRadioButtonClick(OptionsState& st, int row)
{
    if (row < 0 || size_t(row) >= st.Rows.size() || !st.GridEnabled) return;
    // All marks are cleared before the new one is set, as defaultRow returns the first marked row
    // and an old mark further up would win.
    for (RoutingRow& r : st.Rows) r.Default = false;
    RoutingRow& r = st.Rows[size_t(row)];
    r.Default = true;
    r.Used = true;
    if (r.Model == kNone) r.Model = kGM;
    takeDefaultRow(st, row);
    st.c(QStringLiteral("CB_LimexTE200")).Visible = InModelGroup(ModelGroup::Limex, ModelCodeOf(r.Model));
}

// Stores the edited model of a used row. The model rules then run for the default row, whichever
// row was edited, since that row decides what the window shows; without a default row they are
// skipped.
void GridModelEditDone(OptionsState& st, int row, const QString& model)
{
    if (row < 0 || size_t(row) >= st.Rows.size() || !st.GridEnabled || !st.Rows[size_t(row)].Used) return;
    st.Rows[size_t(row)].Model = model;
    const bool a = st.checked(QStringLiteral("CB_AutoSysex"));
    const int def = st.defaultRow();
    if (def >= 0) {
        const QString m = st.Rows[size_t(def)].Model;
        ApplyModelRules(st, m, a, ModelRuleSet::AllButIntegra7Tab);
        st.Instrument.select(m);
    }
    // Repeats the rule of ApplyModelRules to cover the case without a default row, where that
    // function has not run and the box must be hidden.
    st.c(QStringLiteral("CB_KorgDSPsEnabled")).Visible =
        def >= 0 && a && InModelGroup(ModelGroup::KorgTrackEQChoice, ModelCodeOf(st.Rows[size_t(def)].Model));
    // Any row counts here, not just the default one: a Limex model on a second route is enough to
    // show the box.
    st.c(QStringLiteral("CB_LimexTE200")).Visible =
        std::any_of(st.Rows.begin(), st.Rows.end(),
                    [](const RoutingRow& r) { return InModelGroup(ModelGroup::Limex, ModelCodeOf(r.Model)); });
}

// Stores the tick, then enables, shows or clears whatever depends on that box. Returns a message
// to show, or nothing; only the language box has one. Boxes without dependents just keep their
// tick.
std::optional<QString> CheckBoxClick(OptionsState& st, const QString& name, bool s)
{
    // Stored before the branches, because some of them read ticks back through st.checked and must
    // find the new state.
    st.c(name).Checked = s;
    // Ticking the box gives the German text and unticking the English one, so the message is in
    // the language being left. The running window's language flag does not change here, as the
    // switch needs a restart.
    if (name == QLatin1String("CB_SwitchToEnglish"))
        return s ? QStringLiteral("Der Wechsel zur englischen Sprache erfolgt\rnach einem Neustart vom Velmora.")
                 : QStringLiteral("Please restart the Velmora to switch to german language.");
    if (name == QLatin1String("CB_RemoveCountIn")) {
        st.c(QStringLiteral("CB_RemoveCountInRadical")).Enabled = s;
        // The radical variant makes no sense without its parent, so its tick is removed, not just
        // disabled. CB_SysexsOnExtraTrack is treated alike, while the groups further down are only
        // disabled and keep their ticks.
        if (!s) st.c(QStringLiteral("CB_RemoveCountInRadical")).Checked = false;
    } else if (name == QLatin1String("CB_AutoSysex")) {
        st.c(QStringLiteral("CB_SysexsOnExtraTrack")).Enabled = s;
        if (!s) st.c(QStringLiteral("CB_SysexsOnExtraTrack")).Checked = false;
        // The tabs depend on this tick, so the rules run again with s. Without a selected model
        // there is nothing to judge them by.
        if (st.Instrument.Index >= 0) ApplyModelRules(st, st.Instrument.current(), s, ModelRuleSet::AutoSysexOnly);
    } else if (name == QLatin1String("CB_ShowLyrics")) {
        st.setEnabled({"CB_ShowXFChords", "CB_UseGermanChords", "CB_LyricsExtraWindow", "L_VirtualSynthDelay",
                       "E_VirtualSynthDelay", "Btn_LyricsFont"},
                      s);
    } else if (name == QLatin1String("CB_MultiMidi")) {
        st.c(QStringLiteral("TI_MidiRouting")).Visible = s;
    } else if (name == QLatin1String("CB_RolandSCDefaultMap")) {
        st.RolandSCDefaultMap = s;
        // The list follows the tick at once; the chosen map number stays, so switching off and on
        // again brings back the same map.
        st.RolandSCDefaultMapIdxList.Enabled = s;
    } else if (name == QLatin1String("CB_YamahaDSPsEnabled")) {
        st.setEnabled({"CB_YamahaDSPShowAllParams", "CB_YamahaMasterEQ", "CB_YamahaVocalHarmony", "L_XGSystemOnPosition",
                       "E_XGSystemOnPositionMeasure", "E_XGSystemOnPositionBeat", "E_XGSystemOnPositionTicks",
                       "L_DSPsFromPosition", "E_DSPsFromPositionMeasure", "E_DSPsFromPositionBeat",
                       "E_DSPsFromPositionTicks", "L_SysexsDeltaPosition", "E_SysexsDeltaPosition",
                       "CB_YamahaAutoChorus", "CB_YamahaAutoReverb"},
                      s);
        // Left out of the list above because it has a second condition: it is enabled only when
        // CB_YamahaMasterEQ is ticked as well.
        st.c(QStringLiteral("CB_YamahaAutoMasterEQ")).Enabled = s && st.checked(QStringLiteral("CB_YamahaMasterEQ"));
    } else if (name == QLatin1String("CB_YamahaMasterEQ")) {
        st.c(QStringLiteral("CB_YamahaAutoMasterEQ")).Enabled = s;
    } else if (name == QLatin1String("CB_YamahaVocalHarmony")) {
        st.c(QStringLiteral("CB_YamahaAutoVocalHarmony")).Enabled = s;
        // The slot list needs both vocal harmony ticks. This branch and the next test the same
        // pair from either side, so a change to the rule belongs in both.
        st.VocalHarmonySlots.Enabled = s && st.checked(QStringLiteral("CB_YamahaAutoVocalHarmony"));
    } else if (name == QLatin1String("CB_YamahaAutoVocalHarmony")) {
        st.VocalHarmonySlots.Enabled = st.checked(QStringLiteral("CB_YamahaVocalHarmony")) && s;
    } else if (name == QLatin1String("CB_MotifDSPsEnabled")) {
        st.setEnabled({"CB_MotifMasterEQFX", "L_MotifGMResetPosition", "E_MotifGMResetPositionMeasure",
                       "E_MotifGMResetPositionBeat", "E_MotifGMResetPositionTicks", "L_MotifDSPsFromPosition",
                       "E_MotifDSPsFromPositionMeasure", "E_MotifDSPsFromPositionBeat", "E_MotifDSPsFromPositionTicks",
                       "L_MotifSysexsDeltaPosition", "E_MotifSysexsDeltaPosition", "CB_MotifAutoReverb",
                       "CB_MotifAutoChorus", "CB_MotifAutoMasterEQ", "CB_MotifAutoMasterFX", "CB_MotifAutoPartEQ"},
                      s);
        st.c(QStringLiteral("TI_MotifAudioRouting")).Visible = st.checked(QStringLiteral("CB_AutoSysex")) && s;
    } else if (name == QLatin1String("CB_MotifAutoRouting")) {
        st.setEnabled({"ASG_MotifAudioRouting", "CB_MotifAlwaysNewRouting"}, s);
    } else if (name == QLatin1String("CB_Integra7AutoRouting")) {
        st.setEnabled({"ASG_Integra7AudioRouting", "CB_Integra7AlwaysNewRouting"}, s);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Lyrics offset field

void VirtualSynthDelayEnter(OptionsState& st) { st.VirtualSynthDelayOnEntry = st.text(QStringLiteral("E_VirtualSynthDelay")); }

// Called with the field's new text on each change. Returns a message only when the text has
// allowed characters but is no number that fits an int.
std::optional<QString> VirtualSynthDelayChange(OptionsState& st, const QString& text)
{
    ControlState& f = st.c(QStringLiteral("E_VirtualSynthDelay"));
    f.Text = text;
    // An empty field or a lone minus sign occurs while a number is being typed, so it counts as 0
    // and not as an error. The text to fall back on becomes "0" as well.
    if (text.isEmpty() || text == QLatin1String("-")) {
        st.VirtualSynthDelay = 0;
        st.VirtualSynthDelayOnEntry = QStringLiteral("0");
        return std::nullopt;
    }
    // Only digits and minus signs pass. With "120" on entry, typing "12a" puts "120" back without
    // a message.
    for (const QChar ch : text)
        if (!ch.isDigit() && ch != u'-') {
            f.Text = st.VirtualSynthDelayOnEntry;
            return std::nullopt;
        }
    bool ok = false;
    const int v = text.toInt(&ok);
    // Reached by texts such as "5-3" or a number too large for int, which pass the character test.
    // The number taken before stays in force and the field keeps the typed text.
    if (!ok)
        return tr2(st.German, QStringLiteral("'%1' ist kein gültiger Ganzzahlwert").arg(text),
                   QStringLiteral("'%1' is not a valid integer value").arg(text));
    st.VirtualSynthDelay = v;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Filling

void EnableOutputs(OptionsState& st, bool enabled)
{
    st.GridEnabled = enabled;
    st.c(QStringLiteral("GB_MIDIout")).Enabled = enabled;
}

// Loads the whole state from the settings, the device lists and the routes. Route 0 is the main
// output, and its model code decides what shows. Either device list may be null, which counts as
// no devices.
void FillOptions(OptionsState& st, AppContext& ctx, const OptionsSources& src)
{
    Settings& s = ctx.settings;
    static const std::vector<TDeviceList> kNoDevices;
    const std::vector<TDeviceList>& inputs = src.Inputs ? *src.Inputs : kNoDevices;
    const std::vector<TDeviceList>& outputs = src.Outputs ? *src.Outputs : kNoDevices;
    // The code below relies on route 0, so an empty list gets a default one. This changes ctx
    // itself, and it must happen before main is bound, since push_back could leave a reference to
    // an element dangling.
    if (ctx.MidiRouting.empty()) ctx.MidiRouting.push_back(TMidiRouting{});
    const TMidiRouting& main = ctx.MidiRouting[0];
    const int mainCode = main.InstrumValue;
    const bool autoSysex = s.AutoSysex;
    st.German = s.GermanLanguage;
    auto tick = [&st](const char* name, bool on) { st.c(QLatin1String(name)).Checked = on; };

    tick("CB_SwitchToEnglish", !s.GermanLanguage);

    // MIDI input.
    st.HasInputPort = !inputs.empty();
    if (!inputs.empty()) {
        if (st.MidiInput.Items.isEmpty())
            for (const TDeviceList& d : inputs) st.MidiInput.Items << d.Name;
        st.MidiInput.Enabled = true;
        if (!s.MidiInputName.isEmpty()) st.MidiInput.select(s.MidiInputName);
        st.c(QStringLiteral("CB_MIDIThru")).Enabled = true;
    } else {
        if (st.MidiInput.Items.isEmpty()) {
            // The notice is an ordinary list entry, so it is HasInputPort, not the list's length,
            // that tells whether a real port exists.
            st.MidiInput.Items = {noInputText(st.German)};
            st.MidiInput.Index = 0;
        }
        st.MidiInput.Enabled = false;
        st.c(QStringLiteral("CB_MIDIThru")).Enabled = false;
    }
    tick("CB_MIDIThru", s.RecMidiThru);

    // MIDI output and the routing grid.
    bool limex = false;
    // The rows are built anew, one per output, so that none remains for a device that has gone.
    st.Rows.clear();
    if (!outputs.empty()) {
        // The outputs change during a run (VST instruments switched on or
        // off, a JACK server started again): the list follows them, and it
        // shows the port route 0 uses, or none when that is not among them.
        QStringList names;
        for (const TDeviceList& d : outputs) names << d.Name;
        if (st.MidiOutput.Items != names) {
            st.MidiOutput = ListState{};
            st.MidiOutput.Items = names;
        }
        st.MidiOutput.Index = -1;
        st.MidiOutput.select(main.OutputName);
        st.MidiOutput.Enabled = true;
        for (const TDeviceList& d : outputs) {
            RoutingRow row;
            row.Port = d.Name;
            if (d.Name == main.OutputName) {
                row.Used = true;
                row.Default = true;
                row.Model = main.Instrument;
            }
            // The first route using this output gives the row its model; further routes on the
            // same output are not looked at. For the main output that is route 0, as it comes
            // first. limex is set only by routes whose output is among the devices.
            for (const TMidiRouting& r : ctx.MidiRouting)
                if (r.OutputName == d.Name) {
                    row.Used = true;
                    row.Model = r.Instrument;
                    if (InModelGroup(ModelGroup::Limex, r.InstrumValue)) limex = true;
                    break;
                }
            st.Rows.push_back(row);
        }
    } else {
        st.MidiOutput = ListState{};
        st.MidiOutput.Items = {noOutputText(st.German)};
        st.MidiOutput.Index = 0;
        st.MidiOutput.Enabled = false;
    }
    // Routes may not be edited while a song plays.
    EnableOutputs(st, !src.Playing);

    st.PrevMainInstrument = main.Instrument;
    if (st.Instrument.Items.isEmpty())
        for (const TInstrument& m : InstrumentArray) st.Instrument.Items << QLatin1String(m.Name);
    st.Instrument.select(main.Instrument);

    // Sound Canvas tone map.
    st.RolandSCDefaultMap = s.RolandSCDefaultMap;
    // Tick and map number have to be in the state before RebuildToneMap runs, because it reads
    // both and may correct the number.
    st.RolandSCDefaultMapIdx = s.RolandSCDefaultMapIdx;
    tick("CB_RolandSCDefaultMap", s.RolandSCDefaultMap);
    st.RolandSCDefaultMapIdxList.Enabled = s.RolandSCDefaultMap;
    const bool sc = InModelGroup(ModelGroup::SoundCanvas, mainCode);
    st.c(QStringLiteral("CB_RolandSCDefaultMap")).Visible = sc;
    st.RolandSCDefaultMapIdxList.Visible = sc;
    if (sc) RebuildToneMap(st, InstrumentNameByCode(mainCode));

    tick("CB_KorgDSPsEnabled", s.KorgDSPsEnabled);
    st.c(QStringLiteral("CB_KorgDSPsEnabled")).Visible = autoSysex && InModelGroup(ModelGroup::KorgTrackEQ, mainCode);
    tick("CB_LimexTE200", s.LimexTE200);
    st.c(QStringLiteral("CB_LimexTE200")).Visible = limex;

    tick("CB_IntelligentTranspose", s.IntelligentTranspose);
    tick("CB_AutoSysex", autoSysex);
    tick("CB_SysexsOnExtraTrack", s.SysexsOnExtraTrack);
    st.c(QStringLiteral("CB_SysexsOnExtraTrack")).Enabled = autoSysex;
    tick("CB_AutoProgChange", s.AutoProgChange);
    tick("CB_InsertSongname", s.InsertSongName);

    // With a single output there is nothing to route, so the box shows unticked and disabled and
    // the routing tab is hidden, even when the setting is on.
    const bool multi = outputs.size() > 1;
    st.c(QStringLiteral("CB_MultiMidi")).Enabled = multi;
    tick("CB_MultiMidi", multi && s.MultiMidi);
    st.c(QStringLiteral("TI_MidiRouting")).Visible = multi && s.MultiMidi;

    tick("CB_RemoveCountIn", s.RemoveCountIn);
    tick("CB_RemoveCountInRadical", ctx.RemoveCountInRadical);
    st.c(QStringLiteral("CB_RemoveCountInRadical")).Enabled = s.RemoveCountIn;
    tick("CB_GrabMidiDriver", s.GrabMidiDriver);

    // Lyrics.
    tick("CB_ShowLyrics", s.ShowLyrics);
    tick("CB_ShowXFChords", s.ShowXFChords);
    tick("CB_LyricsExtraWindow", s.LyricsExtraWindow);
    tick("CB_UseGermanChords", s.UseGermanChords);
    st.setEnabled({"CB_ShowXFChords", "CB_LyricsExtraWindow", "CB_UseGermanChords", "Btn_LyricsFont",
                   "L_VirtualSynthDelay", "E_VirtualSynthDelay"},
                  s.ShowLyrics);
    // The delay is held three times: as the shown text, as the number and as the text to restore.
    // All three must start out the same.
    st.c(QStringLiteral("E_VirtualSynthDelay")).Text = QString::number(s.VirtualSynthDelay);
    st.VirtualSynthDelay = s.VirtualSynthDelay;
    st.VirtualSynthDelayOnEntry = QString::number(s.VirtualSynthDelay);
    st.c(QStringLiteral("LyricsFontNamePicker")).Text = s.LyricsFontName;
    st.c(QStringLiteral("LyricsFontSizePicker")).Text = QString::number(s.LyricsFontSize);

    // Integra-7.
    tick("CB_Integra7AutoRouting", s.RolandIntegra7AutoRouting);
    tick("CB_Integra7AlwaysNewRouting", s.RolandIntegra7AlwaysNewRouting);
    st.setEnabled({"ASG_Integra7AudioRouting", "CB_Integra7AlwaysNewRouting"}, s.RolandIntegra7AutoRouting);
    if (InModelGroup(ModelGroup::Integra7, mainCode)) {
        st.c(QStringLiteral("TI_Integra7AudioRouting")).Visible = autoSysex;
        for (int r = 0; r < kAudioRoutingEntries; ++r)
            st.Integra7Audio[size_t(r)] = Integra7AudioText(s.RolandIntegra7AudioRouting[size_t(r)]);
    } else {
        st.c(QStringLiteral("TI_Integra7AudioRouting")).Visible = false;
    }

    // Motif.
    auto position = [&st](const char* stem, int32_t ticks) {
        st.c(QLatin1String(stem) + QLatin1String("Measure")).Text = QStringLiteral("001");
        st.c(QLatin1String(stem) + QLatin1String("Beat")).Text = QStringLiteral("1");
        st.c(QLatin1String(stem) + QLatin1String("Ticks")).Text = TickFieldText(ticks);
    };
    tick("CB_MotifDSPsEnabled", s.MotifDSPsEnabled);
    tick("CB_MotifMasterEQFX", s.MotifMasterEQFX);
    position("E_MotifGMResetPosition", s.MotifGMSxPosition);
    position("E_MotifDSPsFromPosition", s.MotifDSPsFromPosition);
    st.c(QStringLiteral("E_MotifSysexsDeltaPosition")).Text = QString::number(s.MotifDSPsSysexDelta);
    tick("CB_MotifAutoChorus", s.MotifAutoChorus);
    tick("CB_MotifAutoMasterEQ", s.MotifAutoMasterEQ);
    tick("CB_MotifAutoMasterFX", s.MotifAutoMasterFX);
    tick("CB_MotifAutoReverb", s.MotifAutoReverb);
    tick("CB_MotifAutoPartEQ", s.MotifAutoPartEQ);
    tick("CB_MotifAutoRouting", s.MotifAutoRouting);
    tick("CB_MotifAlwaysNewRouting", s.MotifAlwaysNewRouting);
    st.setEnabled({"CB_MotifMasterEQFX", "L_MotifGMResetPosition", "E_MotifGMResetPositionMeasure",
                   "E_MotifGMResetPositionBeat", "E_MotifGMResetPositionTicks", "L_MotifDSPsFromPosition",
                   "E_MotifDSPsFromPositionMeasure", "E_MotifDSPsFromPositionBeat", "E_MotifDSPsFromPositionTicks",
                   "L_MotifSysexsDeltaPosition", "E_MotifSysexsDeltaPosition", "CB_MotifAutoChorus",
                   "CB_MotifAutoMasterEQ", "CB_MotifAutoMasterFX", "CB_MotifAutoReverb", "CB_MotifAutoPartEQ"},
                  s.MotifDSPsEnabled);
    st.c(QStringLiteral("CB_MotifAutoMasterEQ")).Visible = offersAutoMasterEq(mainCode);
    st.setEnabled({"ASG_MotifAudioRouting", "CB_MotifAlwaysNewRouting"}, s.MotifAutoRouting);
    // The stored numbers get the texts of the current model, so the same setting can read
    // differently after the main output has changed.
    for (int r = 0; r < kAudioRoutingEntries; ++r)
        st.MotifAudio[size_t(r)] = MotifAudioText(mainCode, s.MotifAudioRouting[size_t(r)]);
    const bool motif = InModelGroup(ModelGroup::Motif, mainCode);
    st.c(QStringLiteral("TI_MotifDSPs")).Visible = motif && autoSysex;
    st.c(QStringLiteral("TI_MotifAudioRouting")).Visible = motif && autoSysex && s.MotifDSPsEnabled;

    // Yamaha.
    st.c(QStringLiteral("TI_YamahaDSPs")).Visible = autoSysex && InModelGroup(ModelGroup::YamahaEffects, mainCode);
    tick("CB_YamahaDSPsEnabled", s.YamahaDSPsEnabled);
    tick("CB_YamahaDSPShowAllParams", s.YamahaDSPShowAllParams);
    position("E_XGSystemOnPosition", s.YamahaXGSxPosition);
    position("E_DSPsFromPosition", s.YamahaDSPsFromPosition);
    st.c(QStringLiteral("E_SysexsDeltaPosition")).Text = QString::number(s.YamahaDSPsSysexDelta);
    tick("CB_YamahaMasterEQ", s.YamahaMasterEQ);
    tick("CB_YamahaVocalHarmony", s.YamahaVocalHarmony);
    tick("CB_YamahaAutoChorus", s.YamahaAutoChorus);
    tick("CB_YamahaAutoReverb", s.YamahaAutoReverb);
    tick("CB_YamahaAutoMasterEQ", s.YamahaAutoMasterEQ);
    st.setEnabled({"CB_YamahaDSPShowAllParams", "L_XGSystemOnPosition", "E_XGSystemOnPositionMeasure",
                   "E_XGSystemOnPositionBeat", "E_XGSystemOnPositionTicks", "L_DSPsFromPosition",
                   "E_DSPsFromPositionMeasure", "E_DSPsFromPositionBeat", "E_DSPsFromPositionTicks",
                   "L_SysexsDeltaPosition", "E_SysexsDeltaPosition", "CB_YamahaMasterEQ", "CB_YamahaVocalHarmony",
                   "CB_YamahaAutoChorus", "CB_YamahaAutoReverb"},
                  s.YamahaDSPsEnabled);
    st.c(QStringLiteral("CB_YamahaAutoMasterEQ")).Enabled = s.YamahaDSPsEnabled && s.YamahaMasterEQ;
    st.setVisible({"GB_YamahaAutoFX", "CB_YamahaMasterEQ", "CB_YamahaAutoMasterEQ"},
                  InModelGroup(ModelGroup::YamahaMasterEQ, mainCode));

    // Vocal-harmony slots.
    for (int m = 0; m < kVocalHarmonyModels; ++m)
        st.VocalHarmonyNames[size_t(m)] = ReadVocalHarmonyNames(s, QLatin1String(VocalHarmonyModelNames()[size_t(m)]));
    tick("CB_YamahaAutoVocalHarmony", s.YamahaAutoVocalHarmony);
    st.c(QStringLiteral("CB_YamahaAutoVocalHarmony")).Enabled = s.YamahaDSPsEnabled && s.YamahaVocalHarmony;
    st.VocalHarmonySlots.Enabled = s.YamahaDSPsEnabled && s.YamahaVocalHarmony && s.YamahaAutoVocalHarmony;
    const bool vh = InModelGroup(ModelGroup::YamahaVocalHarmony, mainCode);
    st.setVisible({"CB_YamahaVocalHarmony", "CB_YamahaAutoVocalHarmony"}, vh);
    st.VocalHarmonySlots.Visible = vh;
    // Emptied first because FillVocalHarmonySlots writes only for a matching model; otherwise the
    // names from an earlier filling would remain.
    st.VocalHarmonySlots.Items.clear();
    st.VocalHarmonySlots.Index = -1;
    if (vh) FillVocalHarmonySlots(st, mainCode, s.YamahaAutoVocalHarmonyIdx);
}

}  // namespace vlx
