#include "platform/input_devices.h"

#include "platform/crt.h"

namespace plat {

void BufferedDevice::push(const BufferedInput& in) {
  if (!acquired_) return;
  if (buffer_.size() >= kBufferSize) buffer_.pop_front();
  buffer_.push_back(in);
}

bool BufferedDevice::read(std::vector<BufferedInput>& out, size_t max) {
  if (!acquired_) return false;
  while (max > 0 && !buffer_.empty()) {
    out.push_back(buffer_.front());
    buffer_.pop_front();
    --max;
  }
  return true;
}

int32_t JoystickAxisValue(int axis, int32_t raw) {
  constexpr int kFirstSlider = 6;
  constexpr int kLastDeadZoneAxis = 2;  // z
  constexpr double kDeadZone = 0.5;     // 5000 of 10000
  if (axis >= kFirstSlider) return raw + 32768;
  // The share of the travel from the centre to the end on the side the axis points to.
  double travel = raw < 0 ? -raw / 32768.0 : raw / 32767.0;
  if (axis <= kLastDeadZoneAxis) {
    if (travel <= kDeadZone) return 0;
    travel = (travel - kDeadZone) / (1 - kDeadZone);
  }
  // Rounded to the nearest unit: travel is not negative.
  const int32_t value = TruncToInt32(travel * 1000 + 0.5);
  return raw < 0 ? -value : value;
}

}  // namespace plat
