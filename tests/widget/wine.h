// The Windows build's tests run under Wine. Where Wine, not the program, is
// why a behaviour cannot be seen, a test says so and skips that part.
#pragma once

#include <QLibrary>
#include <QString>

namespace tbtest {

// Wine's version, or nothing on Windows itself and on other systems: Wine's
// ntdll exports wine_get_version, Windows' does not, and elsewhere there is
// no ntdll to load.
inline QString wineVersion() {
    using Version = const char* (*)();
    const auto version =
        reinterpret_cast<Version>(QLibrary::resolve(QStringLiteral("ntdll"), "wine_get_version"));
    return version ? QString::fromLatin1(version()) : QString();
}

} // namespace tbtest
