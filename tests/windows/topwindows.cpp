// The desktop's top-level windows as Windows itself sees them, for the
// end-to-end tests: under Wine a captionless tool window (a note) is kept
// out of the X window manager's hands, so whether it is kept on top shows
// only here.
//   topwindows list
//     each shown top-level window, front to back, one a line:
//     "X Y WIDTH HEIGHT topmost|normal TITLE"
//   topwindows cover X Y WIDTH HEIGHT SECONDS
//     another program's window: a plain one filled with pure red at that
//     place, brought to the front as a click on it would, for SECONDS.
// Exit status 2 on a wrong call.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "utf8.h"

namespace {

// EnumWindows goes through the top-level windows in their order on the
// screen, the front one first.
BOOL CALLBACK printWindow(HWND hwnd, LPARAM) {
    if (!::IsWindowVisible(hwnd)) return TRUE;
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const LONG_PTR ex = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    wchar_t title[256] = {};
    ::GetWindowTextW(hwnd, title, 256);
    std::printf("%ld %ld %ld %ld %s %s\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                (ex & WS_EX_TOPMOST) ? "topmost" : "normal", utf8(title).c_str());
    return TRUE;
}

LRESULT CALLBACK coverProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_TIMER:
        ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, w, l);
    }
}

int cover(int x, int y, int width, int height, int seconds) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = coverProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TackbloomTestCover";
    wc.hbrBackground = ::CreateSolidBrush(RGB(255, 0, 0));
    if (!::RegisterClassW(&wc)) return 1;
    // An ordinary program's window, with a caption: the window manager's.
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"cover", WS_OVERLAPPEDWINDOW, x, y, width,
                                  height, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 1;
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(hwnd);
    ::SetTimer(hwnd, 1, static_cast<UINT>(seconds) * 1000, nullptr);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"list") == 0) {
        ::EnumWindows(printWindow, 0);
        return 0;
    }
    if (argc == 7 && std::wcscmp(argv[1], L"cover") == 0) {
        int v[5];
        for (int i = 0; i < 5; ++i)
            v[i] = static_cast<int>(std::wcstol(argv[2 + i], nullptr, 10));
        if (v[2] > 0 && v[3] > 0 && v[4] > 0) return cover(v[0], v[1], v[2], v[3], v[4]);
    }
    std::fputs("usage: topwindows list | topwindows cover X Y WIDTH HEIGHT SECONDS\n", stderr);
    return 2;
}
