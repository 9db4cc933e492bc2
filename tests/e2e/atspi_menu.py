"""What a screen reader is told of an open menu: the name of each menu item
the keyboard moves to, as the program reports it on the AT-SPI bus.

    atspi_menu.py PID SECONDS

Listens for SECONDS and prints, one per line, each item of process PID that
takes the focus, the first time it does. Prints "listening" on standard
error once it listens. (An open menu is not a child of the application in
the accessible tree, so it is read the way a screen reader reads it.)
"""
import sys

import pyatspi
from gi.repository import GLib

MENU_ITEMS = {"menu item", "check menu item", "radio menu item", "menu"}


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2])
    seen = []

    def focused(event):
        try:
            source = event.source
            if event.detail1 != 1 or source.get_process_id() != pid:
                return
            if source.getRoleName() not in MENU_ITEMS or source.name in seen:
                return
        except Exception:  # gone while we looked
            return
        seen.append(source.name)
        print(source.name, flush=True)

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("listening", file=sys.stderr, flush=True) and False)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
