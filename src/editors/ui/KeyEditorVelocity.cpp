// The key editor's velocity displays: the single note's slider or the range
// editor with its markers for the selection, and the recount after another
// window selected notes.
#include "controls/ui/RangeSlider.h"
#include "editors/ui/KeyEditorForm.h"
#include "editors/ui/KeyEditorPanels.h"

#include <QFrame>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace vlx {

void TKeyEditorForm::ShowVelocity(bool single, int markerA, int markerB)
{
    if (!VelocityTrackBar) return;
    const bool laneVelocity = View.fControllerHeight > 0 && View.fControllerIndex == 0;
    m_settingVelocity = true;
    const int n = Session.Stats.CurrCnt;
    VelocityEditor->hide();
    VelocityTrackBar->hide();
    L_VelocityValue->hide();
    if (n == 1 && single && !laneVelocity && Session.FirstSelectedNoteOn) {
        Session.VelocityTB_NoteOnEvent = Session.FirstSelectedNoteOn;
        const int v = Session.FirstSelectedNoteOn->Value[1];
        VelocityTrackBar->setValue(v);
        L_VelocityValue->setText(QString::number(v));
        VelocityTrackBar->show();
        L_VelocityValue->show();
    } else {
        const VelocityDisplay d = VelocityDisplayFor(Session.Stats, laneVelocity, markerA, markerB);
        Session.VelocityTB_NoteOnEvent = nullptr;
        if (d.kind == VelocityDisplay::Range) {
            VelocityRangeSlider->setMinValue(1);
            VelocityRangeSlider->setMaxValue(127);
            VelocityRangeSlider->setMinValue(float(d.Min));
            VelocityRangeSlider->setMaxValue(float(d.Max));
            const int markerY = 37;
            Sh_VelocityOrgMax->move(d.MarkerMax, markerY);
            Sh_VelocityOrgMin->move(d.MarkerMin, markerY);
            Sh_VelocityOrgMean->move(d.MarkerMean, markerY);
            Sh_VelocityOrgMean->setVisible(d.MeanShown);
            placeThumbLabels();
            VelocityEditor->show();
        }
    }
    m_settingVelocity = false;
}

// The thumbs' values above them: the lower one left of its thumb, the upper one right of it.
void TKeyEditorForm::placeThumbLabels()
{
    const int lo = int(VelocityRangeSlider->MinValue()), hi = int(VelocityRangeSlider->MaxValue());
    L_VelocityNewMin->setGeometry(std::max(2 * lo - 15, 0), 0, 26, 14);
    L_VelocityNewMax->setGeometry(std::min(2 * hi + 30, 320 - 26), 0, 26, 14);
    L_VelocityNewMin->setText(QString::number(lo));
    L_VelocityNewMax->setText(QString::number(hi));
}

void TKeyEditorForm::CheckForSelection()
{
    const int n = Session.RecountSelection();
    Session.ExtendedSelection = n > 0;
    if (n > 0) Session.ExtendedSelNoteIdx = -1;
    ShowVelocity(false, 25, 15);
    PanelNotes->repaint();
}

}  // namespace vlx
