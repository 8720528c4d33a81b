// Runs the built program as a child process on the headless host.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace support {

struct ProgramRun {
  int exitCode = -1;
  std::vector<std::string> log;  // the lines of ORVEL_LOG
  // The log lines that begin with the given first field.
  std::vector<std::string> lines(const std::string& kind) const;
};

// Runs the program in folder with the arguments, ORVEL_HOST=headless, a fresh log
// file, and extra environment variables; the run is ended after timeoutSeconds.
// program: the path it is started by (a copy or a link); empty: the built program.
ProgramRun RunProgram(const std::string& folder, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {}, int timeoutSeconds = 60,
                      const std::string& program = "");

// The file that ORVEL_CAPTURE=folder gives the present numbered `present` (from 1).
std::string CaptureFile(const std::string& folder, int present);

}  // namespace support
