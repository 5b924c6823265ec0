/*
 * Checks how the program's start is decided: reading the arguments, the help text and the manual
 * page made from it, and the refusal to open a window without a display. The CommandLine tests
 * call the app functions directly and compare their results and exact error texts. The Binary
 * tests run the built program through a shell and look at its exit status and output, and they
 * skip themselves when no binary is given. Help, manual page and parser are held against each
 * other, so a change to an option usually has to agree in all three.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Help.h"
#include "app/Options.h"
#include "tests/RunProgram.h"

namespace {

TEST(CommandLine, AValueMayBeJoinedToItsOptionWithEquals) {
    // Only the first equals sign separates the option from its value: "--ads=fill=false" gives
    // "fill=false", and the directory "/tmp/a=b" keeps its own sign.
    auto joined = app::ParseCommandLine({"--size=1080x1920", "--ads=fill=false", "--data-dir=/tmp/a=b", "--seed=9",
                                         "--lang=zh_TW", "--script=x.script", "--frames=3"});
    // This stops the test on a parse error, because the seed and frame count below are
    // dereferenced and may be unset then.
    ASSERT_EQ(joined.error, "");
    EXPECT_EQ(joined.options.width, 1080);
    EXPECT_EQ(joined.options.height, 1920);
    EXPECT_EQ(joined.options.ads, std::vector<std::string>{"fill=false"});
    EXPECT_EQ(joined.options.dataDir, "/tmp/a=b");
    EXPECT_EQ(*joined.options.seed, 9u);
    EXPECT_EQ(joined.options.lang, "zh_TW");
    EXPECT_EQ(*joined.options.frames, 3);
    // No --headless was given, so one of the other options must have switched it on.
    EXPECT_TRUE(joined.options.headless);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--headless=1"}, "option --headless takes no value"},
        {{"--version=2"}, "option --version takes no value"},
        {{"--data-dir="}, "--data-dir takes a directory, not an empty text"},
        {{"--screenshot="}, "--screenshot takes a file name, not an empty text"},
        {{"--size=12"}, "--size takes WIDTHxHEIGHT in pixels (64 to 16384), not '12'"},
        {{"--nope=1"}, "unknown option '--nope'"},
        // A joined value does not also take the next word.
        {{"--dt=0.5", "0.25"}, "unknown option '0.25'"},
    };
    // The whole message is compared, so rewording an error in the parser means changing it here
    // too.
    for (const Case& c : cases) EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error) << c.args[0];
    EXPECT_TRUE(app::ParseCommandLine({"--version"}).options.version);
}

// "--" ends the options; the game takes no operand, so nothing may follow it.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    auto ended = app::ParseCommandLine({"--seed", "4", "--"});
    EXPECT_EQ(ended.error, "");
    EXPECT_EQ(*ended.options.seed, 4u);
    EXPECT_EQ(app::ParseCommandLine({"--"}).error, "");
    EXPECT_EQ(app::ParseCommandLine({"--", "--help"}).error, "unexpected argument '--help' after --");
    // The word after the double dash must not take effect even though the parse fails.
    EXPECT_FALSE(app::ParseCommandLine({"--", "--help"}).options.help);
    EXPECT_EQ(app::ParseCommandLine({"--dt", "--"}).error,
              "--dt takes a frame time in seconds above 0 and at most 1, not '--'")
        << "an option's value is not the end of the options";
}

// Every row of the option table is listed by --help (unless hidden) and is what the parser reads.
TEST(CommandLine, TheOptionTableIsWhatHelpListsAndTheParserReads) {
    const std::string help = app::HelpText();
    int listed = 0;
    for (const app::OptionSpec& spec : app::OptionTable()) {
        // The term is rebuilt exactly as a help line starts: a line break, two spaces, the name,
        // then the alias and the argument if there are any. The space added in the search keeps a
        // name from matching a longer one that begins with it.
        std::string term = "\n  " + std::string(spec.name);
        if (!spec.alias.empty()) term += ", " + std::string(spec.alias);
        if (!spec.argument.empty()) term += " " + std::string(spec.argument);
        const bool hidden = spec.group == app::OptionSpec::Group::Hidden;
        // The comparison works both ways: a visible option missing from the help fails, and so
        // does a hidden one that is listed.
        EXPECT_EQ(help.find(term + " ") != std::string::npos, !hidden) << spec.name;
        listed += !hidden;
        std::vector<std::string> args{std::string(spec.name)};
        // The empty word only fills the place of the value. An error about that value is
        // acceptable here, since the check looks for "unknown option" alone.
        if (!spec.argument.empty()) args.push_back("");
        EXPECT_EQ(app::ParseCommandLine(args).error.find("unknown option"), std::string::npos) << spec.name;
    }
    // The lower bound keeps the test from passing on an empty or badly cut table; taking options
    // away may mean lowering it.
    EXPECT_GE(listed, 21);
}

// The manual page is the --help text: every option and step the help names is a term of the page.
TEST(CommandLine, TheManualPageSaysWhatHelpSays) {
    const std::string help = app::FullHelpText();
    const std::string man = app::ManPage(help, "9.8.7");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the page begins with its title line.
    EXPECT_EQ(man.rfind(".TH TRITILE 6 \"\" \"tritile 9.8.7\" \"Games\"\n", 0), 0u);
    // A player reads how to play first, then the options and files; what only developers,
    // level authors and the driver need comes last.
    size_t previous = 0;
    for (const char* section :
         {".SH NAME\ntritile \\- a 3D tile-matching puzzle\n", ".SH SYNOPSIS\n", ".SH \"HOW TO PLAY\"\n",
          ".SH \"OPTIONS\"\n", ".SH \"FILES\"\n", ".SH \"ENVIRONMENT\"\n", ".SH \"EXIT STATUS\"\n",
          ".SH \"FOR DEVELOPERS AND LEVEL AUTHORS\"\n", ".SH \"AUTOMATION DRIVER\"\n",
          ".SH \"ADVERTISING SETTINGS\"\n"}) {
        const size_t at = man.find(section);
        EXPECT_NE(at, std::string::npos) << section;
        EXPECT_GT(at, previous) << section << " is out of order";
        // A missing section is not stored, as npos would make every later section look out of
        // order.
        if (at != std::string::npos) previous = at;
    }
    std::istringstream lines(help);
    int terms = 0;
    for (std::string line; std::getline(lines, line);) {
        // Terms are the lines indented by exactly two spaces; deeper indentation is description
        // text.
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
        // The term ends at the first double space after the indent, or at the end of the line. A
        // line such as "  --seed N  text" gives "--seed N".
        std::string term =
            line.substr(2, line.find("  ", 2) == std::string::npos ? std::string::npos : line.find("  ", 2) - 2);
        std::string roff;
        // The page writes each hyphen as an escaped minus, so "--dt" is looked for as "\-\-dt".
        for (char c : term) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(".TP\n\\fB" + roff + "\\fR\n"), std::string::npos) << term;
        ++terms;
    }
    EXPECT_GT(terms, 60);
    // Text that would read as a request or an escape stays text.
    const std::string odd = app::ManPage("T: x. y\n\nUsage: t [A]\n\n.start with a dot \\n\n'quoted\n", "1");
    // In roff a leading dot or quote starts a request, so a zero-width \& goes before it. A
    // backslash becomes \e, which is why a backslash followed by the letter n in the input is
    // expected as "\en".
    EXPECT_NE(odd.find("\n\\&.start with a dot \\en\n"), std::string::npos) << odd;
    EXPECT_NE(odd.find("\n\\&'quoted\n"), std::string::npos) << odd;
}

TEST(Binary, PrintsItsVersionAndAWarningFreeManualPage) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    auto version = testing_support::RunCommand(testing_support::ShellQuote(bin) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.output, std::regex("tritile [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.output;
    // A text that could not be written is a failure, said on the error stream.
    for (const char* what : {"--help", "--version"}) {
        // Every write to /dev/full fails as if the disk were full. Only standard output is sent
        // there, so the error message still reaches the captured output.
        auto full =
            testing_support::RunCommand("{ " + testing_support::ShellQuote(bin) + " " + what + " >/dev/full; }");
        EXPECT_EQ(full.status, 1) << what;
        EXPECT_NE(full.output.find("tritile: cannot write the"), std::string::npos) << what << ": " << full.output;
    }
    // The page the build made beside the binary, checked by groff where it is installed.
    const std::string page = bin.substr(0, bin.rfind('/') + 1) + "tritile.6";
    // Skipping here drops only the groff check; a failure recorded above still fails the test.
    if (testing_support::RunCommand("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed";
    // The -z option suppresses the formatted page and -ww turns on all warnings, so anything left
    // in the output is a complaint.
    auto lint = testing_support::RunCommand("groff -man -ww -z " + testing_support::ShellQuote(page));
    EXPECT_EQ(lint.status, 0);
    EXPECT_EQ(lint.output, "") << "groff warns about the manual page";
}

}  // namespace

namespace {

TEST(CommandLine, WithoutADisplayOnlyWhatNeedsNoWindowRuns) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        bool refused;
    } cases[] = {
        {{}, {}, true},
        {{"--scene", "Menu"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
        {{}, {{"DISPLAY", ":0"}}, false},
        {{}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{}, {{"SDL_VIDEODRIVER", "offscreen"}}, false},
        {{"--screenshot", "a.png"}, {}, false},
        {{"--script", "a.script"}, {}, false},
        {{"--headless"}, {}, false},
        {{"--bench"}, {}, false},
        {{"--levels", "1"}, {}, false},
        {{"--check-level", "mjdefs.txt"}, {}, false},
        {{"--version"}, {}, false},
    };
    for (const Case& c : cases) {
        auto parsed = app::ParseCommandLine(c.args);
        ASSERT_EQ(parsed.error, "");
        // The lookup reads the row's own map, so the result does not depend on the machine running
        // the test. An unset name gives null and an empty value gives "", and the second row
        // requires empty variables to be refused like unset ones.
        std::string why = app::NoDisplayMessage(parsed.options, [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(!why.empty(), c.refused) << (c.args.empty() ? "no arguments" : c.args[0]) << ": " << why;
    }
}

TEST(Binary, WithoutADisplayTheWindowIsRefusedAndAPictureStillWorks) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    namespace fs = std::filesystem;
    // The process number keeps parallel runs apart, and removing the directory first clears what
    // an earlier process with the same number may have left.
    const fs::path dir = fs::path(testing::TempDir()) / ("tritile-nodisplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Both runs share this prefix. The timeout ends a start that would otherwise hang, and its own
    // status, 124, cannot be mistaken for the expected 1.
    const std::string noDisplay =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 60 " +
        testing_support::ShellQuote(bin) + " --data-dir " + testing_support::ShellQuote((dir / "data").string());
    auto window = testing_support::RunCommand(noDisplay);
    EXPECT_EQ(window.status, 1) << window.output;
    EXPECT_NE(window.output.find("tritile: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"), std::string::npos)
        << window.output;
    // This has to be checked before the second run, which uses the same data directory.
    EXPECT_FALSE(fs::exists(dir / "data")) << "a refused start makes nothing";
    const std::string shot = (dir / "shot.png").string();
    // The test never creates the directory itself, so the program has to make it for the picture
    // to exist. Two frames bring the run to an end.
    auto picture = testing_support::RunCommand(noDisplay + " --screenshot " + testing_support::ShellQuote(shot) +
                                               " --frames 2 --size 90x160");
    EXPECT_EQ(picture.status, 0) << picture.output;
    EXPECT_TRUE(fs::exists(shot));
    fs::remove_all(dir);
}

}  // namespace
