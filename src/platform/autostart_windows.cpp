/*
 * Puts a shell link in the user's Startup folder so that a program starts at logon.
 * autostartDirectory asks the shell where the Startup folder is. createAutostartEntry makes a file
 * name from `name`, with characters that a file name cannot hold replaced, and creates a ShellLink
 * COM object. It sets the link's target, working folder and arguments, then saves it through the
 * object's IPersistFile interface. ComScope keeps COM initialised for the call, and Com releases
 * each interface on every return.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace tb::platform {

namespace {

// Releases a COM interface when it goes out of scope.
template <class T> class Com {
  public:
    Com() = default;
    ~Com() {
        if (p_) p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T** out() { return &p_; }
    void** outVoid() { return reinterpret_cast<void**>(&p_); }
    T* operator->() const { return p_; }

  private:
    T* p_ = nullptr;
};

// COM for this thread while it lives. The toolkit has usually initialised
// it already, which is fine: each successful call is balanced.
class ComScope {
  public:
    ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    // Declared before the Com holders in createAutostartEntry, so it is destroyed after them: the
    // interfaces are released before COM is uninitialised.
    ~ComScope() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    // Initialised in another mode by someone else is still initialised.
    bool usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

  private:
    HRESULT hr_;
};

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

} // namespace

QString autostartDirectory() {
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Startup, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

bool createAutostartEntry(const QString& name, const QString& target, const QString& arguments) {
    const QString dir = autostartDirectory();
    if (dir.isEmpty() || !QDir().mkpath(dir)) return false;
    QString safeName = name;
    // For example "a:b?" becomes "a_b_", saved as "a_b_.lnk".
    for (QChar bad : QStringLiteral("<>:\"/\\|?*\r\n"))
        safeName.replace(bad, u'_');
    const QString nativeTarget = QDir::toNativeSeparators(target);
    // The link runs the target from its own folder, e.g. C:/Tools for C:/Tools/tb.exe.
    const QString workingFolder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    const QString linkPath = QDir::toNativeSeparators(dir + u'/' + safeName + QStringLiteral(".lnk"));

    const ComScope com;
    if (!com.usable()) return false;
    Com<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.outVoid())))
        return false;
    if (FAILED(link->SetPath(wide(nativeTarget).c_str())) ||
        FAILED(link->SetWorkingDirectory(wide(workingFolder).c_str())) ||
        FAILED(link->SetArguments(wide(arguments).c_str())))
        return false;
    Com<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.outVoid()))) return false;
    return SUCCEEDED(file->Save(wide(linkPath).c_str(), TRUE));
}

} // namespace tb::platform
