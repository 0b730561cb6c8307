#include "labs/lab_records.h"

#include <QDate>
#include <QLocale>

// QDate::toString(format) writes the system locale's digits, which neither the ordering nor the
// import format reads; the C locale's are ASCII.
QString lab_date_text(const QDate& date) {
    return QLocale::c().toString(date, lab_date_format);
}

QDate lab_date(const QString& text) {
    return QLocale::c().toDate(text, lab_date_format);
}
