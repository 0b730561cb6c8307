#pragma once

#include <QString>
#include <QStringList>

class QDate;

// The status entries both editors offer, in their order; index 0 means no status was given.
inline const QStringList lab_status_entries = {QStringLiteral("no status"),
                                               QStringLiteral("researcher"),
                                               QStringLiteral("engineer"),
                                               QStringLiteral("post-doc"),
                                               QStringLiteral("PhD student"),
                                               QStringLiteral("master student"),
                                               QStringLiteral("undergraduate student")};

// Dates are held as "yyyy-MM-dd" text; 1900-01-01 means that no date was chosen.
inline const QString lab_date_format = QStringLiteral("yyyy-MM-dd");
inline const QString unset_lab_date = QStringLiteral("1900-01-01");

// The stored text of a date, and the date of a stored text, in ASCII digits on every machine.
QString lab_date_text(const QDate& date);
QDate lab_date(const QString& text);

struct CurrentLabRecord {
    QString acronym;  // as typed, blanks included
    int status_index = 0;
    QString status_text;
    QString begin_date;
    QString comments;
};

struct PreviousLabRecord {
    QString acronym;
    int status_index = 0;
    QString status_text;
    QString begin_date;
    QString end_date;
    QString comments;
};
