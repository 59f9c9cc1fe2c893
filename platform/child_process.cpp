/*
 * Starts programs for the platform layer. ChildProcess runs one as this process's child, with a
 * chosen environment and an optional output file, and caches its exit code once reaped.
 * StartDetached hands a program off so that it ends up as nobody's child here. Both resolve the
 * program through FindProgram first and keep argv as owned strings in TArgv, while ChildProcess
 * also resets the child's signals through TSpawnAttributes and redirects output through
 * TFileActions. Failures to find or start a program throw EInOutError carrying the errno.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/paths.h"

extern char** environ;

namespace platform {

namespace {

[[noreturn]] void CannotRun(const std::string& program, int error) {
  throw EInOutError("Cannot run " + program + ": " + std::strerror(error), error);
}

bool IsExecutableFile(const std::string& path) {
  // A directory with the execute bit is not a program, so a regular file is required as well.
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string ResolvedProgram(const std::string& program) {
  std::optional<std::string> path = FindProgram(program);
  // Throws ENOENT before anything is started.
  if (!path) CannotRun(program, ENOENT);
  return *path;
}

// The strings a spawn takes, kept alive beside the pointers to them.
class TArgv {
 public:
  explicit TArgv(std::vector<std::string> strings) : FStrings(std::move(strings)) {
    // The pointers point into the strings this object owns, so they stay valid only while it
    // lives; the list ends with the null pointer that exec expects.
    for (std::string& s : FStrings) FPointers.push_back(s.data());
    FPointers.push_back(nullptr);
  }
  char* const* Get() { return FPointers.data(); }

 private:
  std::vector<std::string> FStrings;
  std::vector<char*> FPointers;
};

std::vector<std::string> Arguments(const std::string& program,
                                   const std::vector<std::string>& arguments) {
  // argv[0] is the name as the caller gave it, not the resolved path.
  std::vector<std::string> all = {program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

// This process's environment with the given variables set on top.
std::vector<std::string> EnvironmentWith(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    bool overridden = false;
    // An inherited variable is dropped when any override has its name, then the overrides are
    // added: with LANG=C given, the inherited LANG gives way to LANG=C.
    for (const auto& [key, value] : overrides) overridden = overridden || key == name;
    if (!overridden) variables.push_back(variable);
  }
  for (const auto& [key, value] : overrides) variables.push_back(key + "=" + value);
  return variables;
}

// Default handling of every signal and an empty mask for the child.
class TSpawnAttributes {
 public:
  TSpawnAttributes() {
    posix_spawnattr_init(&FAttributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Without this, the child would keep this process's blocked signals and any signals it
    // ignores.
    posix_spawnattr_setsigmask(&FAttributes, &none);
    posix_spawnattr_setsigdefault(&FAttributes, &all);
    posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~TSpawnAttributes() { posix_spawnattr_destroy(&FAttributes); }
  TSpawnAttributes(const TSpawnAttributes&) = delete;
  TSpawnAttributes& operator=(const TSpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &FAttributes; }

 private:
  posix_spawnattr_t FAttributes;
};

class TFileActions {
 public:
  TFileActions() { posix_spawn_file_actions_init(&FActions); }
  ~TFileActions() { posix_spawn_file_actions_destroy(&FActions); }
  TFileActions(const TFileActions&) = delete;
  TFileActions& operator=(const TFileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &FActions; }

 private:
  posix_spawn_file_actions_t FActions;
};

int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  // "<=" also visits the entry after a trailing ':'; "/usr/bin::/bin" yields /usr/bin, an empty
  // entry and /bin. When PATH is unset, the three folders given are searched.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry is the current folder, which a program started from the desktop has no
    // reason to trust.
    if (!folder.empty()) {
      const std::string candidate = JoinPath(folder, name);
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options) {
  // Resolving first lets a missing program throw before any spawn.
  const std::string path = ResolvedProgram(program);
  TArgv argv(Arguments(program, arguments));
  TArgv envp(EnvironmentWith(options.Environment));
  TFileActions actions;
  if (!options.OutputFile.empty()) {
    posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, options.OutputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    // Done after the open, so stderr joins stdout in the file.
    posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
  }
  const TSpawnAttributes attributes;
  const int error =
      posix_spawn(&FPid, path.c_str(), actions.Get(), attributes.Get(), argv.Get(), envp.Get());
  if (error != 0) {
    FPid = -1;
    CannotRun(program, error);
  }
}

ChildProcess::~ChildProcess() {
  // Kills and reaps only a child not yet reaped, so a pid that may have been reused is never
  // signalled.
  if (!ExitCode()) {
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
  }
}

std::optional<int> ChildProcess::ExitCode() {
  // Once cached, or when there is no child, the cached answer stands.
  if (FExitCode || FPid < 0) return FExitCode;
  int status = 0;
  pid_t ended;
  // Retries when a signal interrupts the wait; 0 (still running) or any other error leaves the
  // answer empty.
  while ((ended = ::waitpid(FPid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (ended == FPid) FExitCode = ExitCodeOf(status);
  return FExitCode;
}

void ChildProcess::Signal(int signal) {
  if (!ExitCode()) ::kill(FPid, signal);
}

void StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string path = ResolvedProgram(program);
  TArgv argv(Arguments(program, arguments));
  // Everything is ready before the fork: after it, the child of a process with threads may only
  // make system calls. The child starts the program in a session of its own and ends at once,
  // so the program is nobody's child here.
  const pid_t child = ::fork();
  if (child < 0) CannotRun(program, errno);
  if (child == 0) {
    // The grandchild becomes a session leader, unblocks all signals and runs the program with this
    // process's environment, exiting with 127 if exec fails.
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execve(path.c_str(), argv.Get(), environ);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // Reaps the middle child, retrying on EINTR; any non-zero end is reported as EAGAIN.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (ExitCodeOf(status) != 0) CannotRun(program, EAGAIN);
}

}  // namespace platform
