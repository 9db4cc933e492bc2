// A process id that surely belongs to no running process, for tests of
// locks and staged files left by a copy that died.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QtGlobal>

namespace tbtest {

// A child that has ended and been waited for: this test program itself,
// asked only for its usage.
inline qint64 endedProcessId() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-help")});
    child.waitForStarted();
    const qint64 pid = child.processId();
    child.waitForFinished();
    return pid;
}

} // namespace tbtest
