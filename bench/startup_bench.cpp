// Times the program from process start to its first frame on screen and reads its peak memory,
// beside an empty Qt Widgets main window of the same size: the floor of any Qt program.
// Run it under a display (or Xvfb); the probes it starts are built beside it.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct Launch {
    double first_frame_ms;
    long long peak_kib;
};

std::optional<QByteArray> read_line(QProcess& process) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000))
            return std::nullopt;
    }
    return process.readLine().trimmed();
}

Launch launch(const QString& probe) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(probe, QStringList());
    const std::optional<QByteArray> frame = read_line(process);
    const double first_frame_ms = double(timer.nsecsElapsed()) / 1e6;
    const std::optional<QByteArray> peak = read_line(process);
    process.waitForFinished(30000);
    if (frame != QByteArray("frame") || !peak || !peak->startsWith("peak-kib ")) {
        std::fprintf(stderr, "%s showed no frame: %s\n", qPrintable(probe),
                     qPrintable(process.errorString()));
        std::exit(1);
    }
    return {first_frame_ms, peak->mid(9).toLongLong()};
}

template <typename Value>
Value median(std::vector<Value> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double first_frame_ms;
    long long peak_kib;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString program = here.filePath(QStringLiteral("startup_probe_program"));
    const QString empty = here.filePath(QStringLiteral("startup_probe_empty"));

    // The first launches fill the file cache; they are not counted.
    launch(empty);
    launch(program);
    std::vector<double> program_ms, empty_ms;
    std::vector<long long> program_kib, empty_kib;
    for (int run = 0; run < runs; ++run) {
        const Launch floor = launch(empty);
        const Launch ours = launch(program);
        empty_ms.push_back(floor.first_frame_ms);
        empty_kib.push_back(floor.peak_kib);
        program_ms.push_back(ours.first_frame_ms);
        program_kib.push_back(ours.peak_kib);
    }
    const Figures floor{median(empty_ms), median(empty_kib)};
    const Figures ours{median(program_ms), median(program_kib)};
    std::printf("platform: %s, median of %d launches each\n",
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))),
                runs);
    std::printf("%-32s %10.1f ms   floor %8.1f ms   %5.2f x floor\n", "start to first frame",
                ours.first_frame_ms, floor.first_frame_ms,
                ours.first_frame_ms / floor.first_frame_ms);
    std::printf("%-32s %10lld KiB  floor %8lld KiB  %5.2f x floor\n", "peak resident memory",
                ours.peak_kib, floor.peak_kib, double(ours.peak_kib) / double(floor.peak_kib));
    return 0;
}
