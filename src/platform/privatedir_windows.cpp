#include "platform/privatedir.h"

#include <QDir>

#include "platform/statedir.h"

namespace tb::platform {

PrivateDirectory userPrivateDirectory() {
    // The local application data folder is the user's alone (its access
    // list lets no other user in), and every session of the user on this
    // machine shares it: Windows gives it for the account, whatever the
    // environment says.
    const QString state = userStateDirectory();
    if (!QDir().mkpath(state))
        return {{}, QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(state))};
    return {state, {}};
}

} // namespace tb::platform
