/*
 * Turns the argument list and two environment values into one CommandLine record, and supplies the
 * help text, exit status and assets folder that go with it. Parsing is a single left-to-right pass
 * that ends at the first help, version or misuse, so what follows that argument is not looked at.
 * Nothing here prints, exits or reads the environment; the caller acts on the record. Only the
 * folder choice touches the disk, with one file test.
 */
#include "app/command_line.hpp"

#include <system_error>

namespace app {

namespace {

// "--name VALUE" or "--name=VALUE"; advances `i` past a separate value.
std::optional<std::string> optionValue(const std::vector<std::string_view>& args, std::size_t& i, std::string_view name,
                                       std::string& problem) {
    const std::string_view arg = args[i];
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        std::string value(arg.substr(name.size() + 1));
        // An empty value is still returned rather than nullopt: the option was recognised, and the
        // caller stops on the problem text.
        if (value.empty()) problem = std::string(name) + " needs a value";
        return value;
    }
    if (arg != name) return std::nullopt;
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = std::string(name) + " needs a value";
        return std::string();
    }
    // Leaves `i` on the value, so the caller's own ++i moves to the next option.
    return std::string(args[++i]);
}

}

CommandLine parseCommandLine(const std::vector<std::string_view>& args, const std::optional<std::string>& restVariable,
                             const std::optional<std::string>& assetsVariable) {
    CommandLine line;
    // The variables go in first so that the options parsed below overwrite them.
    if (restVariable && !restVariable->empty()) line.restUrl = *restVariable;
    if (assetsVariable && !assetsVariable->empty()) line.assets = std::filesystem::path(*assetsVariable);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string problem;
        // Order decides: "--help --bogus" gives Help, "--bogus --help" gives Misuse.
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (auto rest = optionValue(args, i, "--rest", problem)) {
            line.restUrl = *rest;
        } else if (auto assets = optionValue(args, i, "--assets", problem)) {
            line.assets = std::filesystem::path(*assets);
        } else {
            // substr, unlike arg[0], is defined for an empty argument, which is reported as
            // unexpected.
            problem = (arg.substr(0, 1) == "-" ? "unknown option " : "unexpected argument ") + std::string(arg);
        }
        if (!problem.empty()) {
            line.action = CommandLine::Action::Misuse;
            line.problem = problem;
            return line;
        }
    }
    return line;
}

std::string usage(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [--rest URL] [--assets DIR]\n";
    // Option and variable names are literals here, so a change to the parser or the header's
    // constants must be repeated by hand.
    text += "       " + std::string(program) +
            " --help | --version\n"
            "\n"
            "Starts Zelmo Runner in a window.\n"
            "\n"
            "  --rest URL     keep the profile on the REST game server at URL\n"
            "                 (e.g. http://host:port/zelmorest/rest); without it the game plays offline\n"
            "  --assets DIR   read the packaged files from DIR instead of the installed ones\n"
            "  --help         print this text and exit\n"
            "  --version      print the build and exit\n"
            "\n"
            "Environment:\n"
            "  ZLM_REST_URL     the REST address, when --rest is not given\n"
            "  ZLM_ASSETS_DIR   the packaged files' folder, when --assets is not given\n"
            "  XDG_DATA_HOME    the profile goes to $XDG_DATA_HOME/zelmo-runner\n"
            "                   (default ~/.local/share/zelmo-runner)\n"
            "  ZLM_FIRST_MENU_FRAME  set: log the time from the start to the menu's first frame;\n"
            "                   \"quit\": then quit (start-up timing)\n";
    return text;
}

int exitStatus(CommandLine::Action action) {
    switch (action) {
        case CommandLine::Action::Misuse: return 2;
        default: return 0;
    }
}

std::filesystem::path assetsFolder(const std::optional<std::filesystem::path>& chosen,
                                   const std::filesystem::path& programDir, const std::filesystem::path& buildTree) {
    // Returned without a disk check, so a mistyped folder does not fall back to another one.
    if (chosen) return *chosen;
    if (!programDir.empty()) {
        const std::filesystem::path installed = programDir / ".." / "share" / "zelmo-runner";
        std::error_code ec;
        // With the error_code overload a failed lookup counts as not installed instead of
        // throwing. "/usr/bin" gives "/usr/share/zelmo-runner" once normalised.
        if (std::filesystem::is_regular_file(installed / "config" / "config.json", ec))
            return installed.lexically_normal();
    }
    return buildTree;
}

}
