#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/multiplatform/achievements/services/achievements_service.hpp"
#include "lib/multiplatform/external_base_api.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

// The player's best score per score board and best progress per achievement, kept in the
// store "achievements" (`leaderboards`, `achievements`), and handed to every back-end when
// they improve. The first back-end decides whether the menu offers the achievements button.
// Without back-ends it still keeps the best values. Failures are logged, never thrown.
class AchievementsAPI : public ExternalBaseAPI {
public:
    AchievementsAPI();

    void addService(std::unique_ptr<AchievementsService> service);
    // A back-end is registered and the first one is logged in.
    bool enabled() const;
    std::optional<std::string> type() const;
    void show();
    virtual void highscore(const std::string& id, std::int32_t score);
    virtual void achievement(const std::string& id, double progress = 1);
    void dispose() override;

    // The stored best, 0 when none.
    double best(const char* map, const std::string& id) const;

private:
    LocalData m_shared{"achievements"};
    std::vector<std::unique_ptr<AchievementsService>> m_services;
};

}
