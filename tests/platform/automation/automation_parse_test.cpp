/*
 * Holds the script parser to exact results without running a script: single lines go through
 * parseLine, whole texts through AutomationDriver::parse. A table row pairs a line with the
 * command it must give, or with the very message it must leave in error. parseLine speaks of the
 * line alone; parse puts the file name and line number in front and joins the messages with
 * newlines. The last test covers the helpers that write text and numbers as JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/automation/automation_internal.h"

using namespace vl;

namespace {

struct GoodLine {
  const char* line;
  ScriptKind kind;
  std::vector<std::string> words;
  std::vector<double> numbers;
  // Tells a quoted value from the same bare word: expect-pref Rated absent and expect-pref Rated
  // "absent" give equal words and differ only here. A quoted path, as in the tap row with a blank
  // in it, leaves it false. The default lets the other rows leave it out.
  bool quoted = false;
};

}  // namespace

TEST(AutomationParse, GoodLinesGiveTheirCommand) {
  // Values that a command compares or stores stay text in words, so set-pref Sound 1 gives "1"
  // there and no number; seconds, pixels and channels land in numbers. A '#' inside a path, or
  // leading one as in #0/#1, is kept, while "# none at all" is dropped.
  const GoodLine cases[] = {
      {"wait 1.5", ScriptKind::wait, {}, {1.5}},
      {"  frames 0   # none at all", ScriptKind::frames, {}, {0}},
      {"tap canvas/Panel/#2/Buy", ScriptKind::tap, {"canvas/Panel/#2/Buy"}, {}},
      {"tap #0/#1", ScriptKind::tap, {"#0/#1"}, {}},
      {"tap \"Shop Front/Door\"", ScriptKind::tap, {"Shop Front/Door"}, {}},
      {"press RateYes", ScriptKind::press, {"RateYes"}, {}},
      {"press LoadScene \"Store #2\"", ScriptKind::press, {"LoadScene", "Store #2"}, {}, true},
      {"tap-px 10 -4.5", ScriptKind::tapPx, {}, {10, -4.5}},
      {"drag a/b c 0.5", ScriptKind::drag, {"a/b", "c"}, {0.5}},
      {"drag-px 1 2 3 4 0", ScriptKind::dragPx, {}, {1, 2, 3, 4, 0}},
      {"fingers 2", ScriptKind::fingers, {}, {2}},
      {"key back", ScriptKind::key, {"back"}, {}},
      {"hold a 0.25", ScriptKind::hold, {"a"}, {0.25}},
      {"color 1 0.5 0 1", ScriptKind::color, {}, {1, 0.5, 0, 1}},
      {"set-pref Sound 1", ScriptKind::setPref, {"Sound", "1"}, {}},
      {"set-pref Name \"say \\\"hi\\\" \\\\ #not a comment\"", ScriptKind::setPref,
       {"Name", "say \"hi\" \\ #not a comment"}, {}, true},
      {"expect-pref ModelNo -3", ScriptKind::expectPref, {"ModelNo", "-3"}, {}},
      {"expect-pref Rated absent", ScriptKind::expectPref, {"Rated", "absent"}, {}},
      {"expect-pref Rated \"absent\"", ScriptKind::expectPref, {"Rated", "absent"}, {}, true},
      {"expect-scene 2", ScriptKind::expectScene, {"2"}, {}},
      {"expect-active canvas/Panel false", ScriptKind::expectActive, {"canvas/Panel", "false"}, {}},
      {"expect-text canvas/Price \"\"", ScriptKind::expectText, {"canvas/Price", ""}, {}, true},
      {"expect-state GlobalValues.Price 12.5", ScriptKind::expectState, {"GlobalValues.Price", "12.5"}, {}},
      {"expect-file SavedShoes/3.png exists", ScriptKind::expectFile, {"SavedShoes/3.png", "exists"}, {}},
      {"expect-played Sounds/Click", ScriptKind::expectPlayed, {"Sounds/Click"}, {}},
      {"screenshot out/home.png", ScriptKind::screenshot, {"out/home.png"}, {}},
      {"expect-tappable canvas/Play", ScriptKind::expectTappable, {"canvas/Play"}, {}},
      {"expect-tappable canvas/Ring 270.5 -3", ScriptKind::expectTappable, {"canvas/Ring"}, {270.5, -3}},
  };
  for (const GoodLine& c : cases) {
    std::string error;
    // The 7 is an arbitrary line number that must come back in cmd->line. The assertion after the
    // call has to stop the test on a failed parse, since the checks below it dereference cmd.
    const auto cmd = automation::parseLine(c.line, 7, error);
    ASSERT_TRUE(cmd) << c.line << ": " << error;
    EXPECT_EQ(cmd->kind, c.kind) << c.line;
    EXPECT_EQ(cmd->line, 7);
    EXPECT_EQ(cmd->words, c.words) << c.line;
    // Exact comparison of doubles works because the table holds values such as 0.25 and -4.5,
    // which binary floating point stores without rounding.
    EXPECT_EQ(cmd->numbers, c.numbers) << c.line;
    EXPECT_EQ(cmd->quoted, c.quoted) << c.line;
  }
}

TEST(AutomationParse, BadLinesSayWhatIsWrong) {
  // A wrong number of arguments gives the usage text, a wrong argument gives what was expected and
  // the word found. Similar commands differ on purpose in what they take: absent is a value for
  // expect-pref but an error for set-pref. 99999999999 is refused because it is past the 32-bit
  // int limit of 2147483647.
  const std::pair<const char*, const char*> cases[] = {
      {"tapp canvas", "unknown command 'tapp'"},
      {"\"wait\" 1", "unknown command 'wait'"},
      {"wait", "'wait' takes SECONDS"},
      {"wait -1", "seconds expected, got '-1'"},
      {"wait soon", "seconds expected, got 'soon'"},
      {"frames 1.5", "a frame count expected, got '1.5'"},
      {"tap a b", "'tap' takes PATH"},
      {"press", "'press' takes OPERATION [ARG]"},
      {"drag-px 1 2 3 4", "'drag-px' takes X1 Y1 X2 Y2 SECONDS"},
      {"fingers 0", "a finger count from 1 to 10 expected, got '0'"},
      {"fingers 11", "a finger count from 1 to 10 expected, got '11'"},
      {"color 1 1 1 255", "a channel from 0 to 1 expected, got '255'"},
      {"set-pref Sound on", "an integer, \"text\" expected, got 'on'"},
      {"set-pref Sound absent", "an integer, \"text\" expected, got 'absent'"},
      {"set-pref Sound 99999999999", "an integer, \"text\" expected, got '99999999999'"},
      {"expect-pref Sound yes", "an integer, \"text\" or absent expected, got 'yes'"},
      {"expect-active a yes", "'true' or 'false' expected, got 'yes'"},
      {"expect-text a Play", "\"text\" in quotes expected, got 'Play'"},
      {"expect-state Price 1", "HOLDER.FIELD expected, got 'Price'"},
      {"expect-file a.png there", "'exists' or 'absent' expected, got 'there'"},
      {"dump now", "'dump' takes no arguments"},
      {"expect-tappable", "'expect-tappable' takes PATH [X Y]"},
      {"expect-tappable a 10", "'expect-tappable' takes PATH [X Y]"},
      {"expect-tappable a 10 low", "a pixel y expected, got 'low'"},
      {"expect-saved-picture a.png 2048", "'expect-saved-picture' takes NAME WIDTH HEIGHT [framed [X Y]]"},
      {"expect-saved-picture a.png 2048 2048 framed 5", "'expect-saved-picture' takes NAME WIDTH HEIGHT [framed [X Y]]"},
      {"expect-saved-picture a.png 0 2048", "a width from 1 to 8192 expected, got '0'"},
      {"expect-saved-picture a.png 2048 2048 clear", "'framed' expected, got 'clear'"},
      {"dump#now", "unknown command 'dump#now'"},  // '#' starts a comment only at a word's start
      {"expect-text a \"open", "unterminated quote"},
      {"expect-text a \"x\"y", "a blank must follow a closing quote"},
      {"expect-text a \"\\n\"", "only \\\" and \\\\ may follow a backslash in quotes"},
  };
  for (const auto& [line, message] : cases) {
    std::string error;
    EXPECT_FALSE(automation::parseLine(line, 1, error)) << line;
    EXPECT_EQ(error, message) << line;
  }
}

TEST(AutomationParse, ScriptErrorsNameTheFileAndEveryBadLine) {
  const char* script =
      "# a comment line\n"
      "\n"
      "frames 2\r\n"
      "tapp canvas/Play\n"
      "wait\n"
      "expect-scene home";  // no newline at the end
  std::string error;
  EXPECT_FALSE(AutomationDriver::parse(script, "script.vls", error));
  EXPECT_EQ(error, "script.vls:4: unknown command 'tapp'\nscript.vls:5: 'wait' takes SECONDS");

  // error still holds the two messages from the failed parse, so finding it empty afterwards shows
  // that a successful parse clears it.
  const auto good = AutomationDriver::parse("frames 2\n# done\nexpect-scene home", "ok.vls", error);
  ASSERT_TRUE(good) << error;
  EXPECT_TRUE(error.empty());
  // Two commands from three lines: the comment in the middle is skipped, yet the second command
  // keeps line number 3. The assertion guards the index below.
  ASSERT_EQ(good->run().commands.size(), 2u);
  EXPECT_EQ(good->run().commands[1].line, 3);

  // A file that cannot be read has no line to blame, so the message carries the path alone.
  EXPECT_FALSE(AutomationDriver::load("/no/such/dir/x.vls", error));
  EXPECT_EQ(error, "/no/such/dir/x.vls: cannot read the script");
}

TEST(AutomationParse, JsonTextIsEscaped) {
  EXPECT_EQ(automation::jsonString("a\"b\\c\n\t\x01 é"), "\"a\\\"b\\\\c\\n\\t\\u0001 é\"");
  EXPECT_EQ(automation::jsonNumber(0.5), "0.5");
  // The division gives infinity, which JSON cannot express as a number, so null is written.
  EXPECT_EQ(automation::jsonNumber(1.0 / 0.0), "null");
}
