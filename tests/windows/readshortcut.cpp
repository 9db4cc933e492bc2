// Reads a shell link back through the shell's own interface (IShellLinkW),
// as Windows reads it at logon, and prints what it starts:
//   readshortcut FILE.lnk   ->   target=...\nworkdir=...\narguments=...
// Exit status 1 when the file does not load as a shell link.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "utf8.h"

namespace {

int read(const wchar_t* file) {
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link))))
        return 2;
    IPersistFile* persist = nullptr;
    int status = 1;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file, STGM_READ))) {
        wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, arguments[1024] = {};
        // The path as stored, not as resolved on this machine now.
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(folder, MAX_PATH);
        link->GetArguments(arguments, 1024);
        std::printf("target=%s\nworkdir=%s\narguments=%s\n", utf8(target).c_str(),
                    utf8(folder).c_str(), utf8(arguments).c_str());
        status = 0;
    }
    if (persist) persist->Release();
    link->Release();
    return status;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: readshortcut FILE.lnk\n", stderr);
        return 2;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = read(argv[1]);
    ::CoUninitialize();
    return status;
}
