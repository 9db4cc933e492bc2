// Writes the program's icon as PNG files for the desktop's icon theme, from
// the very drawing the tray shows, so the two can never drift apart.
//
//   tackbloom_icons OUTPUT_DIR SIZE...
//
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/tackbloom.png for each size. The
// icon is designed on a 32 × 32 grid in a few plain colours; larger sizes
// repeat each of its pixels (SIZE must be a multiple of 32), which keeps the
// picture exactly the same instead of blurring it.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "tray/trayicon.h"

namespace {
constexpr int designSize = 32;

int fail(const QString& message) {
    std::fprintf(stderr, "tackbloom_icons: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    // Only pixmaps are drawn here; no screen is needed or wanted at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3) return fail(QStringLiteral("usage: tackbloom_icons OUTPUT_DIR SIZE..."));

    const QImage design = tb::programIcon()
                              .pixmap(QSize(designSize, designSize), 1.0)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    if (design.size() != QSize(designSize, designSize))
        return fail(QStringLiteral("the program icon is %1x%2, not %3x%3")
                        .arg(design.width())
                        .arg(design.height())
                        .arg(designSize));

    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < designSize || size % designSize != 0)
            return fail(
                QStringLiteral("size %1 is not a multiple of %2").arg(args[i]).arg(designSize));
        // Nearest neighbour: every pixel of the design becomes a square block.
        const QImage image =
            design.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
        if (!QDir().mkpath(dir)) return fail(QStringLiteral("cannot make %1").arg(dir));
        const QString file = dir + QStringLiteral("/tackbloom.png");
        if (!image.save(file, "PNG")) return fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}
