#pragma once
// The window that holds one plug-in's editor. A plug-in with an editor of
// its own draws into the window's native X11 window; one without gets a
// plain panel of its parameters (a slider and the shown value each).
#include <QWidget>

#include <vector>

class QLabel;
class QSlider;
class QTimer;

namespace vlx {

class VstPlugin;

class TVSTVAForm : public QWidget {
    Q_OBJECT
public:
    TVSTVAForm(VstPlugin* plugin, const QString& caption, QWidget* parent = nullptr);
    ~TVSTVAForm() override;

    // Opens the plug-in's own editor or builds the parameter panel; false
    // when the plug-in's editor refused to open.
    bool embed();
    bool hasNativeEditor() const { return m_native; }
    bool Effect = false;  // the editor of an effect (set before embed)
    // A size the plug-in asked for (the resize timer applies it).
    void setClientSize(int width, int height);

private:
    void buildParameterPanel();
    void refreshValues();

    VstPlugin* m_plugin;
    bool m_native = false;
    QTimer* m_idle = nullptr;
    std::vector<QSlider*> m_sliders;
    std::vector<QLabel*> m_values;
};

}  // namespace vlx
