/*
 * Starts a program as a child process with a controlled environment, waits for it under a time
 * limit and hands back its exit code and log. The log file is the only channel between the two:
 * the child learns its path from ORVEL_LOG, and it is read only after the child has ended. The
 * other functions filter those lines and build capture file names.
 */
#include "tests/support/run_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace support {

// The tab is part of the comparison, so "sound" does not match a first field that merely starts
// with it.
std::vector<std::string> ProgramRun::lines(const std::string& kind) const {
  std::vector<std::string> out;
  for (const std::string& l : log)
    if (l.compare(0, kind.size() + 1, kind + "\t") == 0) out.push_back(l);
  return out;
}

std::string CaptureFile(const std::string& folder, int present) {
  char name[32];
  // Present 1 gives "/000001.png".
  std::snprintf(name, sizeof name, "/%06d.png", present);
  return folder + name;
}

ProgramRun RunProgram(const std::string& folder, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int timeoutSeconds,
                      const std::string& program) {
  const std::string logPath = folder + "/.orvel-test.log";
  // A log left by an earlier run would otherwise be read as this one's if the child writes none.
  std::remove(logPath.c_str());
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    // ORVEL_ settings of the calling shell are dropped so they cannot change a test.
    if (eq != std::string::npos && kv.compare(0, 6, "ORVEL_") != 0)
      vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  vars["ORVEL_HOST"] = "headless";
  vars["ORVEL_LOG"] = logPath;
  // Applied last, so the caller's values win over the defaults above.
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // These pointers refer into envStrings, which must not change until the spawn.
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings = {program.empty() ? ORVEL_PROGRAM : program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  ProgramRun run;
  // A failed start returns exitCode -1 and an empty log.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    // WNOHANG keeps the wait from blocking, so the deadline is checked about every 5 ms.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child so no zombie remains; status -1 then keeps exitCode at -1, as
      // for a child ended by a signal.
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);) run.log.push_back(line);
  return run;
}

}  // namespace support
