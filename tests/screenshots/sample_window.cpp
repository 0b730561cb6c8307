#include "tests/screenshots/sample_window.h"

#include "app/main_window.h"
#include "app/program_setup.h"
#include "tests/window_test_support.h"

#include <QApplication>

#include <cstdio>

int run_on_sample_window(int argc, char** argv,
                         const std::function<int(XMLTemplateExperimentalist&, const QDir&)>& work) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    prepare_toolkit();
    QApplication application(argc, argv);
    present_as_desktop_program();
    // A steady cursor, so that a picture with the focus in a field comes out the same each time.
    QApplication::setCursorFlashTime(0);
    const QDir output(QString::fromLocal8Bit(argv[1]));

    XMLTemplateExperimentalist window;
    show_main_window(window);
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    type_sample_scientist(window);
    return work(window, output);
}
