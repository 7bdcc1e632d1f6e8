#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_service.hpp"
#include "platform/signals/signal.hpp"

namespace lib {

// One achievements back-end (a platform's game centre). Keeps the latest value pushed per
// id and reports every pending value of a kind after each push, and all of them at login;
// nothing is reported while logged out. This base has no service behind it: its report
// hooks and show() log ": Abstract". Owned by AchievementsAPI.
class AchievementsService : public ExternalBaseService {
public:
    void pushHighscore(const std::string& id, std::int32_t score);
    void pushAchievement(const std::string& id, double progress);
    virtual void show();

    bool isLogged() const { return m_isLogged; }

    std::optional<std::string> type;  // names the menu's icon, "header_icon_" + type
    platform::Signal<> signalLoginComplete;

protected:
    void loginComplete();
    void logoutComplete() { m_isLogged = false; }
    virtual void reportHighscore(const std::string& id, std::int32_t score);
    virtual void reportAchievement(const std::string& id, double progress);

private:
    void processLeaderboards();
    void processAchievements();

    std::map<std::string, std::int32_t> m_pendingHighscores;
    std::map<std::string, double> m_pendingAchievements;
    bool m_isLogged = false;
};

}
