// What Qt itself costs for a note-sized window, without anything of
// Tackbloom's: N frameless tool windows at the places bench/lib.sh gives the
// notes, each 204 x 167 px, painted, holding as much as the first argument
// says:
//   bare      a widget with a background, nothing in it
//   children  and three plain child widgets (a note's '?', caption and grip)
//   text      and a QPlainTextEdit with two lines (a note's text box)
//
//   bench_qtwindows MODE N
//
// bench/qtwindows.sh runs it with bench/probe.c beside the program itself.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // Ends at SIGTERM through _exit, as the program does, so that a profiler
    // running it writes what it gathered.
    std::signal(SIGTERM, [](int) { _exit(0); });
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_qtwindows bare|children|text N\n");
        return 2;
    }
    const char* mode = argv[1];
    const bool children = !std::strcmp(mode, "children") || !std::strcmp(mode, "text");
    const bool text = !std::strcmp(mode, "text");
    if (!children && std::strcmp(mode, "bare")) {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    const int n = std::atoi(argv[2]);
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 192));
        w->setPalette(pal);
        if (children) {
            auto* image = new QWidget(w.get());
            image->setGeometry(0, 0, 16, 16);
            auto* label = new QLabel(QStringLiteral("click for cool stuff"), w.get());
            label->setGeometry(112, 0, 83, 13);
            auto* grip = new QWidget(w.get());
            grip->setGeometry(176, 144, 16, 16);
        }
        if (text) {
            auto* box = new QPlainTextEdit(w.get());
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setFrameShape(QFrame::NoFrame);
            box->setGeometry(8, 24, 193, 137);
            box->setPlainText(QStringLiteral("Note %1\nA few words to remember.").arg(i));
        }
        // The grid of bench_place in bench/lib.sh.
        const int x = 10 + (i % 40) * 26;
        const int y = 10 + (i / 40 % 25) * 25 + i / 1000;
        w->setGeometry(x, y, 204, 167);
        w->show();
        windows.push_back(std::move(w));
    }
    return app.exec();
}
