/*
 * Looks commands up in one fixed table of six rows by option text, tray menu index, handover
 * message kind or the command itself, and turns a start's arguments into one command with an
 * optional text. Each lookup scans the rows in order and returns the first match. BringForward has
 * an empty name and no tray caption, so an option or menu item never picks it: a message or an
 * argument list with no command does.
 */
#include "app/commands.h"

#include <QtGlobal>
#include <array>

namespace tb {

namespace {

using Kind = handover::InstanceMessage::Kind;

constexpr std::array<CommandInfo, 6> kCommands{{
    {Command::RollNotes, "roll", false, QT_TRANSLATE_NOOP("Tray", "&Roll Up/Down Notes"), 0, false,
     false, Kind::Roll, WhenNotRunning::SayNotRunning},
    {Command::ShowHideNotes, "show-hide", false, QT_TRANSLATE_NOOP("Tray", "&Show/Hide Notes"), 1,
     false, false, Kind::ShowHide, WhenNotRunning::SayNotRunning},
    {Command::AddNote, "add", true, QT_TRANSLATE_NOOP("Tray", "&Add Note"), 2, false, true,
     Kind::Add, WhenNotRunning::Start},
    {Command::FindNote, "find", true, QT_TRANSLATE_NOOP("Tray", "&Find Note..."), 4, false, false,
     Kind::Find, WhenNotRunning::Start},
    {Command::Exit, "exit", false, QT_TRANSLATE_NOOP("Tray", "&Exit"), 3, true, false, Kind::Exit,
     WhenNotRunning::EndQuietly},
    {Command::BringForward, "", false, nullptr, -1, false, false, Kind::Show,
     WhenNotRunning::Start},
}};

std::optional<Command> commandForOption(const QString& option) {
    if (!option.startsWith(QLatin1String("--"))) return std::nullopt;
    for (const CommandInfo& c : kCommands)
        if (*c.name && option.mid(2) == QLatin1String(c.name)) return c.command;
    return std::nullopt;
}

} // namespace

std::span<const CommandInfo> commandTable() {
    return kCommands;
}

const CommandInfo& commandInfo(Command command) {
    for (const CommandInfo& c : kCommands)
        if (c.command == command) return c;
    return kCommands.back(); // every command is in the table
}

std::optional<Command> commandForTrayIndex(int index) {
    if (index < 0) return std::nullopt;
    for (const CommandInfo& c : kCommands)
        if (c.trayCaption && c.trayIndex == index) return c.command;
    return std::nullopt;
}

platform::UINT trayIdOf(Command command) {
    const CommandInfo& c = commandInfo(command);
    // For a command missing from the table, commandInfo hands back the last row, and the command
    // check turns that into 0. For example, AddNote with index 2 gives kTrayFirstId + 2.
    if (!c.trayCaption || c.command != command) return 0;
    return kTrayFirstId + static_cast<platform::UINT>(c.trayIndex);
}

std::optional<Command> commandForMessage(handover::InstanceMessage::Kind kind) {
    for (const CommandInfo& c : kCommands)
        if (c.message == kind) return c.command;
    return std::nullopt;
}

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool given = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const std::optional<Command> command = commandForOption(a);
        if (!command) {
            line.error = QStringLiteral("unknown option %1").arg(a);
            return line;
        }
        // One command a start: which of two would go first is not obvious.
        if (given) {
            line.error = QStringLiteral("only one command at a time: %1").arg(a);
            return line;
        }
        given = true;
        line.command = *command;
        // The text is taken only when a next argument exists and is not itself an option. "--add
        // --find" leaves the text empty, and "--find" then fails as a second command.
        if (commandInfo(*command).takesText && i + 1 < arguments.size() &&
            !arguments[i + 1].startsWith(QLatin1String("--")))
            line.text = arguments[++i];
    }
    // With no arguments, the result is BringForward with no text and no error.
    return line;
}

bool neverStartsProgram(const QStringList& arguments) {
    const CommandLine line = parseCommandLine(arguments);
    // An argument error gives false. "--exit" (EndQuietly) and "--roll" (SayNotRunning) give true,
    // while no arguments (BringForward, Start) gives false.
    return line.error.isEmpty() &&
           commandInfo(line.command).whenNotRunning != WhenNotRunning::Start;
}

} // namespace tb
