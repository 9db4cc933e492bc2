// A Windows handle closed when it goes out of scope. Windows-only: included
// by the files CMake builds for Windows alone.
#pragma once

#include <windows.h>

namespace tb::platform {

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Calls that fail give either null or INVALID_HANDLE_VALUE.
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }

  private:
    HANDLE h_;
};

} // namespace tb::platform
