// The preset row of the block editor (the Motif XF and XS chorus and
// reverb): "Presets" below the type, its field and the menu of the shown
// type's named places; and the Ctrl and Shift steps of the Up and Down keys
// as editors.txt gives them to each editor.
#include "effects/ui/BlockEditorWindow.h"

#include "effects/ui/EffectEditorLook.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vlx {

void BlockEditorWindow::buildPresetRow()
{
    if (!m_c->hasPresets()) return;
    // A Motif part insertion has its part line above the type.
    const int y = m_c->motifInsertion() ? 43 : 24;
    m_presetCaption = editorlook::Label(m_middle, QStringLiteral("L_Presets"), QRect(21, y + 2, 120, 19), Qt::AlignRight,
                                        QStringLiteral("Presets"));
    m_presetPanel = new QWidget(m_middle);
    m_presetPanel->setObjectName(QStringLiteral("Panel_Presets"));
    m_presetPanel->setGeometry(148, y, m_b.FieldWidth > 0 ? m_b.FieldWidth : m_c->motifInsertion() ? 168 : 166, 23);
    m_presetPanel->setCursor(Qt::PointingHandCursor);
    editorlook::Paint(m_presetPanel, editorlook::kField);
    m_presetName = editorlook::Label(m_presetPanel, QStringLiteral("L_Preset"), QRect(5, 2, 156, 19), Qt::AlignLeft,
                                     QStringLiteral("-"));
    m_presetName->setCursor(Qt::PointingHandCursor);
    m_presetPanel->installEventFilter(this);
    m_presetName->installEventFilter(this);
    m_presetMenu = new QMenu(this);
    m_presetMenu->setObjectName(QStringLiteral("PM_Presets"));
}

void BlockEditorWindow::showPresets()
{
    if (!m_presetPanel) return;
    // A Motif insertion without rows ("Thru") shows its type line alone.
    const bool shown = designed() || (m_c->row() >= 0 && m_c->fixedRowsShown() && !m_blank &&
                                      (!m_c->motifInsertion() || m_c->shownRows() > 0));
    m_presetCaption->setVisible(shown);
    m_presetPanel->setVisible(shown);
    m_presetName->setText(designed() ? QStringLiteral("Basic") : m_c->presetName());
    // The menu offers the shown type's named places, in place order.
    const EffectCatalogueView* v = m_c->view();
    std::vector<std::pair<int, QString>> places;
    for (int p = 0; v && p < v->presetCount(m_c->row()); ++p)
        if (const EffectPreset* preset = v->preset(m_c->row(), p)) places.emplace_back(p, preset->Name);
    bool same = places.size() == m_presetItems.size();
    for (size_t i = 0; same && i < places.size(); ++i)
        same = m_presetItems[i]->data().toInt() == places[i].first && m_presetItems[i]->text() == places[i].second;
    if (!same) {
        m_presetMenu->clear();
        m_presetItems.clear();
        for (const auto& [place, name] : places) {
            QAction* a = m_presetMenu->addAction(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")));
            a->setCheckable(!m_b.NoPresetMarks);
            a->setData(place);
            const int p = place;
            connect(a, &QAction::triggered, this, [this, p] { ChoosePreset(p); });
            m_presetItems.push_back(a);
        }
    }
    for (QAction* a : m_presetItems) a->setChecked(a->data().toInt() == m_c->preset());
}

void BlockEditorWindow::Panel_PresetsClick()
{
    if (!m_presetMenu || !m_presetPanel->isVisible()) return;
    m_presetMenu->popup(m_presetPanel->mapToGlobal(QPoint(4, m_presetPanel->height())));
}

void BlockEditorWindow::ChoosePreset(int place)
{
    m_blank = false;
    m_c->ChoosePreset(place);
    ShowController();
}

bool BlockEditorWindow::steppedByModifier(int delta, bool ctrl, bool shift)
{
    BlockEditorKeys k = keys();
    if (ctrl) {
        if (!m_b.TypeSteps || (m_b.TypeDownOnly && delta < 0)) return false;
        k.StepType(delta, m_b.UsableSteps);
        return true;
    }
    if (shift && m_b.PresetKeys >= 0) {
        if (m_b.PresetDownOnly && delta < 0) return false;
        k.StepPreset(delta, m_b.PresetKeys);
        return true;
    }
    return false;
}

}  // namespace vlx
