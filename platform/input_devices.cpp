#include "platform/input_devices.h"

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

}  // namespace plat
