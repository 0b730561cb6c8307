#pragma once

#include <vector>

class QWidget;

enum class Importance { mandatory, recommended, optional };

struct FieldImportance {
    QWidget* field;
    Importance importance;
};

// A window's input fields and how much each matters. The importance styles and what a screen
// reader says both read it; the asterisks of the fields' labels say the same for the eye.
using ImportanceTable = std::vector<FieldImportance>;
