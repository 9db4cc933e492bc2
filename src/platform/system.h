// What the program asks of the machine: its own folder, the screen, the
// clock-seeded random numbers, the message loop and the 8-bit text encoding.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

class QWidget;

namespace tb::platform {

// The folder the executable is in, without a trailing separator (except at a root).
QString programDirectory();
// The executable's own file name in that folder ("tackbloom.exe" on Windows).
QString programFileName();
bool isWritableDirectory(const QString& path);
// Where notes go when the program's own folder cannot be written, and
// those of an installed copy: ~/.local/share/tackbloom on Linux,
// %LOCALAPPDATA%\Tackbloom on Windows (this machine's, not the roaming
// profile's).
QString userDataDirectory();

// A file an installer puts beside the program it installs. Such a copy
// keeps its notes in userDataDirectory() even where it could keep them
// beside itself: that folder belongs to the installer, which replaces and
// removes what is in it.
inline constexpr const char* kInstalledMark = "tackbloom-installed.txt";
bool isInstalledCopy();

// Twips per logical pixel: 1440 / logical DPI (15 at 96 DPI); on Windows
// always 15, so a note's physical size follows the display scale.
double twipsPerPixelX();
double twipsPerPixelY();
double screenWidthTwips();
double screenHeightTwips();
// The primary screen's top-left corner on the desktop, in twips.
double screenLeftTwips();
double screenTopTwips();

// Each screen's area that windows may use (without panels), in pixels.
std::vector<QRect> availableScreenAreas();

// When a watcher of the screens hears of a change.
enum class ScreensChange {
    // Once the screens stand as they will: a removed screen has left the
    // list, and the windows on it have moved to another screen.
    Done,
    // As the window system reports it, also a change of a screen's size
    // that leaves the area windows may use alone: the window manager's
    // moves for the change can be queued right behind the report, before a
    // removed screen has left the list.
    Reported,
};

// Runs `changed` whenever a screen is added or removed or changes the area
// windows may use (or, Reported, its size), for as long as `context` lives.
void onScreensChanged(QObject* context, std::function<void()> changed,
                      ScreensChange when = ScreensChange::Done);

// Handles the window messages waiting now, then returns.
void doEvents();

// Handles window messages until the window system shows every one of these
// visible windows (and they have painted), or for at most `limitMs`.
void doEventsUntilShown(const std::vector<QWidget*>& windows, int limitMs);

// Random values in [0, 1); Randomize seeds from the clock.
void randomize();
double rnd();

// Text in the system's 8-bit encoding.
QString fromSystemBytes(const std::string& bytes);
std::string toSystemBytes(const QString& text);

// Colours as the notes store them: 0x00BBGGRR, or 0x80000000 + a system colour
// index, which follows the desktop's palette. Throws for a value that is neither.
QColor colorFromOle(std::int32_t ole);
inline constexpr std::int32_t systemColor(int index) {
    return static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(index));
}
enum SystemColorIndex { ColorBtnShadow = 16, Color3DHighlight = 20, ColorWindowText = 8 };

} // namespace tb::platform

namespace tb::platform {
// Nearest 32-bit integer, halves to even; throws on overflow.
std::int32_t roundToInt32(double value);
} // namespace tb::platform
