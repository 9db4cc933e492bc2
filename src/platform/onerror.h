// Continue-on-error: a procedure that must not stop at a failing step runs
// each step through a ResumeNext. A failing step is abandoned, its error
// number remembered, and the next step runs. Nothing is shown to the user;
// each skipped step is reported, with its error number and place, on the
// logging category "tackbloom.skipped" (off unless QT_LOGGING_RULES turns it
// on, e.g. "tackbloom.skipped.info=true").
#pragma once

#include <QLoggingCategory>
#include <exception>
#include <source_location>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcSkipped)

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

// Remembers the error of a step that was skipped, and reports it and where
// the step is. `what` says more about a failure that had no error number.
void stepSkipped(int number, const std::source_location& where,
                 const char* what = nullptr) noexcept;

class ResumeNext {
  public:
    // Runs one step; returns false when it failed.
    template <class Step>
    bool operator()(Step&& step,
                    std::source_location where = std::source_location::current()) const noexcept {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const RuntimeError& e) {
            stepSkipped(e.number, where);
        } catch (const std::exception& e) {
            stepSkipped(ErrInvalidCall, where, e.what());
        } catch (...) {
            stepSkipped(ErrInvalidCall, where, "unknown exception");
        }
        return false;
    }
};

} // namespace tb::platform
