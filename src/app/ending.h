// How the program ends: once its last window has unloaded, with the windows
// of an ending program left for the end of the process to remove.
#pragma once

namespace tb {

// From now on the program's event loop ends (status 0) once the last form
// has unloaded.
void endWithTheLastForm();

// While one lives, the program is ending: an unloaded form's window is left
// for the end of the process to remove with all the others. Hiding hundreds
// of notes one by one kept the window manager busier than saving them all.
class ProgramEnding {
  public:
    ProgramEnding();
    ~ProgramEnding();
    ProgramEnding(const ProgramEnding&) = delete;
    ProgramEnding& operator=(const ProgramEnding&) = delete;
};

// Ends the process with `code` once the program has finished its work, without
// closing every window one by one: the window system removes them with the
// connection, and the toolkit's own teardown waits on it for each window
// (with hundreds of notes it took longer than saving them all). Returns, and
// leaves the teardown to the caller, while the clipboard holds text copied
// from a note: the toolkit's teardown hands it to a clipboard manager.
void endProcess(int code);

} // namespace tb
