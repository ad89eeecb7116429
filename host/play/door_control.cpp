#include "host/play/door_control.h"

#include <algorithm>

namespace demon::play {

void DoorControl::Adjust(int delta) { SetWidth(width_ + delta); }

void DoorControl::SetWidth(int width) { width_ = std::clamp(width, 0, MaxWidth); }

}  // namespace demon::play
