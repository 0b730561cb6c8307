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

// One thing to measure, with its own results. Fast cases make many calls per round, so that the
// cost and resolution of the timer hardly count.
struct Case {
    const char* name;
    int calls_per_round;
    std::function<void()> call;
    std::vector<double> round_ns;  // time of one call, per round

    // Sorts a copy, so the results stay in round order. At least one round must have run. With 41
    // rounds, index 20 has 20 values on either side; an even count would give the upper of the two
    // middle values.
    double median_ns() const {
        std::vector<double> sorted = round_ns;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// The cases take turns round by round, so that a slow spell of the machine falls on all alike.
void run_rounds(std::vector<Case>& cases, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (Case& measured : cases) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < measured.calls_per_round; ++i)
                measured.call();
            // The clock is read before the vector can grow, so that growth is not timed. 200 calls
            // in 10 ms are stored as 50,000 ns per call.
            measured.round_ns.push_back(double(timer.nsecsElapsed()) / measured.calls_per_round);
        }
    }
}

// All that one generate request reads, so a case can carry its data with it.
struct Input {
    PersonForm form;
    PreviousLabTable previous;
    CurrentLabTable current;
};

// Fills one link and slot 1 of each laboratory table; phone, researcher_id and scopus_author_id
// stay empty. full_input and large_input start from this and overwrite parts of it.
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
    // The ampersand and the angle brackets have to be escaped in XML, so this text exercises that
    // work too.
    input.form.comments = QString::fromUtf8(
        "Seismology & volcano monitoring <since 2010>.\nField work on Piton de la Fournaise.");
    for (int n = 0; n < 4; ++n)
        input.form.links[n] = {QStringLiteral("Link %1").arg(n + 1),
                               QStringLiteral("https://example.org/page/%1").arg(n + 1)};
    const QStringList current = {QStringLiteral("IPGP"), QStringLiteral("OVPF"),
                                 QStringLiteral("ISTerre"), QStringLiteral("GFZ")};
    // Slots count from 1 and the list from 0: n = 3 stores "ISTerre" with the date 2015-03-01.
    // Slot 1 replaces the entry of the typical input.
    for (int n = 1; n <= 4; ++n)
        input.current.store(
            n, {current[n - 1], n, lab_status_entries[n], QStringLiteral("2015-0%1-01").arg(n),
                QStringLiteral("Team \"seismic sources\", building %1").arg(n)});
    const QStringList previous = {QStringLiteral("LGIT"), QStringLiteral("ENS"),
                                  QStringLiteral("CNRS"), QStringLiteral("ETH"),
                                  QStringLiteral("INGV"), QStringLiteral("USGS")};
    // Each stay ends in the year after it began: n = 6 runs from 2006-10-01 to 2007-06-30. The
    // pattern has room for one digit, so n + 1 must stay below 10. lab_status_entries is read up
    // to index 6.
    for (int n = 1; n <= 6; ++n)
        input.previous.store(
            n, {previous[n - 1], n, lab_status_entries[n], QStringLiteral("200%1-10-01").arg(n),
                QStringLiteral("200%1-06-30").arg(n + 1),
                QStringLiteral("Visiting position, project %1").arg(n)});
    return input;
}

// About two million characters: one million in the form's comments and 100,000 in each of the ten
// laboratory comments. Part of the text is outside ASCII, so the cost of encoding it shows as
// well.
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

// The returned function owns its input, so building the texts is not timed and every call works on
// the same data. The serialised result is dropped.
std::function<void()> request(Input input) {
    return [input = std::move(input)] {
        generate_import_document(input.form, input.current, input.previous).document.serialise();
    };
}

}  // namespace

int main() {
    // The floor has to stay first: it is the divisor for the cases after it. The huge input gets
    // one call per round, since a single call is long enough to time.
    std::vector<Case> cases = {
        {"template parse + serialise (floor)",
         200,
         [] { ImportDocument::parse_template().serialise(); },
         {}},
        {"generate request, typical form", 200, request(typical_input()), {}},
        {"generate request, full form", 200, request(full_input()), {}},
        {"generate request, huge texts", 1, request(large_input()), {}},
    };
    // An odd number of rounds gives the median a true middle value.
    run_rounds(cases, 41);
    const double floor_ns = cases.front().median_ns();
    std::printf("%-36s %12.1f us\n", cases.front().name, floor_ns / 1000.0);
    // Starts after the floor, whose line has no ratio. With a floor of 50,000 ns, a median of
    // 125,000 ns prints as 125.0 us and 2.50 x floor.
    for (auto measured = cases.begin() + 1; measured != cases.end(); ++measured) {
        const double ns = measured->median_ns();
        std::printf("%-36s %12.1f us   %8.2f x floor\n", measured->name, ns / 1000.0,
                    ns / floor_ns);
    }
    return 0;
}
