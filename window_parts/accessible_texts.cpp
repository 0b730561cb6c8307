#include "window_parts/accessible_texts.h"

#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>

namespace {

// The words a text shows once the toolkit has rendered it: no markup, blanks normalised.
QString shown_words(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text.simplified();
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().simplified();
}

// The description says the importance in words, so the name leaves the asterisks out.
QString label_words(const QLabel& label) {
    static const QRegularExpression marks(QStringLiteral("\\s*\\*+$"));
    return shown_words(label.text()).remove(marks);
}

Importance importance_of(const ImportanceTable& fields, const QWidget* field) {
    const auto found =
        std::find_if(fields.cbegin(), fields.cend(),
                     [field](const FieldImportance& row) { return row.field == field; });
    return found != fields.cend() ? found->importance : Importance::optional;
}

QString importance_words(Importance importance) {
    switch (importance) {
        case Importance::mandatory: return QStringLiteral("Mandatory.");
        case Importance::recommended: return QStringLiteral("Recommended.");
        case Importance::optional: break;
    }
    return QString();
}

QLayout* layout_holding(const QWidget& window, QWidget* widget) {
    for (QLayout* layout : window.findChildren<QLayout*>()) {
        if (layout->indexOf(widget) >= 0)
            return layout;
    }
    return nullptr;
}

// Fields that repeat their labels ("name", "URL ") sit in a grid of their own inside the page's
// layout; the first label above that grid, after the grid before it, is the title that tells
// them apart.
QString group_title(const QWidget& window, QLabel* label) {
    QLayout* group = layout_holding(window, label);
    auto* page = group != nullptr ? qobject_cast<QLayout*>(group->parent()) : nullptr;
    if (page == nullptr)
        return QString();
    const QLabel* title = nullptr;
    for (int i = 0; i < page->count(); ++i) {
        QLayoutItem* item = page->itemAt(i);
        if (item->layout() == group)
            return title != nullptr ? shown_words(title->text()) : QString();
        if (item->layout() != nullptr)
            title = nullptr;
        else if (title == nullptr)
            title = qobject_cast<const QLabel*>(item->widget());
    }
    return QString();
}

void name_after_label(const QWidget& window, const ImportanceTable& fields, QLabel* label) {
    QWidget* field = label->buddy();
    QStringList name = {group_title(window, label), label_words(*label)};
    name.removeAll(QString());
    label->setAccessibleName(name.join(QLatin1Char(' ')));
    field->setAccessibleName(label->accessibleName());

    QStringList description = {field->accessibleDescription(),
                               importance_words(importance_of(fields, field))};
    description.removeAll(QString());
    field->setAccessibleDescription(description.join(QStringLiteral(". ")));
}

}  // namespace

void set_accessible_texts(QWidget& window, const ImportanceTable& fields) {
    // Without a description of its own a widget is described by its raw rich-text tooltip.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty())
            widget->setAccessibleDescription(shown_words(widget->toolTip()));
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr)
            name_after_label(window, fields, label);
    }
}
