#!/usr/bin/python3
# The whole workspace as KWin shows it, through org.kde.KWin.ScreenShot2
# (KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1), into a PNG.
#   kwin_screenshot.py OUT.png
import os
import subprocess
import sys

import dbus

shot = dbus.Interface(dbus.SessionBus().get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2'),
                      'org.kde.KWin.ScreenShot2')
r, w = os.pipe()
info = shot.CaptureWorkspace(dbus.Dictionary({'include-cursor': False}, signature='sv'),
                             dbus.types.UnixFd(w))
os.close(w)
data = bytearray()
while True:
    chunk = os.read(r, 1 << 20)
    if not chunk:
        break
    data += chunk
width, height, stride = int(info['width']), int(info['height']), int(info['stride'])
raw = b''.join(bytes(data[y * stride:y * stride + width * 4]) for y in range(height))
subprocess.run(['convert', '-size', f'{width}x{height}', '-depth', '8', 'bgra:-', '-alpha', 'off',
                sys.argv[1]], input=raw, check=True)
