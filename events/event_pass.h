// The per-frame pass over the event table.
#pragma once

namespace orvel {

struct Engine;

void RunEventPass(Engine& engine);

// A position handed to the draw types: lowered by 0.999 when negative, so that their
// truncation toward zero lands on the pixel below it.
inline float DrawPosition(float p) {
  return p < 0 ? static_cast<float>(p - 0.999) : p;
}

}  // namespace orvel
