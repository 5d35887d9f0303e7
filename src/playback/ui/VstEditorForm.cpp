/*
 * Holds one plug-in's editor in a window. embed() either hands the native window to the plug-in
 * and keeps it alive with an idle timer, or builds one slider per parameter that writes straight
 * into the plug-in. The window uses the plug-in through a plain pointer up to its own destructor,
 * so it has to be destroyed before the plug-in.
 */
#include "playback/ui/VstEditorForm.h"

#include "platform/vst/VstPlugin.h"
#include "playback/vst/VstSlotControls.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QSlider>
#include <QTimer>

namespace vlx {

TVSTVAForm::TVSTVAForm(VstPlugin* plugin, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_plugin(plugin)
{
    setObjectName(QStringLiteral("VSTVAForm"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("VST Plug-in") : caption);
    resize(480, 60);
}

// Closes only an editor that embed() really opened; with the parameter panel m_native stays false.
TVSTVAForm::~TVSTVAForm()
{
    if (m_native && m_plugin) m_plugin->closeEditor();
}

bool TVSTVAForm::embed()
{
    if (!m_plugin) return false;
    // A plug-in's own editor needs a real X11 window to draw into.
    if (m_plugin->hasEditor() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_plugin->queryEditorSize();
        const VstEditorBox box = VstEditorSize(Effect, m_plugin->uniqueID(), m_plugin->editorWidth(), m_plugin->editorHeight());
        if (box.fixed) setClientSize(box.width, box.height);
        else resize(box.width, box.height);
        // The plug-in draws into the window that winId() names, so the widget needs a native
        // window of its own before openEditor.
        setAttribute(Qt::WA_NativeWindow);
        if (!m_plugin->openEditor(uintptr_t(winId()))) return false;
        m_native = true;
        // Some plug-ins know their size only once the editor is open.
        const VstEditorBox open = VstEditorSize(Effect, m_plugin->uniqueID(), m_plugin->editorWidth(), m_plugin->editorHeight());
        if (open.fixed) setClientSize(open.width, open.height);
        m_idle = new QTimer(this);
        // The timer is a child of the window and stops with it, so idle() is not called after the
        // form is gone.
        connect(m_idle, &QTimer::timeout, this, [this] { m_plugin->idle(); });
        m_idle->start(30);
        return true;
    }
    buildParameterPanel();
    return true;
}

void TVSTVAForm::setClientSize(int width, int height)
{
    // Sizes of zero or less are ignored and the window keeps the size it has.
    if (width <= 0 || height <= 0) return;
    setFixedSize(width, height);
}

void TVSTVAForm::buildParameterPanel()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    const int n = m_plugin->paramCount();
    for (int i = 0; i < n; ++i) {
        QString name = m_plugin->paramName(i);
        if (name.isEmpty()) name = QStringLiteral("%1").arg(i + 1);
        auto* label = new QLabel(name, this);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 1000);
        slider->setMinimumWidth(240);
        // Parameters run from 0 to 1 and the slider from 0 to 1000, rounded: 0.25 becomes 250. The
        // value is set before valueChanged is connected, so building the panel writes nothing back
        // to the plug-in.
        slider->setValue(int(m_plugin->param(i) * 1000.f + 0.5f));
        auto* value = new QLabel(this);
        value->setMinimumWidth(90);
        grid->addWidget(label, i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(value, i, 2);
        connect(slider, &QSlider::valueChanged, this, [this, i](int v) {
            m_plugin->setParam(i, float(v) / 1000.f);
            // Every row is read again, since one parameter may alter how another is displayed.
            refreshValues();
        });
        m_sliders.push_back(slider);
        m_values.push_back(value);
    }
    if (n == 0) grid->addWidget(new QLabel(QStringLiteral("-"), this), 0, 0);
    refreshValues();
    adjustSize();
    setFixedSize(std::max(480, sizeHint().width()), std::max(60, sizeHint().height()));
}

void TVSTVAForm::refreshValues()
{
    for (size_t i = 0; i < m_values.size(); ++i) m_values[i]->setText(m_plugin->paramDisplay(int(i)));
}

}  // namespace vlx
