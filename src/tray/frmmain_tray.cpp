#include "core/frmmain.h"

namespace tb {

// The tray icon and its menu are built here once the tray is in place.
void frmMain::MakeTray() {}

void frmMain::TrayResize() {}

} // namespace tb
