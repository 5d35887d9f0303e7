#pragma once
// The edit rule of a vocal harmony editor, without any window: the type (and
// with it the type's defaults, its companion vocal effect and, for a synth
// vocoder type, its carrier), the mode and chordal type, the parameters
// 1..48, the channels, the level pairs behind the balance and effect-depth
// sliders, the keyboard control, the microphone's chorus and reverb sends
// and the on/off switch. Every change goes into the template events of the
// model's effect track through its TemplateEdit, is sent through the one
// live-output rule and ends in the document's notice effectsChanged of
// its block (EffectBlockId::VocalHarmony). With SettingValues set (the vocal sync of an opened
// song) the templates are written but nothing is sent and the song is not
// marked changed.
//
// The user slots ("VocalHarmonyUserData01" ..) are here too, so that the
// window and smftool run the same code.
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/VocalCatalogue.h"
#include "effects/VocalEffectController.h"
#include "effects/TemplateEdit.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

namespace vlx {

// What a user slot's recall did.
struct VocalSlotResult {
    bool Applied = false;
    QStringList Messages;
};

class VocalHarmonyController {
    // First, so that SettingValues below can name its gate.
    TemplateEdit m_edit;

public:
    // Controls 1..48 are the parameters; the others follow.
    static constexpr int kBalance = 49;
    static constexpr int kLeadEffect = 50;
    static constexpr int kHarmonyEffect = 51;
    static constexpr int kEffectReverb = 52;      // the microphone's reverb send, switched on
    static constexpr int kEffectChorus = 53;      // its chorus send, switched on
    static constexpr int kHarmonyChannel = 54;    // 0 Off, 1..16 the channel
    static constexpr int kMelodyChannel = 55;     // 0..15 the channel - 1, 16 Off
    static constexpr int kKeyboardCtrl = 56;      // 0 Off, 1 Upper, 2 Lower
    static constexpr int kSwitch = 57;            // 63 off, 64 on
    static constexpr int kSVEffectDepth = 58;     // the synth vocoder's effect depth
    static constexpr int kSVEffectReverb = 59;    // the same sends from the synth vocoder page
    static constexpr int kSVEffectChorus = 60;
    static constexpr int kLastControl = 60;

    static constexpr int kChannelOff = 126;       // the harmony channel's Off byte
    static constexpr int kMelodyOff = 127;
    static constexpr int kSwitchOn = 64;
    static constexpr int kSwitchOff = 63;

    VocalHarmonyController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                           VocalEffectController& effect, IEffectOutput* out, bool german,
                           const VocalHarmonyView* view = nullptr);

    const VocalHarmonyView* view() const { return m_view; }
    const EffectModelDescriptor& descriptor() const { return m_d; }
    VocalEffectController& effect() { return m_effect; }
    bool hasTrack() const { return m_rec.VocalHarmony.FxType != nullptr; }
    // The language of the value texts set from now on.
    void setGerman(bool german) { m_german = german; }
    // How many songs the vocal sync has shown in this controller: a window
    // that saw another count than before shows a song that was just read.
    int songsShown() const { return m_songsShown; }
    void countSongShown() { ++m_songsShown; }
    // How many chordal types were chosen (from the menu or a user slot): a
    // window that saw another count sizes itself by the chosen one's rows.
    int chordalChoices() const { return m_chordalChoices; }

    bool& SettingValues = m_edit.SettingValues;

    // ---- State ----------------------------------------------------------------
    int HarmonyIndex() const { return m_row; }
    QString rowName() const;
    const VocalHarmonyPreset* preset() const { return m_view ? m_view->row(m_row) : nullptr; }
    // A synth vocoder type is shown (its own page of sliders).
    bool vocoderShown() const;
    int GetFxIndex(int msb, int lsb) const { return m_view ? m_view->GetFxIndex(msb, lsb) : -1; }
    const EffectControlState& control(int n) const;
    int mode() const { return m_mode; }
    int chordalType() const { return m_chordal; }
    // Which chordal rows a harmony type's overview shows: the chordal type
    // selector or, in the vocoder modes, the vocoder chordal row (parameter
    // 18); under it the session table (chordal types 0..38), the key root and
    // key type (39, "ScaleDiatonic") or neither (40, "Parallel"). A type sets
    // them from its defaults; a mode or chordal type chosen afterwards, from
    // the menu, a user slot or a song, sets them again.
    enum class ChordalRows : uint8_t { Session, Keys, None };
    bool chordalSelectorShown() const { return m_selectorShown; }
    ChordalRows chordalRows() const { return m_chordalRows; }
    QString modeText() const { return m_modeText; }
    QString chordalText() const { return m_chordalText; }
    QString carrierText() const { return m_carrierText; }
    bool switchOn() const { return m_controls[kSwitch].Value == kSwitchOn; }
    // The pitch correction the last display of a harmony type set (-1 before any).
    int pitchShown() const { return m_pitchShown; }

    // ---- Editing ----------------------------------------------------------------
    // The type of `row` (a row of the view, else nothing happens): the type
    // event on with its bytes; a harmony or synth vocoder type then takes its
    // defaults (every control set as a user would, the parameters it does
    // not use off, its companion vocal effect); "Thru" only the type bytes.
    void SetHarmony(int row);
    // The menu's choice: SetHarmony, then the switch on.
    void ChooseType(int row);
    // Mode 0 Chordal, 1 Vocoder, 2 Vocoder-Mono; chordal type 0..40. Other values do nothing.
    void SetMode(int m);
    void SetChordalType(int c);
    // The synth vocoder carrier menu: item 0..9 (Simple Saw .. Ambient FX).
    void SetCarrier(int item);
    // The carrier label alone (the sync found the song's pair).
    void ShowCarrier(int item);
    // The mode label alone; a value outside 0..2 keeps it.
    void ShowMode(int m);
    void ShowChordalType(int c);
    // The synth vocoder type's own carrier pair into parameters 29 and 30, both off.
    void RestoreOwnCarrier();
    // A slider's value: clamped, the handler runs only on a change (false
    // then, and for a control the shown type has no slider for).
    bool SetValue(int n, int value);
    // The handler run with `value` even when the slider already shows it;
    // a value outside the range that the slider bounds to the shown one
    // runs nothing (as SetValue).
    void ForceValue(int n, int value);
    // Shows a value without running its handler: the sync, after the
    // template took the song's message over as it stands.
    void ShowValue(int n, int value);
    // Which controls the shown type offers.
    bool offers(int n) const;

    // The chordal type names, 0..40.
    static QString ChordalTypeName(int c);
    // The carrier rows: item -> (parameter 29, parameter 30, name).
    static bool CarrierOf(int item, int& p29, int& p30, QString& name);
    // The carrier item of a (29, 30) pair; -1 when none.
    static int CarrierItem(int p29, int p30);

    // ---- User slots ---------------------------------------------------------------
    int slotCount() const;
    QString slotSubkey() const { return m_d.Row->UserSlotKey; }
    static QString slotValueName(int slot);
    // The slot text of what the templates hold, named `name`; empty when it
    // cannot be stored (no type shown, a name with ":VH=" or "_VE=").
    QString SlotText(const QString& name) const;
    // Stores slot `slot` (1..slotCount()); false with `why` when refused.
    bool SaveSlot(IEffectSlotStore& store, int slot, const QString& name, QString* why = nullptr) const;
    // Recalls slot `slot`. With `showMessages` the question is asked first
    // through `ask` (no answer: as Yes).
    VocalSlotResult ApplySlot(IEffectSlotStore& store, int slot, bool showMessages,
                              const std::function<bool(const QString& question)>& ask = {});
    // The captions of the slot menu: "n: name", or "n: VocalHarmony User n" for an empty slot.
    QString SlotCaption(IEffectSlotStore& store, int slot, bool* used = nullptr) const;
    QString ApplyQuestion(const QString& slotName, const QString& typeName) const;

    // The edit rule and notice of the block; its output receives the live sends.
    TemplateEdit& edit() { return m_edit; }
    VocalHarmonyController(const VocalHarmonyController&) = delete;
    VocalHarmonyController& operator=(const VocalHarmonyController&) = delete;

    // One operation of the controller (and of the vocal effect controller it
    // drives): each block's notice goes out once, at the end.
    class Op {
    public:
        explicit Op(VocalHarmonyController& c) : m_op(c.m_edit), m_effectOp(c.m_effect) {}

    private:
        TemplateEdit::Operation m_op;
        VocalEffectController::Op m_effectOp;
    };

private:
    friend class VocalSyncRun;
    PtrMidiEvent param(int k) const;
    // `value` into data byte `k` (0 the first) of `e`, as its block's layout places it.
    void write(PtrMidiEvent e, int k, int value, bool on);
    void storeOff(PtrMidiEvent e, int k, int value);             // off, not sent
    void handler(int n);
    void setRanges();
    void setText(int n);
    QString paramText(int k, int v) const;
    int defaultOf(int k) const;
    void applyDefaults();
    void showCarrierOfRow();
    // Synth vocoder meaning of the parameters: the synth vocoder types, and
    // "Thru", whose user slots take the synth vocoder's values.
    bool vocoderParams() const;

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    VocalEffectController& m_effect;
    bool m_german;
    const VocalHarmonyView* m_view;
    int m_row = -1;
    int m_mode = 0;
    int m_chordal = 0;
    bool m_selectorShown = true;
    ChordalRows m_chordalRows = ChordalRows::Session;
    QString m_modeText;
    QString m_chordalText;
    QString m_carrierText;
    std::array<EffectControlState, kLastControl + 1> m_controls{};
    int m_songsShown = 0;
    int m_chordalChoices = 0;
    int m_pitchShown = -1;
};


// The two vocal controllers of a model: the vocal harmony controller drives
// the vocal effect one when a harmony type brings its companion effect. The
// model's own pair is kept with its effect records
// (ModelEffectRecords::vocalControllers); both vocal windows, the song's vocal
// sync and smftool drive that pair.
struct VocalControllers {
    VocalEffectController Effect;
    VocalHarmonyController Harmony;
    VocalControllers(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, IEffectOutput* out,
                     bool german)
        : Effect(doc, rec, d, out, german), Harmony(doc, rec, d, Effect, out, german)
    {
    }
    // Where both blocks' live sends go; null: nowhere.
    void setOutput(IEffectOutput* out)
    {
        Effect.edit().setOutput(out);
        Harmony.edit().setOutput(out);
    }
    void setGerman(bool german)
    {
        Effect.setGerman(german);
        Harmony.setGerman(german);
    }
};

}  // namespace vlx
