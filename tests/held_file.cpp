/*
 * Opens an existing file for reading without FILE_SHARE_DELETE and keeps the handle until let_go
 * or the destructor; elsewhere the constructor only records a refusal.
 */
#include "held_file.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>

HeldFile::HeldFile(const QString& path) {
    const HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        refusal_ = QStringLiteral("the file could not be opened (error %1)").arg(GetLastError());
    else
        handle_ = handle;
}

void HeldFile::let_go() {
    if (handle_ != nullptr)
        CloseHandle(handle_);
    // The destructor calls this again after an explicit let_go, and the handle must not be closed
    // twice.
    handle_ = nullptr;
}
#else
HeldFile::HeldFile(const QString&)
    : refusal_(QStringLiteral("only Windows keeps a file that another program holds open")) {}

void HeldFile::let_go() {}
#endif

HeldFile::~HeldFile() {
    let_go();
}
