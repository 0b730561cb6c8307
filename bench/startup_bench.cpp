// Times the program from process start to its first frame on screen and reads its peak memory,
// beside two floors: an empty Qt Widgets main window of the same size (the floor of any Qt
// program) and the same window showing one label (the floor of any window that shows text, which
// has to bring up the font system first). Each floor runs twice: as any Qt program starts, and
// drawing without OpenGL as the program does. Run it under a display or Xvfb; the probes it
// starts are built beside it.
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

Launch launch(const QString& probe, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(probe, arguments);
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

struct Probe {
    const char* title;
    QString path;
    QStringList arguments;
    std::vector<double> first_frame_ms;
    std::vector<long long> peak_kib;

    void record(const Launch& launch) {
        first_frame_ms.push_back(launch.first_frame_ms);
        peak_kib.push_back(launch.peak_kib);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString empty = here.filePath(QStringLiteral("startup_probe_empty"));
    const QString label = here.filePath(QStringLiteral("startup_probe_label"));
    const QStringList raster_only = {QStringLiteral("--raster-only")};
    std::vector<Probe> probes = {
        {"the program", here.filePath(QStringLiteral("startup_probe_program")), {}, {}, {}},
        {"empty window (floor)", empty, {}, {}, {}},
        {"  raster only", empty, raster_only, {}, {}},
        {"one-label window", label, {}, {}, {}},
        {"  raster only", label, raster_only, {}, {}},
    };

    // The first launches fill the file cache; they are not counted. The probes then take turns,
    // so that a slow spell of the machine falls on all of them alike.
    for (const Probe& probe : probes)
        launch(probe.path, probe.arguments);
    for (int run = 0; run < runs; ++run) {
        for (Probe& probe : probes)
            probe.record(launch(probe.path, probe.arguments));
    }

    std::printf("platform: %s, median of %d launches each\n",
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))),
                runs);
    const double program_ms = median(probes[0].first_frame_ms);
    const double program_kib = double(median(probes[0].peak_kib));
    std::printf("%-22s %24s %24s\n", "", "start to first frame", "peak resident memory");
    for (const Probe& probe : probes) {
        const double ms = median(probe.first_frame_ms);
        const long long kib = median(probe.peak_kib);
        std::printf("%-22s %10.1f ms", probe.title, ms);
        if (&probe != &probes[0])
            std::printf(" (%4.2f x)", program_ms / ms);
        else
            std::printf("%10s", "");
        std::printf(" %10lld KiB", kib);
        if (&probe != &probes[0])
            std::printf(" (%4.2f x)", program_kib / double(kib));
        std::printf("\n");
    }
    std::printf("(x: the program's figure divided by that floor's)\n");
    return 0;
}
