// Times one generate request without the dialog (build, fill, serialise) against the floor of
// parsing and serialising the template alone: for a typical form, for a full form with all ten
// laboratories and for very large inputs.
#include "document/generation.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median time of one call in nanoseconds, over several rounds of `calls` calls.
double median_ns(int calls, const std::function<void()>& request) {
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            request();
        rounds.push_back(double(timer.nsecsElapsed()) / calls);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

struct Input {
    PersonForm form;
    PreviousLabTable previous;
    CurrentLabTable current;
};

Input typical_input() {
    Input input;
    input.form.first_name = QString::fromUtf8("Élodie");
    input.form.family_name = QStringLiteral("Durand-Smith");
    input.form.email = QStringLiteral("elodie@example.org");
    input.form.orcid = QStringLiteral("0000-0002-1825-0097");
    input.form.isni = QStringLiteral("0000 0001 2103 2683");
    input.form.comments = QStringLiteral("Seismology, volcano monitoring.\nField work.");
    input.form.links[0] = {QStringLiteral("Home page"), QStringLiteral("https://example.org")};
    input.current.store(1, {QStringLiteral("IPGP"), 1, QStringLiteral("researcher"),
                            QStringLiteral("2015-09-01"), QString()});
    input.previous.store(
        1, {QStringLiteral("LGIT"), 4, QStringLiteral("PhD student"), QStringLiteral("2010-10-01"),
            QStringLiteral("2014-06-30"), QString()});
    return input;
}

// Every field typed, all four links, all ten laboratory slots filled.
Input full_input() {
    Input input = typical_input();
    input.form.phone = QStringLiteral("+33 1 23 45 67 89");
    input.form.researcher_id = QStringLiteral("A-1234-2008");
    input.form.scopus_author_id = QStringLiteral("7004212345");
    input.form.comments = QString::fromUtf8(
        "Seismology & volcano monitoring <since 2010>.\nField work on Piton de la Fournaise.");
    for (int n = 0; n < 4; ++n)
        input.form.links[n] = {QStringLiteral("Link %1").arg(n + 1),
                               QStringLiteral("https://example.org/page/%1").arg(n + 1)};
    const QStringList current = {QStringLiteral("IPGP"), QStringLiteral("OVPF"),
                                 QStringLiteral("ISTerre"), QStringLiteral("GFZ")};
    for (int n = 1; n <= 4; ++n)
        input.current.store(
            n, {current[n - 1], n, lab_status_entries[n], QStringLiteral("2015-0%1-01").arg(n),
                QStringLiteral("Team \"seismic sources\", building %1").arg(n)});
    const QStringList previous = {QStringLiteral("LGIT"), QStringLiteral("ENS"),
                                  QStringLiteral("CNRS"), QStringLiteral("ETH"),
                                  QStringLiteral("INGV"), QStringLiteral("USGS")};
    for (int n = 1; n <= 6; ++n)
        input.previous.store(
            n, {previous[n - 1], n, lab_status_entries[n], QStringLiteral("200%1-10-01").arg(n),
                QStringLiteral("200%1-06-30").arg(n + 1),
                QStringLiteral("Visiting position, project %1").arg(n)});
    return input;
}

Input large_input() {
    Input input = typical_input();
    input.form.first_name = QString(1000, QChar(0xE9));
    input.form.family_name = QString(1000, QLatin1Char('n'));
    input.form.comments = QString(1000000, QLatin1Char('c'));
    const QString long_comment = QString(100000, QChar(0xE8));
    for (int n = 1; n <= 4; ++n)
        input.current.store(n, {QStringLiteral("CUR"), n, lab_status_entries[n],
                                QStringLiteral("2015-09-0%1").arg(n), long_comment});
    for (int n = 1; n <= 6; ++n)
        input.previous.store(n, {QStringLiteral("PREV"), n, lab_status_entries[n],
                                 QStringLiteral("2001-01-0%1").arg(n),
                                 QStringLiteral("2002-01-0%1").arg(n), long_comment});
    return input;
}

void report(const char* name, int calls, const Input& input, double floor_ns) {
    const double request_ns = median_ns(calls, [&] {
        generate_import_document(input.form, input.previous, input.current).document.serialise();
    });
    std::printf("%-34s %12.1f us   %8.2f x floor\n", name, request_ns / 1000.0,
                request_ns / floor_ns);
}

}  // namespace

int main() {
    const double floor_ns = median_ns(2000, [] { ImportDocument::parse_template().serialise(); });
    std::printf("%-34s %12.1f us\n", "template parse + serialise (floor)", floor_ns / 1000.0);
    report("generate request, typical form", 2000, typical_input(), floor_ns);
    report("generate request, full form", 2000, full_input(), floor_ns);
    report("generate request, huge texts", 5, large_input(), floor_ns);
    return 0;
}
