// The program's one icon in the desktop's tray: it shows the icon with its
// tooltip and turns what happens at the icon into events for its holder.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/shell32.h"
#include "platform/user32.h"

namespace tb {

inline constexpr platform::UINT TRAY_CALLBACK_MESSAGE = platform::WM_USER + 101; // 1125

// The menu commands the holder hears of: ids from kTrayMenuFirstId (8192)
// on, kTrayMenuIdCount of them, each id the first plus the item's index.
inline constexpr platform::UINT kTrayMenuFirstId = 0x2000;
inline constexpr platform::UINT kTrayMenuIdCount = 0x100;
// The index a WM_COMMAND's wParam names; -1 for any other command (other
// ids, accelerators, notifications).
int trayMenuIndex(platform::WPARAM wParam);

// What the holder of a SysTray hears.
class SysTrayEvents {
  public:
    virtual ~SysTrayEvents() = default;
    virtual void IconEvent_MouseMove(std::int32_t /*Id*/) {}
    virtual void IconEvent_MouseDown(std::int16_t /*Button*/, std::int32_t /*Id*/) {}
    virtual void IconEvent_MouseUp(std::int16_t /*Button*/, std::int32_t /*Id*/) {}
    virtual void IconEvent_MouseDblClick(std::int16_t /*Button*/, std::int32_t /*Id*/) {}
    virtual void IconEvent_MenuClick(std::int16_t /*index*/) {}
};

class SysTray {
  public:
    // ownerWnd receives the icon's messages and is subclassed while the icon
    // is shown; events go to `holder`.
    SysTray(platform::HWND owner, SysTrayEvents* holder);
    ~SysTray(); // takes the icon away and gives the window its procedure back
    SysTray(const SysTray&) = delete;
    SysTray& operator=(const SysTray&) = delete;

    void SetTrayIcon(platform::PictureRef Icon);
    platform::PictureRef TrayIcon() const { return iconPicture; }
    void SetFormhWnd(std::int32_t hwnd) { formWnd = hwnd; }
    std::int32_t FormhWnd() const { return formWnd; }
    void SetTrayTip(const QString& Tip);
    QString TrayTip() const { return tipText; }
    void SetInTray(bool Show);
    bool InTray() const { return inTrayValue; }
    // The menu a tray host that draws its icons' menus shows for the icon
    // (see SetNotifyIconMenu); its commands arrive as the popup menu's do,
    // through TrayWindowProc.
    void SetTrayMenu(platform::HMENU Menu);

    // For the window procedure only. Raising the event is the last thing
    // either does: a handler may end this object.
    void RaiseMenuClick(std::int16_t index);
    void DispatchMouseMessage(std::int32_t mouseMessage, std::int32_t Id);

  private:
    void AddIcon(platform::HWND hwnd, std::uint32_t id, const QString& tip,
                 platform::PictureRef picture);
    void DeleteIcon(platform::HWND hwnd, std::uint32_t id);
    platform::NOTIFYICONDATAA freshRecord() const;

    bool inTrayValue = false;
    std::uint32_t iconId = 0;
    QString tipText;
    platform::HWND ownerWnd = 0;
    platform::PictureRef iconPicture;
    bool iconShown = false;
    std::int32_t formWnd = 0;
    SysTrayEvents* holder_;
};

// Bits 16 to 31.
std::int16_t HiWord(std::int32_t value);

// Routes the tray's messages for the subclassed window to the SysTray, then
// on to the window's previous procedure.
platform::LRESULT TrayWindowProc(platform::HWND hwnd, platform::UINT uMsg, platform::WPARAM wParam,
                                 platform::LPARAM lParam);

extern platform::WNDPROC oldWndProc;
extern SysTray* trayObjectPtr; // not an owner

// The tip: the vendor's web domain and the program's name.
QString defaultTrayTip();

} // namespace tb
