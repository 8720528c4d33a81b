/*
 * Describes the running process, splits command lines and starts other programs. DescribeProcess
 * builds its strings from argv and asks /proc for the real executable; the other two functions
 * stand alone and share no state.
 */
#include "platform/process.h"

#include <limits.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace plat {

ProcessInfo DescribeProcess(int argc, char** argv, std::string_view baseDirOverride) {
  ProcessInfo info;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) info.arguments += ' ';
    // Arguments are joined as they are, with no quotes added around blanks.
    info.arguments += argv[i];
  }
  std::string program = argc > 0 && argv[0] ? argv[0] : "";
  info.fullCommandLine = "\"" + program + "\" " + info.arguments;
  if (!baseDirOverride.empty()) {
    info.programDirectory = std::string(baseDirOverride);
  } else {
    size_t slash = program.rfind('/');
    // "bin/game" gives "bin/"; a name without a slash, found on PATH, gives "./".
    info.programDirectory = slash == std::string::npos ? "./" : program.substr(0, slash + 1);
  }
  if (info.programDirectory.back() != '/') info.programDirectory += '/';
  char real[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", real, sizeof real - 1);
  if (n > 0 && real[0] == '/') {
    // readlink writes no terminator, so the length comes from its result.
    const std::string exe(real, static_cast<size_t>(n));
    info.executableDirectory = exe.substr(0, exe.rfind('/') + 1);
  }
  return info;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string word;
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') ++count, ++i;
        if (i < n && line[i] == '"') {
          // Three backslashes before a quote give one backslash and a literal quote. After an even
          // count the quote stays unread, and the next turn toggles on it.
          word.append(count / 2, '\\');
          if (count % 2 == 1) {
            word += '"';
            ++i;
          }
        } else {
          word.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        // The doubled quote is tested before the toggle, so quoting goes on after it.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          word += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      word += c;
      ++i;
    }
    // Pushed even when empty, so "" yields an empty word; an unclosed quote runs to the end of the
    // line.
    words.push_back(std::move(word));
  }
  return words;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The spawn calls find the end of the list by this null. The pointers refer to argv's strings,
  // which outlive the call.
  args.push_back(nullptr);
  pid_t pid;
  int rc = argv[0].find('/') == std::string::npos
               ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
               : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  return rc == 0;
}

}  // namespace plat
