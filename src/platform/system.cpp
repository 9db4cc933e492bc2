/*
 * Answers the program's questions about the machine through Qt: its folder and whether a folder
 * can be written, screen measures in twips, screen changes, pumping the event loop, a clock-seeded
 * random generator, the local 8-bit encoding and stored colour values. Screen measures combine the
 * primary screen's geometry with the twips-per-pixel helpers. Colour decoding and rounding throw
 * RuntimeError for values they cannot represent.
 */
#include "platform/system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "platform/onerror.h"
#include "platform/rounding.h"
#include "platform/twips.h"

namespace tb::platform {

QString programDirectory() {
    return QCoreApplication::applicationDirPath();
}

QString programFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

bool isWritableDirectory(const QString& path) {
    // Permission bits do not tell about read-only mounts; try it.
    QTemporaryFile probe(path + QStringLiteral("/.tackbloom-probe-XXXXXX"));
    return probe.open();
}

// An installed copy is recognised only by the marker file beside the executable.
bool isInstalledCopy() {
    return QFileInfo::exists(programDirectory() + u'/' + QLatin1String(kInstalledMark));
}

double twipsPerPixelX() {
    return twipsPerLogicalPixel(true);
}
double twipsPerPixelY() {
    return twipsPerLogicalPixel(false);
}

double screenWidthTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    // When Qt reports no primary screen, the measure is 0.
    return s ? s->geometry().width() * twipsPerPixelX() : 0.0;
}

double screenHeightTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() * twipsPerPixelY() : 0.0;
}

double screenLeftTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().left() * twipsPerPixelX() : 0.0;
}

double screenTopTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().top() * twipsPerPixelY() : 0.0;
}

std::vector<QRect> availableScreenAreas() {
    std::vector<QRect> areas;
    for (QScreen* s : QGuiApplication::screens())
        areas.push_back(s->availableGeometry());
    return areas;
}

void onScreensChanged(QObject* context, std::function<void()> changed, ScreensChange when) {
    // Shared so that every connection, including those made for screens added later, calls the
    // same function object.
    auto shared = std::make_shared<std::function<void()>>(std::move(changed));
    auto run = [shared] { (*shared)(); };
    auto watch = [context, run, when](QScreen* s) {
        // Done mode watches only the usable area; Reported also fires on a plain size change.
        QObject::connect(s, &QScreen::availableGeometryChanged, context, run);
        if (when == ScreensChange::Reported)
            QObject::connect(s, &QScreen::geometryChanged, context, run);
    };
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    QObject::connect(qApp, &QGuiApplication::screenAdded, context, [watch, run](QScreen* s) {
        watch(s);
        run();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, context, [context, run, when] {
        if (when == ScreensChange::Reported)
            run();
        else // once the screen has gone from the list
            QTimer::singleShot(0, context, run);
    });
}

void doEvents() {
    QCoreApplication::processEvents();
}

void doEventsUntilShown(const std::vector<QWidget*>& windows, int limitMs) {
    auto allShown = [&windows] {
        return std::all_of(windows.begin(), windows.end(), [](QWidget* w) {
            // A hidden window is not waited for; a visible one counts once its native window
            // exists and is exposed.
            return !w->isVisible() || (w->windowHandle() && w->windowHandle()->isExposed());
        });
    };
    QElapsedTimer clock;
    clock.start();
    // A widget paints when its window is exposed, within that same message.
    while (!allShown() && clock.elapsed() < limitMs) {
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // One last pass handles what the final exposure queued, such as the paint.
    QCoreApplication::processEvents();
}

namespace {
std::mt19937_64& generator() {
    // Seeded from the clock on first use; randomize() reseeds this same generator.
    static std::mt19937_64 g(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return g;
}
} // namespace

void randomize() {
    generator().seed(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double rnd() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

QString fromSystemBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toSystemBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

QColor colorFromOle(std::int32_t ole) {
    const auto v = static_cast<std::uint32_t>(ole);
    // Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    if ((v & 0xFF000000u) == 0) return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    // Any high byte other than 0x00 or 0x80 is rejected.
    if ((v & 0xFF000000u) != 0x80000000u) throw RuntimeError(ErrInvalidProperty);
    const QPalette pal = QApplication::palette();
    using R = QPalette::ColorRole;
    static const struct {
        int index;
        QPalette::ColorGroup group;
        R role;
    } map[] = {
        {0, QPalette::Active, R::Button},
        {1, QPalette::Active, R::Window},
        {2, QPalette::Active, R::Highlight},
        {3, QPalette::Inactive, R::Highlight},
        {4, QPalette::Active, R::Window},
        {5, QPalette::Active, R::Base},
        {6, QPalette::Active, R::Shadow},
        {7, QPalette::Active, R::WindowText},
        {8, QPalette::Active, R::Text},
        {9, QPalette::Active, R::HighlightedText},
        {10, QPalette::Active, R::Mid},
        {11, QPalette::Inactive, R::Mid},
        {12, QPalette::Active, R::Dark},
        {13, QPalette::Active, R::Highlight},
        {14, QPalette::Active, R::HighlightedText},
        {15, QPalette::Active, R::Button},
        {16, QPalette::Active, R::Dark},
        {17, QPalette::Disabled, R::Text},
        {18, QPalette::Active, R::ButtonText},
        {19, QPalette::Inactive, R::HighlightedText},
        {20, QPalette::Active, R::Light},
        {21, QPalette::Active, R::Shadow},
        {22, QPalette::Active, R::Midlight},
        {23, QPalette::Active, R::ToolTipText},
        {24, QPalette::Active, R::ToolTipBase},
    };
    // The low byte picks the table entry, and bits 8 to 23 must be zero. So 0x80000010 gives the
    // active Dark colour, while 0x80000110 throws. Indexes above 24 find no entry and throw too.
    const int index = static_cast<int>(v & 0xFFu);
    for (const auto& m : map)
        if (m.index == index && (v & 0x00FFFF00u) == 0) return pal.color(m.group, m.role);
    throw RuntimeError(ErrInvalidProperty);
}

std::int32_t roundToInt32(double value) {
    // NaN, infinity and values out of range, such as 3e9, yield nothing and become an overflow
    // error.
    if (auto r = toInt32HalfEven(value)) return *r;
    throw RuntimeError(ErrOverflow);
}
} // namespace tb::platform
