#pragma once
#include <cstdint>
#include <string>

#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// The game's payment service as the store payments speak to it: one HTTP POST per receipt
// to "/en/payment2/return/callback.php" (query printInfo=1, provider, local), with the form
// fields `key` (serverId "-" memberId), `sid` (the account's session), `productId`, then
// `signedData` and `signature` for Google Play receipts or `receipt` for any other store,
// and `time` (added by Http). The service credits the account on the game server and
// answers one JSON record: no `error` (absent, null or "") means credited, "already_validated"
// means credited before, any other `error` is a refusal. Receipts, signatures and the session
// reach no log line (Http redacts them). Stateless; used by PaymentAPIMobile.
class PaymentService {
public:
    static constexpr const char* kCallbackPath = "/en/payment2/return/callback.php";

    struct Account {
        std::string serverId;
        std::string memberId;
        std::string sid;  // may be empty: the shell has not given it yet
    };
    enum class Verdict { Credited, AlreadyValidated, Refused };

    PaymentService(std::string baseUrl, std::string provider, std::uint32_t timeoutMs);

    // Fulfilled with the reply record whatever the service decided; rejected with the
    // transport failure (Http's record: "timeout", "ioError", ...) or, for a reply that is
    // no JSON record, with "payment.badReply".
    Promise verify(const Json& purchase, const Account& account, bool acceptLocalPayment) const;

    // False without the service's address: nothing can be verified.
    bool configured() const { return !m_baseUrl.empty(); }
    static Verdict verdictOf(const Json& reply);
    // The form fields of one purchase record, in the order they are sent (without `time`).
    static Json formOf(const Json& purchase, const Account& account);

private:
    std::string m_baseUrl;
    std::string m_provider;
    std::uint32_t m_timeoutMs;
};

}
