#pragma once
// The edit rule of a master EQ editor, without any window: the band sliders
// of the model (gain, frequency, Q and shape of each band), the five
// presets, the block's button and the user slot. Each change goes into the
// block's template events of the model's effect track through its
// TemplateEdit (the value byte, on unless it is the band's default), is sent
// through the one live-output rule and ends in the document's notice
// effectsChanged of its block (EffectBlockId::MasterEq). The window, the song's effect sync and
// smftool all drive the one controller kept with the model's records.
//
// Before the first preset (MultiEQIndex -1) no preset row is read: a band
// goes off at preset 0's default, the double click and the slot's save do
// nothing.
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/MasterEqRules.h"
#include "effects/TemplateEdit.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vlx {

struct MasterEqSliderState {
    static constexpr int kUnset = -99999;
    int Min = 0, Max = 127;
    int Value = kUnset;
    QString Text;
    bool Enabled = true;   // the Q slider and its value of a shelving band are not
};

struct MasterEqSlotResult {
    bool Applied = false;
    QStringList Messages;   // in the order the boxes came
};

// The text a master EQ value label shows for `value` of slider `n`: gain
// in dB from 64, a frequency from the EQ frequency table (with "Hz" where
// the model writes it; a value past the table as its number), Q tenfold
// with one decimal, shape "shelv" or "peak".
QString MasterEqValueText(const MasterEqEditor& e, int n, int value, QChar decimalPoint);

class MasterEqController {
    // First, so that SettingValues below can name its gate.
    TemplateEdit m_edit;

public:
    static constexpr const char* kSlotKey = "MasterEQUserData";

    MasterEqController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, IEffectOutput* out,
                       bool german);

    // The model's editor; null when the model has none (the controller then does nothing).
    const MasterEqEditor* editor() const { return m_e; }
    const EffectModelDescriptor& descriptor() const { return m_d; }
    int sliderCount() const { return m_e ? m_e->sliderCount() : 0; }
    bool hasTrack() const;
    void setGerman(bool german) { m_german = german; }
    bool german() const { return m_german; }
    void setDecimalPoint(QChar c) { m_point = c; }

    // While set, slider changes only update what the editor shows.
    bool& SettingValues = m_edit.SettingValues;
    // The slider the arrow keys move: 0 none, else 1..sliderCount().
    int ActiveParameter = 0;
    // The preset whose defaults apply: -1 before any.
    int MultiEQIndex = -1;

    const MasterEqSliderState& slider(int n) const;
    // Whether slider `n` takes a value from the user: a shelving band has no
    // Q of its own (its shape change put the Q at its off value), so its Q
    // slider is shown disabled and nothing sets it from outside.
    bool offers(int n) const { return n >= 1 && n <= sliderCount() && slider(n).Enabled; }
    // "EQ Typ" / "Effect type".
    QString typeLabel() const;
    // The preset name label ("flat" until a preset), the type label's hint
    // and the main window button's hint (empty: not set).
    const QString& dspName() const { return m_dspName; }
    const QString& typeHint() const { return m_typeHint; }
    const QString& buttonHint() const { return m_buttonHint; }
    bool buttonOn() const { return m_buttonOn; }

    // A slider's value: clamped to its range; its handler runs only when the
    // value changes (false then).
    bool SetValue(int n, int value);
    // The preset with type number `type`: 0..4 itself, else -1.
    int GetFxIndex(int type) const;
    // Preset `index` into the sliders: name, ranges, values (each slider's
    // handler runs with the old minimum, with default + 1 where needed, and
    // with the default). Nothing for an index outside the table.
    void SetDefaultValues(int index);
    // The preset menu's item `k`.
    void ChoosePreset(int k);
    // A keyboard preset by code (the user slot's): its own type number on,
    // every band off, the sliders on its values.
    void SelectPreset(int k);
    // The double click on a value: the preset's default (nothing before any preset).
    bool ResetToDefault(int n);
    // The wheel over slider `n`: one step; nothing with Shift or the left button held.
    bool Wheel(int n, int wheelDelta, bool shift, bool leftButton);
    // The arrow keys: Up/Down choose the slider (no wrap), Left/Right step it
    // (not a disabled one, unless the model's keys step those too).
    void MoveActive(bool down);
    bool StepActive(int delta);
    // The main window's button from the events: off while the type byte is
    // 0 and every band is off (a missing event counts as 0 and off).
    void UpdateButton();
    // The value at which slider n's band goes off.
    int offValue(int n) const;

    // ---- The user slot ("MasterEQUserData" under the model's subkey) ----
    bool hasUserSlot(IEffectSlotStore& store) const;
    // "index;v1,v2,..."; empty before any preset or while a slider has no value.
    QString SlotText() const;
    // False (nothing stored) when SlotText() is empty.
    bool SaveSlot(IEffectSlotStore& store);
    // The stored slot applied; `ask` answers the confirmation (null: yes).
    // The messages are collected whether shown or not; with `showMessages`
    // false nothing is asked.
    MasterEqSlotResult ApplySlot(IEffectSlotStore& store, bool showMessages,
                                 const std::function<bool(const QString&)>& ask = {});
    // Back to "Flat" (preset 0 by code); the slot stays.
    void ResetToFlat() { SelectPreset(0); }
    QString saveQuestion() const;
    QString resetQuestion() const;

    // After a song is opened: the type's preset (preset 0 for a type the
    // table lacks, whose number is then shown), its ranges and defaults, and
    // the value of every band that is on, without writing anything.
    //
    // The Motif racks: from the defaults, every slider takes the value byte
    // of its event, on or off, in the model's load order, as an edit: a
    // slider whose value changes (clamped into its range) writes it back,
    // switches its event on unless at the default, sends it and marks the
    // song changed.
    void LoadFromTrack();
    // The Motif racks: every slider shows its default (the track is being
    // built again); nothing is written.
    void ResetSliders();
    // The value labels of the window in screen order: "Gain - EQ 1 = +0dB".
    QStringList rows() const;

    TemplateEdit& edit() { return m_edit; }
    MasterEqController(const MasterEqController&) = delete;
    MasterEqController& operator=(const MasterEqController&) = delete;

    class Op {
    public:
        explicit Op(MasterEqController& c) : m_op(c.m_edit) {}

    private:
        TemplateEdit::Operation m_op;
    };

private:
    PtrMidiEvent band(int n) const;
    void handler(int n);
    void switchBandsOff();
    void loadMotif();
    void writeType(int value);
    MasterEqSliderState& state(int n);

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    const MasterEqEditor* m_e;
    bool m_german;
    QChar m_point;
    QString m_dspName = QStringLiteral("flat");
    QString m_typeHint, m_buttonHint;
    bool m_buttonOn = false;
    std::vector<MasterEqSliderState> m_sliders;   // by number - 1
};

}  // namespace vlx
