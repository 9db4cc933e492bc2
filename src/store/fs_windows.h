// What fs_windows.cpp shows its tests: the form of the paths its calls take,
// and a seam for ReplaceFileW, whose failures halfway cannot be brought
// about on purpose. Windows-only; the program never sets the seam.
#pragma once

#include <QString>
#include <string>

#include <windows.h>

namespace tb::store::fs::windows {

// The path as the system's calls take it at any length: made absolute and
// normalised as the system normalises a path ('/' to '\', "." and "..",
// trailing dots and spaces), then "\\?\C:\..." or "\\?\UNC\server\share\...",
// so it names the same file as the plain path, past 260 characters too.
// Device paths ("\\.\...") and paths already in that form stay as they are.
std::wstring systemPath(const QString& path);

using ReplaceFileCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup,
                                      DWORD flags, LPVOID exclude, LPVOID reserved);

// ::ReplaceFileW, unless a test puts a stand-in here that leaves the files as
// one of its documented failures does.
extern ReplaceFileCall replaceFile;

} // namespace tb::store::fs::windows
