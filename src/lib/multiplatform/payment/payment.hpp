#pragma once
#include <optional>
#include <string>

#include "lib/meta/meta_builder.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// A purchase the game's payment service has credited to an account, read from its reply.
// Revenue reports use the net amount in cents and the tracking record.
struct Payment : RecordOf<Payment> {
    static const MetaDescriptor& metaDescriptor();

    Payment() = default;
    // A payment built by hand nets half of its gross price.
    Payment(std::optional<std::string> memberId, std::optional<std::string> serverId, double amount = 0,
            double eurosTTC = 0, std::optional<std::string> type = std::nullopt);

    double eurosNETCents() const { return eurosNET * 100; }
    // {amount, type, pack, abtest}, as analytics receives it.
    Json trackingData() const;

    std::optional<std::string> memberId;
    std::optional<std::string> serverId;
    double date = 0;
    double amount = 0;
    double eurosNET = 0;
    double eurosTTC = 0;
    std::optional<std::string> type;
    std::optional<std::string> txn;
    std::optional<std::string> pack;
    std::optional<std::string> abtest;
    // The service had credited this receipt before ("already_validated"): the account is
    // reloaded, but this is no new revenue. Not a stored attribute.
    bool alreadyValidated = false;
};

}
