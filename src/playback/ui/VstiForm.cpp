/*
 * Runs the window in which VST instruments and effects are chosen, switched on and adjusted. While
 * the engine is off, a row's right-hand button picks or removes a file; while it is on, the button
 * opens the latency slider or sets the bypass. Btn_VSTiEnabledClick switches between the two: it
 * loads through StartEngine, then ShowLoaded updates the rows and rebuilds the routes, while the
 * EmbedEditor hook creates editors. Rows count from 1, with effects as 11 and 12 where both kinds
 * share a method; table records count from 0 and name their row in Slot.
 */
#include "playback/ui/VstiForm.h"

#include "controls/FormPlace.h"
#include "controls/ui/FormPlaceWindow.h"
#include "core/Lang.h"
#include "playback/MidiPlayer.h"
#include "playback/Routes.h"
#include "playback/ui/VstEditorForm.h"
#include "playback/vst/VstSetFiles.h"
#include "playback/vst/VstSlotControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <tuple>

namespace vlx {

namespace {

// A push button that tells which mouse button pressed it. The row's work is
// done on the press; when the button shows a state (latency, bypass), that
// work sets it, and the release leaves it as it is.
class RowButton : public QPushButton {
public:
    // `pressed` may be empty: the editor buttons pass nullptr and use the ordinary clicked signal
    // instead.
    RowButton(const QString& text, QWidget* parent, std::function<void(bool right)> pressed)
        : QPushButton(text, parent), m_pressed(std::move(pressed))
    {
        setFixedSize(26, 22);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QPushButton::mousePressEvent(e);
        // Reports the press of any mouse button; all but the right one count as left.
        if (m_pressed) m_pressed(e->button() == Qt::RightButton);
    }
    void nextCheckState() override {}

private:
    std::function<void(bool)> m_pressed;
};

QLabel* link(const QString& text, QWidget* parent, std::function<void()> clicked)
{
    auto* l = new QLabel(text, parent);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel { color: #1d5fb0; text-decoration: underline; }"
                                    "QLabel:disabled { color: #8a8a8a; }"));
    struct Filter : QObject {
        std::function<void()> f;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // An event filter sees the event before the widget does, so a disabled link has to be
            // refused here. Returning false lets the label handle the event as usual.
            if (e->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(o)->isEnabled()) f();
            return false;
        }
    };
    auto* filter = new Filter;
    filter->f = std::move(clicked);
    // As the label's child the filter is deleted together with it.
    filter->setParent(l);
    l->installEventFilter(filter);
    return l;
}

// The audio outputs of this run. Windows under test (VELMORA_PLAYER_PORTS
// "none") play into nothing of the system: they see only the stand-in
// outputs VELMORA_AUDIO_OUTPUTS names, ";" between them, none when it is
// empty. A stand-in has no device of the audio layer and never opens.
std::vector<TAudioDevice> UsableAudioOutputs()
{
    if (qEnvironmentVariable("VELMORA_PLAYER_PORTS") != QLatin1String("none")) return EnumerateAudioOutputs();
    std::vector<TAudioDevice> out;
    for (const QString& name : qEnvironmentVariable("VELMORA_AUDIO_OUTPUTS").split(u';', Qt::SkipEmptyParts)) {
        TAudioDevice d;
        d.Name = d.SystemName = name;
        out.push_back(d);
    }
    return out;
}

}  // namespace

VstSettingsIO TVSTiForm::io() { return m_env.io; }

TVSTiForm::TVSTiForm(VstiWindowContext context, QWidget* mainWindow)
    : TVSTiForm(std::move(context), *new VstHost, mainWindow)
{
    // Only this constructor fills m_ownHost, and that tells the destructor to switch the host off.
    // The delegated constructor has already filled AudioOutDeviceList, which the next test needs.
    m_ownHost.reset(&host);
    // Nothing to play on: VST instruments stay off for this run (the stored
    // switch is kept), and every start says so, whether they were on or not.
    if (AudioOutDeviceList.empty()) {
        m_env.VSTiEnabled = false;
        // Runs from the event loop and not inside the constructor, so that ShowMessage can be set
        // by then.
        QTimer::singleShot(0, this, [this] {
            if (ShowMessage)
                ShowMessage(QStringLiteral("There is no audio interface in your computer!\rTherefor no audio playback posible!"));
        });
    }
    bool anyFile = false;
    for (const QString& f : settings.VSTiFileName) anyFile |= !f.isEmpty() && QFileInfo(f).isFile();
    // Loading at the start needs the stored switch, at least one instrument file that exists and a
    // chosen output. Otherwise m_startUpPending is not set here and StartUpLoadEnded does not
    // follow.
    if (m_env.VSTiEnabled && anyFile && AudioOutDeviceIndex >= 0) {
        m_startUpPending = true;
        QTimer::singleShot(200, this, [this] {
            // The instruments may have been switched on by hand within the 200 ms; the click
            // handler toggles, so calling it then would switch them off again.
            if (!host.VSTiLoaded) {
                m_startUpLoad = true;
                Btn_VSTiEnabledClick();
                m_startUpLoad = false;
            }
            m_startUpPending = false;
            emit StartUpLoadEnded();
        });
    }
}

// Builds the window on a host it does not own: m_ownHost stays empty, and the destructor leaves
// that engine on. The settings are read before the controls are built, because check boxes, file
// rows and the output list take their values from them, and SetOnLook needs the controls to exist.
TVSTiForm::TVSTiForm(VstiWindowContext context, VstHost& vstHost, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_env(std::move(context)),
      ctx(m_env.playback), host(vstHost)
{
    setObjectName(QStringLiteral("VSTiForm"));
    setFixedSize(420, 460);
    // The engine is started through this function object, so it can be replaced without touching
    // the click handler.
    StartEngine = [this](const TAudioDevice& device, bool german, VstHost::LoadReport* report) {
        return host.SwitchOn(device, german, report);
    };
    settings = ReadVstSettings(io());
    host.VSTiFileName = settings.VSTiFileName;
    host.VSTFileName = settings.VSTFileName;
    host.table.IgnoreRolandSCVAChunk = settings.IgnoreRolandSCVAChunk;
    // Editors open where they were left; an effect settings file may move them.
    for (size_t i = 0; i < 5; ++i) {
        host.table.VSTiArray[i].fLeft = settings.VSTiEditorLeft[i];
        host.table.VSTiArray[i].fTop = settings.VSTiEditorTop[i];
    }
    for (size_t k = 0; k < 2; ++k) {
        host.table.VSTArray[k].fLeft = settings.VSTEditorLeft[k];
        host.table.VSTArray[k].fTop = settings.VSTEditorTop[k];
    }
    buildControls();
    applyLanguage();
    SetOnLook(host.VSTiLoaded);
    fillDevices();
    placeWindow(mainWindow);

    // Collects the sizes plug-ins ask for. Each request starts the single-shot timer anew, so a
    // burst of requests within 83 ms ends in one resize with the last size.
    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(83);
    connect(m_resizeTimer, &QTimer::timeout, this, [this] {
        // Taking the index and leaving -1 makes each request count once. Codes 0..4 are instrument
        // records and 10..11 effect records, so 11 reaches VSTEditor[1]. The editor may have
        // closed meanwhile, which gives a null pointer and no resize.
        const int i = m_resizeIndex.exchange(-1);
        TVSTVAForm* f = i >= 0 && i < 5 ? VSTiEditor[size_t(i)].get()
                        : i >= 10 && i < 12 ? VSTEditor[size_t(i - 10)].get() : nullptr;
        if (f) f->setClientSize(m_resizeWidth, m_resizeHeight);
    });
    if (ctx.Player) host.AttachToPlayer(*ctx.Player);
    // These two hooks capture this window, so the destructor clears them before the host can
    // outlive it.
    host.EmbedEditor = [this](bool effect, int index) { return makeEditor(effect, index); };
    host.CloseEditors = [this] {
        for (auto& e : VSTiEditor) e.reset();
        for (auto& e : VSTEditor) e.reset();
    };

    m_deviceWatch = new QTimer(this);
    m_deviceWatch->setInterval(250);
    connect(m_deviceWatch, &QTimer::timeout, this, [this] {
        // m_audioLost latches the loss: the signal is sent once and not on every 250 ms tick,
        // until RestoreLostAudio succeeds or a new start clears it.
        if (m_audioLost || !host.AudioDeviceLost()) return;
        m_audioLost = true;
        emit AudioDeviceLost(m_engineDevice.Name);
    });
    m_deviceWatch->start();
}

QString TVSTiForm::AudioDeviceName() const { return host.VSTiLoaded ? m_engineDevice.Name : QString(); }

bool TVSTiForm::AudioOnJack() const { return host.VSTiLoaded && host.engine.AudioPlaying && AudioDeviceOnJack(m_engineDevice); }

// Returns an empty text when nothing was lost or the output is back, otherwise the message for the
// user. After a failure m_audioLost stays set, so a later call tries again.
QString TVSTiForm::RestoreLostAudio()
{
    // Instruments switched off since the loss need no audio output.
    if (!host.VSTiLoaded) m_audioLost = false;
    if (!m_audioLost && !host.AudioDeviceLost()) return {};
    // The layer numbers its devices afresh once the server is back.
    std::vector<TAudioDevice> devices = AudioOutDeviceList;
    if (qEnvironmentVariable("VELMORA_PLAYER_PORTS") != QLatin1String("none")) devices = EnumerateAudioOutputs();
    QString error;
    // The output is found by its name, because an index or device record from before the loss may
    // no longer fit. It is the device the engine was started on, not the one selected in the list.
    const auto it = std::find_if(devices.begin(), devices.end(),
                                 [this](const TAudioDevice& d) { return d.Name == m_engineDevice.Name; });
    if (it != devices.end() && host.RestartAudioDevice(*it, &error)) {
        m_engineDevice = *it;
        m_audioLost = false;
        return {};
    }
    const bool g = ctx.german();
    const QString name = u'"' + m_engineDevice.Name + u'"';
    return tr2(g, QStringLiteral("Der Audio-Ausgang %1 der VST-Instrumente kommt nicht wieder").arg(name),
               QStringLiteral("The audio output %1 of the VST instruments could not come back").arg(name)) +
           (error.isEmpty() ? tr2(g, QStringLiteral(": nicht gefunden."), QStringLiteral(": not found."))
                            : QStringLiteral(": ") + error + u'.');
}

void TVSTiForm::placeWindow(QWidget* mainWindow)
{
    // The stored place, else centred on the main window (on the screen without one).
    FormPlace place;
    place.Left = settings.VSTiFormLeft;
    place.Top = settings.VSTiFormTop;
    QRect reference = mainWindow ? mainWindow->frameGeometry() : QRect();
    if (reference.isEmpty())
        if (const QScreen* screen = QGuiApplication::primaryScreen()) reference = screen->availableGeometry();
    move(FormOpenPosition(place, size(), reference));
}

bool TVSTiForm::eventFilter(QObject* watched, QEvent* event)
{
    // The latency slider's wheel: one step per turn, a turn away from the
    // user lowers the latency; nothing while no song is loaded.
    if (watched == TB_Latency && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (ctx.song.MidiFileLoaded)
            TB_Latency->setValue(LatencyWheelValue(TB_Latency->value(), TB_Latency->minimum(), TB_Latency->maximum(), delta));
        // Consuming the event keeps the slider's own wheel handling out, which would otherwise
        // move it a second time, or move it without a song.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TVSTiForm::~TVSTiForm()
{
    // The corner of each editor's frame, where the next start puts it again.
    for (int i = 0; i < 5; ++i)
        if (VSTiEditor[size_t(i)]) {
            // Only editors that exist give a new place; for the others the settings keep what was
            // read at the start.
            const QPoint at = StoredFrameCorner(*VSTiEditor[size_t(i)]);
            settings.VSTiEditorLeft[size_t(i)] = at.x();
            settings.VSTiEditorTop[size_t(i)] = at.y();
        }
    for (int k = 0; k < 2; ++k)
        if (VSTEditor[size_t(k)]) {
            const QPoint at = StoredFrameCorner(*VSTEditor[size_t(k)]);
            settings.VSTEditorLeft[size_t(k)] = at.x();
            settings.VSTEditorTop[size_t(k)] = at.y();
        }
    // The places were read from the living windows above, so this has to come before the editors
    // are destroyed.
    WriteVstEditorPlaces(io(), settings, host.table.VSTiArrayElm, host.table.VSTArrayElm);
    // The editors close before their plug-ins go.
    host.EmbedEditor = nullptr;
    // With both hooks empty, a host that lives on cannot call into the destroyed window.
    host.CloseEditors = nullptr;
    for (auto& e : VSTiEditor) e.reset();
    for (auto& e : VSTEditor) e.reset();
    host.DetachFromPlayer();  // the player may be gone already
    // The editors are gone by now, as their destructors still call into the plug-ins. A host
    // passed in from outside is left as it is.
    if (m_ownHost) m_ownHost->SwitchOff();
}

void TVSTiForm::buildControls()
{
    L_FormName = new QLabel(this);
    L_FormName->setGeometry(20, 4, 380, 40);
    QFont big = L_FormName->font();
    big.setPointSize(24);
    L_FormName->setFont(big);

    Btn_VSTiEnabled = new QPushButton(this);
    Btn_VSTiEnabled->setCheckable(true);
    Btn_VSTiEnabled->setGeometry(30, 50, 44, 22);
    connect(Btn_VSTiEnabled, &QPushButton::clicked, this, [this] { Btn_VSTiEnabledClick(); });
    L_VSTiEnabled = new QLabel(this);
    L_VSTiEnabled->setGeometry(84, 50, 300, 22);

    const int top = 90;
    // Rows 1 to 5 are instruments, 6 and 7 the effects 1 and 2, set off by 10 pixels: n = 5 stands
    // at y = 210, n = 6 at 90 + 150 + 10 = 250.
    for (int n = 1; n <= 7; ++n) {
        const bool fx = n > 5;
        const int row = fx ? n - 5 : n;
        const int y = top + (n - 1) * 30 + (fx ? 10 : 0);
        auto* editorBtn = new RowButton(QStringLiteral("E"), this, nullptr);
        editorBtn->move(30, y);
        // Effects are passed as 11 and 12, which is how ToggleEditor tells them from instruments.
        connect(editorBtn, &QPushButton::clicked, this, [this, fx, row] { ToggleEditor(fx ? 10 + row : row); });
        auto* label = new QLabel(this);
        label->setGeometry(65, y, 290, 22);
        auto* edit = new QLineEdit(this);
        // The file field covers the same place as the label; SetOnLook shows one of the two at a
        // time.
        edit->setGeometry(65, y, 290, 22);
        edit->setReadOnly(true);
        // Works on the press, because clicked comes for the left button alone and the right one
        // has a meaning here: it removes the row's file while the engine is off.
        auto* right = new RowButton(fx ? QStringLiteral("B") : QStringLiteral("L"), this, [this, fx, row](bool r) {
            if (fx) BypassButton(row, r);
            else LatencyButton(row, r);
        });
        right->move(363, y);
        if (fx) {
            Btn_VSTShowEditor[size_t(row - 1)] = editorBtn;
            L_VSTFileName[size_t(row - 1)] = label;
            E_VSTFileName[size_t(row - 1)] = edit;
            Btn_VSTBypass[size_t(row - 1)] = right;
            right->setCheckable(true);
        } else {
            Btn_VSTiShowEditor[size_t(row - 1)] = editorBtn;
            L_VSTiFileName[size_t(row - 1)] = label;
            E_VSTiFileName[size_t(row - 1)] = edit;
            Btn_VSTiLatency[size_t(row - 1)] = right;
            right->setCheckable(true);
        }
    }
    L_Latency = new QLabel(QStringLiteral("34"), this);
    L_Latency->hide();
    TB_Latency = new QSlider(Qt::Horizontal, this);
    TB_Latency->setFixedWidth(120);
    TB_Latency->hide();
    // valueChanged also comes when the program moves the slider. LatencyButton therefore sets
    // m_latencyRoute to -1 around its own changes.
    connect(TB_Latency, &QSlider::valueChanged, this, [this](int v) { latencyChanged(v); });
    TB_Latency->installEventFilter(this);

    L_LoadVSTiSet = link(QString(), this, [this] { L_LoadVSTiSetClick(); });
    L_LoadVSTiSet->setGeometry(30, 330, 170, 20);
    L_SaveVSTiSet = link(QString(), this, [this] { L_SaveVSTiSetClick(); });
    L_SaveVSTiSet->setGeometry(220, 330, 170, 20);
    CB_VSTiShowEditorOnStart = new QCheckBox(this);
    CB_VSTiShowEditorOnStart->setGeometry(30, 358, 380, 22);
    // Set before the connection below, so showing the stored value does not write it back.
    CB_VSTiShowEditorOnStart->setChecked(settings.VSTiShowEditorOnStart);
    connect(CB_VSTiShowEditorOnStart, &QCheckBox::toggled, this, [this](bool on) {
        settings.VSTiShowEditorOnStart = on;
        io().WriteBool(QStringLiteral("x64_VSTiShowEditorOnStart"), on);
    });
    CB_AutoSaveVSTiSet = new QCheckBox(this);
    CB_AutoSaveVSTiSet->setGeometry(30, 382, 380, 22);
    CB_AutoSaveVSTiSet->setChecked(settings.AutoSaveVSTiSet);
    connect(CB_AutoSaveVSTiSet, &QCheckBox::toggled, this, [this](bool on) {
        settings.AutoSaveVSTiSet = on;
        io().WriteBool(QStringLiteral("x64_AutoSaveVSTiSet"), on);
    });
    L_AudioDevice = new QLabel(this);
    L_AudioDevice->setGeometry(30, 418, 60, 22);
    CB_AudioDevices = new QComboBox(this);
    CB_AudioDevices->setGeometry(95, 416, 295, 26);
    CB_AudioDevices->setPlaceholderText(QStringLiteral("-"));
}

void TVSTiForm::applyLanguage()
{
    const bool g = ctx.german();
    setWindowTitle(QStringLiteral("VST Instruments"));
    L_FormName->setText(tr2(g, QStringLiteral("VST Instrumente"), QStringLiteral("VST instruments")));
    L_VSTiEnabled->setText(tr2(g, QStringLiteral("VST Instrumente verwenden"), QStringLiteral("use VST instruments")));
    L_LoadVSTiSet->setText(tr2(g, QStringLiteral("VSTi Set laden"), QStringLiteral("load VSTi set")));
    L_SaveVSTiSet->setText(tr2(g, QStringLiteral("VSTi Set speichern"), QStringLiteral("save VSTi set")));
    CB_VSTiShowEditorOnStart->setText(tr2(g, QStringLiteral("Editoren beim Start des Velmora immer zeigen"),
                                          QStringLiteral("show all editors when Velmora starts")));
    CB_AutoSaveVSTiSet->setText(
        tr2(g, QStringLiteral("VSTi Set mit Midifiles speichern"), QStringLiteral("save VSTi set with Midifile")));
    L_AudioDevice->setText(tr2(g, QStringLiteral("Audio"), QStringLiteral("Device")));
    for (auto* b : Btn_VSTiShowEditor) b->setToolTip(tr2(g, QStringLiteral("Editor zeigen"), QStringLiteral("show Editor")));
}

// Switches every row between file choice (off) and operation (on). It does not start or stop
// anything, and it writes default texts that ShowLoaded or the click handler replaces afterwards.
void TVSTiForm::SetOnLook(bool on)
{
    const bool g = ctx.german();
    Btn_VSTiEnabled->setChecked(on);
    Btn_VSTiEnabled->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    for (int i = 0; i < 5; ++i) {
        Btn_VSTiLatency[size_t(i)]->setText(on ? QStringLiteral("L") : QStringLiteral("...."));
        Btn_VSTiLatency[size_t(i)]->setToolTip(on ? tr2(g, QStringLiteral("Latenz"), QStringLiteral("Latency"))
                                                  : tr2(g, QStringLiteral("VSTi suchen / VSTi entfernen"),
                                                        QStringLiteral("Search for VSTi / Remove VSTi")));
        Btn_VSTiShowEditor[size_t(i)]->setVisible(on);
        E_VSTiFileName[size_t(i)]->setVisible(!on);
        L_VSTiFileName[size_t(i)]->setVisible(on);
        E_VSTiFileName[size_t(i)]->setText(settings.VSTiFileName[size_t(i)]);
        // Only the off state gets a default here; while on, the label's text comes from the load
        // report.
        if (!on) L_VSTiFileName[size_t(i)]->setText(QStringLiteral("%1. VSTi").arg(i + 1));
    }
    for (int k = 0; k < 2; ++k) {
        Btn_VSTBypass[size_t(k)]->setText(on ? QStringLiteral("B") : QStringLiteral("...."));
        Btn_VSTBypass[size_t(k)]->setToolTip(on ? QStringLiteral("Bypass")
                                                : tr2(g, QStringLiteral("VST suchen / VST entfernen"),
                                                      QStringLiteral("Search for VST / Remove VST")));
        Btn_VSTShowEditor[size_t(k)]->setVisible(on);
        E_VSTFileName[size_t(k)]->setVisible(!on);
        L_VSTFileName[size_t(k)]->setVisible(on);
        E_VSTFileName[size_t(k)]->setText(settings.VSTFileName[size_t(k)]);
    }
    // ShowLoaded disables the buttons of rows without a plug-in. Once the engine is off these
    // buttons choose files, so an empty row needs its button back.
    if (!on) {
        for (auto* b : Btn_VSTiLatency) b->setEnabled(true);
        for (auto* b : Btn_VSTBypass) b->setEnabled(true);
    }
    // The slider belongs to one row of a loaded engine, so it must not survive a change of state;
    // this also gives the row's name its full width again.
    hideLatency();
    L_LoadVSTiSet->setEnabled(on);
    L_SaveVSTiSet->setEnabled(on);
}

void TVSTiForm::fillDevices()
{
    AudioOutDeviceList = UsableAudioOutputs();
    AudioOutDeviceIndex = ChooseAudioDevice(AudioOutDeviceList, settings.AudioOutDeviceName);
    CB_AudioDevices->clear();
    for (const auto& d : AudioOutDeviceList) CB_AudioDevices->addItem(d.Name);
    // The index is set before the connection, so the choice made here is neither stored nor taken
    // as a wish to restart. Because it connects, this method is meant to run once per window.
    CB_AudioDevices->setCurrentIndex(AudioOutDeviceIndex);
    connect(CB_AudioDevices, &QComboBox::currentIndexChanged, this, [this](int i) { audioDeviceChosen(i); });
}

// Stores the chosen output in any case. With the engine off that is all, and the next switching on
// uses it.
void TVSTiForm::audioDeviceChosen(int i)
{
    // The box reports -1 when nothing is selected.
    if (i < 0 || i >= int(AudioOutDeviceList.size())) return;
    AudioOutDeviceIndex = i;
    settings.AudioOutDeviceName = AudioOutDeviceList[size_t(i)].Name;
    io().WriteStr(QStringLiteral("x64_VSTiAudioDeviceName"), settings.AudioOutDeviceName);
    if (!host.VSTiLoaded) return;
    // Restart on the new output; the editors that were open open again.
    std::array<int, 5> instrumentSlot{};
    // The row numbers of visible editors; 0 stands for none, which no row uses, as rows count from
    // 1. They are noted before the restart because switching off destroys the editors.
    std::array<int, 2> effectSlot{};
    for (int r = 0; r < 5; ++r)
        instrumentSlot[size_t(r)] = VSTiEditor[size_t(r)] && VSTiEditor[size_t(r)]->isVisible()
                                        ? host.table.VSTiArray[size_t(r)].Slot : 0;
    for (int r = 0; r < 2; ++r)
        effectSlot[size_t(r)] = VSTEditor[size_t(r)] && VSTEditor[size_t(r)]->isVisible()
                                    ? host.table.VSTArray[size_t(r)].Slot : 0;
    // The handler toggles: the first call switches the engine off, the second starts it on the new
    // output. If that start fails, the return below leaves all editors closed.
    Btn_VSTiEnabledClick();
    Btn_VSTiEnabledClick();
    if (!host.VSTiLoaded) return;
    // By file number: a record's place may change when a file no longer loads.
    for (int r = 0; r < host.table.VSTiArrayElm; ++r) {
        TVSTiArray& e = host.table.VSTiArray[size_t(r)];
        // For example, row 3 was record 1 behind row 1. If row 1's file no longer loads, row 3
        // becomes record 0, and its Slot of 3 still finds it in the list.
        const bool wasOpen = std::find(instrumentSlot.begin(), instrumentSlot.end(), e.Slot) != instrumentSlot.end();
        if (wasOpen && e.isOK && VSTiEditor[size_t(r)]) {
            VSTiEditor[size_t(r)]->show();
            e.Editor.Visible = true;
        }
    }
    for (int r = 0; r < host.table.VSTArrayElm; ++r) {
        TVSTArray& e = host.table.VSTArray[size_t(r)];
        const bool wasOpen = std::find(effectSlot.begin(), effectSlot.end(), e.Slot) != effectSlot.end();
        if (wasOpen && e.isOK && VSTEditor[size_t(r)]) {
            VSTEditor[size_t(r)]->show();
            e.Editor.Visible = true;
        }
    }
}

// Toggles by host.VSTiLoaded and not by the button's check, so it can be called from code as well
// as by a click. Both ways end with the button set to the real state.
void TVSTiForm::Btn_VSTiEnabledClick()
{
    const bool g = ctx.german();
    if (!host.VSTiLoaded) {
        if (AudioOutDeviceIndex < 0) return SetOnLook(false);  // nothing to play on: the button stays off
        // The number of progress steps: one plus each file that exists. Two instruments and one
        // effect give 4 on a click, but 3 for the load at the start, which leaves the effect files
        // out of the count.
        int maximum = 1;
        for (const QString& f : host.VSTiFileName) maximum += QFileInfo(f).isFile() ? 1 : 0;
        if (!m_startUpLoad)
            for (const QString& f : host.VSTFileName) maximum += QFileInfo(f).isFile() ? 1 : 0;
        if (LoadingStarts) LoadingStarts(maximum);
        host.LoadProgress = LoadingStep;
        VstHost::LoadReport report;
        const bool on = StartEngine(AudioOutDeviceList[size_t(AudioOutDeviceIndex)], g, &report);
        // The progress function is lent to the host for this start only.
        host.LoadProgress = nullptr;
        // Remembered apart from the list's selection: the loss check and RestoreLostAudio must
        // refer to the output the engine was started on, even after another selection.
        m_engineDevice = AudioOutDeviceList[size_t(AudioOutDeviceIndex)];
        m_audioLost = false;
        // A failed start is stored as off, so the next run does not try it by itself.
        m_env.VSTiEnabled = on;
        io().WriteBool(QStringLiteral("x64_VSTiEnabled"), on);
        // Comes before the signal, so listeners to VstiLoadedChanged find the rows and, after a
        // successful start, the rebuilt routes.
        ShowLoaded(report);
        if (LoadingEnds) LoadingEnds();
        emit VstiLoadedChanged(host.VSTiLoaded);
        // Messages are shown after LoadingEnds, when the progress display has been told to finish.
        for (const QString& m : report.Messages)
            if (ShowMessage) ShowMessage(m);
        return;
    }
    // Kept for the comparison at the end, since rebuilding the routes can put another instrument
    // on the first one.
    const QString mainInstrument = ctx.MidiRouting.empty() ? QString() : ctx.MidiRouting[0].Instrument;
    // The editors go first: their destructors call closeEditor on plug-ins that SwitchOff takes
    // away.
    for (auto& e : VSTiEditor) e.reset();
    for (auto& e : VSTEditor) e.reset();
    host.SwitchOff();
    m_env.VSTiEnabled = false;
    io().WriteBool(QStringLiteral("x64_VSTiEnabled"), false);
    if (ctx.Player) {
        // The order matters: the ports are listed again, then the present routes are stored, and
        // only then are they rebuilt from that table. Rebuilding first would lose changes made to
        // the active routes.
        ctx.Player->EnumeratePorts();
        // The routes as they are go back into the stored table, without the
        // instruments' latency, and are built again without the instruments.
        StoreActiveRoutes(ctx.MidiRouting, m_env.routes.MidiRouteLoad);
        rebuildRoutes();
    }
    SetOnLook(false);
    // Has to follow SetOnLook(false), which writes "1. VSTi" into the same labels and would
    // replace these texts.
    for (int i = 0; i < 5; ++i) L_VSTiFileName[size_t(i)]->setText(QStringLiteral("%1. VST-Instrument").arg(i + 1));
    for (int k = 0; k < 2; ++k) L_VSTFileName[size_t(k)]->setText(QStringLiteral("%1. VST-Effect").arg(k + 1));
    emit VstiLoadedChanged(false);
    // The loaded song was prepared for the main output's model.
    const QString nowMain = ctx.MidiRouting.empty() ? QString() : ctx.MidiRouting[0].Instrument;
    // The advice to reload appears only if a song is loaded and the first route's instrument
    // really differs from before.
    if (nowMain != mainInstrument && ctx.song.MidiFileLoaded && ShowMessage)
        ShowMessage(tr2(g,
                        QStringLiteral("Sie haben die Einstellung für das Instrument geändert.\r"
                                       "Um fehlerhafte Zustände zu vermeiden sollten Sie das Midifile neu laden!"),
                        QStringLiteral("You changed the setting of the main instrument.\rPlease reload the midi file!")));
}

void TVSTiForm::ShowLoaded(const VstHost::LoadReport& report)
{
    const bool on = host.VSTiLoaded;
    // Sets the general look first; the report's labels and the enabled states below then replace
    // its defaults. It is also called after a failed start, when the buttons stay enabled for
    // choosing files.
    SetOnLook(on);
    for (int i = 0; i < 5; ++i) L_VSTiFileName[size_t(i)]->setText(report.InstrumentLabels[size_t(i)]);
    for (int k = 0; k < 2; ++k) L_VSTFileName[size_t(k)]->setText(report.EffectLabels[size_t(k)]);
    // Rows without a plug-in have nothing to show or set.
    for (int n = 1; n <= 5; ++n) {
        bool loaded = false;
        // Records are packed and need not match the rows, so a row counts as loaded when some
        // record names it in Slot.
        for (int i = 0; i < host.table.VSTiArrayElm; ++i) loaded |= host.table.VSTiArray[size_t(i)].Slot == n;
        Btn_VSTiShowEditor[size_t(n - 1)]->setEnabled(!on || loaded);
        Btn_VSTiLatency[size_t(n - 1)]->setEnabled(!on || loaded);
    }
    for (int n = 1; n <= 2; ++n) {
        bool loaded = false;
        for (int k = 0; k < host.table.VSTArrayElm; ++k) loaded |= host.table.VSTArray[size_t(k)].Slot == n;
        Btn_VSTShowEditor[size_t(n - 1)]->setEnabled(!on || loaded);
        Btn_VSTBypass[size_t(n - 1)]->setEnabled(!on || loaded);
    }
    if (on) rebuildRoutes();
}

// Creates the editor window for one table record and returns false when there is no plug-in or its
// editor refuses to open; the record's slot is then empty. The host reaches it through the
// EmbedEditor hook.
bool TVSTiForm::makeEditor(bool effect, int index)
{
    VstPlugin* p = effect ? host.effect(index) : host.instrument(index);
    if (!p) return false;
    const QString caption = effect ? QStringLiteral(" ") + host.table.VSTArray[size_t(index)].Name
                                   : host.table.VSTiArray[size_t(index)].Name;
    // A reference into the host's table: what is written to place below is at once what the host
    // sees.
    TEditorPlace& place = effect ? host.table.VSTArray[size_t(index)].Editor : host.table.VSTiArray[size_t(index)].Editor;
    std::unique_ptr<TVSTVAForm>& slot = effect ? VSTEditor[size_t(index)] : VSTiEditor[size_t(index)];
    // The old window must go before the new one opens. Its destructor calls closeEditor on the
    // same plug-in and would otherwise close the editor just opened.
    slot.reset();
    auto form = std::make_unique<TVSTVAForm>(p, caption, this);
    // embed() passes this flag on when it works out the window's size, so it has to be set first.
    form->Effect = effect;
    if (!form->embed()) return false;
    // The place is the frame's corner, as the quit stored it.
    if (effect) PlaceWindowFrame(*form, {host.table.VSTArray[size_t(index)].fLeft, host.table.VSTArray[size_t(index)].fTop});
    else PlaceWindowFrame(*form, {host.table.VSTiArray[size_t(index)].fLeft, host.table.VSTiArray[size_t(index)].fTop});
    place.HasWindow = true;
    place.ClientWidth = form->width();
    place.ClientHeight = form->height();
    // The code the resize timer reads back: instrument 3 stays 3, effect 1 becomes 11.
    const int code = effect ? 10 + index : index;
    p->onSizeWindow = [this, code](int w, int h) {
        m_resizeWidth = w;
        m_resizeHeight = h;
        // Written after width and height, because the timer takes a request by its index and then
        // reads the size.
        m_resizeIndex = code;
        // A QTimer may only be started in its own thread. The queued call starts it there,
        // whichever thread the plug-in calls from.
        QMetaObject::invokeMethod(m_resizeTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    };
    // Without this setting the window exists hidden, until ToggleEditor or a loaded effect state
    // shows it.
    if (settings.VSTiShowEditorOnStart) form->show();
    place.Visible = form->isVisible();
    slot = std::move(form);
    return true;
}

// Passes the instruments through in a fixed order: the player lists them, the host gives its five
// slots, BuildActiveRoutes works on those, and TakeRouteIndexes hands the result back to the host.
// With the engine off a null pointer goes in instead of the slots, which builds the routes without
// instruments. Nothing happens without a player.
void TVSTiForm::rebuildRoutes()
{
    if (!ctx.Player) return;
    host.ListInstruments(*ctx.Player);
    std::array<TVSTiSlot, 5> rs = host.RouteSlots();
    BuildActiveRoutes(m_env.routes, *ctx.Player, host.VSTiLoaded ? &rs : nullptr, host.engine.AudioTotalLatencyTime);
    host.TakeRouteIndexes(rs);
}

void TVSTiForm::ToggleEditor(int row)
{
    if (!host.VSTiLoaded) return;
    // Rows 1 to 5 are instruments; 12, for example, means the effect in slot 2.
    const bool fx = row > 10;
    const int slot = fx ? row - 10 : row;
    for (int i = 0; i < (fx ? host.table.VSTArrayElm : host.table.VSTiArrayElm); ++i) {
        TEditorPlace& place = fx ? host.table.VSTArray[size_t(i)].Editor : host.table.VSTiArray[size_t(i)].Editor;
        const int s = fx ? host.table.VSTArray[size_t(i)].Slot : host.table.VSTiArray[size_t(i)].Slot;
        TVSTVAForm* form = fx ? VSTEditor[size_t(i)].get() : VSTiEditor[size_t(i)].get();
        if (s != slot || !form) continue;
        form->setVisible(!form->isVisible());
        if (form->isVisible()) form->raise();
        // Kept in step with the window, so that the table's visibility flag stays true to what is
        // shown.
        place.Visible = form->isVisible();
    }
}

// Writes a row's file to the settings, the host, the field and the stored settings together, so
// the four cannot drift apart. An empty path removes the plug-in. Nothing is loaded here; the host
// uses the name at the next switching on.
void TVSTiForm::storeFile(int row, const QString& path)
{
    // Row 11 is effect 1: index 11 - 11 = 0 in the arrays, but number 11 - 10 = 1 in the setting's
    // name.
    if (row > 10) {
        settings.VSTFileName[size_t(row - 11)] = path;
        host.VSTFileName[size_t(row - 11)] = path;
        E_VSTFileName[size_t(row - 11)]->setText(path);
        io().WriteStr(VstFileSettingName(row - 10), path);
    } else {
        settings.VSTiFileName[size_t(row - 1)] = path;
        host.VSTiFileName[size_t(row - 1)] = path;
        E_VSTiFileName[size_t(row - 1)]->setText(path);
        io().WriteStr(VstiFileSettingName(row), path);
    }
}

void TVSTiForm::LatencyButton(int row, bool rightButton)
{
    // While the engine is off, BypassButton also comes here with rows 11 and 12. Past this block
    // the row is always 1 to 5.
    if (!host.VSTiLoaded) {  // choose or remove the row's plug-in file
        if (rightButton) return storeFile(row, QString());
        const QString f = ChoosePluginFile ? ChoosePluginFile(QString())
                                           : QFileDialog::getOpenFileName(this, QString(), QStringLiteral("/usr/lib/vst"));
        if (!f.isEmpty()) storeFile(row, f);
        return;
    }
    // A right press would remove the file, which is possible only while the engine is off.
    if (rightButton) return;
    // The row's number has to be turned into a record; -1 remains when the row has none that
    // loaded properly, and its button is then left unlit.
    int record = -1;
    for (int i = 0; i < host.table.VSTiArrayElm; ++i)
        if (host.table.VSTiArray[size_t(i)].Slot == row && host.table.VSTiArray[size_t(i)].isOK) record = i;
    QPushButton* btn = Btn_VSTiLatency[size_t(row - 1)];
    if (record < 0) return btn->setChecked(false);
    // A second press releases the row's slider.
    if (btn->isChecked()) {
        btn->setChecked(false);
        return hideLatency();
    }
    // Closes the slider of another row first and restores that row's name to full width.
    hideLatency();
    // Lights this button alone, as there is one slider for all rows.
    for (auto* b : Btn_VSTiLatency) b->setChecked(b == btn);
    // Beside the row: its name keeps the left part.
    L_VSTiFileName[size_t(row - 1)]->setFixedWidth(130);
    // The shortened name ends at 65 + 130 = 195, so the slider at 200 is clear of it, and its 120
    // pixels end before the figure at 325.
    TB_Latency->move(200, 90 + LatencySliderY(row) - 43 + 2);
    L_Latency->setGeometry(325, 90 + LatencyLabelY(row) - 46, 34, 22);
    // Range and value changes below emit valueChanged. With -1 latencyChanged updates the figure
    // and returns; with the previous row's route still set, it would write this row's numbers into
    // that route and its tracks.
    m_latencyRoute = -1;
    const auto [lo, hi] = LatencySliderRange(host.engine.AudioTotalLatencyTime);
    TB_Latency->setRange(lo, hi);
    const int route = host.table.VSTiArray[size_t(record)].MidiRoutingIdx;
    if (route >= 0 && route < int(ctx.MidiRouting.size())) TB_Latency->setValue(ctx.MidiRouting[size_t(route)].Delay);
    // Set explicitly, because a slider that already stands on the value emits no signal.
    L_Latency->setText(QString::number(TB_Latency->value()));
    // Only from here on does a move of the slider reach the route.
    m_latencyRoute = route;
    L_Latency->show();
    TB_Latency->show();
}

// Puts the slider away and widens all names again; the checks of the L buttons are left to the
// caller.
void TVSTiForm::hideLatency()
{
    L_Latency->hide();
    TB_Latency->hide();
    for (auto* l : L_VSTiFileName) l->setFixedWidth(290);
}

// Carries the slider's value to the route and to the tracks playing through it, so both hold the
// same delay. It changes the song's track delays directly.
void TVSTiForm::latencyChanged(int value)
{
    L_Latency->setText(QString::number(value));
    const int r = m_latencyRoute;
    if (r < 0 || r >= int(ctx.MidiRouting.size())) return;  // set by the program
    ctx.MidiRouting[size_t(r)].Delay = value;
    // The tracks of the strips that play through the route; a track without
    // channel events (the conductor track's -1) plays through none.
    auto routeOf = [this](int s) {
        // While there is a player its own output index counts; the context's table stands in
        // without one.
        return ctx.Player ? int(ctx.Player->Realtime[size_t(s)].MidiOutIndex) : int(ctx.RouteIndex[size_t(s)]);
    };
    // The range test comes first, since routeOf uses the strip as an index. With the slider on
    // route 2, a track on strip 4 gets the value only if strip 4 plays through route 2.
    for (auto& trk : ctx.song.MidiTrack)
        if (trk.TrkMidiIndex >= 0 && trk.TrkMidiIndex < 16 && routeOf(trk.TrkMidiIndex) == r) trk.TrkDelay = value;
}

void TVSTiForm::BypassButton(int row, bool rightButton)
{
    // Off, the button chooses the file, and effect rows 1 and 2 go on as 11 and 12.
    if (!host.VSTiLoaded) return LatencyButton(10 + row, rightButton);
    if (rightButton) return;
    for (int k = 0; k < host.table.VSTArrayElm; ++k) {
        TVSTArray& e = host.table.VSTArray[size_t(k)];
        if (e.Slot != row || !e.isOK || !e.Plugin) continue;
        // The record changes only when the plug-in accepts the switch, so the table keeps its real
        // state.
        if (e.Plugin->setBypass(!e.Bypassed)) e.Bypassed = !e.Bypassed;
    }
    // The button is lit from the table and not from the press: after a refusal it stays as it was,
    // and a row without a record stays unlit.
    bool bypassed = false;
    for (int k = 0; k < host.table.VSTArrayElm; ++k)
        if (host.table.VSTArray[size_t(k)].Slot == row) bypassed = host.table.VSTArray[size_t(k)].Bypassed;
    Btn_VSTBypass[size_t(row - 1)]->setChecked(bypassed);
}

// Called for each effect record whose state a set file has changed: the bypass button, the
// window's place and its visibility follow the record. A record without a window still gets its
// button set.
void TVSTiForm::editorPlaceChanged(int k)
{
    TVSTArray& e = host.table.VSTArray[size_t(k)];
    Btn_VSTBypass[size_t(e.Slot - 1)]->setChecked(e.Bypassed);
    if (TVSTVAForm* f = VSTEditor[size_t(k)].get()) {
        PlaceWindowFrame(*f, {e.fLeft, e.fTop});
        f->setVisible(e.Editor.Visible);
    }
}

void TVSTiForm::L_LoadVSTiSetClick()
{
    const QString start = VstiSetDialogFolder(settings.VSTiSourcePath);
    // The chooser function, when set, takes the place of the file dialog; an empty answer from
    // either means the user cancelled.
    const QString file = ChooseSetToOpen ? ChooseSetToOpen(start)
                                         : QFileDialog::getOpenFileName(this, QString(), start,
                                                                        QStringLiteral("VSTi Settings (*.osvsti)"));
    if (file.isEmpty()) return;
    // The folder is stored only when VstiSetFolderToRemember returns one; an empty result leaves
    // the setting alone.
    if (const QString folder = VstiSetFolderToRemember(settings.VSTiSourcePath, file); !folder.isEmpty()) {
        settings.VSTiSourcePath = folder;
        io().WriteStr(QStringLiteral("x64_VSTiSourcePath"), folder);
    }
    QStringList messages;  // a file error ends the command silently
    // Works on the plug-ins already loaded. The callback brings the window's controls into line
    // with each effect record.
    LoadVstSetPair(host.table, file, ctx.german(), &messages, [this](int k) { editorPlaceChanged(k); });
    for (const QString& m : messages)
        if (ShowMessage) ShowMessage(m);
}

void TVSTiForm::L_SaveVSTiSetClick()
{
    const QString proposal = VstiSetProposal(ctx.song.MidiFileName);
    const QString start = VstiSetDialogFolder(settings.VSTiSourcePath);
    QString file = ChooseSetToSave ? ChooseSetToSave(start, proposal)
                                   : QFileDialog::getSaveFileName(this, QString(), QDir(start).filePath(proposal),
                                                                  QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return;
    // Written under the name exactly as chosen; the effect file under that
    // name without its last character.
    for (const QString& m : saveSetPair(file))
        if (ShowMessage) ShowMessage(m);
}

// Writes the instrument file and its effect file and returns the error messages, empty when all
// went well. Both the save link and the backup use it.
QStringList TVSTiForm::saveSetPair(const QString& file)
{
    // The editor windows' places as they are now; where the next loading
    // opens them stays as it was.
    std::array<std::pair<int32_t, int32_t>, 2> kept;
    // Both records are kept, loaded or not, so the restoring loop below can run over both as well.
    for (int k = 0; k < 2; ++k) kept[size_t(k)] = {host.table.VSTArray[size_t(k)].fLeft, host.table.VSTArray[size_t(k)].fTop};
    for (int k = 0; k < host.table.VSTArrayElm; ++k)
        if (TVSTVAForm* f = VSTEditor[size_t(k)].get()) {
            TVSTArray& e = host.table.VSTArray[size_t(k)];
            const QPoint at = StoredFrameCorner(*f);
            e.fLeft = at.x();
            e.fTop = at.y();
            // Visibility and size stay in the table after the save; only the two corner values are
            // put back.
            e.Editor.Visible = f->isVisible();
            e.Editor.ClientWidth = f->width();
            e.Editor.ClientHeight = f->height();
        }
    QStringList messages;
    // Gives the instrument code of a route, or 0 for an index outside the table, such as that of
    // an instrument without a route.
    auto code = [this](int r) { return r >= 0 && r < int(ctx.MidiRouting.size()) ? ctx.MidiRouting[size_t(r)].InstrumValue : uint8_t(0); };
    SaveVSTiChunks(host.table, file, code, ctx.german(), &messages);
    QString error;
    // Tried even if the instrument file gave messages, so one failure does not cost the other
    // file.
    if (!SaveVSTData(host.table, VstEffectFileFor(file), &error)) messages << error;
    // Undoes the corner values written for the save, for the reason given above.
    for (int k = 0; k < 2; ++k) std::tie(host.table.VSTArray[size_t(k)].fLeft, host.table.VSTArray[size_t(k)].fTop) = kept[size_t(k)];
    return messages;
}

// Does nothing, and returns no messages, unless the automatic saving is on, the engine is loaded
// and the backup's path yields a set name.
QStringList TVSTiForm::SaveSetWithBackup(const QString& backupPath)
{
    const QString file = VstiSetOfBackup(backupPath);
    if (!settings.AutoSaveVSTiSet || !host.VSTiLoaded || file.isEmpty()) return {};
    return saveSetPair(file);
}

// Returns no messages both when everything was read and when there was nothing to do, such as with
// the engine off.
QStringList TVSTiForm::LoadSetBesideSong(const QString& songPath)
{
    const QString file = VstiSetBeside(songPath);
    QStringList messages;
    if (!host.VSTiLoaded || file.isEmpty()) return messages;
    // The instruments' and the effects' states are read each when it is
    // there: effect states saved beside the song load without an instrument
    // set. A file that is there but cannot be read ends the reading and is
    // named to the user, who would otherwise play with other states unaware.
    QString error;
    if (QFileInfo::exists(file) && !LoadVSTiChunks(host.table, file, &error)) return {error};
    // Reached without an instrument file too. The callback updates bypass buttons and editor
    // windows just as loading a set by hand does, and a read error joins the other messages.
    if (!LoadVSTData(host.table, VstEffectFileFor(file), ctx.german(), &messages,
                     [this](int k) { editorPlaceChanged(k); }, &error))
        messages << error;
    return messages;
}

}  // namespace vlx
