/*
 * Turns script text into a run's list of commands, or into error lines and no driver when any line
 * is bad. load() reads the file and passes its text to parse(), which cuts it into lines and gives
 * each to parseLine(). There splitWords() yields the words, the first picks the command from a
 * table, and readArguments() checks the rest and stores them as words and numbers. An error string
 * travels along: a line that yields neither a command nor an error is blank or a comment, so each
 * refusal has to set it.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/automation/automation_internal.h"

namespace vl {
namespace automation {
namespace {

// Ties the word a script line begins with to the kind that readArguments() switches on.
struct CommandSpec {
  const char* name;
  ScriptKind kind;
};

// Adding a command takes an entry here and a case in readArguments(). Names must be unique,
// because the search in parseLine() runs to the end and would keep the last match.
constexpr CommandSpec kCommands[] = {
    {"wait", ScriptKind::wait},
    {"frames", ScriptKind::frames},
    {"wait-tasks", ScriptKind::waitTasks},
    {"tap", ScriptKind::tap},
    {"press", ScriptKind::press},
    {"tap-px", ScriptKind::tapPx},
    {"drag", ScriptKind::drag},
    {"drag-px", ScriptKind::dragPx},
    {"fingers", ScriptKind::fingers},
    {"key", ScriptKind::key},
    {"hold", ScriptKind::hold},
    {"color", ScriptKind::color},
    {"set-pref", ScriptKind::setPref},
    {"expect-pref", ScriptKind::expectPref},
    {"expect-scene", ScriptKind::expectScene},
    {"expect-active", ScriptKind::expectActive},
    {"expect-text", ScriptKind::expectText},
    {"expect-state", ScriptKind::expectState},
    {"expect-file", ScriptKind::expectFile},
    {"expect-played", ScriptKind::expectPlayed},
    {"screenshot", ScriptKind::screenshot},
    {"dump", ScriptKind::dump},
    {"expect-shared", ScriptKind::expectShared},
    {"expect-opened", ScriptKind::expectOpened},
    {"expect-same-picture", ScriptKind::expectSamePicture},
    {"expect-different-picture", ScriptKind::expectDifferentPicture},
    {"expect-saved-picture", ScriptKind::expectSavedPicture},
    {"expect-tappable", ScriptKind::expectTappable},
};

// Reads an unquoted word as a number only if strtod consumes all of it: "1.5" passes, "1.5s" stops
// at the 's' and gives nullopt.
std::optional<double> toNumber(const Word& w) {
  if (w.quoted || w.text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod reports a range error only through errno and never resets it, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  const double v = std::strtod(w.text.c_str(), &end);
  // v != v holds only for NaN. It must go here, since NaN would pass the range test in number(),
  // where both comparisons come out false.
  if (errno != 0 || *end != '\0' || v != v) return std::nullopt;
  return v;
}

// True for an optional sign and then digits only, within 32 bits: "-5" and "+5" pass; "-", "1.0"
// and "2147483648" do not.
bool isInteger(const Word& w) {
  if (w.quoted || w.text.empty()) return false;
  // Steps over one sign; the next line refuses a word that is nothing but the sign.
  std::size_t i = (w.text[0] == '-' || w.text[0] == '+') ? 1 : 0;
  if (i == w.text.size()) return false;
  for (; i < w.text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(w.text[i]))) return false;
  // A run of digits too long for long long shows up only as ERANGE in errno, hence the reset
  // before the call.
  errno = 0;
  const long long v = std::strtoll(w.text.c_str(), nullptr, 10);
  return errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
}

// Checks a line's words against what its command takes, filling `cmd`.
class LineReader {
 public:
  // Keeps references only, so a reader must not outlive the words, command and error it was given.
  LineReader(const std::vector<Word>& words, ScriptCommand& cmd, std::string& error)
      : words_(words), cmd_(cmd), error_(error) {}

  // Call this before the other methods: they index words_ unchecked and rely on the count tested
  // here. Word 0 is the command itself, so "tap a b" has n = 2 and fails with "'tap' takes PATH".
  bool count(std::size_t min, std::size_t max, const char* usage) {
    const std::size_t n = words_.size() - 1;
    if (n < min || n > max) {
      error_ = std::string("'") + words_[0].text + "' takes " + usage;
      return false;
    }
    return true;
  }
  // A plain word (a path, a name): quoting is allowed for blanks.
  void word(std::size_t i) { cmd_.words.push_back(words_[i].text); }
  // Both ends of the range are allowed. Unreadable and out-of-range words give the same message:
  // "wait -1" reports "seconds expected, got '-1'".
  bool number(std::size_t i, const char* what, double min, double max) {
    const auto v = toNumber(words_[i]);
    if (!v || *v < min || *v > max) {
      error_ = std::string(what) + " expected, got '" + words_[i].text + "'";
      return false;
    }
    cmd_.numbers.push_back(*v);
    return true;
  }
  bool integer(std::size_t i, const char* what, int min, int max) {
    // isInteger() has to come first: std::stoll throws on text that is no number or does not fit,
    // and the short circuit keeps such words away from it.
    if (!isInteger(words_[i]) || std::stoll(words_[i].text) < min || std::stoll(words_[i].text) > max) {
      error_ = std::string(what) + " expected, got '" + words_[i].text + "'";
      return false;
    }
    // A double holds each 32-bit integer exactly, so integers can share the numbers list with
    // pixels and seconds.
    cmd_.numbers.push_back(static_cast<double>(std::stoll(words_[i].text)));
    return true;
  }
  // The options are keywords, so a quoted "true" is refused even though its text matches.
  bool choice(std::size_t i, const char* a, const char* b) {
    const Word& w = words_[i];
    if (w.quoted || (w.text != a && w.text != b)) {
      error_ = std::string("'") + a + "' or '" + b + "' expected, got '" + w.text + "'";
      return false;
    }
    cmd_.words.push_back(w.text);
    return true;
  }
  // INT or "TEXT" (or `absent` when allowed): the value of a preference.
  bool prefValue(std::size_t i, bool allowAbsent) {
    const Word& w = words_[i];
    // Quoting decides the type: 5 is an integer and "5" is text, with the same characters in words
    // and only the quoted flag to tell them apart. Likewise a quoted "absent" is plain text.
    if (w.quoted || isInteger(w) || (allowAbsent && w.text == "absent")) {
      cmd_.words.push_back(w.text);
      cmd_.quoted = w.quoted;
      return true;
    }
    error_ = std::string("an integer, \"text\"") + (allowAbsent ? " or absent" : "") + " expected, got '" + w.text +
             "'";
    return false;
  }
  bool quotedText(std::size_t i) {
    const Word& w = words_[i];
    if (!w.quoted) {
      error_ = "\"text\" in quotes expected, got '" + w.text + "'";
      return false;
    }
    cmd_.words.push_back(w.text);
    cmd_.quoted = true;
    return true;
  }
  // Unlike word(), also records whether the word was quoted, for arguments where 2 and "2" may
  // need telling apart.
  void value(std::size_t i) {
    cmd_.words.push_back(words_[i].text);
    cmd_.quoted = words_[i].quoted;
  }

 private:
  const std::vector<Word>& words_;
  ScriptCommand& cmd_;
  std::string& error_;
};

// Finite limits also shut out infinity, which strtod accepts as "inf". Pixels may be negative, so
// a point off the screen can be given.
constexpr double kPixelLimit = 1e6;
constexpr double kSecondsLimit = 24 * 3600;

// Fills cmd in the order the words stand on the line, so a position in words or numbers has a
// fixed meaning per command: "drag a b 2" gives words {a, b} and numbers {2}. On failure cmd may
// be half filled, and parseLine() drops it.
bool readArguments(const std::vector<Word>& w, ScriptCommand& c, std::string& error) {
  LineReader r(w, c, error);
  switch (c.kind) {
    case ScriptKind::wait:
      return r.count(1, 1, "SECONDS") && r.number(1, "seconds", 0, kSecondsLimit);
    case ScriptKind::frames:
      return r.count(1, 1, "a frame count") && r.integer(1, "a frame count", 0, INT32_MAX);
    case ScriptKind::tap:
    case ScriptKind::expectPlayed:
      if (!r.count(1, 1, c.kind == ScriptKind::tap ? "PATH" : "CLIP_NAME")) return false;
      r.word(1);
      return true;
    case ScriptKind::press:
      if (!r.count(1, 2, "OPERATION [ARG]")) return false;
      r.word(1);
      // w counts the command too, so size 3 means ARG was given. Without it words holds one entry,
      // which is how the two forms differ.
      if (w.size() == 3) r.value(2);
      return true;
    case ScriptKind::tapPx:
      return r.count(2, 2, "X Y") && r.number(1, "a pixel x", -kPixelLimit, kPixelLimit) &&
             r.number(2, "a pixel y", -kPixelLimit, kPixelLimit);
    case ScriptKind::drag:
      if (!r.count(3, 3, "PATH PATH SECONDS")) return false;
      r.word(1);
      r.word(2);
      return r.number(3, "seconds", 0, kSecondsLimit);
    case ScriptKind::dragPx:
      if (!r.count(5, 5, "X1 Y1 X2 Y2 SECONDS")) return false;
      for (std::size_t i = 1; i <= 4; ++i)
        if (!r.number(i, "a pixel coordinate", -kPixelLimit, kPixelLimit)) return false;
      return r.number(5, "seconds", 0, kSecondsLimit);
    case ScriptKind::fingers:
      return r.count(1, 1, "a finger count") && r.integer(1, "a finger count from 1 to 10", 1, 10);
    case ScriptKind::key:
      if (!r.count(1, 1, "a key NAME")) return false;
      r.word(1);
      return true;
    case ScriptKind::hold:
      if (!r.count(2, 2, "a key NAME and SECONDS")) return false;
      r.word(1);
      return r.number(2, "seconds", 0, kSecondsLimit);
    case ScriptKind::color:
      if (!r.count(4, 4, "R G B A")) return false;
      for (std::size_t i = 1; i <= 4; ++i)
        if (!r.number(i, "a channel from 0 to 1", 0, 1)) return false;
      return true;
    case ScriptKind::setPref:
    case ScriptKind::expectPref:
      if (!r.count(2, 2, "KEY and a value")) return false;
      r.word(1);
      return r.prefValue(2, c.kind == ScriptKind::expectPref);
    case ScriptKind::expectScene:
      if (!r.count(1, 1, "a scene NAME or INDEX")) return false;
      r.value(1);
      return true;
    case ScriptKind::expectActive:
      if (!r.count(2, 2, "PATH true|false")) return false;
      r.word(1);
      return r.choice(2, "true", "false");
    case ScriptKind::expectText:
      if (!r.count(2, 2, "PATH \"TEXT\"")) return false;
      r.word(1);
      return r.quotedText(2);
    case ScriptKind::expectState:
      if (!r.count(2, 2, "HOLDER.FIELD VALUE")) return false;
      if (w[1].text.find('.') == std::string::npos || w[1].quoted) {
        error = "HOLDER.FIELD expected, got '" + w[1].text + "'";
        return false;
      }
      r.word(1);
      r.value(2);
      return true;
    case ScriptKind::expectFile:
      if (!r.count(2, 2, "RELATIVE_PATH exists|absent")) return false;
      r.word(1);
      return r.choice(2, "exists", "absent");
    case ScriptKind::screenshot:
      if (!r.count(1, 1, "FILE")) return false;
      r.word(1);
      return true;
    case ScriptKind::dump:
    case ScriptKind::waitTasks:
      return r.count(0, 0, "no arguments");
    case ScriptKind::expectShared:
      if (!r.count(1, 2, "SUBJECT [FILE]")) return false;
      r.word(1);
      if (w.size() == 3) r.word(2);
      return true;
    case ScriptKind::expectTappable:
      // Size 3 is an X without its Y. count() lets it through as two arguments lie between 1 and
      // 3, so it is refused separately.
      if (!r.count(1, 3, "PATH [X Y]") || w.size() == 3) {
        error = "'expect-tappable' takes PATH [X Y]";
        return false;
      }
      r.word(1);
      return w.size() == 2 || (r.number(2, "a pixel x", -kPixelLimit, kPixelLimit) &&
                               r.number(3, "a pixel y", -kPixelLimit, kPixelLimit));
    case ScriptKind::expectSamePicture:
    case ScriptKind::expectDifferentPicture:
      if (!r.count(2, 3, "A B [TOLERANCE]")) return false;
      r.word(1);
      r.word(2);
      // An omitted tolerance leaves numbers empty; no default is filled in here.
      return w.size() == 3 || r.integer(3, "a tolerance from 0 to 255", 0, 255);
    case ScriptKind::expectSavedPicture:
      // Size 6 is `framed X` with no Y, which the range 3 to 6 alone would allow.
      if (!r.count(3, 6, "NAME WIDTH HEIGHT [framed [X Y]]") || w.size() == 6) {
        error = "'expect-saved-picture' takes NAME WIDTH HEIGHT [framed [X Y]]";
        return false;
      }
      r.word(1);
      if (!r.integer(2, "a width from 1 to 8192", 1, 8192) || !r.integer(3, "a height from 1 to 8192", 1, 8192))
        return false;
      if (w.size() == 4) return true;
      if (w[4].quoted || w[4].text != "framed") {
        error = "'framed' expected, got '" + w[4].text + "'";
        return false;
      }
      r.word(4);
      // The pixel follows the size in numbers: "a.png 64 32 framed 5 6" gives {64, 32, 5, 6}, and
      // plain `framed` gives {64, 32}.
      return w.size() == 5 || (r.integer(5, "a pixel x", 0, 8191) && r.integer(6, "a pixel y", 0, 8191));
    case ScriptKind::expectOpened:
      if (!r.count(1, 1, "a URL")) return false;
      r.word(1);
      return true;
  }
  // Reached only by a kind without a case above. No error is set then, so parse() would skip the
  // line as if it were blank.
  return false;
}

}  // namespace

std::vector<Word> splitWords(std::string_view line, std::string& error) {
  std::vector<Word> out;
  std::size_t i = 0;
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    // Looked at only where a word begins, so "a#b" stays one word. "#2" goes on as a path index,
    // while "# 2" ends the line.
    if (line[i] == '#' && !(i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))) break;
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char ch = line[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        if (ch == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "only \\\" and \\\\ may follow a backslash in quotes";
            return {};
          }
          // Takes the escaped character itself and steps past it, so an escaped quote does not
          // close the word.
          w.text += line[i++];
          continue;
        }
        w.text += ch;
      }
      if (!closed) {
        error = "unterminated quote";
        return {};
      }
      // Refuses "a"b, which would otherwise fall apart into two words.
      if (i < line.size() && !blank(line[i])) {
        error = "a blank must follow a closing quote";
        return {};
      }
    } else {
      while (i < line.size() && !blank(line[i])) w.text += line[i++];
    }
    // An empty pair of quotes still adds a word with empty text, so an empty text can be a value.
    out.push_back(std::move(w));
  }
  return out;
}

std::optional<ScriptCommand> parseLine(std::string_view line, int lineNumber, std::string& error) {
  error.clear();
  const std::vector<Word> words = splitWords(line, error);
  // An error has to be told from a blank line by the caller: both return nullopt, but only the
  // error leaves `error` filled.
  if (!error.empty() || words.empty()) return std::nullopt;
  ScriptCommand cmd;
  cmd.line = lineNumber;
  const CommandSpec* spec = nullptr;
  // A quoted first word never names a command; it ends in the unknown command message.
  if (!words[0].quoted)
    for (const CommandSpec& s : kCommands)
      if (words[0].text == s.name) spec = &s;
  if (!spec) {
    error = "unknown command '" + words[0].text + "'";
    return std::nullopt;
  }
  cmd.kind = spec->kind;
  if (!readArguments(words, cmd, error)) return std::nullopt;
  return cmd;
}

}  // namespace automation

std::optional<AutomationDriver> AutomationDriver::parse(std::string_view text, std::string_view name,
                                                        std::string& error) {
  error.clear();
  ScriptRun run;
  run.name = std::string(name);
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    // Without a further newline find() gives npos, which min() turns into the end of the text, so
    // a last line without a newline is read too.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    // Blank and comment lines count as well, so the numbers match the file as an editor shows it.
    ++lineNumber;
    std::string lineError;
    if (auto cmd = automation::parseLine(line, lineNumber, lineError)) {
      // The key is copied before the command is moved from on the next step. A key named twice is
      // listed twice.
      if (cmd->kind == ScriptKind::setPref || cmd->kind == ScriptKind::expectPref)
        run.namedKeys.push_back(cmd->words[0]);
      run.commands.push_back(std::move(*cmd));
    } else if (!lineError.empty()) {
      // Goes on after a bad line, so one load reports them all, joined by newlines with none at
      // the end.
      if (!error.empty()) error += '\n';
      error += run.name + ":" + std::to_string(lineNumber) + ": " + lineError;
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  if (!error.empty()) return std::nullopt;
  return AutomationDriver(std::move(run));
}

std::optional<AutomationDriver> AutomationDriver::load(const std::string& path, std::string& error) {
  // Binary mode leaves Windows line ends in place; splitWords() takes the '\r' as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, error);
}

}  // namespace vl
