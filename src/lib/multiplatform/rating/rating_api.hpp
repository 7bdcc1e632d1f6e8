#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

// Bookkeeping of asking the player to rate the app, kept in the store "rating": after a
// refusal the player is not asked for three days, after three refusals or a rating never
// again. Opening the store page is the caller's.
class RatingAPI : public ExternalBaseAPI {
public:
    static constexpr double REJECTS_INTERVAL = 259200000;  // ms
    static constexpr std::uint32_t REJECTS_MAX = 3;

    explicit RatingAPI(std::optional<std::string> appId = std::nullopt);

    bool canRate() const;
    void goToRating();
    void rejectRating();

    const std::optional<std::string>& appId() const { return m_appId; }

private:
    double number(const char* key) const;

    std::optional<std::string> m_appId;
    LocalData m_shared{"rating"};
};

}
