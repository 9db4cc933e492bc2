/*
 * Shows one tray icon through Shell_NotifyIconA and turns what happens at it into holder events.
 * SetInTray(true) first swaps the owner window's procedure for TrayWindowProc, then adds the icon;
 * SetInTray(false) deletes the icon, then restores the saved procedure. The tip and icon setters
 * always store their value but send a modify record only while the icon is shown. TrayWindowProc
 * finds the object through trayObjectPtr, forwards menu commands and callback mouse messages, and
 * then passes every message to the saved procedure.
 */
#include "tray/systray.h"

#include <cstring>

#include "platform/onerror.h"
#include "platform/system.h"

namespace tb {

using namespace platform;

// Filled by SetInTray(true) and given back to the window by SetInTray(false); TrayWindowProc calls
// it for every message.
WNDPROC oldWndProc = nullptr;
SysTray* trayObjectPtr = nullptr;

QString defaultTrayTip() {
    return QStringLiteral("www.larkspursoft.example - Tackbloom");
}

// The cast to unsigned makes the shift logical: 0x00012002 gives 1, and 0xFFFF0000 gives -1.
std::int16_t HiWord(std::int32_t value) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFFu);
}

// Nothing reaches the shell here: inTrayValue is false, so SetInTray returns at once, and
// iconShown is false, so the tip is only stored.
SysTray::SysTray(HWND owner, SysTrayEvents* holder) : holder_(holder) {
    inTrayValue = false;
    iconShown = false;
    iconId = 0;
    ownerWnd = owner;
    SetInTray(false);
    SetTrayTip(defaultTrayTip());
    SetTrayIcon(iconPicture);
}

SysTray::~SysTray() {
    if (InTray()) SetInTray(false);
}

// Each record starts with all flags clear and carries its own size in cbSize.
NOTIFYICONDATAA SysTray::freshRecord() const {
    NOTIFYICONDATAA d;
    std::memset(&d, 0, sizeof d);
    d.cbSize = sizeof d;
    return d;
}

namespace {
// The tip as the record carries it: cut to fit with its NUL, then spaces.
void putTip(NOTIFYICONDATAA& d, const QString& tip) {
    const std::string bytes = toSystemBytes(tip);
    // With a 64-byte field, a 70-byte tip keeps 63 bytes, the NUL lands at 63 and no spaces
    // follow.
    const std::size_t n = std::min(bytes.size(), sizeof d.szTip - 1);
    std::memcpy(d.szTip, bytes.data(), n);
    d.szTip[n] = '\0';
    std::memset(d.szTip + n + 1, ' ', sizeof d.szTip - n - 1);
}
} // namespace

void SysTray::SetInTray(bool Show) {
    // Returning on a repeated request keeps a second subclass from saving TrayWindowProc itself as
    // the old procedure.
    if (Show == inTrayValue) return;
    if (Show) {
        // Subclassing comes before the add, so the first callback from the icon already goes
        // through TrayWindowProc.
        oldWndProc = SetWindowLongA(ownerWnd, GWL_WNDPROC, &TrayWindowProc);
        trayObjectPtr = this;
        AddIcon(ownerWnd, iconId, TrayTip(), TrayIcon());
        iconShown = true;
    } else if (iconShown) {
        DeleteIcon(ownerWnd, iconId);
        SetWindowLongA(ownerWnd, GWL_WNDPROC, oldWndProc);
        iconShown = false;
    }
    inTrayValue = Show;
}

void SysTray::SetTrayMenu(HMENU Menu) {
    SetNotifyIconMenu(ownerWnd, iconId, Menu);
}

void SysTray::AddIcon(HWND hwnd, std::uint32_t id, const QString& tip, PictureRef picture) {
    NOTIFYICONDATAA d = freshRecord();
    d.uID = id;
    d.hWnd = hwnd;
    // An icon and a tip are only included when given; an empty tip leaves the NIF_TIP flag unset.
    if (picture) {
        d.hIcon = picture->handle;
        d.uFlags |= NIF_ICON;
        iconPicture = picture;
    }
    if (!tip.isEmpty()) {
        putTip(d, tip);
        d.uFlags |= NIF_TIP;
        tipText = tip;
    }
    // The shell then reports mouse activity as TRAY_CALLBACK_MESSAGE, with the icon id in wParam
    // and the mouse message in lParam.
    d.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
    d.uFlags |= NIF_MESSAGE;
    Shell_NotifyIconA(NIM_ADD, &d);
}

void SysTray::DeleteIcon(HWND hwnd, std::uint32_t id) {
    NOTIFYICONDATAA d = freshRecord();
    d.uID = id;
    d.hWnd = hwnd;
    d.uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, &d);
}

void SysTray::SetTrayTip(const QString& Tip) {
    // While hidden, the tip is only stored; AddIcon sends it later through TrayTip().
    if (iconShown) {
        NOTIFYICONDATAA d = freshRecord();
        d.uID = iconId;
        d.hWnd = ownerWnd;
        putTip(d, Tip);
        d.uFlags = NIF_TIP;
        Shell_NotifyIconA(NIM_MODIFY, &d);
    }
    tipText = Tip;
}

void SysTray::SetTrayIcon(PictureRef Icon) {
    if (!Icon) return;
    // A picture that is not an icon is ignored, and the current one stays.
    if (Icon->type != Picture::Icon) return;
    if (iconShown) {
        NOTIFYICONDATAA d = freshRecord();
        d.uID = iconId;
        d.hWnd = ownerWnd;
        d.hIcon = Icon->handle;
        d.uFlags = NIF_ICON;
        Shell_NotifyIconA(NIM_MODIFY, &d);
    }
    iconPicture = Icon;
}

void SysTray::RaiseMenuClick(std::int16_t index) {
    holder_->IconEvent_MenuClick(index);
}

// Button 1 is the left button and 2 the right; any other message, such as a middle press, raises
// nothing.
void SysTray::DispatchMouseMessage(std::int32_t mouseMessage, std::int32_t Id) {
    switch (mouseMessage) {
    case WM_MOUSEMOVE:
        holder_->IconEvent_MouseMove(Id);
        break;
    case WM_LBUTTONDOWN:
        holder_->IconEvent_MouseDown(1, Id);
        break;
    case WM_LBUTTONUP:
        holder_->IconEvent_MouseUp(1, Id);
        break;
    case WM_LBUTTONDBLCLK:
        holder_->IconEvent_MouseDblClick(1, Id);
        break;
    case WM_RBUTTONDOWN:
        holder_->IconEvent_MouseDown(2, Id);
        break;
    case WM_RBUTTONUP:
        holder_->IconEvent_MouseUp(2, Id);
        break;
    case WM_RBUTTONDBLCLK:
        holder_->IconEvent_MouseDblClick(2, Id);
        break;
    default:
        break;
    }
}

int trayMenuIndex(WPARAM wParam) {
    // The high word is zero for a menu's command (one for an accelerator, a
    // control's notification code otherwise).
    if (wParam < kTrayMenuFirstId || wParam >= kTrayMenuFirstId + kTrayMenuIdCount) return -1;
    // Range 0x2000 to 0x20FF gives 0 to 255; any wParam with a nonzero high word, e.g. 0x00012002,
    // falls above the range.
    return static_cast<int>(wParam - kTrayMenuFirstId);
}

LRESULT TrayWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    ResumeNext step;
    if (uMsg == WM_COMMAND) {
        if (const int index = trayMenuIndex(wParam); index >= 0) {
            step([&] {
                if (!trayObjectPtr) throw RuntimeError(91); // object not set
                trayObjectPtr->RaiseMenuClick(static_cast<std::int16_t>(index));
            });
        }
    } else if (uMsg == TRAY_CALLBACK_MESSAGE) {
        step([&] {
            if (!trayObjectPtr) throw RuntimeError(91);
            trayObjectPtr->DispatchMouseMessage(lParam, static_cast<std::int32_t>(wParam));
        });
    }
    LRESULT result = 0;
    // Handled messages go on to the previous procedure too, and its result is what is returned.
    step([&] { result = CallWindowProcA(oldWndProc, hwnd, uMsg, wParam, lParam); });
    return result;
}

} // namespace tb
