// How many twips one of Qt's logical pixels is. Internal to the platform
// layer: system.h is the interface.
#pragma once

namespace tb::platform {

double twipsPerLogicalPixel(bool horizontal);

} // namespace tb::platform
