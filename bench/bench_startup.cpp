// Start-up against an empty Qt window. Each measurement is a fresh run of this program, timed from
// its launch to the moment its first window is on screen: with --empty it shows an empty window;
// with --forms it creates every long-lived form of the start-up table and shows the login window,
// as the program does. Both runs load the same libraries and set up the same application, so the
// ratio says what the forms add. The two kinds of run alternate and their medians are compared;
// the forms run also reports what each form's creation took. The platform is the one in
// QT_QPA_PLATFORM, offscreen when none is set.
#include "common/ui/platform.h"
#include "shell/password.h"
#include "shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 15;

void waitUntilShown(QWidget* window)
{
    window->show();
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

// A child run: shows its window, says so on the first line, then (forms run) what each step took.
int child(int argc, char* argv[], bool forms)
{
    QApplication app(argc, argv);
    if (!forms) {
        QWidget empty;
        waitUntilShown(&empty);
        std::printf("shown\n");
        return 0;
    }
    Platform::install(Platform::makeDesktopBackend());
    QApplication::setQuitOnLastWindowClosed(false);
    QString steps;
    QElapsedTimer timer;
    for (const StartupForm& form : startupForms()) {
        timer.start();
        form.create();
        steps += QStringLiteral("%1 %2 ms, ").arg(QLatin1String(form.name)).arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2);
    }
    timer.start();
    waitUntilShown(frmPassword);
    steps += QStringLiteral("login shown %1 ms").arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2);
    std::printf("shown\n%s\n", qPrintable(steps));
    return 0;
}

// Launches one child run; returns the milliseconds until it reported its window, and its report.
double timedRun(const QString& program, const QString& kind, QString& report)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    run.start(program, {kind});
    while (!run.canReadLine() && run.waitForReadyRead(30000)) {
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    run.waitForFinished(30000);
    report = QString::fromLocal8Bit(run.readAll()).trimmed();
    if (run.exitCode() != 0 || !report.startsWith(QLatin1String("shown"))) {
        std::fprintf(stderr, "the %s run failed\n", qPrintable(kind));
        return -1;
    }
    report = report.mid(int(qstrlen("shown"))).trimmed();
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 2 && (qstrcmp(argv[1], "--empty") == 0 || qstrcmp(argv[1], "--forms") == 0)) {
        return child(argc, argv, qstrcmp(argv[1], "--forms") == 0);
    }
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    std::vector<double> empty;
    std::vector<double> forms;
    QString report;
    for (int round = 0; round < Rounds; ++round) {
        QString ignored;
        empty.push_back(timedRun(program, QStringLiteral("--empty"), ignored));
        forms.push_back(timedRun(program, QStringLiteral("--forms"), report));
        if (empty.back() < 0 || forms.back() < 0) {
            return 1;
        }
    }
    const double emptyMs = median(empty);
    const double formsMs = median(forms);
    std::printf("start-up, launch to first window, median of %d runs each (platform %s)\n", Rounds,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  empty window shown:                        %8.1f ms\n", emptyMs);
    std::printf("  %2d long-lived forms created, login shown:  %8.1f ms\n", int(startupForms().size()), formsMs);
    std::printf("  ratio:                                     %8.2f\n", formsMs / emptyMs);
    std::printf("  last forms run: %s\n", qPrintable(report));
    return 0;
}
