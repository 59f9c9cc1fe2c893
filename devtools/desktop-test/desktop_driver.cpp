/*
 * Drives real programs and their X windows from outside for desktop tests by running the
 * command-line tools xdotool, xwininfo and ImageMagick's import. RunBounded runs each tool under
 * timeout and captures its standard output. The window helpers parse that output, and the input
 * helpers focus the window before sending keys or clicks. TChild starts a program, reaps it when
 * it ends and caches the exit code, and WaitUntil is the polling loop behind every wait.
 */
#include "devtools/desktop-test/desktop_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktoptest {

namespace {

// Runs a command, killed after 10 s; answers its output, or nothing when it failed.
std::optional<std::string> RunBounded(const std::vector<std::string>& args) {
  // timeout kills the command after 10 s and exits non-zero, which makes the answer empty like any
  // other failure.
  std::vector<std::string> command = {"timeout", "10"};
  command.insert(command.end(), args.begin(), args.end());
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout becomes the pipe's write end, and the child closes the read end it
  // inherited.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end before reading, or read would never see end of file once the
  // child ended.
  close(out[1]);
  std::string output;
  if (spawned == 0) {
    std::array<char, 512> buffer;
    // All output is read before waitpid, so a child that writes more than the pipe holds is not
    // left blocked; only standard output is captured.
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;) {
      output.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  // A command killed by a signal or ending non-zero answers nothing, even if it printed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

std::optional<std::string> Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return RunBounded(args);
}

bool Focus(const std::string& window) {
  // --sync waits until the window has the focus, so the input that follows reaches it.
  return Xdotool({"windowfocus", "--sync", window}).has_value();
}

}  // namespace

TChild::TChild(const std::string& program, const std::vector<std::string>& args,
               const std::string& stdoutPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdoutPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  std::vector<std::string> owned = {program};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // posix_spawn, unlike posix_spawnp, takes program as a path and does not search PATH.
  if (posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    FPid = -1;
    // A failed start counts as exited with 127, so Running answers false and the destructor leaves
    // the -1 pid alone.
    FExitCode = 127;
  }
  posix_spawn_file_actions_destroy(&actions);
}

TChild::~TChild() {
  if (!Running()) return;
  kill(FPid, SIGKILL);
  waitpid(FPid, nullptr, 0);
}

bool TChild::Running() {
  // Once an exit code is kept, the pid is never waited on again, since it was reaped and may now
  // belong to another process.
  if (FExitCode) return false;
  int status = 0;
  // With WNOHANG, waitpid answers 0 while the child runs; any answer other than the pid counts as
  // still running.
  if (waitpid(FPid, &status, WNOHANG) != FPid) return true;
  // A child killed by SIGKILL (9) answers 137.
  FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> TChild::WaitExit(std::chrono::milliseconds timeout) {
  WaitUntil([this] { return !Running(); }, timeout);
  return FExitCode;
}

void TChild::Signal(int signal) {
  if (Running()) kill(FPid, signal);
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // done is tried before the deadline, so a condition already true holds even with a zero timeout;
  // a wait may overrun by up to 50 ms plus one call of done.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
  const std::string task = std::to_string(pid);
  // Linux lists here, separated by spaces, the children of the process's main thread; a missing
  // file gives an empty list.
  std::ifstream list("/proc/" + task + "/task/" + task + "/children");
  std::vector<pid_t> children;
  for (pid_t child; list >> child;) children.push_back(child);
  return children;
}

std::vector<std::string> VisibleWindows(pid_t pid) {
  std::vector<std::string> windows;
  // xdotool answers 1 when it finds nothing: that is an empty list.
  std::optional<std::string> found =
      Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)});
  std::istringstream lines(found.value_or(""));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) windows.push_back(line);
  }
  return windows;
}

std::string WindowName(const std::string& window) {
  std::string name = Xdotool({"getwindowname", window}).value_or("");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::optional<std::string> WaitForWindow(pid_t pid, const std::string& name,
                                         std::chrono::milliseconds timeout) {
  std::optional<std::string> found;
  WaitUntil(
      [&] {
        for (const std::string& window : VisibleWindows(pid)) {
          // Every match overwrites found, so of several windows with this title the last one
          // listed is kept.
          if (WindowName(window) == name) found = window;
        }
        return found.has_value();
      },
      timeout);
  return found;
}

bool IsAbove(const std::string& upper, const std::string& lower) {
  if (upper.empty() || lower.empty()) return false;
  // xwininfo lists the root's children topmost first, their ids in hexadecimal; xdotool names
  // windows in decimal.
  std::istringstream lines(RunBounded({"xwininfo", "-root", "-children"}).value_or(""));
  std::vector<unsigned long> topFirst;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, 2, "0x") != 0) continue;
    // stoul stops at the first character that is not hexadecimal, so it reads the id from a line
    // that goes on with the window's name.
    topFirst.push_back(std::stoul(line.substr(at), nullptr, 16));
  }
  auto position = [&](const std::string& window) {
    // A window missing from the list gets the list's size, which the checks below reject;
    // xdotool's 27262979 matches xwininfo's 0x1a00003. A window id that is not a number makes
    // stoul throw.
    return static_cast<std::size_t>(
        std::find(topFirst.begin(), topFirst.end(), std::stoul(window)) - topFirst.begin());
  };
  const std::size_t up = position(upper);
  const std::size_t down = position(lower);
  return up < topFirst.size() && down < topFirst.size() && up < down;
}

bool TypeText(const std::string& window, const std::string& text) {
  // Typing is bounded by the timeout too: at 20 ms a key, text longer than about 500 characters is
  // killed at 10 s and answers false.
  return Focus(window) && Xdotool({"type", "--delay", "20", text}).has_value();
}

bool PressKey(const std::string& window, const std::string& key) {
  return Focus(window) && Xdotool({"key", key}).has_value();
}

bool Click(const std::string& window, int x, int y, int clicks) {
  return Focus(window) &&
         Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                  "--repeat", std::to_string(clicks), "--delay", "80", "1"})
             .has_value();
}

bool Minimize(const std::string& window) {
  return Xdotool({"windowminimize", window}).has_value();
}

bool Screenshot(const std::string& window, const std::string& path) {
  return RunBounded({"import", "-window", window, path}).has_value();
}

std::optional<std::string> CopyDisplayKey(const std::string& path) {
  const char* key = std::getenv("XAUTHORITY");
  if (key == nullptr) return std::nullopt;
  namespace fs = std::filesystem;
  fs::copy_file(key, path, fs::copy_options::overwrite_existing);
  // Readable by everyone and writable only by the owner, so another user can reach the display; a
  // failed copy throws std::filesystem::filesystem_error.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  return path;
}

}  // namespace desktoptest
