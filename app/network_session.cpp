#include "app/network_session.h"

namespace orvel {

// Nothing reads the list of network providers and no session is ever opened.
void EnumNetworkProviders(Engine&) {}
void CloseNetworkSession(Engine&) {}

}  // namespace orvel
