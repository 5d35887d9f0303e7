// The panels and rows of the block editor: our own drawing of the skin's
// three panels, the type and part fields, and one row of name, slider and
// value per control, laid out for the type the controller shows.
#include "effects/ui/BlockEditorWindow.h"

#include "controls/ui/CustomTrackBar.h"
#include "effects/ui/EffectEditorLook.h"

#include <QAction>
#include <QLabel>

namespace vlx {

namespace {

constexpr int kNameX = 21, kNameW = 120;
constexpr int kFieldX = 148, kFieldH = 23;

using editorlook::kBottomHeight;
using editorlook::kField;
using editorlook::kPanelMiddle;
using editorlook::kPanelTop;
using editorlook::kRowPitch;
using editorlook::kSliderH;
using editorlook::kSliderW;
using editorlook::kSliderX;
using editorlook::kTopHeight;
using editorlook::kValueW;
using editorlook::kValueX;
using editorlook::kWidth;

void paint(QWidget* w, int rgb) { editorlook::Paint(w, rgb); }

QLabel* label(QWidget* parent, const QString& name, const QRect& r, Qt::Alignment align, const QString& text,
              int pixelSize = 12)
{
    return editorlook::Label(parent, name, r, align, text, pixelSize);
}

}  // namespace

int BlockEditorWindow::LongestTypeNameWidth(const QLabel& label) const
{
    const QFontMetrics fm = label.fontMetrics();
    int longest = fm.horizontalAdvance(label.text());
    if (const EffectCatalogueView* v = m_c->view())
        for (const int r : v->menuRows())
            if (const YamahaEffectType* t = v->row(r)) longest = std::max(longest, fm.horizontalAdvance(t->Name));
    return longest;
}

void BlockEditorWindow::buildPanels()
{
    buildTop(BlockEditorCaption(*m_c), m_c->canExport());

    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("Panel_Middle"));
    paint(m_middle, kPanelMiddle);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    paint(m_bottom, kPanelTop);

    // A Motif part insertion names its part on a line of its own above the
    // type and the preset; its part is no menu.
    const bool motifPart = m_c->motifInsertion();
    const bool parts = !motifPart && (m_c->part() >= 0 || m_c->block() == EffectBlockId::Variation ||
                                      m_c->block() == EffectBlockId::Insertion);
    const bool user = m_s.Slots && m_c->hasUserSlot();
    // The chorus and reverb editors' type field leaves room for "User Fx"
    // beside it (also where the model has no user slot); the variation and
    // insertion fields run to the window's edge.
    const bool wideField = m_c->block() == EffectBlockId::Variation || m_c->block() == EffectBlockId::Insertion;
    const int fieldW = m_b.FieldWidth > 0 ? m_b.FieldWidth : motifPart ? 168 : wideField ? 246 : 166;
    const int typeY = motifPart ? 20 : 0;
    const QRect typeCaption = m_b.NarrowCaptions ? QRect(25, typeY + 2, 115, 19) : QRect(kNameX, typeY + 2, kNameW, 19);
    m_typeCaption = label(m_middle, QStringLiteral("L_DSPType"), typeCaption, Qt::AlignRight, text("Effekt Typ", "Effect type"));
    if (m_b.TypeCaptionHand) m_typeCaption->setCursor(Qt::PointingHandCursor);
    m_typePanel = new QWidget(m_middle);
    m_typePanel->setObjectName(QStringLiteral("Panel_Effects"));
    m_typePanel->setGeometry(kFieldX, typeY, fieldW, kFieldH);
    m_typePanel->setCursor(Qt::PointingHandCursor);
    paint(m_typePanel, kField);
    m_typeName = label(m_typePanel, QStringLiteral("L_DSPName"), QRect(5, 2, fieldW - 10, 19), Qt::AlignLeft,
                       QStringLiteral("No Effect"));
    m_typeName->setCursor(Qt::PointingHandCursor);
    m_typePanel->installEventFilter(this);
    m_typeName->installEventFilter(this);
    // Every type's name shows whole: a field too narrow for the longest one
    // grows, up to the window's edge ("User Fx" moves along beside it).
    constexpr int kUserW = 65, kUserGap = 6, kEdge = 5;
    const int room = kWidth - kEdge - kFieldX - (user ? kUserGap + kUserW : 0);
    if (const int need = LongestTypeNameWidth(*m_typeName) + 10; need > fieldW) {
        const int w = std::min(need, room);
        m_typePanel->resize(w, kFieldH);
        m_typeName->resize(w - 10, m_typeName->height());
    }
    if (user) {
        const int userX = std::max(325, kFieldX + m_typePanel->width() + kUserGap);
        m_user = label(m_middle, QStringLiteral("L_User"), QRect(userX, 2, kUserW, 19), Qt::AlignHCenter,
                       QStringLiteral("User Fx"));
        m_user->setCursor(Qt::PointingHandCursor);
        m_user->installEventFilter(this);
    }
    if (motifPart) {
        m_partCaption = label(m_middle, QStringLiteral("LL_PartNumber"), QRect(kNameX, 0, kNameW, 19), Qt::AlignRight,
                              QStringLiteral("MIDI Kanal"));
        m_partName = label(m_middle, QStringLiteral("L_PartNumber"), QRect(153, 0, 220, 19), Qt::AlignLeft,
                           m_s.PartLabel.isEmpty() ? MotifInsertionPartLabel(m_c->dsp()) : m_s.PartLabel);
    }
    if (parts) {
        m_partCaption = label(m_middle, QStringLiteral("LL_PartNumber"),
                              m_b.NarrowCaptions ? QRect(25, 27, 115, 19) : QRect(kNameX, 27, kNameW, 19), Qt::AlignRight,
                              QStringLiteral("MIDI Kanal"));
        m_partPanel = new QWidget(m_middle);
        m_partPanel->setObjectName(QStringLiteral("Panel_PartNumber"));
        m_partPanel->setGeometry(kFieldX, 24, 246, kFieldH);
        m_partPanel->setCursor(m_b.PartFieldArrow ? Qt::ArrowCursor : Qt::PointingHandCursor);
        paint(m_partPanel, kField);
        m_partName = label(m_partPanel, QStringLiteral("L_PartNumber"), QRect(5, 2, 236, 19), Qt::AlignLeft,
                           QStringLiteral("Off"));
        m_partName->setCursor(Qt::PointingHandCursor);
        m_partPanel->installEventFilter(this);
        m_partName->installEventFilter(this);
    }
}

void BlockEditorWindow::buildRows()
{
    for (int n = 1; n <= m_c->lastControl(); ++n) {
        if (n > 16 && !m_c->hasFixedControl(n)) continue;
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString name = n <= 16 ? QStringLiteral("Parameter %1").arg(n) : m_c->fixedRow(n)->Name;
        QLabel* l = label(m_middle, QStringLiteral("L_Param") + nn, QRect(kNameX - 6, 0, kNameW + 6, 17),
                          Qt::AlignRight, name, 11);
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("blockRow", n);
        l->installEventFilter(this);
        QLabel* v = label(m_middle, QStringLiteral("L_Param%1Value").arg(nn), QRect(kValueX, 0, kValueW, 17),
                          Qt::AlignHCenter, QStringLiteral("0"), 11);
        v->setCursor(Qt::PointingHandCursor);
        v->setProperty("blockRow", n);
        v->setProperty("blockValue", true);
        v->installEventFilter(this);
        TCustomTrackBar* s =
            editorlook::RowSlider(m_middle, QStringLiteral("Parameter") + nn, QRect(kSliderX, 0, kSliderW, kSliderH), n);
        connect(s, &TCustomTrackBar::OnChange, this, [this, n](TCustomTrackBar* sl) {
            if (m_showing) return;
            m_c->SetValue(n, sl->Value());
            ShowController();
        });
        connect(s, &TSkinnedSlider::OnMouseWheel, this,
                [this, n](TSkinnedSlider*, Qt::KeyboardModifiers, int delta, bool*) { SliderWheel(n, delta); });
        // The insertion blocks and the Motif master effect: a press on a
        // slider makes its row the one the keys step, as a press on its name
        // does (the chorus, reverb and variation sliders leave it).
        if (m_c->block() == EffectBlockId::Insertion || m_c->block() == EffectBlockId::MasterEffect)
            connect(s, &TSkinnedSlider::OnMouseDown, this,
                    [this, n](TSkinnedSlider*, Qt::MouseButton, Qt::KeyboardModifiers, qreal, qreal) { NameLabelPressed(n); });
        m_names[size_t(n)] = l;
        m_values[size_t(n)] = v;
        m_sliders[size_t(n)] = s;
    }
}

void BlockEditorWindow::layoutRows()
{
    BlockEditorKeys k = keys();
    const bool parts = m_partPanel != nullptr;
    // The preset row takes the second line, as the part row does elsewhere;
    // a Motif part insertion has the part, type and preset lines above its rows.
    const int firstY = m_b.FirstRowY > 0 ? m_b.FirstRowY : m_c->motifInsertion() ? 81 : parts ? 63 : m_presetPanel ? 60 : 37;
    if (designed()) {
        layoutDesigned(firstY);
        return;
    }
    if (collapsed()) {
        // Only the type field (and the part field) stays: no row below it.
        for (int n = 1; n < kRows; ++n)
            for (QWidget* w : {static_cast<QWidget*>(m_names[size_t(n)]), static_cast<QWidget*>(m_values[size_t(n)]),
                               static_cast<QWidget*>(m_sliders[size_t(n)])})
                if (w) w->setVisible(false);
        const int middle = parts ? 2 * (kFieldH + 1) : kFieldH + 1;
        m_middle->setGeometry(0, kTopHeight, kWidth, middle);
        m_bottom->setGeometry(0, kTopHeight + middle, kWidth, kBottomHeight);
        setFixedSize(kWidth, kTopHeight + middle + kBottomHeight);
        return;
    }
    int r = 0;
    for (int n = 1; n <= 16; ++n) {
        const bool shown = !m_blank && k.shown(n);
        for (QWidget* w : {static_cast<QWidget*>(m_names[size_t(n)]), static_cast<QWidget*>(m_values[size_t(n)]),
                           static_cast<QWidget*>(m_sliders[size_t(n)])})
            w->setVisible(shown);
        if (!shown) continue;
        const int y = firstY + kRowPitch * r;
        m_names[size_t(n)]->move(m_names[size_t(n)]->x(), y);
        m_values[size_t(n)]->move(kValueX, y);
        m_sliders[size_t(n)]->move(kSliderX, y - 3);
        ++r;
    }
    // The fixed rows below the parameters, in groups of one kind (the
    // levels, the depths): each group 10 pixels below what stands above it.
    int row = r;
    int gap = 0;
    bool depthsShown = false;
    const BlockControlRow* previous = nullptr;
    for (const BlockControlRow& fixed : m_c->fixedRows().Rows) {
        const int n = fixed.N;
        const bool shown = k.shown(n);
        for (QWidget* w : {static_cast<QWidget*>(m_names[size_t(n)]), static_cast<QWidget*>(m_values[size_t(n)]),
                           static_cast<QWidget*>(m_sliders[size_t(n)])})
            w->setVisible(shown);
        if (!shown) continue;
        if (!previous || previous->K != fixed.K) gap += 10;
        previous = &fixed;
        depthsShown = depthsShown || fixed.depth();
        const int y = firstY + kRowPitch * row + gap;
        m_names[size_t(n)]->move(m_names[size_t(n)]->x(), y);
        m_values[size_t(n)]->move(kValueX, y);
        m_sliders[size_t(n)]->move(kSliderX, y - 3);
        ++row;
    }
    // A model may give its own height while the depth rows show.
    const int middle = depthsShown && m_b.HeightAll >= 0
                           ? kRowPitch * r + m_b.HeightAll
                           : BlockEditorPanelHeight(m_c->fixedRows(), r, depthsShown, row - r, firstY);
    m_middle->setGeometry(0, kTopHeight, kWidth, middle);
    m_bottom->setGeometry(0, kTopHeight + middle, kWidth, kBottomHeight);
    setFixedSize(kWidth, kTopHeight + middle + kBottomHeight);
}

bool BlockEditorWindow::designed() const { return m_b.DesignedRows && !m_blank && m_c->row() < 0; }

void BlockEditorWindow::layoutDesigned(int firstY)
{
    // The places the window was designed with: the second row its own
    // distance below the first, then 23 apart; the fixed rows 36 pixels
    // below the last parameter row. Each slider stands beside its own row.
    int y = firstY;
    for (int n = 1; n <= 16; ++n) {
        m_names[size_t(n)]->setText(QStringLiteral("Parameter %1").arg(n));
        m_values[size_t(n)]->setText(QStringLiteral("0"));
        m_names[size_t(n)]->move(m_names[size_t(n)]->x(), y);
        m_values[size_t(n)]->move(kValueX, y);
        m_sliders[size_t(n)]->move(kSliderX, y - 3);
        y += n == 1 ? m_b.DesignedSecondRow : kRowPitch;
    }
    y += 36 - kRowPitch;
    for (int n = 1; n < kRows; ++n) {
        if (!m_sliders[size_t(n)]) continue;
        const BlockControlRow* fixed = n > 16 ? m_c->fixedRow(n) : nullptr;
        const bool shown = n <= 16 || (fixed && !fixed->depth());
        for (QWidget* w : {static_cast<QWidget*>(m_names[size_t(n)]), static_cast<QWidget*>(m_values[size_t(n)]),
                           static_cast<QWidget*>(m_sliders[size_t(n)])})
            w->setVisible(shown);
        m_sliders[size_t(n)]->setMinValue(0);
        m_sliders[size_t(n)]->setMaxValue(127);
        if (!shown || n <= 16) continue;
        // The form was drawn with every fixed row at its middle value (a
        // chorus return reads "64" here though its default is 96).
        m_values[size_t(n)]->setText(BlockControlText(*fixed, 64, m_c->view(), u'.'));
        m_names[size_t(n)]->move(m_names[size_t(n)]->x(), y);
        m_values[size_t(n)]->move(kValueX, y);
        const bool sendPlaced = n == BlockController::kSend && m_b.DesignedSendSlider >= 0;
        m_sliders[size_t(n)]->move(kSliderX, sendPlaced ? m_b.DesignedSendSlider : y - 3);
        y += kRowPitch;
    }
    const int middle = m_b.DesignedMiddle > 0 ? m_b.DesignedMiddle : y - kRowPitch + 22;
    m_middle->setGeometry(0, kTopHeight, kWidth, middle);
    m_bottom->setGeometry(0, kTopHeight + middle, kWidth, kBottomHeight);
    setFixedSize(kWidth, m_b.DesignedClient > 0 ? m_b.DesignedClient : kTopHeight + middle + kBottomHeight);
}

void BlockEditorWindow::showValues()
{
    if (designed()) {
        // No type yet: a parameter slider that was moved reads its plain
        // number (it stores nothing); the pan and return rows need no type,
        // so they read what they store once moved. Untouched rows keep
        // their designed texts.
        for (int n = 1; n < kRows; ++n) {
            TCustomTrackBar* s = m_sliders[size_t(n)];
            if (!s || s->isHidden()) continue;
            if (n <= 16) {
                if (s->Value() != EffectControlState::kUnset) m_values[size_t(n)]->setText(QString::number(s->Value()));
                continue;
            }
            const EffectControlState& c = m_c->control(n);
            if (c.Value == EffectControlState::kUnset) continue;
            s->setValue(c.Value);
            m_values[size_t(n)]->setText(c.Text);
        }
        return;
    }
    for (int n = 1; n < kRows; ++n) {
        TCustomTrackBar* s = m_sliders[size_t(n)];
        if (!s) continue;
        const EffectControlState& c = m_c->control(n);
        if (n <= 16) {
            const YamahaEffectType* t = m_c->view() ? m_c->view()->row(m_c->row()) : nullptr;
            if (t && t->Params[size_t(n - 1)].used()) m_names[size_t(n)]->setText(t->Params[size_t(n - 1)].Name);
        }
        editorlook::ShowRowSlider(s, c.Min, c.Max, c.Value);
        m_values[size_t(n)]->setText(c.Value == EffectControlState::kUnset ? QStringLiteral("-----") : c.Text);
    }
}

void BlockEditorWindow::ShowController()
{
    if (m_showing) return;
    m_showing = true;
    const QString thru = m_blank ? m_c->throughCaption() : QString();
    const QString name = !thru.isEmpty() ? thru : m_c->typeText();
    m_typeName->setText(name.isEmpty() ? QStringLiteral("No Effect") : name);
    m_typeName->setToolTip(m_typeName->text());
    if (m_c->motifInsertion()) {
        // The part line keeps what the set-up and the patch names wrote.
    } else if (m_partName && m_blank) {
        m_partName->setText(QStringLiteral("Off"));
    } else if (m_partName && !m_c->givenLabel().isEmpty()) {
        // A sound browser named the block.
        m_partName->setText(m_c->givenLabel());
    } else if (m_partName && m_c->part() >= 0) {
        const int p = m_c->part();
        // A strip's part keeps the text the main window gave its menu item.
        QAction* item = p < 16 ? m_partItems[size_t(p)] : nullptr;
        const bool named = item && item->text() != QStringLiteral("Ch %1").arg(p + 1);
        m_partName->setText(named ? item->text() : m_c->partText());
    }
    layoutRows();
    showValues();
    showPresets();
    markEffectMenu();
    markPartMenu();
    m_showing = false;
}

}  // namespace vlx
