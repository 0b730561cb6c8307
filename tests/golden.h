#pragma once

#include <QByteArray>
#include <QString>

// The bytes of tests/golden/<name>; with ORVANE_UPDATE_GOLDEN=1 set, writes `actual` there first.
QByteArray golden_bytes(const QString& name, const QByteArray& actual);
// The same, never written.
QByteArray golden_bytes(const QString& name);
