// Playback duties of the main window: the hooks around a playback, the
// status line, the S-meter and the log drain the waterfall's timer runs.
#include "mainwindow/mainwindow.h"

#include "platform/values/numbers.h"

void MainWindow::SetSoundOutputDevice() {}
void MainWindow::StartPlayback() {}
void MainWindow::EndPlayback() {}
void MainWindow::DisablePlaybackControls() {}
void MainWindow::EnablePlaybackControls(bool) {}
void MainWindow::UpdateSMeter() {}
void MainWindow::UpdatePlaybackTime() {}
void MainWindow::CheckIfDonePlaying() {}
void MainWindow::ClearSyslogText() {}

void MainWindow::UpdateStatusText(const PlatformDate& date, double kHz, double levelDb)
{
    QString line = date.shortDate() + QStringLiteral(" ") + Format(date.hour(), QStringLiteral("00")) +
                   QStringLiteral(":") + Format(date.minute(), QStringLiteral("00")) + QStringLiteral(":") +
                   Format(date.second(), QStringLiteral("00")) + QStringLiteral("  ") +
                   Format(kHz, QStringLiteral("######.000")) + QStringLiteral(" kHz  ");
    if (levelDb > -999.0)
        line += Format(levelDb, QStringLiteral("-###.0")) + QStringLiteral(" dBm");
    LabelPlaybackTime().setText(line);
}
