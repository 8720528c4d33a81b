// The network calls of start-up and shut-down: the engine has no network play.
#pragma once

namespace orvel {

struct Engine;

void EnumNetworkProviders(Engine& engine);
void CloseNetworkSession(Engine& engine);

}  // namespace orvel
