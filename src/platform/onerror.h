// Continue-on-error: a procedure that must not stop at a failing step runs
// each step through a ResumeNext. A failing step is abandoned, its error
// number remembered, and the next step runs. Nothing is shown or logged.
#pragma once

#include <exception>
#include <utility>

namespace tb::platform {

// Error numbers the program looks at or raises.
enum ErrorNumber : int {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrBadFileNumber = 52, // a read from a file that did not open
    ErrFileNotFound = 53,
    ErrPastEndOfFile = 62,
    ErrPathAccess = 75,
    ErrInvalidProperty = 380,
};

struct RuntimeError : std::exception {
    explicit RuntimeError(int n) : number(n) {}
    const char* what() const noexcept override { return "runtime error"; }
    int number;
};

// The number of the last error a ResumeNext absorbed; 0 once cleared.
int lastError();
void clearError();
void setLastError(int number);

class ResumeNext {
  public:
    // Runs one step; returns false when it failed.
    template <class Step> bool operator()(Step&& step) const noexcept {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const RuntimeError& e) {
            setLastError(e.number);
        } catch (...) {
            setLastError(ErrInvalidCall);
        }
        return false;
    }
};

} // namespace tb::platform
