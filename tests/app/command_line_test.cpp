/*
 * Checks the command-line parser, its usage text and the choice of the assets folder. The parser
 * receives the environment values as arguments, so a table of rows can cover options and variables
 * without touching the real environment. The folder test builds an installation step by step in a
 * temporary directory, and its checks depend on that order.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace {

using app::CommandLine;
using Action = CommandLine::Action;

// One row: the arguments and the two environment values go in, the remaining fields are the
// expected results. An empty optional stands for a variable that is not set, or for no assets
// folder chosen.
struct Usage {
    std::vector<std::string_view> args;
    std::optional<std::string> restVariable;
    std::optional<std::string> assetsVariable;
    Action action;
    int status;
    std::string restUrl;
    std::optional<std::string> assets;
};

TEST(CommandLine, UsagesAndExitStatuses) {
    // Options read before --help keep their values, so that row still expects its URL. The
    // "--restless" row shows that an option must match as a whole, not just begin with "--rest".
    const std::vector<Usage> usages = {
        {{}, {}, {}, Action::Run, 0, "", {}},
        {{"--help"}, {}, {}, Action::Help, 0, "", {}},
        {{"-h"}, {}, {}, Action::Help, 0, "", {}},
        {{"--rest", "http://h/zelmorest/rest", "--help"}, {}, {}, Action::Help, 0, "http://h/zelmorest/rest", {}},
        {{"--version"}, {}, {}, Action::Version, 0, "", {}},
        {{"--rest", "http://h:8080/zelmorest/rest"}, {}, {}, Action::Run, 0, "http://h:8080/zelmorest/rest", {}},
        {{"--rest=http://h/zelmorest/rest"}, {}, {}, Action::Run, 0, "http://h/zelmorest/rest", {}},
        {{"--assets", "/opt/a", "--rest", "http://x/r"}, {}, {}, Action::Run, 0, "http://x/r", "/opt/a"},
        // The command line wins over the environment; an empty variable is unset.
        {{}, "http://env/r", "/env/assets", Action::Run, 0, "http://env/r", "/env/assets"},
        {{"--rest", "http://cli/r", "--assets", "/cli"},
         "http://env/r",
         "/env",
         Action::Run,
         0,
         "http://cli/r",
         "/cli"},
        {{}, "", "", Action::Run, 0, "", {}},
        // Misuses end with status 2.
        {{"--fullscreen"}, {}, {}, Action::Misuse, 2, "", {}},
        {{"-x"}, {}, {}, Action::Misuse, 2, "", {}},
        {{"game.json"}, {}, {}, Action::Misuse, 2, "", {}},
        {{"--rest"}, {}, {}, Action::Misuse, 2, "", {}},
        {{"--rest", ""}, {}, {}, Action::Misuse, 2, "", {}},
        {{"--rest="}, {}, {}, Action::Misuse, 2, "", {}},
        {{"--assets"}, {}, {}, Action::Misuse, 2, "", {}},
        {{"--restless", "x"}, {}, {}, Action::Misuse, 2, "", {}},
    };
    for (const Usage& u : usages) {
        std::string shown;
        for (auto a : u.args) shown += std::string(a) + " ";
        // Adds the row's arguments to a failure message, as all rows share the same checks.
        SCOPED_TRACE(shown);
        const CommandLine line = app::parseCommandLine(u.args, u.restVariable, u.assetsVariable);
        EXPECT_EQ(line.action, u.action);
        EXPECT_EQ(app::exitStatus(line.action), u.status);
        // A misuse must come with an explanation; its URL and assets are not compared, so the
        // parser is free to leave them in any state.
        if (u.action == Action::Misuse) {
            EXPECT_FALSE(line.problem.empty());
            continue;
        }
        EXPECT_EQ(line.restUrl, u.restUrl);
        EXPECT_EQ(line.assets.has_value(), u.assets.has_value());
        // The check above does not stop the test on a mismatch, so both optionals are tested
        // before they are dereferenced.
        if (line.assets && u.assets) {
            EXPECT_EQ(line.assets->string(), *u.assets);
        }
    }
}

TEST(CommandLine, UsageNamesTheOptionsAndVariables) {
    const std::string text = app::usage("zelmo_runner");
    // Searches for each word separately, leaving the layout and order of the text free.
    for (const char* word : {"--rest URL", "--assets DIR", "--help", "--version", "ZLM_REST_URL", "ZLM_ASSETS_DIR"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

// The packaged folder: chosen, else installed beside the program, else the build tree's.
TEST(CommandLine, AssetsFolderPrefersChoiceThenInstallThenBuildTree) {
    // bin and share are siblings under one prefix, because the installed folder is found relative
    // to the program's own folder.
    testing_support::TempDir prefix("zlm_cli_assets");
    const std::filesystem::path bin = prefix.path / "bin";
    const std::filesystem::path share = prefix.path / "share" / "zelmo-runner";
    std::filesystem::create_directories(bin);
    const std::filesystem::path buildTree = "/src/assets";

    EXPECT_EQ(app::assetsFolder(std::nullopt, bin, buildTree), buildTree) << "nothing installed";
    // The directory alone does not count as an installation; config/config.json has to exist in
    // it.
    std::filesystem::create_directories(share / "config");
    EXPECT_EQ(app::assetsFolder(std::nullopt, bin, buildTree), buildTree)
        << "an installed folder without its configuration";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next check.
    std::ofstream(share / "config" / "config.json") << "{}";
    // Paths compare element by element, so a result still holding "bin/.." would not equal this
    // one even though it names the same folder.
    EXPECT_EQ(app::assetsFolder(std::nullopt, bin, buildTree), share.lexically_normal());
    // With a trailing slash the parent path of "bin/" is "bin" itself, so a plain step to the
    // parent would look in the wrong place.
    EXPECT_EQ(app::assetsFolder(std::nullopt, bin.string() + "/", buildTree), share.lexically_normal());
    // An explicit choice wins over the installation present by now, and is returned although the
    // test never creates it.
    EXPECT_EQ(app::assetsFolder(std::filesystem::path("/mine"), bin, buildTree), "/mine");
    // With no program folder known, the build tree is used even though an installation exists.
    EXPECT_EQ(app::assetsFolder(std::nullopt, {}, buildTree), buildTree);
}

}
