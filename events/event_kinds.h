// The event-kind table: the frame function of each EventKind.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvel {

struct Engine;

void InstallKindTable(Engine& engine);
// The EventKind name of a kind, for debug output; empty for a kind without one and
// outside 0..16.
std::string_view EventKindName(int32_t kind);
// Kind 1: runs the sprite's motion type.
void UpdateSpriteEvent(Engine& engine, int32_t i);

}  // namespace orvel
