#pragma once

#include <QDir>

#include <functional>

class XMLTemplateExperimentalist;

// The start both picture tools share: the program's toolkit set-up, its main window shown as the
// program shows it and typed in with the sample scientist, and the folder named on the command
// line. Gives back what the work gives back, or 1 when no window appeared, 2 on a wrong call.
int run_on_sample_window(int argc, char** argv,
                         const std::function<int(XMLTemplateExperimentalist&, const QDir&)>& work);
