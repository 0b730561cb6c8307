#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Replaces the file at the path by the bytes, or leaves whatever was there untouched; gives
// back the reason in the user's words when that fails.
std::optional<QString> write_file(const QString& path, const QByteArray& bytes);
