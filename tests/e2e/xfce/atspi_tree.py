"""What a screen reader finds of one process on the AT-SPI bus.

    atspi_tree.py PID              one line per accessible object of the
                                   process: ROLE<TAB>NAME<TAB>ACTIONS
    atspi_tree.py PID press NAME   runs the first action of the object
                                   named NAME (a button's "Press")
    atspi_tree.py PID described    one line per object that has a
                                   description: ROLE<TAB>NAME<TAB>DESCRIPTION
    atspi_tree.py PID text NAME    the text the object named NAME shows (a
                                   label's or a field's), as a screen
                                   reader reads it

Fails (status 1) when the process has no application on the bus, or no
object has that name.
"""
import sys

import pyatspi


def objects(root):
    stack = [root]
    while stack:
        acc = stack.pop()
        if acc is None:
            continue
        yield acc
        try:
            count = acc.childCount
        except Exception:  # gone while we looked
            continue
        stack.extend(acc.getChildAtIndex(i) for i in reversed(range(count)))


def actions_of(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return None, []
    return action, [action.getName(i) for i in range(action.nActions)]


def main():
    pid = int(sys.argv[1])
    apps = [a for a in pyatspi.Registry.getDesktop(0)
            if a is not None and a.get_process_id() == pid]
    if not apps:
        return 1
    for acc in objects(apps[0]):
        if sys.argv[2:] == ["described"]:
            if acc.description:
                print("%s\t%s\t%s" % (acc.getRoleName(), acc.name, acc.description))
            continue
        if len(sys.argv) > 3 and sys.argv[2] == "text":
            if acc.name == sys.argv[3]:
                try:
                    text = acc.queryText()
                except NotImplementedError:
                    return 1
                print(text.getText(0, text.characterCount))
                return 0
            continue
        action, names = actions_of(acc)
        if len(sys.argv) > 3 and sys.argv[2] == "press":
            if acc.name == sys.argv[3] and names:
                action.doAction(0)
                return 0
            continue
        print("%s\t%s\t%s" % (acc.getRoleName(), acc.name, ",".join(names)))
    return 1 if len(sys.argv) > 3 else 0


if __name__ == "__main__":
    sys.exit(main())
