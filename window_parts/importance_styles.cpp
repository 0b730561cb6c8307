#include "window_parts/importance_styles.h"

#include <QWidget>

namespace {

QString importance_style(Importance importance, const char* selector) {
    const char* border = "rgb(251,157,111)";
    const char* background = "rgb(255,250,245)";
    if (importance == Importance::recommended) {
        border = "rgb(240,200,41)";
        background = "rgb(253,253,241)";
    } else if (importance == Importance::optional) {
        border = "rgb(86,231,200)";
        background = "rgb(249,255,254)";
    }
    return QStringLiteral(
               "%1{border-width: 2px; border-style: solid; border-color: %2; "
               "background-color: %3; padding: 5px}")
        .arg(QLatin1String(selector), QLatin1String(border), QLatin1String(background));
}

}  // namespace

void apply_importance_styles(const ImportanceTable& fields) {
    for (const auto& [field, importance] : fields)
        field->setStyleSheet(importance_style(importance, field->metaObject()->className()));
}
