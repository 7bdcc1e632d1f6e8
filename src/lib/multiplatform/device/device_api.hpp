#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/multiplatform/device/deeplinking.hpp"
#include "lib/multiplatform/external_base_api.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class AppStage;
}

namespace lib {

// The machine the game runs on: screen, input, abilities, the device type and identifier,
// the stage's activation and orientation events as signals, and the launch link. This base
// answers as a platform without any of it (no identifier, no touch screen, best quality);
// variants (DeviceAPIApp, DeviceAPIDesktop, ...) derive and change the answers they know.
// Owned by the services hub; listens to the stage (not owned, outlives it) until destroyed.
class DeviceAPI : public ExternalBaseAPI {
public:
    static constexpr std::uint32_t QUALITY_LOW = 0;
    static constexpr std::uint32_t QUALITY_MEDIUM = 1;
    static constexpr std::uint32_t QUALITY_HIGH = 2;

    DeviceAPI(platform::AppStage& stage, std::optional<std::string> type = std::nullopt);
    ~DeviceAPI() override;
    DeviceAPI(const DeviceAPI&) = delete;
    DeviceAPI& operator=(const DeviceAPI&) = delete;

    // The store the build belongs to ("playstore", "desktop"); none on the hub's default.
    const std::optional<std::string>& type() const { return m_type; }
    platform::AppStage& stage() const { return m_stage; }

    virtual std::optional<std::string> deviceId() const { return std::nullopt; }
    virtual bool isApp() const { return false; }
    virtual bool isUnlimitedSharedObject() const { return false; }
    virtual bool canLoseContext() const { return true; }
    virtual bool canLoseContextOnOrientationChange() const { return false; }
    virtual bool isTactile() const { return false; }
    virtual bool canExit() const { return false; }
    // Fixed by the variant at construction, from the screen (not the window).
    std::uint32_t qualityLevel() const { return m_qualityLevel; }
    // Diagonal of the screen in inches, from its pixels and dots per inch.
    double screenInches() const;
    bool isTabletScreen() const { return screenInches() >= 6; }

    double getWidth(const platform::AppStage& stage) const;
    double getHeight(const platform::AppStage& stage) const;

    virtual void lockInPortraitOrientation(platform::AppStage& stage) { (void)stage; }
    virtual void lockInLandscapeOrientation(platform::AppStage& stage) { (void)stage; }
    virtual void preventSystemIdle() {}
    virtual void exit() {}

    // Drops the orientation listeners only; the activation signals keep theirs.
    void dispose() override;

    Deeplinking deeplinking;
    // Alternate, beginning with a deactivation: two deactivations in a row dispatch once.
    platform::Signal<> signalActivated;
    platform::Signal<> signalDeactivated;
    platform::Signal<> signalOrientationChanged;

protected:
    // For variants: `qualityLevel` is the variant's answer, written in the start-up line.
    DeviceAPI(platform::AppStage& stage, std::optional<std::string> type, std::uint32_t qualityLevel);

private:
    void listenForDeactivation();
    void listenForActivation();
    void stopListening();

    platform::AppStage& m_stage;
    std::optional<std::string> m_type;
    std::uint32_t m_qualityLevel;
    platform::SignalConnection m_stageListener = 0;
    bool m_listeningForActivation = false;
};

}
