/*
 * Keeps the premium balance on the device in step with the server's. Spending lowers the account
 * at once and queues an action, while purchases and credits add nothing here: they end in a reload
 * that brings the server's count. The shop runs from showPayments through getItems and showItems
 * to purchaseItem, and m_open stays set from the request for the list until the dialog hides or no
 * dialog can be shown. Call init() once the hub, the configuration and the server client exist,
 * because it listens only to the services it finds.
 */
#include "lib/minigames/mini_game_payments.hpp"

#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/minigames/view/theme/shell_texts.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/number_text.hpp"

namespace lib {

namespace {
Logger& logger() { return Log::use("MiniGamePayments"); }
}

MiniGamePayments::MiniGamePayments(MiniGame& game) : m_game(game) {}

MiniGamePayments::~MiniGamePayments() {
    *m_alive = false;
    // Zero means init() added no listener. The hub does not belong to this object, so a listener
    // left there would keep a pointer to it.
    if (m_offerwallConnection && m_game.external().offerwall) {
        m_game.external().offerwall->signalPremiumReceived.remove(m_offerwallConnection);
    }
    if (m_paymentConnection && m_game.external().payment) {
        m_game.external().payment->signalPaymentReceived.remove(m_paymentConnection);
    }
    // Only the server client this listens to, and only while the game object still holds it.
    if (m_listenedServer && m_game.server.get() == m_listenedServer) {
        // The pointers are compared before this one is followed, since a replaced client would
        // leave it dangling.
        m_listenedServer->signalConnected.remove(m_connectedConnection);
    }
}

void MiniGamePayments::init() {
    ExternalAPI& hub = m_game.external();
    const Json& config = m_game.config();
    auto items = config.find("items");
    if (items != config.end() && items->is_object() && hub.payment) {
        const std::string type = hub.device ? hub.device->type().value_or("") : std::string();
        auto prices = items->find("prices");
        if (prices != items->end() && prices->is_object() && prices->contains(type)) {
            // Only the entry under this device's type is handed over: with prices for "a" and "b"
            // and a device of type "b", the store service gets the list of "b".
            hub.payment->setItems((*prices)[type]);
        } else {
            logger().warn("init: no price list for the device type", type);
        }
    }
    // Availability is read once, here: the listener is added only if the offerwall is available at
    // this moment.
    if (hub.offerwall && hub.offerwall->isAvailable()) {
        std::weak_ptr<bool> alive = m_alive;
        m_offerwallConnection = hub.offerwall->signalPremiumReceived.add([this, alive](std::uint32_t premium) {
            if (!alive.expired()) offerwallItemsReceived(premium);
        });
    }
    if (hub.payment) {
        std::weak_ptr<bool> alive = m_alive;
        m_paymentConnection = hub.payment->signalPaymentReceived.add([this, alive](const Payment& payment) {
            if (!alive.expired()) paymentReceived(payment);
        });
    }
    if (m_game.server) {
        std::weak_ptr<bool> alive = m_alive;
        // Kept so that the destructor can tell whether the game object still holds the client that
        // was listened to.
        m_listenedServer = m_game.server.get();
        m_connectedConnection = m_listenedServer->signalConnected.add([this, alive] {
            if (!alive.expired()) handAccount();
        });
    }
}

void MiniGamePayments::handAccount() {
    PaymentAPI* payment = m_game.external().payment.get();
    if (!payment) return;
    const Member& account = m_game.account();
    // Read afresh at each connection, as the account may have been replaced since the last one. A
    // missing sid goes out as an empty string.
    payment->setAccount(m_game.serverId(), numberToString(account.memberId), account.sid.value_or(""));
}

void MiniGamePayments::paymentReceived(const Payment& payment) {
    logger().info("paymentReceived: a credit for no running purchase", payment.amount, payment.alreadyValidated);
    if (m_game.server) m_game.server->reload(true).silent();
}

// With a balance of 50, a cost of 80 gives -30: the shop opens and nothing is spent. A cost of 50
// passes and leaves 0. A negative cost is refused too, because subtracting it would raise the
// balance.
bool MiniGamePayments::consumePremium(std::int64_t quantity, const std::string& type, const Json& opt) {
    Member& account = m_game.account();
    // Signed 64-bit: a cost above the balance never wraps around.
    if (quantity < 0 || static_cast<std::int64_t>(account.premium) - quantity < 0) {
        showPayments();
        return false;
    }
    // The check above keeps the result between 0 and the old balance, so it fits 32 bits again.
    account.premium = static_cast<std::uint32_t>(static_cast<std::int64_t>(account.premium) - quantity);
    // addAction also writes the account to the local store, so the balance is lowered before this
    // call.
    if (m_game.server) m_game.server->addAction("/premium", Json{{"type", type}, {"quantity", quantity}, {"opt", opt}});
    if (m_game.external().analytics) {
        m_game.external().analytics->event("consumePremium", type, Json{{"quantity", quantity}, {"opt", opt}});
    }
    // Dispatched last, so that listeners find the new balance and the action already queued.
    account.signalInfoChanged.dispatch();
    return true;
}

void MiniGamePayments::showPayments() {
    PaymentAPI* payment = m_game.external().payment.get();
    if (payment && payment->isExternal()) {
        // The platform shows its own shop; whatever it bought, the server has the count.
        std::weak_ptr<bool> alive = m_alive;
        auto reload = [this, alive](const Value&) -> Value {
            if (!alive.expired() && m_game.server) m_game.server->reload(true).silent();
            return Value();
        };
        // The same callback serves success and failure, and this path leaves m_open alone.
        payment
            ->openExternal(m_game.serverId(), numberToString(m_game.account().memberId),
                           static_cast<double>(m_game.account().premium))
            .then(reload, reload);
        return;
    }
    // Covers the wait for the list as well as the open dialog, so a second tap during loading
    // starts no second shop.
    if (m_open) return;
    MiniGameUI* ui = m_game.ui;
    if (!ui) return;
    if (!payment) {
        ui->showNotAvailable();
        return;
    }
    // From here each way out that leaves no dialog on screen must clear the flag, or the shop
    // could not be opened again.
    m_open = true;
    ui->showLoadingModal();
    std::weak_ptr<bool> alive = m_alive;
    payment->getItems()
        .then(
            [this, alive](const Value& items) -> Value {
                if (!alive.expired()) showItems(items);
                return Value();
            },
            [this, alive](const Value& error) -> Value {
                if (alive.expired()) return Value();
                m_open = false;
                m_game.handleError(error, m_game.lang->t(std::string(shell_texts::kPaymentError)));
                return Value();
            })
        .always([this, alive] {
            // Runs after either branch, so the loading modal also goes when the list fails or
            // turns out empty.
            if (!alive.expired() && m_game.ui) m_game.ui->hideLoadingModal();
        });
}

void MiniGamePayments::showItems(const Value& items) {
    MiniGameUI* ui = m_game.ui;
    if (!ui) {
        m_open = false;
        return;
    }
    VMiniGamePaymentDialog::Items packs;
    for (const Value& v : items.toList()) {
        // An entry that holds no PaymentItem is skipped, so the packs can end up empty although
        // the list was not.
        if (auto pack = v.as<PaymentItem>()) packs.push_back(pack);
    }
    // Left empty when there is no offerwall to offer; the test below and the dialog both receive
    // it in that state.
    std::function<void()> offerwall;
    if (m_game.external().offerwall && m_game.external().offerwall->isAvailable())
        offerwall = [this] { showOfferwall(); };
    if (packs.empty() && !offerwall) {
        // Nothing to buy and no free credits: say so rather than open an empty shop.
        m_open = false;
        ui->showNotAvailable();
        return;
    }
    auto dialog = ui->theme().createPaymentDialog();
    std::weak_ptr<bool> alive = m_alive;
    dialog->setupPayments(
        std::move(packs),
        [this, alive](const std::shared_ptr<PaymentItem>& pack) {
            if (!alive.expired()) purchaseItem(pack);
        },
        std::move(offerwall));
    // Hidden counts as closed too: a shop taken off by hideDialog can open again.
    dialog->signalHide.addOnce([this, alive] {
        if (!alive.expired()) m_open = false;
    });
    // Set before the next line, which gives the dialog away.
    dialog->modal = true;
    ui->showDialog(std::move(dialog), true);
}

// Rejects with "notReady" when the service, the pack or its id is missing, and otherwise settles
// as the store's purchase does.
Promise MiniGamePayments::purchaseItem(const std::shared_ptr<PaymentItem>& item) {
    PaymentAPI* payment = m_game.external().payment.get();
    if (!payment || !item || !item->id) return Promise::rejectedWith("notReady");
    if (!payment->canPurchase()) {
        // No store on this device: the packs are shown, and a tap says so.
        if (m_game.ui) m_game.ui->showNotAvailable();
        return Promise::rejectedWith("notAvailable");
    }
    if (m_game.ui) m_game.ui->showLoadingModal();
    const std::string memberId = numberToString(m_game.account().memberId);
    std::weak_ptr<bool> alive = m_alive;
    return payment->purchase(m_game.serverId(), memberId, *item->id)
        .then(
            [this, alive](const Value& result) -> Value {
                // The caller still gets the result when this object is gone; only the bookkeeping
                // is skipped.
                if (alive.expired()) return result;
                // A receipt credited before is no new revenue.
                auto paid = result.as<Payment>();
                // A result that holds no Payment gives null here and counts as no revenue, but the
                // reload below still runs.
                if (paid && !paid->alreadyValidated && m_game.external().analytics) {
                    m_game.external().analytics->revenue("payment", paid->eurosNETCents(), paid->trackingData());
                }
                if (m_game.server) m_game.server->reload(true).silent();
                return result;
            },
            [this, alive](const Value& error) -> Value {
                if (!alive.expired()) {
                    // Credited before: no new revenue, but the server's count may be newer.
                    const bool creditedBefore = error.isJson() && error.json().is_object() &&
                                                error.json().value("error", Json(nullptr)) == "already_validated";
                    // An error of {"error": "already_validated"} reloads; a record without that
                    // key compares as null and does not.
                    if (creditedBefore && m_game.server) m_game.server->reload(true).silent();
                    m_game.handleError(error, m_game.lang->t(std::string(shell_texts::kPurchaseFailed)));
                }
                // Rejecting again keeps the failure visible to the caller; returning a plain value
                // would turn it into a success.
                return Promise::rejectedWith(error);
            })
        .always([this, alive] {
            if (!alive.expired() && m_game.ui) m_game.ui->hideLoadingModal();
        });
}

void MiniGamePayments::showOfferwall() {
    OfferWallAPI* offerwall = m_game.external().offerwall.get();
    if (!offerwall || !offerwall->isAvailable()) return;
    // Nothing is credited on return: credits arrive later through the listener added in init().
    offerwall->open(m_game.serverId(), numberToString(m_game.account().memberId));
}

Promise MiniGamePayments::offerwallItemsReceived(std::uint32_t premium) {
    // The server credits the account; the quantity is only logged.
    logger().info("offerwallItemsReceived:", premium);
    // Without a server client there is no count to fetch, so this settles at once.
    if (!m_game.server) return Promise::resolvedWith();
    return m_game.server->reload(true);
}

}
