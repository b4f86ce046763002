#pragma once

namespace marovelle {

// A remote print request that the realtime hub builds from a gateway event. The printing feature completes
// it here when it arrives; until then the hub and the main view only pass references on.
struct PrintJobEvent;

} // namespace marovelle
