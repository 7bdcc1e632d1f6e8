#pragma once
// The main menu as the player meets it, on a GameUIWorld: the main frame in the views layer,
// its header set up over a profile and an account in mode "menu", the main menu in its view
// stack. Shared by the screenshot test and the frame benchmark.
#include <memory>

#include "game/model/member.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "support/game/ui_world.hpp"

namespace testing_support {

struct MenuScreen {
    game::VMain* main = nullptr;
    game::VMainMenu* menu = nullptr;

    MenuScreen(GameUIWorld& w, game::Member& profile, lib::Member& account) {
        main = w.root->layerViews->addChild(std::make_unique<game::VMain>(w.theme()));
        main->resize(w.width(), w.height());
        game::VHeader::Setup header;
        header.member = &profile;
        header.portalMember = &account;
        main->header->setup(header);
        main->setType(game::VHeader::TYPE_MENU);
        auto made = std::make_unique<game::VMainMenu>(w.theme());
        menu = made.get();
        main->views->addView(std::move(made), true);
        menu->setup({});
        w.frames(12);  // the view's fade and the lives pop settle
    }
    ~MenuScreen() { main->header->cleanup(); }
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;
};

}
