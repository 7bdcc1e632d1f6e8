#pragma once
#include "lib/minigames/mini_game_server.hpp"

namespace lib {

// The stand-alone server client: the game plays with no server at all. The connection makes
// the account (memberId 1) and every request succeeds at once without sending anything, so
// saving only stores the account locally; queued actions stay in the store. As the store is
// the only copy here, a save whose local write failed is rejected.
class MiniGameServerLocal : public MiniGameServer {
public:
    static constexpr const char* kLocalSaveFailed = "localSave.failed";

    // Stores `client`'s account record; settles once it is on the disk, rejecting with
    // kLocalSaveFailed when it could not be written.
    static Promise storeAccount(MiniGameServer& client);

    Promise connection() override;
    Promise save() override;
    Promise httpRequest(const std::string& method, const std::string& uri, Json params = nullptr,
                        bool save = true) override;
};

}
