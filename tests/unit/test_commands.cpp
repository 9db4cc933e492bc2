// The table of the program's commands: the tray menu's ids, the hand-over
// messages and the command line all name the same command, and what a
// start does when no copy runs.
#include <QtTest>

#include <set>

#include "app/commands.h"

using tb::Command;
using tb::WhenNotRunning;
using Kind = tb::handover::InstanceMessage::Kind;

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(WhenNotRunning)

class TestCommands : public QObject {
    Q_OBJECT

  private slots:
    // The tray's window procedure makes an index of ids 8192 and up; the
    // menu is built with the same ids, so each id reaches the command its
    // item shows. Each id stays what it was when a command joins the menu.
    void trayIds_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("roll") << Command::RollNotes << 8192u << "&Roll Up/Down Notes";
        QTest::newRow("show/hide") << Command::ShowHideNotes << 8193u << "&Show/Hide Notes";
        QTest::newRow("add") << Command::AddNote << 8194u << "&Add Note";
        QTest::newRow("exit") << Command::Exit << 8195u << "&Exit";
        QTest::newRow("find") << Command::FindNote << 8196u << "&Find Note...";
    }
    void trayIds() {
        QFETCH(Command, command);
        QFETCH(uint, id);
        QFETCH(QString, caption);
        QCOMPARE(tb::trayIdOf(command), id);
        QCOMPARE(tb::commandForTrayIndex(tb::trayMenuIndex(id)), std::optional(command));
        QCOMPARE(QString::fromUtf8(tb::commandInfo(command).trayCaption), caption);
    }

    // The menu's order is not the ids' order: Find comes right after Add.
    void trayMenuOrder() {
        QList<Command> order;
        for (const tb::CommandInfo& c : tb::commandTable())
            if (c.trayCaption) order << c.command;
        QCOMPARE(order, (QList<Command>{Command::RollNotes, Command::ShowHideNotes,
                                        Command::AddNote, Command::FindNote, Command::Exit}));
    }

    // Ids no command has, and commands that are no menu's, reach nothing.
    void unknownTrayIds_data() {
        QTest::addColumn<uint>("wParam");
        QTest::addColumn<int>("index"); // -1: not a tray menu id at all
        QTest::newRow("the next id") << 8197u << 5;
        QTest::newRow("the last id") << 0x20FFu << 255;
        QTest::newRow("just past the ids") << 0x2100u << -1;
        QTest::newRow("just before them") << 0x1FFFu << -1;
        QTest::newRow("bit 13 and low bits") << 0x6007u << -1;
        QTest::newRow("bit 13 and high bits") << 0x2FFCu << -1;
        QTest::newRow("an accelerator") << 0x00012002u << -1;
        QTest::newRow("a notification") << 0x03002001u << -1;
    }
    void unknownTrayIds() {
        QFETCH(uint, wParam);
        QTEST(tb::trayMenuIndex(wParam), "index");
        QCOMPARE(tb::commandForTrayIndex(tb::trayMenuIndex(wParam)), std::nullopt);
    }

    void notOnTheTray() {
        QCOMPARE(tb::trayIdOf(Command::BringForward), 0u);
        QCOMPARE(tb::commandForTrayIndex(-1), std::nullopt);
    }

    // Each command has a message of its own, and a message names one
    // command: nothing sent for one command is acted on as another.
    void messages() {
        std::set<Kind> kinds;
        for (const tb::CommandInfo& c : tb::commandTable()) {
            QVERIFY2(kinds.insert(c.message).second, c.name);
            QCOMPARE(tb::commandForMessage(c.message), std::optional(c.command));
        }
        QCOMPARE(kinds.size(), std::size_t(6));
    }

    // What a start with these arguments asks for; an error ends it with
    // status 2 before anything else happens.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain start") << QStringList{} << Command::BringForward << ""
                                     << "";
        QTest::newRow("add") << QStringList{"--add"} << Command::AddNote << ""
                             << "";
        QTest::newRow("add with text")
            << QStringList{"--add", "Buy milk"} << Command::AddNote << "Buy milk"
            << "";
        QTest::newRow("add with an empty text")
            << QStringList{"--add", ""} << Command::AddNote << ""
            << "";
        QTest::newRow("add, text with a dash")
            << QStringList{"--add", "-5 degrees"} << Command::AddNote << "-5 degrees"
            << "";
        QTest::newRow("find") << QStringList{"--find"} << Command::FindNote << ""
                              << "";
        QTest::newRow("find with text")
            << QStringList{"--find", "caf\u00e9"} << Command::FindNote << "caf\u00e9"
            << "";
        QTest::newRow("find, text with a dash")
            << QStringList{"--find", "-rf"} << Command::FindNote << "-rf"
            << "";
        QTest::newRow("find, then another command")
            << QStringList{"--find", "--add"} << Command::FindNote << ""
            << "only one command at a time: --add";
        QTest::newRow("find with two texts")
            << QStringList{"--find", "a", "b"} << Command::FindNote << "a"
            << "unknown option b";
        QTest::newRow("show/hide") << QStringList{"--show-hide"} << Command::ShowHideNotes << ""
                                   << "";
        QTest::newRow("roll") << QStringList{"--roll"} << Command::RollNotes << ""
                              << "";
        QTest::newRow("exit") << QStringList{"--exit"} << Command::Exit << ""
                              << "";
        QTest::newRow("two commands") << QStringList{"--roll", "--exit"} << Command::RollNotes << ""
                                      << "only one command at a time: --exit";
        QTest::newRow("add, then another command")
            << QStringList{"--add", "--exit"} << Command::AddNote << ""
            << "only one command at a time: --exit";
        QTest::newRow("a text without --add")
            << QStringList{"--roll", "now"} << Command::RollNotes << ""
            << "unknown option now";
        QTest::newRow("unknown option") << QStringList{"--quit"} << Command::BringForward << ""
                                        << "unknown option --quit";
        QTest::newRow("a command's name without dashes")
            << QStringList{"exit"} << Command::BringForward << ""
            << "unknown option exit";
        QTest::newRow("only the dashes") << QStringList{"--"} << Command::BringForward << ""
                                         << "unknown option --";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        const tb::CommandLine line = tb::parseCommandLine(arguments);
        QTEST(line.error, "error");
        QTEST(line.command, "command");
        QTEST(line.text, "text");
    }

    // With no copy running: a plain start, --add and --find start the program,
    // --exit has nothing to do, and the commands on all notes say "not
    // running". Only the last two need no window system.
    void whenNotRunning_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<WhenNotRunning>("when");
        QTest::newRow("plain start") << QStringList{} << WhenNotRunning::Start;
        QTest::newRow("add") << QStringList{"--add", "x"} << WhenNotRunning::Start;
        QTest::newRow("find") << QStringList{"--find", "x"} << WhenNotRunning::Start;
        QTest::newRow("show/hide") << QStringList{"--show-hide"} << WhenNotRunning::SayNotRunning;
        QTest::newRow("roll") << QStringList{"--roll"} << WhenNotRunning::SayNotRunning;
        QTest::newRow("exit") << QStringList{"--exit"} << WhenNotRunning::EndQuietly;
        // Not parsed: said wrong, and the start reports it (with a window
        // system or not, it ends at once).
        QTest::newRow("unknown option") << QStringList{"--quit"} << WhenNotRunning::Start;
    }
    void whenNotRunning() {
        QFETCH(QStringList, arguments);
        QFETCH(WhenNotRunning, when);
        const tb::CommandLine line = tb::parseCommandLine(arguments);
        if (line.error.isEmpty()) QCOMPARE(tb::commandInfo(line.command).whenNotRunning, when);
        QCOMPARE(tb::neverStartsProgram(arguments), when != WhenNotRunning::Start);
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "test_commands.moc"
