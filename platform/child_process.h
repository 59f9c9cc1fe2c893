#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Where a program is: `name` itself when it holds a '/', else the first executable file of that
// name in the folders of $PATH; nothing when there is none.
std::optional<std::string> FindProgram(const std::string& name);

// How a child starts.
struct ChildOptions {
  // Variables set for the child on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> Environment;
  // When named, the child's standard output and standard error go to this file, made 0600 or
  // emptied, never through a link; else it shares this process's.
  std::string OutputFile;
};

// A program started beside this one, with default signal handling and nothing blocked whatever
// this process set. Nothing here waits: the caller polls ExitCode (a window does so from a timer,
// so it never freezes while the child runs).
class ChildProcess {
 public:
  // `program` is found as FindProgram finds it. Throws EInOutError "Cannot run <program>:
  // <reason>" when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ChildOptions& options = {});
  // A child still running then is killed and reaped, so none is left behind unnoticed.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return FPid; }
  // Its exit code once it has ended, 128 + the signal when a signal ended it; nothing while it
  // runs.
  std::optional<int> ExitCode();
  void Signal(int signal);

 private:
  pid_t FPid = -1;
  std::optional<int> FExitCode;
};

// Starts a program that is to go on by itself, such as the viewer of a file: it is not this
// process's child, so it is never waited for and outlives this process. Throws as ChildProcess
// does when the program is not there.
void StartDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
