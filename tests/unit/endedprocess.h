// A process id that surely belongs to no running process, for tests of
// locks and staged files left by a copy that died.
#pragma once

#include <QtGlobal>
#include <sys/wait.h>
#include <unistd.h>

namespace tbtest {

// A child that has ended and been reaped.
inline qint64 endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace tbtest
