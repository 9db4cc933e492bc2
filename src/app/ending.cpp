/*
 * Ends the program: the event loop quits once the last form unloads, and the process ends through
 * _Exit, after flushing every stdio stream that _Exit skips, unless the toolkit owns the
 * clipboard.
 */
#include "app/ending.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/forms.h"

namespace tb {

namespace {
int g_ending = 0;
}

void endWithTheLastForm() {
    platform::Form::setOnLastUnloaded([] { QCoreApplication::exit(0); });
}

ProgramEnding::ProgramEnding() {
    // Nested objects count up, so only the outermost sets and clears the setting.
    if (g_ending++ == 0) platform::Form::setLeaveWindowsOnUnload(true);
}

ProgramEnding::~ProgramEnding() {
    if (--g_ending == 0) platform::Form::setLeaveWindowsOnUnload(false);
}

void endProcess(int code) {
    if (qGuiApp && QGuiApplication::clipboard()->ownsClipboard()) return;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace tb
