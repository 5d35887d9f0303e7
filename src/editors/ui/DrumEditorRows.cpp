// The drum editor's row handlers: slider changes and wheel steps, the value
// label's note solo and insert/delete menu, the peak marks' jump to a note.
#include "controls/ui/CustomTrackBar.h"
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "editors/ui/DrumEditorForm.h"

#include <QAction>
#include <QMenu>

namespace vlx {

void TDrumEditorForm::SliderChanged(int row)
{
    if (UpdatingSliders) return;
    const int note = RowNote(row);
    if (note < 0) return;
    DrumPartRef p = PartRef();
    const std::optional<QString> label = DrumSliderChange(p, note, DisplayMode, Dr_Slider[size_t(row)]->Value());
    if (label) L_VelocityRow[size_t(row)]->setText(*label);
}

void TDrumEditorForm::SliderWheel(int row, int delta)
{
    if (!doc.song().MidiFileLoaded || row < 0 || row >= 20) return;
    TCustomTrackBar* tb = Dr_Slider[size_t(row)];
    const int v = tb->Value();
    if (delta < 0 && v < 127) tb->setValue(v + 1);
    else if (delta >= 0 && v > 0) tb->setValue(v - 1);
}

void TDrumEditorForm::ValueLabelPress(int row, Qt::MouseButton button, QPoint at)
{
    const int note = RowNote(row);
    if (note < 0) return;
    if (button == Qt::LeftButton) {
        for (TDrumLabel* l : L_VelocityRow) l->setColor(0xFF000000);
        if (DrumNoteSolo(doc.song(), DrumMidiChannel, note, DrumSolo) >= 0)
            L_VelocityRow[size_t(row)]->setColor(0xFFFFFF00);
        return;
    }
    if (button != Qt::RightButton) return;
    const DrumColumnSpec* s = DrumColumnSpecOf(DisplayMode);
    if (!s) return;  // the velocity column has no values to insert or delete
    const bool unset = Rec(note)->*s->Value < 0;
    PMS_InsDel->setText(unset ? tr2(svc.German, QStringLiteral("Einfügen"), QStringLiteral("Insert"))
                              : tr2(svc.German, QStringLiteral("Löschen"), QStringLiteral("Delete")));
    InsDelRow = row;
    PM_Sliders->popup(L_VelocityRow[size_t(row)]->mapToGlobal(at));
}

void TDrumEditorForm::InsertDeleteClick()
{
    const int note = RowNote(InsDelRow);
    const DrumColumnSpec* s = DrumColumnSpecOf(DisplayMode);
    if (note < 0 || !s) return;
    DrumPartRef p = PartRef();
    const std::optional<QString> label = DrumInsertDelete(p, note, DisplayMode);
    if (!label) return;
    // Inserted or deleted, the slider stands at the neutral value, which
    // leaves an unset value unset.
    UpdatingSliders = true;
    Dr_Slider[size_t(InsDelRow)]->setValue(s->Neutral);
    UpdatingSliders = false;
    L_VelocityRow[size_t(InsDelRow)]->setText(*label);
}

void TDrumEditorForm::PeakClick(int row)
{
    const TDrumsRec* r = Rec(RowNote(row));
    if (!r || !r->Active || !r->FirstEvent || !svc.MoveTo) return;
    const bool playing = svc.IsPlaying && svc.IsPlaying();
    if (playing && svc.Stop) svc.Stop();
    svc.MoveTo(r->FirstEvent->TimePosition);
    if (playing && svc.Play) svc.Play();
}

}  // namespace vlx
