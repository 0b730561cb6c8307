#include "app/program.h"

#include "app/main_window.h"
#include "app/program_setup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Every file is whole on disk once its save has ended, and nothing is kept between runs, so
// there is nothing left to lose once the event loop is over. Qt's Wayland platform, taken down
// with the application, waits for its event thread to stop; a thread still blocked reading from
// the compositor was seen to keep a closed program alive under a tiling compositor.
[[noreturn]] void end_without_taking_down_the_display(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

int run_program() {
    // Only the program's name reaches the toolkit: no argument is ever interpreted.
    char program_name[] = "orvane-experimentalist";
    char* arguments[] = {program_name, nullptr};
    int argument_count = 1;
    prepare_toolkit();
    QApplication application(argument_count, arguments);
    present_as_desktop_program();
    int code = 0;
    {
        XMLTemplateExperimentalist window;
        show_main_window(window);
        code = application.exec();
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        end_without_taking_down_the_display(code);
    return code;
}
