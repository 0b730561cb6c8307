#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// A new box owned by the parent, application-modal, shown without waiting for it.
void show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                      const QString& text, Qt::TextFormat format = Qt::PlainText);

inline void show_info_box(QWidget* parent, const QString& text) {
    show_message_box(parent, QMessageBox::Information, QStringLiteral("Info"), text);
}
inline void show_error_box(QWidget* parent, const QString& text) {
    show_message_box(parent, QMessageBox::Critical, QStringLiteral("Error!"), text);
}

// Waits for the answer; No, Escape and the close button all decline.
bool confirm(QWidget* parent, const QString& question);
