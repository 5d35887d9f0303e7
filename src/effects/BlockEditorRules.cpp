/*
 * Turns rows of a shipped text table into per-model, per-block behaviour switches, then applies
 * them to a BlockController. The table is parsed once and cached; functions that depend on an
 * editor's ways look its row up again by the controller's view and block name. Choices and steps
 * write through the controller, which also holds the active row (ActiveParameter), so the key
 * handler keeps nothing but a reference to it and the depth switch. After a variation choice the
 * box state is worked out from the controller's new part byte and row, so the choice must be
 * written before the notification is sent.
 */
#include "effects/BlockEditorRules.h"

#include "core/SectionFile.h"
#include "core/SongDocument.h"
#include "core/ShippedData.h"
#include "effects/EditorTableReader.h"
#include "effects/EffectModels.h"
#include "effects/PartEqController.h"
#include "effects/SongEventEditor.h"
#include "effects/VocalEditorRules.h"

namespace vlx {

// Model and block must both match exactly. The pointer refers into Rows, so it holds while the
// table lives and that entry is not erased.
const BlockEditorBehaviour* BlockEditorTable::find(const QString& model, const QString& block) const
{
    auto it = Rows.find({model, block});
    return it == Rows.end() ? nullptr : &it->second;
}

// The row callback answers an empty string for a row it accepts and a fault text for one it
// refuses. Flags are matched in full or by a prefix with its value behind it.
BlockEditorTable ParseBlockEditorTable(const QByteArray& text, const QString& fileName)
{
    BlockEditorTable t;
    t.Error = ReadEditorTable(text, fileName, [&t](const EditorTableRow& r) {
        // The part EQ rows have readers of their own (PartEqEditors).
        if (r.Name == QLatin1String("multi-part")) return QString();
        EffectBlockId id;
        // The row is stored under its name as text; id only receives the lookup's result. The
        // insertion name is accepted by a comparison of its own, whatever the lookup makes of it.
        if (!EffectBlockByName(r.Name, id) && r.Name != EffectBlockName(EffectBlockId::Insertion))
            return QStringLiteral("unknown block \"%1\"").arg(r.Name);
        // Starts from the defaults in the header, so a flag that is not given keeps its default.
        // It enters the table only after every flag of the row has passed.
        BlockEditorBehaviour b;
        b.Caption = r.Caption;
        for (const QString& flag : r.Flags) {
            if (flag == QLatin1String("esc")) b.EscCloses = true;
            else if (flag == QLatin1String("wheel-raises")) b.WheelRaises = true;
            else if (flag == QLatin1String("type-steps")) b.TypeSteps = true;
            else if (flag == QLatin1String("english-no-effect")) b.EnglishNoEffect = true;
            else if (flag == QLatin1String("german-user-menu")) b.GermanUserMenu = true;
            else if (flag == QLatin1String("no-effect-collapses")) b.NoEffectCollapses = true;
            else if (flag == QLatin1String("through-no-effect-apart")) b.ThroughNoEffectApart = true;
            else if (flag == QLatin1String("no-row-at-start")) b.NoRowAtStart = true;
            else if (flag == QLatin1String("designed-rows")) b.DesignedRows = true;
            else if (flag.startsWith(QLatin1String("designed-rows="))) {
                // The prefix is 14 characters long. "designed-rows=29/400/560" gives second row
                // 29, middle 400 and client height 560; the third place may be left out.
                const QStringList places = flag.mid(14).split(u'/');
                // okClient starts true so that the two-place form passes. The other two start
                // false, so a wrong number of places is refused below without a test of its own.
                bool okRow = false, okMiddle = false, okClient = true;
                if (places.size() == 2 || places.size() == 3) {
                    b.DesignedSecondRow = places[0].toInt(&okRow);
                    b.DesignedMiddle = places[1].toInt(&okMiddle);
                    if (places.size() == 3) b.DesignedClient = places[2].toInt(&okClient);
                }
                // The client height is tested only when given, since its default of -1 would fail.
                // For a middle of 400 it must lie in 401..600.
                if (!okRow || !okMiddle || !okClient || b.DesignedSecondRow < 1 || b.DesignedSecondRow > 100 ||
                    b.DesignedMiddle < 24 || b.DesignedMiddle > 2000 ||
                    (places.size() == 3 && (b.DesignedClient <= b.DesignedMiddle || b.DesignedClient > b.DesignedMiddle + 200)))
                    return QStringLiteral("bad flag \"%1\"").arg(flag);
                // The form with numbers switches the designed rows on as well, so the plain flag
                // need not stand beside it.
                b.DesignedRows = true;
            }
            else if (flag.startsWith(QLatin1String("designed-send-slider="))) {
                bool ok = false;
                // 0 is a valid place here, while -1, the "not set" value, cannot be given in the
                // table.
                b.DesignedSendSlider = flag.mid(21).toInt(&ok);
                if (!ok || b.DesignedSendSlider < 0 || b.DesignedSendSlider > 2000)
                    return QStringLiteral("bad flag \"%1\"").arg(flag);
            }
            else if (flag == QLatin1String("voice-box-by-part")) b.VoiceBoxByPart = true;
            else if (flag.startsWith(QLatin1String("voice-box="))) {
                // "voice-box=3/7" allows the box on row 3 after a type choice and on row 7 after a
                // part choice. Both numbers are required: VoiceBoxRuleOf takes a negative type row
                // to mean that the editor rules no box.
                const QStringList rows = flag.mid(10).split(u'/');
                bool okType = false, okPart = false;
                if (rows.size() == 2) {
                    b.VoiceBoxTypeRow = rows[0].toInt(&okType);
                    b.VoiceBoxPartRow = rows[1].toInt(&okPart);
                }
                if (!okType || !okPart || b.VoiceBoxTypeRow < 0 || b.VoiceBoxPartRow < 0)
                    return QStringLiteral("bad flag \"%1\"").arg(flag);
            }
            else if (flag.startsWith(QLatin1String("parameter-pause=")) ||
                     flag.startsWith(QLatin1String("select-pause=")) || flag.startsWith(QLatin1String("preset-pause="))) {
                // The three pauses share one parse through this pointer. The condition above
                // admits three prefixes, so what is neither "select" nor "preset" is the parameter
                // pause.
                int* ms = &b.ParameterPauseMs;
                if (flag.startsWith(QLatin1String("select"))) ms = &b.SelectPauseMs;
                else if (flag.startsWith(QLatin1String("preset"))) ms = &b.PresetPauseMs;
                bool ok = false;
                *ms = flag.mid(flag.indexOf(u'=') + 1).toInt(&ok);
                if (!ok || *ms < 0 || *ms > 1000) return QStringLiteral("bad flag \"%1\"").arg(flag);
            }
            else if (flag.startsWith(QLatin1String("height-all="))) {
                bool ok = false;
                b.HeightAll = flag.mid(11).toInt(&ok);
                if (!ok || b.HeightAll < 0 || b.HeightAll > 2000) return QStringLiteral("bad flag \"%1\"").arg(flag);
            }
            else if (flag == QLatin1String("button-without-type")) b.ButtonWithoutType = true;
            else if (flag == QLatin1String("pan-button")) b.PanButton = true;
            else if (flag == QLatin1String("button-type-part")) b.ButtonByTypeAndPart = true;
            else if (flag == QLatin1String("no-menu-marks")) b.NoMenuMarks = true;
            else if (flag == QLatin1String("still-row-sends")) b.StillRowSends = true;
            else if (flag == QLatin1String("still-row-dashes")) b.StillRowDashes = true;
            else if (flag == QLatin1String("no-preset-marks")) b.NoPresetMarks = true;
            else if (flag == QLatin1String("no-part-marks")) b.NoPartMarks = true;
            else if (flag == QLatin1String("connection-lays-out")) b.ConnectionLaysOut = true;
            else if (flag == QLatin1String("depths-with-layout")) b.DepthsWithLayout = true;
            else if (flag == QLatin1String("narrow-captions")) b.NarrowCaptions = true;
            else if (flag == QLatin1String("type-caption-hand")) b.TypeCaptionHand = true;
            else if (flag == QLatin1String("part-field-arrow")) b.PartFieldArrow = true;
            else if (flag == QLatin1String("active-row-stays")) b.ActiveRowStays = true;
            else if (flag == QLatin1String("no-top-separator")) b.NoTopSeparator = true;
            else if (flag == QLatin1String("usable-steps")) b.UsableSteps = true;
            else if (flag == QLatin1String("type-down-only")) b.TypeDownOnly = true;
            else if (flag == QLatin1String("preset-down-only")) b.PresetDownOnly = true;
            else if (flag == QLatin1String("no-effect-sends")) b.NoEffectSends = true;
            else if (flag == QLatin1String("no-effect-rows")) b.NoEffectRows = true;
            else if (flag == QLatin1String("no-effect-keeps-sends")) b.NoEffectKeepsSends = true;
            else if (flag == QLatin1String("no-effect-text")) b.NoEffectText = true;
            else if (flag == QLatin1String("no-effect-menu-text")) b.NoEffectMenuText = true;
            else if (flag == QLatin1String("slot-any-row")) b.SlotAnyRow = true;
            else if (flag == QLatin1String("slot-short-save")) b.SlotShortSave = true;
            else if (flag == QLatin1String("slot-plain-word")) b.SlotPlainWord = true;
            else if (flag == QLatin1String("slot-fx-question")) b.SlotFxQuestion = true;
            else if (flag == QLatin1String("reset-default-type")) b.ResetDefaultType = true;
            else if (flag == QLatin1String("slot-question-no-type")) b.SlotQuestionNoType = true;
            else if (flag == QLatin1String("slot-count-word")) b.SlotCountWord = true;
            else if (flag == QLatin1String("slot-hidden-dry-wet")) b.SlotHiddenDryWet = true;
            else if (flag == QLatin1String("fixed-no-steps")) b.FixedNoSteps = true;
            else if (flag.startsWith(QLatin1String("first-row-y=")) || flag.startsWith(QLatin1String("field-width="))) {
                bool ok = false;
                // Both prefixes are 12 characters long, so one offset serves both. A further flag
                // joined to this branch must have the same length or bring its own offset. The
                // value goes to the field that the prefix picks below.
                const int v = flag.mid(12).toInt(&ok);
                if (!ok || v < 1 || v > 420) return QStringLiteral("bad flag \"%1\"").arg(flag);
                (flag.startsWith(QLatin1String("first")) ? b.FirstRowY : b.FieldWidth) = v;
            }
            else if (flag.startsWith(QLatin1String("preset-keys-"))) {
                bool ok = false;
                // The number follows a dash, not an equals sign: "preset-keys-8" gives 8. Zero is
                // refused, as -1 already stands for no preset keys.
                b.PresetKeys = flag.mid(12).toInt(&ok);
                if (!ok || b.PresetKeys < 1 || b.PresetKeys > 127) return QStringLiteral("bad flag \"%1\"").arg(flag);
            }
            else return QStringLiteral("unknown flag \"%1\"").arg(flag);
        }
        // emplace leaves an existing entry alone and reports false, so a second row for the same
        // model and block is a fault instead of silently winning or losing.
        if (!t.Rows.emplace(std::pair{r.Model, r.Name}, b).second) return QStringLiteral("\"%1\" given twice").arg(r.Name);
        return QString();
    });
    // Rows read before the fault are dropped too. Lookups then find nothing and editors fall back
    // to the default behaviour, not to half a table.
    if (!t.Error.isEmpty()) t.Rows.clear();
    return t;
}

QString BlockEditorsPath() { return shippedDataDir() + QStringLiteral("/effects/editors.txt"); }

const BlockEditorTable& BlockEditors()
{
    // Built on the first call and kept for the rest of the run, so later changes to the file are
    // not seen. References and row pointers taken from it stay valid meanwhile.
    static const BlockEditorTable table = [] {
        QByteArray bytes;
        // A failed read is cached like a good one: the table stays empty with its Error set, and
        // the file is not tried again.
        if (!ReadEditorTableFile(BlockEditorsPath(), bytes)) {
            BlockEditorTable t;
            t.Error = QStringLiteral("%1: cannot be read").arg(BlockEditorsPath());
            return t;
        }
        return ParseBlockEditorTable(bytes, QStringLiteral("editors.txt"));
    }();
    return table;
}

QString EffectEditorTablesError()
{
    // editors.txt is read twice (block rows, part EQ rows): its fault is told once.
    const QString blocks = BlockEditors().Error;
    const QString partEq = PartEqEditors().Error;
    // The part EQ fault is passed on only when the block rows were read without one. A fault that
    // the part EQ reader alone finds in the file is therefore still told.
    return JoinFaults({blocks, blocks.isEmpty() ? partEq : QString(), VocalEditors().Error, SongEventEditors().Error});
}

BlockEditorBehaviour BlockEditorBehaviourOf(const BlockController& c)
{
    // The catalogue view names the model as the table does ("PSRS900").
    const QString model = c.view() ? c.view()->Model : QString();
    // Gives back a copy, with the defaults for an unknown editor, so callers need no null test.
    const BlockEditorBehaviour* row = BlockEditors().find(model, c.blockName());
    return row ? *row : BlockEditorBehaviour{};
}

QString BlockEditorCaption(const BlockController& c)
{
    // An insertion title depends on which block of the descriptor's row this is, hence dsp(). The
    // descriptor must have a Row here. The other blocks get an empty caption when the table lacks
    // them.
    if (c.block() == EffectBlockId::Insertion) return InsertionTitle(*c.descriptor().Row, c.dsp());
    return BlockEditorBehaviourOf(c).Caption;
}

bool ChooseTypeRow(BlockController& c, int row)
{
    // Refuses before anything is written, so a false result means the type and the active row are
    // unchanged.
    if (!c.view() || row < 0 || row >= c.view()->rowCount()) return false;
    if (c.block() == EffectBlockId::Insertion) c.SetDSP(row);
    else c.ChooseType(row);
    // Row 1 is set whether or not the new type shows it. StepType calls KeepActiveShown afterwards
    // to correct that.
    c.ActiveParameter = 1;
    return true;
}

int ApartMenuRow(const BlockController& c, bool through)
{
    const EffectCatalogueView* v = c.view();
    if (!v || !BlockEditorBehaviourOf(c).ThroughNoEffectApart) return -1;
    // The items at the menu's top level, told apart by their type bytes:
    // "Through" 40 00, "No Effect" 00 00.
    for (const EffectMenuCategory& cat : v->Menu) {
        // A category with a path is a submenu. Its items are passed over even where their type
        // bytes would match.
        if (!cat.Path.isEmpty()) continue;
        for (const EffectMenuItem& item : cat.Items) {
            // An item may name no table row; it is skipped instead of ending the search.
            const YamahaEffectType* t = v->row(item.Row);
            if (t && t->LSB == 0 && t->MSB == (through ? 0x40 : 0)) return item.Row;
        }
    }
    return -1;
}

// With TypeRow 5, a type choice of row 5 enables the box at part byte 127 (off) but not at part
// byte 3, which is a strip.
bool VoiceWithEffectsEnabled(const VoiceBoxRule& rule, VariationChoice choice, int midiChannel, int partItem, int row)
{
    if (rule.TypeRow < 0) return false;
    switch (choice) {
    case VariationChoice::Type: return midiChannel >= 16 && row == rule.TypeRow;
    case VariationChoice::Part: {
        // The two sources can differ. With Mic chosen (item 17) while the part byte is still 3,
        // ByPart counts no part served, and the part byte rule counts one.
        const bool noPart = rule.ByPart ? partItem >= 16 : midiChannel >= 16;
        // The test for row >= 0 is needed because ThroughRow and NoEffectRow are -1 when the model
        // lacks them. Without it, "no type shown" (-1) would match such a missing row.
        return noPart && row >= 0 && (row == rule.PartRow || row == rule.ThroughRow || row == rule.NoEffectRow);
    }
    // The choice itself tells the type, so the row is not compared.
    case VariationChoice::ThroughOrNoEffect: return midiChannel >= 16;
    }
    return false;
}

VoiceBoxRule VoiceBoxRuleOf(const BlockController& c)
{
    VoiceBoxRule r;
    if (c.block() != EffectBlockId::Variation || !c.view()) return r;
    const BlockEditorBehaviour b = BlockEditorBehaviourOf(c);
    // TypeRow is still -1 in the rule returned here, which callers read as "no box".
    if (b.VoiceBoxTypeRow < 0) return r;
    r.TypeRow = b.VoiceBoxTypeRow;
    r.PartRow = b.VoiceBoxPartRow;
    r.ByPart = b.VoiceBoxByPart;
    // These two rows are looked up by type in the model's own table, while the type and part rows
    // come from the flag.
    r.ThroughRow = c.rowOfType(0x40, 0);
    r.NoEffectRow = c.noEffectRow();
    return r;
}

void TellVoiceWithEffects(BlockController& c, VariationChoice choice, int partItem)
{
    const VoiceBoxRule rule = VoiceBoxRuleOf(c);
    if (rule.TypeRow < 0) return;
    // Part byte and row are read now, after the choice. The signal goes out on every call for an
    // editor that rules the box, also when the state is the same as before.
    const bool on = VoiceWithEffectsEnabled(rule, choice, c.partByte(), partItem, c.row());
    emit c.document().notifier().voiceEffectsAllowed(c.blockRef(), on);
}

ResetButtonState InsertionResetButton(const BlockController& c, int part)
{
    ResetButtonState b;
    // A negative part means none was chosen and counts like Off.
    b.On = part >= 0 && part != BlockController::kPartOff;
    b.Hint = c.throughCaption() + u'\r' + QStringLiteral("Off");
    return b;
}

void OfferResetInsertion(BlockController& c)
{
    if (c.block() == EffectBlockId::Insertion) emit c.document().notifier().insertionOffered(c.blockRef(), -1);
}

bool ChooseMenuRow(BlockController& c, int row)
{
    if (!c.view() || row < 0 || row >= c.view()->rowCount()) return false;
    // An insertion block's "No Effect" is left out here and goes through ChooseTypeRow as an
    // ordinary type.
    if (row == c.noEffectRow() && c.block() != EffectBlockId::Insertion) {
        // The menu's "No Effect" shows no type: the keys stay on their row.
        const int active = c.ActiveParameter;
        // The active row is saved before and restored after this call, so it stays put whatever
        // the call does to it.
        c.ChooseNoEffect();
        c.ActiveParameter = active;
    } else if (c.block() == EffectBlockId::Insertion && row == c.thruRow()) {
        // The menu's Through leaves the type message off (a row chosen by
        // the browsers or the steppers writes it on).
        c.Thru();
        c.ActiveParameter = 1;
    } else if (!ChooseTypeRow(c, row)) {
        return false;
    }
    // Either row may be -1 when the model has none, but row was checked to be at least 0, so a
    // missing one cannot match. For blocks other than the variation the call below does nothing.
    const bool throughOrNone = row == c.noEffectRow() || row == c.rowOfType(0x40, 0);
    TellVoiceWithEffects(c, throughOrNone ? VariationChoice::ThroughOrNoEffect : VariationChoice::Type);
    return true;
}

// ---- Keys ------------------------------------------------------------------------

bool BlockEditorKeys::shown(int n) const
{
    // Controls count from 1: 1..16 are the type's parameters, higher numbers the fixed rows. An
    // ActiveParameter of 0 is thus never shown.
    if (n < 1 || n > m_c.lastControl()) return false;
    if (n <= 16) return m_c.row() >= 0 && m_c.control(n).Shown;
    const BlockControlRow* row = m_c.fixedRow(n);
    if (!row || !m_c.fixedRowsShown()) return false;
    // Depth rows need both the editor's depth switch and the controller's consent for the type;
    // other fixed rows skip this test.
    if (row->depth() && (!m_depths || !m_c.depthRowsWithType())) return false;
    return m_c.control(n).Shown;
}

int BlockEditorKeys::firstShown() const
{
    for (int n = 1; n <= m_c.lastControl(); ++n)
        if (shown(n)) return n;
    return 0;
}

void BlockEditorKeys::KeepActiveShown()
{
    // 0: no row is active yet, which stays so.
    if (BlockEditorBehaviourOf(m_c).ActiveRowStays) return;
    // Rows kept as designed until a type is shown: the row whose name was
    // pressed stays the one the keys step.
    if (BlockEditorBehaviourOf(m_c).DesignedRows && m_c.row() < 0) return;
    if (m_c.ActiveParameter != 0 && !shown(m_c.ActiveParameter)) {
        const int first = firstShown();
        // With nothing shown the active row becomes 1 although it is hidden. StepActive then
        // refuses it, so no value is written.
        m_c.ActiveParameter = first > 0 ? first : 1;
    }
}

bool BlockEditorKeys::StepActive(int delta)
{
    const int n = m_c.ActiveParameter;
    if (!shown(n)) return false;
    // Some editors step only the type's parameters (the master effect's switch is no slider to step).
    if (n > 16 && BlockEditorBehaviourOf(m_c).FixedNoSteps) return false;
    // Only the sign of delta counts, and 0 steps up. An empty result means there is no further
    // value that way, and nothing is written.
    const std::optional<int> target = m_c.control(n).stepped(delta >= 0);
    return target && m_c.SetValue(n, *target);
}

bool BlockEditorKeys::MoveActive(int delta)
{
    // No type (none shown yet, or a row past the table): the rows mean nothing.
    if (!m_c.view() || m_c.row() < 0 || m_c.row() >= m_c.view()->rowCount()) return false;
    const int step = delta < 0 ? -1 : 1;
    // Hidden rows are passed over: from row 2 with 3 and 4 hidden, Down lands on 5. From 0 (no
    // active row) Down starts the search at 1, while Up ends at once.
    for (int n = m_c.ActiveParameter + step; n >= 1 && n <= m_c.lastControl(); n += step) {
        if (shown(n)) {
            m_c.ActiveParameter = n;
            return true;
        }
    }
    return false;
}

bool BlockEditorKeys::StepType(int delta) { return StepType(delta, false); }

bool BlockEditorKeys::StepType(int delta, bool usableOnly)
{
    const EffectCatalogueView* v = m_c.view();
    if (!v) return false;
    const int row = m_c.row();
    const int step = delta < 0 ? -1 : 1;
    int target;
    if (row < 0) {
        // With no type shown there is nothing before the table to step back to.
        if (delta < 0) return false;
        target = 0;
    } else {
        // With usableOnly the loop below goes on in the same direction: from row 4 with 5 and 6
        // unusable it reaches 7. If the table ends first, nothing is chosen and the present type
        // stays.
        target = row + step;
    }
    while (usableOnly && target >= 0 && target < v->rowCount() && !v->Rows[size_t(target)].Usable) target += step;
    if (target < 0 || target >= v->rowCount()) return false;
    ChooseTypeRow(m_c, target);
    // A step is a type choice as the menu's is: the variation's choice
    // rules the arranger browser's "with effects" box too, also onto
    // "Through" or "No Effect", which a step takes as ordinary rows.
    TellVoiceWithEffects(m_c, VariationChoice::Type);
    // Comes after the choice, since the new type decides which rows are shown.
    KeepActiveShown();
    return true;
}

bool BlockEditorKeys::StepPreset(int delta, int last)
{
    if (!m_c.hasPresets() || !m_c.view() || m_c.row() < 0) return false;
    const int target = m_c.preset() + (delta < 0 ? -1 : 1);
    // An unnamed place stops the step and is not passed over: from place 3 with 4 unnamed,
    // stepping down does nothing, even if 5 has a name.
    if (target < 0 || target > last || !m_c.view()->preset(m_c.row(), target)) return false;
    return m_c.ChoosePreset(target);
}

bool BlockEditorKeys::Wheel(int n, int wheelDelta, bool raisesOnPositive)
{
    if (!shown(n)) return false;
    // With raisesOnPositive off, a delta of -120 raises and +120 lowers. A delta of 0 raises in
    // either sense.
    const bool raise = raisesOnPositive ? wheelDelta >= 0 : wheelDelta <= 0;
    // Acts on the control under the wheel and leaves the active row alone. FixedNoSteps is not
    // asked, so fixed rows can still be turned where the arrow keys skip them.
    const std::optional<int> target = m_c.control(n).stepped(raise);
    return target && m_c.SetValue(n, *target);
}

}  // namespace vlx
