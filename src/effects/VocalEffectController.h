#pragma once
// The edit rule of a vocal effect editor, without any window: the type of
// the vocal effect block, its sixteen parameters (1..10 in two data bytes),
// the on/off switch and the output level. Each change goes into the block's
// template events of the model's effect track through its TemplateEdit, is
// sent through the one live-output rule and ends in the document's notice
// effectsChanged of its block (EffectBlockId::VocalEffect). The vocal harmony controller drives
// it when a harmony type brings its companion effect, and the vocal sync when
// a song is opened (then with SettingValues: nothing sent, nothing marked).
//
// The types are the catalogue view "vocaleffect" of the model; a model
// without one has no vocal effect editor (the controller then does nothing
// but keep its values).
#include "core/SongDocument.h"
#include "effects/EffectCatalogue.h"
#include "effects/EffectControl.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/TemplateEdit.h"

#include <QString>

#include <array>
#include <functional>
#include <map>

namespace vlx {

class VocalEffectController {
    // First, so that SettingValues below can name its gate.
    TemplateEdit m_edit;

public:
    static constexpr int kSwitch = 17;
    static constexpr int kOutputLevel = 18;
    static constexpr int kDefaultOutputLevel = 100;

    VocalEffectController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, IEffectOutput* out,
                          bool german, const EffectCatalogueView* view = nullptr);

    const EffectCatalogueView* view() const { return m_view; }
    const EffectModelDescriptor& descriptor() const { return m_d; }
    bool hasTrack() const { return m_rec.VocalEffect.FxType != nullptr; }
    // The language of the value texts set from now on.
    void setGerman(bool german) { m_german = german; }

    // While set, every change writes its template but sends nothing and
    // leaves the song's changed flag alone (a loaded song being shown).
    bool& SettingValues = m_edit.SettingValues;
    // The row the arrow keys step: 0 none, 1..16 parameters, 17 and 18 the
    // switch and the output level in the model's key order (keyControl).
    int ActiveParameter = 0;
    // The control (kSwitch, kOutputLevel) the keys' row 17 or 18 stands
    // for, and back: on some models the output level comes first. Rows 1..16
    // are the parameters on every model.
    int keyControl(int row) const;

    // The row shown; -1 before any.
    int VocalEffectIndex() const { return m_row; }
    QString rowName() const;
    int rowCount() const { return m_view ? m_view->rowCount() : 0; }
    // The "No Effect" row (type 00 00); -1 when the view has none.
    int noEffectRow() const;
    int GetFxIndex(int msb, int lsb) const { return m_view ? m_view->GetFxIndex(msb, lsb) : -1; }
    const EffectControlState& control(int n) const;
    // Whether parameter n is used by the row shown (parameter 10 never has a row).
    bool used(int n) const;
    // The name of parameter n of the row shown; "-" for one it does not use
    // (parameter 10 always) and before any type.
    QString GetParamName(int n) const;
    bool switchOn() const { return m_controls[kSwitch].Value > 0; }
    // "No Effect" chosen from the menu, not set as a type: the editor keeps its type row alone.
    bool collapsed() const { return m_collapsed; }

    // The type of `row`: type event on with its bytes (sent), every parameter
    // off, then each used parameter set to its default (so that its handler
    // runs once with it), parameter 10 hidden and off. No type event, or a
    // row outside the view: nothing happens.
    void SetEffect(int row);
    // The menu's choice: the arrow keys start on the first row, then SetEffect.
    void ChooseType(int row);
    // "No Effect": type 00 00 on, parameters off, the switch off.
    void ChooseNoEffect();
    // A slider's value: clamped to the range, the handler runs only when the
    // value changes (false then). Parameter 10 has no handler.
    bool SetValue(int n, int value);
    // The handler run with `value` even when the slider already shows it;
    // a value outside the range that the slider bounds to the shown one
    // runs nothing (as SetValue).
    void ForceValue(int n, int value);
    // Shows a value without running its handler (the sync's take-over).
    void ShowValue(int n, int value);
    // The double click on a value: the default (switch 1, level 100).
    bool ResetToDefault(int n);
    // The arrow keys of the editor: step the active row, move between the used rows.
    void StepActive(int delta);
    void MoveActive(bool down);

    // The main window's button: on while the switch is on.
    bool buttonOn() const { return switchOn(); }

    // The edit rule and notice of the block; its output receives the live sends.
    TemplateEdit& edit() { return m_edit; }
    VocalEffectController(const VocalEffectController&) = delete;
    VocalEffectController& operator=(const VocalEffectController&) = delete;

    // One operation: the change notice goes out once at its end when anything was written.
    class Op {
    public:
        explicit Op(VocalEffectController& c) : m_op(c.m_edit) {}

    private:
        TemplateEdit::Operation m_op;
    };

private:
    friend class VocalHarmonyController;
    friend class VocalSyncRun;
    PtrMidiEvent event(int n) const;
    void handler(int n);
    void setText(int n);
    void write(PtrMidiEvent e, const QByteArray& msg, bool on);
    void switchOff(PtrMidiEvent e);   // off, not sent

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    bool m_german;
    const EffectCatalogueView* m_view;
    QChar m_point;
    int m_row = -1;
    bool m_collapsed = false;
    bool m_levelBeforeSwitch = false;
    bool m_keepUnmoved = false;
    std::array<EffectControlState, 19> m_controls{};
};


}  // namespace vlx
