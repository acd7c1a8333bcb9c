// The game's command line: what each form asks for, what it prints and its exit code,
// and the window size rule of --window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/start_options.h"

namespace {

// Rows of arguments go through ParseStartOptions, and some results go on to AnswerStartOptions,
// with temporary files in place of the terminal so that the printed text can be read back. A row
// leaves out the program name; the test puts "zelvar" in front, so argc is one more than the row's
// length. Expected messages are mostly matched as a part of the text, so wording around that part
// may change without breaking a row.
struct ParseCase {
    std::vector<const char*> args;  // after the program name
    StartAction action;
    bool windowed;
    std::string record;
    std::string problem;  // a part of the message, for BadUsage
};

// The order of the arguments matters: "--window --help --bogus" expects help with windowed set, so
// a word after --help no longer turns the result into bad usage, while "--window -x" is refused. A
// file name may not be empty or start with a dash, so "--record --window" lacks its name instead
// of recording to a file called "--window". A file whose name does start with a dash is reached
// through a path, as in "./-a.demo".
const std::vector<ParseCase> kParseCases = {
    {{}, StartAction::Play, false, "", ""},
    {{"--window"}, StartAction::Play, true, "", ""},
    {{"--record", "a.demo"}, StartAction::Play, false, "a.demo", ""},
    {{"--record", "a.demo", "--window"}, StartAction::Play, true, "a.demo", ""},
    {{"--window", "--window"}, StartAction::Play, true, "", ""},
    {{"--help"}, StartAction::ShowHelp, false, "", ""},
    {{"-h"}, StartAction::ShowHelp, false, "", ""},
    {{"--window", "--help", "--bogus"}, StartAction::ShowHelp, true, "", ""},
    {{"--version"}, StartAction::ShowVersion, false, "", ""},
    {{"--bogus"}, StartAction::BadUsage, false, "", "unknown option --bogus"},
    {{"window"}, StartAction::BadUsage, false, "", "unknown option window"},
    {{"--window", "-x"}, StartAction::BadUsage, true, "", "unknown option -x"},
    {{"--record"}, StartAction::BadUsage, false, "", "--record needs a file name"},
    {{"--record", ""}, StartAction::BadUsage, false, "", "--record needs a file name"},
    {{"--record", "a", "--record", "b"}, StartAction::BadUsage, false, "", "--record given twice"},
    {{"--record", "--window"}, StartAction::BadUsage, false, "", "--record needs a file name"},
    {{"--window", "--record", "--help"}, StartAction::BadUsage, true, "", "--record needs a file name"},
    {{"--record", "-"}, StartAction::BadUsage, false, "", "--record needs a file name"},
    {{"--record", "./-a.demo"}, StartAction::Play, false, "./-a.demo", ""},
};

TEST(StartOptions, ParsesEveryForm) {
    for (const ParseCase& c : kParseCases) {
        std::vector<const char*> argv = {"zelvar"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The vector ends with the last argument and has no null pointer after it, so the parser
        // must stop by argc.
        const StartOptions o = ParseStartOptions(static_cast<int>(argv.size()), argv.data());
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE("args: " + shown);
        EXPECT_EQ(o.action, c.action);
        // For a refused command line only the action and the message count; the row's windowed and
        // record values are not compared.
        if (c.action == StartAction::BadUsage) {
            EXPECT_NE(o.problem.find(c.problem), std::string::npos) << o.problem;
            continue;
        }
        EXPECT_EQ(o.windowed, c.windowed);
        EXPECT_EQ(o.record_path, c.record);
    }
}

TEST(StartOptions, LevelNamesOneFileAndTakesNoOption) {
    struct Case {
        std::vector<const char*> args;
        std::string level;    // for Play
        std::string problem;  // for BadUsage
    };
    // The value rules are those of --record: missing, empty, starting with a dash or given twice
    // is refused. The second row puts --level between two other options to show that it takes
    // exactly one word and leaves --record to be read as an option.
    const Case cases[] = {
        {{"--level", "my.dat"}, "my.dat", ""},
        {{"--window", "--level", "/tmp/x.dat", "--record", "a.demo"}, "/tmp/x.dat", ""},
        {{"--level", "./-odd.dat"}, "./-odd.dat", ""},
        {{"--level"}, "", "--level needs a file name"},
        {{"--level", ""}, "", "--level needs a file name"},
        {{"--level", "--window"}, "", "--level needs a file name"},
        {{"--level", "a", "--level", "b"}, "", "--level given twice"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"zelvar"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const StartOptions o = ParseStartOptions(static_cast<int>(argv.size()), argv.data());
        // An empty problem marks a row that must be accepted, and the level is compared only then.
        if (c.problem.empty()) {
            EXPECT_EQ(o.action, StartAction::Play) << o.problem;
            EXPECT_EQ(o.level_path, c.level);
        } else {
            EXPECT_EQ(o.action, StartAction::BadUsage) << c.args.size();
            EXPECT_NE(o.problem.find(c.problem), std::string::npos) << o.problem;
        }
    }
}

std::string Contents(std::FILE* f) {
    // Reading starts at the beginning whatever was written before; C also requires a repositioning
    // between writing to a stream and reading from it.
    std::rewind(f);
    std::string s;
    // The character is kept as an int so that EOF stays distinct from a byte of value 255.
    for (int ch; (ch = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(ch));
    return s;
}

// A null arg stands for a start with no option. An empty list means that the stream must stay
// empty, not that it goes unchecked.
struct AnswerCase {
    const char* arg;
    int exit_code;
    std::vector<std::string> out;  // lines that stdout must hold
    std::vector<std::string> err;  // and stderr
};

// An exit code of -1 with nothing printed is the answer to a plain start, as opposed to 0 after
// help or version and 2 after bad usage. The newlines inside the expected texts pin where a line
// begins or ends.
const std::vector<AnswerCase> kAnswerCases = {
    {nullptr, -1, {}, {}},
    {"--help", 0, {"usage: zelvar [--window] [--record FILE]", "--window", "--record FILE", "--version"}, {}},
    {"--version",
     0,
     {"Current version - Zelvar(ver 0.889) build Jun  7 2009 18:21:19\n",
      "\nAI data from DLL:tovik (ver 0.05) build May  4 2009 18:55:24\n"},
     {}},
    {"--fullscreen", 2, {}, {"zelvar: unknown option --fullscreen\n", "usage: zelvar"}},
};

TEST(StartOptions, AnswersOnTheTerminalWithItsExitCode) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.arg == nullptr ? "no option" : c.arg);
        std::vector<const char*> argv = {"zelvar"};
        if (c.arg != nullptr) argv.push_back(c.arg);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // This stops the test at once, since Contents would otherwise rewind a null stream.
        ASSERT_TRUE(out != nullptr && err != nullptr);
        EXPECT_EQ(AnswerStartOptions(ParseStartOptions(static_cast<int>(argv.size()), argv.data()), out, err),
                  c.exit_code);
        const std::string out_text = Contents(out), err_text = Contents(err);
        for (const auto& line : c.out) EXPECT_NE(out_text.find(line), std::string::npos) << out_text;
        for (const auto& line : c.err) EXPECT_NE(err_text.find(line), std::string::npos) << err_text;
        if (c.out.empty()) {
            EXPECT_EQ(out_text, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(err_text, "");
        }
        // Closing a file from tmpfile also deletes it, so no row leaves anything behind.
        std::fclose(out);
        std::fclose(err);
    }
}

// --data-dir names the folder of the data files; --help then says where files are.
TEST(StartOptions, DataDir) {
    const char* given[] = {"zelvar", "--data-dir", "/opt/data", "--window"};
    const StartOptions o = ParseStartOptions(4, given);
    EXPECT_EQ(o.action, StartAction::Play);
    EXPECT_EQ(o.data_dir, "/opt/data");
    EXPECT_TRUE(o.windowed);
    // The same array serves two cases: with argc 2 the folder is missing altogether, with argc 3
    // it is there but empty. Both must give the same message, here compared in full.
    for (int argc : {2, 3}) {
        const char* missing[] = {"zelvar", "--data-dir", ""};
        const StartOptions bad = ParseStartOptions(argc, missing);
        EXPECT_EQ(bad.action, StartAction::BadUsage);
        EXPECT_EQ(bad.problem, "--data-dir needs a folder");
    }
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(out != nullptr);
    const char* help[] = {"zelvar", "--help"};
    EXPECT_EQ(AnswerStartOptions(ParseStartOptions(2, help), out, stderr), 0);
    const std::string text = Contents(out);
    EXPECT_NE(text.find("--data-dir DIR"), std::string::npos) << text;
    EXPECT_NE(text.find("This run uses the game folder"), std::string::npos) << text;
    std::fclose(out);
}

}  // namespace

namespace {

TEST(StartOptions, ConfigNamesAnotherSettingsFile) {
    struct Case {
        std::vector<const char*> args;
        std::string config;
        std::string problem;
    };
    const Case cases[] = {
        {{"--config", "my.ini", "--window"}, "my.ini", ""},
        {{"--config"}, "", "--config needs a file name"},
        {{"--config", "a", "--config", "b"}, "", "--config given twice"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"zelvar"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const StartOptions o = ParseStartOptions(static_cast<int>(argv.size()), argv.data());
        // A refused line must leave the path empty, even in "--config a --config b", where a first
        // name had already been given.
        EXPECT_EQ(o.config_path, c.config);
        EXPECT_NE(o.problem.find(c.problem), std::string::npos) << o.problem;
    }
}

}  // namespace
