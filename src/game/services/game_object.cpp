/*
 * Each call goes to the framework's game object when there is one, and otherwise gets a fixed
 * answer or works on a private guest account. The constructor used decides this for good: m_shell
 * and m_guest are never both set. The shell's server, payments, device, analytics and achievements
 * are tested on each call, since one may be absent even when the shell is present.
 */
#include "game/services/game_object.hpp"

#include <utility>

#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("GameObject"); }
}

// Binding config takes only the address of m_ownConfig, which is constructed after it; nothing may
// read config before then.
GameObject::GameObject(lib::Json configRecord)
    : config(m_ownConfig), m_ownConfig(std::move(configRecord)), m_guest(std::make_unique<lib::Member>()) {}

// m_guest stays null here, so account() has to test m_shell before touching it.
GameObject::GameObject(lib::MiniGame& shell) : config(shell.config()), m_shell(&shell) {}

GameObject::~GameObject() = default;

lib::Member& GameObject::account() { return m_shell ? m_shell->account() : *m_guest; }

lib::Json GameObject::load() { return account().data; }

void GameObject::save(const lib::Json& data) {
    if (!m_shell) {
        account().data = data;
        return;
    }
    (void)m_shell->save(data);
}

void GameObject::localSave(const lib::Json& data) {
    if (!m_shell) {
        account().data = data;
        return;
    }
    (void)m_shell->localSave(data);
}

void GameObject::addAction(const std::string& action, const lib::Json& data) {
    if (!m_shell || !m_shell->server) return;
    if (!m_shell->server->addAction(action, data)) log().warn("addAction: queue not stored", action);
}

bool GameObject::consumePremium(int quantity, const std::string& type, const lib::Json& opt) {
    return m_shell && m_shell->payments && m_shell->payments->consumePremium(quantity, type, opt);
}

bool GameObject::isTactile() const {
    if (!m_shell) return false;
    // m_shell points to a non-const object even inside a const method, so as_const is what selects
    // the const external().
    const auto& device = std::as_const(*m_shell).external().device;
    return device && device->isTactile();
}

int GameObject::quality() const {
    if (!m_shell) return 2;
    const auto& device = std::as_const(*m_shell).external().device;
    return device ? static_cast<int>(device->qualityLevel()) : 2;
}

void GameObject::trackEvent(const std::string& category, const std::string& name, const lib::Json& data) {
    if (!m_shell) return;
    if (auto& analytics = m_shell->external().analytics) analytics->event(category, name, data);
}

void GameObject::achievement(const std::string& id, double progress) {
    if (!m_shell) return;
    if (auto& achievements = m_shell->external().achievements) achievements->achievement(id, progress);
}

void GameObject::highscore(const std::string& id, std::int32_t score) {
    if (!m_shell) return;
    if (auto& achievements = m_shell->external().achievements) achievements->highscore(id, score);
}

}
