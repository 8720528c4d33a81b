// Everything a game hears, on one mixer: the sound device's buffers, the command-string
// devices (sequencer and CD drive) and the media streams. The host owns it and feeds
// its output to the speakers or, on the virtual clock, to nothing.
#pragma once
#include <deque>

#include "platform/mci.h"
#include "platform/media_streams.h"
#include "platform/messages.h"
#include "platform/sound_device.h"

namespace plat {

struct AudioSystem {
  SoundDevice device;
  Mci mci{device};
  MediaStreams media{device};
};

}  // namespace plat
