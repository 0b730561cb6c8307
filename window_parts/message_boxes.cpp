/*
 * Shows messages in two ways: a heap-allocated box that returns control at once and deletes itself
 * on closing, and a question on the stack whose exec runs a nested event loop until it is
 * answered.
 */
#include "window_parts/message_boxes.h"

#include "window_parts/drawing_aids/readable_text.h"

void show_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                      const QString& text, Qt::TextFormat format) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setIcon(icon);
    box->setTextFormat(format);
    box->setText(text);
    keep_links_readable(*box);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

bool confirm(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Message"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Markup characters in the question appear as typed.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
