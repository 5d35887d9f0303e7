#pragma once
// The audio export window: the chosen file and format, the mono, start and
// quality choices, and a progress bar while the song renders. It is
// application-modal, so the song can be neither edited nor played nor the
// program closed while the export runs; Cancel (or Esc, or closing the
// window) ends the export without leaving a file behind.
#include "playback/export/AudioExport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vlx {

struct AudioExportJob {
    enum Kind : uint8_t { Wav, Mp3 } kind = Wav;
    QString FileName;
    int WavFilterIdx = 1;       // 1 16-bit, 2 16-bit dithered, 3 32-bit float
    int Mp3BitrateIndex = 3;    // 1..5: 128, 160, 192, 256, 320 kbit/s
    int32_t CurrentPosition = 0;  // ms: where "from the current position" starts
};

class TAudioExportForm : public QDialog {
    Q_OBJECT
public:
    // `sources`, `bank` and the lyrics' syllables outlive the window.
    TAudioExportForm(bool german, AudioExportJob job, RenderSources sources, IInstrumentBank& bank, ExportLyrics lyrics,
                     QWidget* parent = nullptr);

    QLabel* L_File;
    QLabel* L_Format;
    QCheckBox* CB_Mono;
    QCheckBox* CB_FromPosition;
    QCheckBox* CB_HiQuality;    // MP3 only
    QProgressBar* ProgressBar;
    QPushButton* Btn_Start;
    QPushButton* Btn_Cancel;

    // Runs the export; returns when it has ended.
    void Btn_StartClick();
    // While the export runs: asks it to stop. Otherwise closes the window.
    void Btn_CancelClick();

    bool running() const { return m_running; }
    const ExportResult& result() const { return m_result; }

    // Shows one message of the export (a message box unless replaced).
    std::function<void(const QString&)> ShowMessage;
    // Called every 100 ms of song time while the export runs (tests look in here).
    std::function<void(int32_t step)> OnProgress;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_german;
    AudioExportJob m_job;
    RenderSources m_sources;
    IInstrumentBank& m_bank;
    ExportLyrics m_lyrics;
    bool m_running = false;
    bool m_cancel = false;
    ExportResult m_result;
};

// The format as the window names it: "WAV 16-Bit", "MP3 192 kbit", ...
QString AudioExportFormatText(const AudioExportJob& job);

}  // namespace vlx
