#include "app/program.h"

#include "app/main_window.h"
#include "app/program_setup.h"

#include <QApplication>

int run_program() {
    // Only the program's name reaches the toolkit: no argument is ever interpreted.
    char program_name[] = "orvane-experimentalist";
    char* arguments[] = {program_name, nullptr};
    int argument_count = 1;
    prepare_toolkit();
    QApplication application(argument_count, arguments);
    present_as_desktop_program();
    XMLTemplateExperimentalist window;
    show_main_window(window);
    return application.exec();
}
