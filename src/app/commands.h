// The program's commands by name: one table serves the tray menu (and the
// menu a tray host draws), Ctrl+N in a note, the command line and what a
// second start hands the running copy.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

#include "platform/user32.h"
#include "handover/messages.h"

namespace tb {

enum class Command {
    RollNotes,     // every note rolled up, or all down again
    ShowHideNotes, // every note hidden, or all shown again
    AddNote,       // a new note that takes the keyboard
    Exit,          // every note saved, and the program ends
    BringForward,  // a plain second start: every note shown and in front
};

// What a start that carries the command does when no copy runs.
enum class WhenNotRunning {
    Start,         // the program starts and does it
    EndQuietly,    // nothing to do: status 0
    SayNotRunning, // status 1, "not running"
};

struct CommandInfo {
    Command command;
    const char* name;                     // the option is "--" + name; empty: none
    const char* trayCaption;              // nullptr: not on the tray menu
    bool separatorBefore;                 // on the tray menu
    bool trayDefault;                     // the tray menu's default item
    handover::InstanceMessage::Kind message; // what a second start sends
    WhenNotRunning whenNotRunning;
};

// In tray menu order: a tray command's menu id is kTrayFirstId plus its
// place among the tray commands.
std::span<const CommandInfo> commandTable();
inline constexpr platform::UINT kTrayFirstId = 8192;

const CommandInfo& commandInfo(Command command);
// Nothing for an id or message no command has.
std::optional<Command> commandForTrayIndex(int index);
std::optional<Command> commandForMessage(handover::InstanceMessage::Kind kind);
platform::UINT trayIdOf(Command command); // 0 when not on the tray menu

// A start's own options (Qt has taken its own by then).
struct CommandLine {
    Command command = Command::BringForward;
    QString text;  // --add's text; empty for the usual "..."
    QString error; // set when the options cannot be taken: end with status 2
};
CommandLine parseCommandLine(const QStringList& arguments);

// True when the arguments name a command that never starts the program:
// such a start needs no window system.
bool neverStartsProgram(const QStringList& arguments);

} // namespace tb
