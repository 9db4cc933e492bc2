// One rule for turning the system's file names into text and back. On Unix a
// name is any bytes; those that are not UTF-8 stay in the text as lone
// surrogates U+DC80 + byte (as Python's "surrogateescape" does) and turn back
// into the same bytes whenever the store touches the file, so a note whose
// name came from another system still lists, opens, saves and goes to the
// trash. Qt cannot open such names itself, so store code never hands a path
// to Qt's file classes on Unix; it uses nativePath().
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace tb::store {

// The name as the store keeps it: UTF-8 decoded, other bytes escaped.
QString pathFromNative(std::string_view bytes);

// The bytes the name stands for: the escapes become their bytes again, the
// rest is UTF-8.
QByteArray nativePath(const QString& path);

// The name for showing to a person: each escaped byte becomes U+FFFD.
QString displayName(const QString& path);

// Whether the name holds escaped bytes (and so only the store can open it).
bool hasEscapedBytes(const QString& path);

} // namespace tb::store
