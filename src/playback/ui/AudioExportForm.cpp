#include "playback/ui/AudioExportForm.h"

#include "core/Lang.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlx {

QString AudioExportFormatText(const AudioExportJob& job)
{
    if (job.kind == AudioExportJob::Mp3) return QStringLiteral("MP3 %1 kbit").arg(Mp3Bitrate(job.Mp3BitrateIndex));
    switch (WavFormatFromFilterIdx(job.WavFilterIdx)) {
    case WavSampleFormat::Float32: return QStringLiteral("WAV 32-Bit (Floating point)");
    case WavSampleFormat::Pcm16Dither: return QStringLiteral("WAV 16-Bit Dithering");
    default: return QStringLiteral("WAV 16-Bit");
    }
}

TAudioExportForm::TAudioExportForm(bool german, AudioExportJob job, RenderSources sources, IInstrumentBank& bank,
                                   ExportLyrics lyrics, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_german(german), m_job(std::move(job)), m_sources(std::move(sources)), m_bank(bank), m_lyrics(lyrics)
{
    setObjectName(QStringLiteral("TAudioExportForm"));
    setWindowModality(Qt::ApplicationModal);
    const bool mp3 = m_job.kind == AudioExportJob::Mp3;
    setWindowTitle(mp3 ? tr2(german, QStringLiteral(" MP3 exportieren"), QStringLiteral(" Export MP3"))
                       : tr2(german, QStringLiteral(" Audio exportieren zu WAV"), QStringLiteral(" Export audio to WAV")));
    setMinimumWidth(460);

    L_File = new QLabel(QDir::toNativeSeparators(m_job.FileName), this);
    L_File->setObjectName(QStringLiteral("L_File"));
    L_File->setWordWrap(true);
    L_Format = new QLabel(AudioExportFormatText(m_job), this);
    L_Format->setObjectName(QStringLiteral("L_Format"));
    CB_Mono = new QCheckBox(QStringLiteral("Mono"), this);
    CB_Mono->setObjectName(QStringLiteral("CB_Mono"));
    CB_FromPosition = new QCheckBox(tr2(german, QStringLiteral("Ab der aktuellen Position"), QStringLiteral("From the current position")), this);
    CB_FromPosition->setObjectName(QStringLiteral("CB_FromPosition"));
    CB_FromPosition->setEnabled(m_job.CurrentPosition > 0);
    CB_HiQuality = new QCheckBox(tr2(german, QStringLiteral("Höchste Qualität"), QStringLiteral("Highest quality")), this);
    CB_HiQuality->setObjectName(QStringLiteral("CB_HiQuality"));
    CB_HiQuality->setVisible(mp3);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Full at the song's end; the three seconds of decay after it keep it full.
    ProgressBar->setRange(0, m_sources.songLength);
    ProgressBar->setValue(0);
    Btn_Start = new QPushButton(tr2(german, QStringLiteral("Exportieren"), QStringLiteral("Export")), this);
    Btn_Start->setObjectName(QStringLiteral("Btn_Start"));
    Btn_Start->setDefault(true);
    Btn_Cancel = new QPushButton(tr2(german, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    auto* fileCaption = new QLabel(tr2(german, QStringLiteral("Datei:"), QStringLiteral("File:")), this);
    fileRow->addWidget(fileCaption);
    fileRow->addWidget(L_File, 1);
    layout->addLayout(fileRow);
    layout->addWidget(L_Format);
    layout->addWidget(CB_Mono);
    layout->addWidget(CB_FromPosition);
    if (mp3) layout->addWidget(CB_HiQuality);
    layout->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Start);
    buttons->addWidget(Btn_Cancel);
    layout->addLayout(buttons);

    connect(Btn_Start, &QPushButton::clicked, this, [this] { Btn_StartClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle().trimmed(), text); };
}

void TAudioExportForm::Btn_StartClick()
{
    if (m_running) return;
    m_running = true;
    m_cancel = false;
    for (QWidget* w : {static_cast<QWidget*>(CB_Mono), static_cast<QWidget*>(CB_FromPosition),
                       static_cast<QWidget*>(CB_HiQuality), static_cast<QWidget*>(Btn_Start)})
        w->setEnabled(false);
    setCursor(Qt::WaitCursor);

    const int32_t start = CB_FromPosition->isChecked() ? m_job.CurrentPosition : 0;
    const ExportProgress progress = [this](int32_t step, int32_t) {
        ProgressBar->setValue(std::min(step, ProgressBar->maximum()));
        if (OnProgress) OnProgress(step);
        QCoreApplication::processEvents();
        return !m_cancel;
    };
    if (m_job.kind == AudioExportJob::Mp3) {
        Mp3ExportRequest req{m_job.FileName, start, m_job.Mp3BitrateIndex, CB_HiQuality->isChecked(), CB_Mono->isChecked(), {}};
        m_result = ExportMp3(m_sources, m_bank, req, m_lyrics, m_german, progress);
    } else {
        WavExportRequest req{m_job.FileName, start, m_job.WavFilterIdx, CB_Mono->isChecked(), 0};
        m_result = ExportWav(m_sources, m_bank, req, m_lyrics, m_german, progress);
    }
    unsetCursor();
    m_running = false;
    for (const QString& m : m_result.Messages) ShowMessage(m);
    if (m_result.status == ExportResult::Done) accept();
    else QDialog::reject();
}

void TAudioExportForm::Btn_CancelClick()
{
    if (m_running) m_cancel = true;
    else QDialog::reject();
}

void TAudioExportForm::reject() { Btn_CancelClick(); }

void TAudioExportForm::closeEvent(QCloseEvent* event)
{
    // The window stays until the export has stopped; closing asks it to.
    if (m_running) {
        m_cancel = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace vlx
