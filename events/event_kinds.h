// The event-kind table: the frame function of each EventKind.
#pragma once
#include <cstdint>

namespace orvel {

struct Engine;

void InstallKindTable(Engine& engine);
// Kind 1: runs the sprite's motion type.
void UpdateSpriteEvent(Engine& engine, int32_t i);

}  // namespace orvel
