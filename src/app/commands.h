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
#include "tray/systray.h"

namespace tb {

enum class Command {
    RollNotes,     // every note rolled up, or all down again
    ShowHideNotes, // every note hidden, or all shown again
    AddNote,       // a new note that takes the keyboard
    FindNote,      // the window that finds a note, its field holding the text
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
    const char* name;                        // the option is "--" + name; empty: none
    bool takesText;                          // the option may be followed by a text
    const char* trayCaption;                 // nullptr: not on the tray menu; English, translated
                                             // in the context "Tray" when shown
    int trayIndex;                           // its menu id's index; -1: not on the tray menu
    bool separatorBefore;                    // on the tray menu
    bool trayDefault;                        // the tray menu's default item
    handover::InstanceMessage::Kind message; // what a second start sends
    WhenNotRunning whenNotRunning;
};

// In tray menu order. A tray command's menu id is kTrayFirstId plus its
// trayIndex, which is its own for good, whatever its place in the menu: a
// new command takes the next index unused. So 8192 Roll, 8193 Show/Hide,
// 8194 Add and 8195 Exit, as they always were, and 8196 Find, shown second
// to last. The tray's window procedure makes the index of the id
// (trayMenuIndex in tray/systray.h).
std::span<const CommandInfo> commandTable();
inline constexpr platform::UINT kTrayFirstId = kTrayMenuFirstId;

const CommandInfo& commandInfo(Command command);
// Nothing for an index or message no command has.
std::optional<Command> commandForTrayIndex(int index);
std::optional<Command> commandForMessage(handover::InstanceMessage::Kind kind);
platform::UINT trayIdOf(Command command); // 0 when not on the tray menu

// A start's own options (Qt has taken its own by then).
struct CommandLine {
    Command command = Command::BringForward;
    QString text;  // --add's text (empty for the usual "...") or --find's
    QString error; // set when the options cannot be taken: end with status 2
};
CommandLine parseCommandLine(const QStringList& arguments);

// True when the arguments name a command that never starts the program:
// such a start needs no window system.
bool neverStartsProgram(const QStringList& arguments);

} // namespace tb
