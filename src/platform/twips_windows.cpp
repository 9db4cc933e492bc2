#include "platform/twips.h"

namespace tb::platform {

// Windows counts 15 twips to a pixel at 100 % and scales both together; Qt
// scales its logical pixels the same way. A fixed 15 per logical pixel then
// gives a note, at every display scale, the physical size Windows' own
// twips would give it, whatever logical DPI a rounded scale factor leaves.
double twipsPerLogicalPixel(bool) {
    return 15.0;
}

} // namespace tb::platform
