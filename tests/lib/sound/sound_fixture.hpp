#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lib/widgets/asset_source.hpp"
#include "lib/widgets/assets.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/audio/silent_audio.hpp"
#include "platform/runtime/storage.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

// A stage and a manual loop (WidgetWorld), a fresh storage folder for the "sounds" store, and
// an asset cache over the packaged folder whose sounds decode on the silent backend, so each
// sound ends after its real length on the manual clock. Names carry their folder, as the
// game's ("sounds/click"): the cache's sound folder is empty.
struct SoundWorld : WidgetWorld {
    TempDir storage{"sound_store"};
    std::shared_ptr<platform::SilentAudio> audio = std::make_shared<platform::SilentAudio>(&loop.loop);
    lib::Assets assets{std::make_shared<lib::DirectoryAssetSource>(ZLM_ASSETS_DIR), fonts, "", "",
                       std::make_shared<lib::SoundLoader>(audio)};

    SoundWorld() { platform::setStorageDirectory(storage.path); }
    ~SoundWorld() { platform::setStorageDirectory({}); }

    void load(const std::vector<std::string>& names) {
        for (const auto& name : names) assets.loadSound(name);
        loop.drain();
    }
    // The lengths of the files the tests lean on (sounds/goal_96kbps: 3.6 s).
    static constexpr double kGoalMs = 3600;
    static constexpr double kClickMs = 60;
};

}
