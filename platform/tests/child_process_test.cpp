/*
 * Tests program lookup and child processes using small shell scripts written into a scratch
 * folder. They check that lookup takes only executable files from $PATH folders. They check that a
 * child gets the extra variables and writes both outputs to a file, and that a failed start throws
 * with the reason. They also check that a link at the output path is refused, how a signal maps to
 * the exit code, that destroying the object ends the child, and that a detached program is not
 * this process's child.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/errors.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/scratch_dir.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnv;
using testing::ScratchDir;

std::string Script(const ScratchDir& scratch, const std::string& name, const std::string& body) {
  const std::string path = scratch.Write(name, "#!/bin/sh\n" + body + "\n");
  // Made executable, since lookup and starting both require it.
  chmod(path.c_str(), 0755);
  return path;
}

// Polls as a window's timer would; the child has 10 s.
std::optional<int> Finished(ChildProcess& child) {
  // Stops early once an exit code appears; ExitCode is asked once more after the loop and stays
  // empty only if the child still runs.
  for (int i = 0; i < 1000 && !child.ExitCode(); ++i) std::this_thread::sleep_for(10ms);
  return child.ExitCode();
}

TEST(FindProgram, LooksOnlyAtExecutableFilesOfThePathFolders) {
  ScratchDir scratch;
  const std::string tool = Script(scratch, "bin/tool", "exit 0");
  scratch.Write("plain/tool", "not executable");
  std::filesystem::create_directories(scratch.Path("dir/tool"));
  Script(scratch, "tool", "exit 0");  // in the current folder, which is not searched
  const std::string before = std::filesystem::current_path();
  // The current folder holds an executable tool, so a lookup that searched it, or read an empty
  // PATH entry as it, would wrongly find that one.
  std::filesystem::current_path(scratch.Root());

  // The two empty entries must be skipped, and the plain file and the folder named tool passed
  // over, before bin is reached.
  ScopedEnv path(
      "PATH", "::" + scratch.Path("plain") + ":" + scratch.Path("dir") + ":" + scratch.Path("bin"));
  EXPECT_EQ(FindProgram("tool"), tool);
  // A name holding a '/' is taken as it stands, yet it must still be an executable file, as the
  // next check shows.
  EXPECT_EQ(FindProgram(tool), tool);
  EXPECT_EQ(FindProgram(scratch.Path("plain/tool")), std::nullopt);
  EXPECT_EQ(FindProgram("missing"), std::nullopt);
  EXPECT_EQ(FindProgram(""), std::nullopt);
  ScopedEnv onlyOthers("PATH", scratch.Path("plain"));
  EXPECT_EQ(FindProgram("tool"), std::nullopt);
  std::filesystem::current_path(before);
}

TEST(ChildProcess, RunsWithTheGivenVariablesAndCollectsBothOutputs) {
  ScratchDir scratch;
  const std::string program =
      Script(scratch, "say", "echo \"$GREETING $1\"; echo \"to stderr\" >&2; exit 3");
  ScopedEnv greeting("GREETING", "hello");
  // The option overrides the parent's GREETING, and the argument holding a space arrives as one
  // word.
  ChildProcess child(program, {"두 단어"},
                     {.Environment = {{"GREETING", "안녕"}}, .OutputFile = scratch.Path("out")});
  EXPECT_EQ(Finished(child), 3);
  EXPECT_EQ(scratch.Read("out"), "안녕 두 단어\nto stderr\n");
}

TEST(ChildProcess, TellsWhyItCannotStartAndNeverWritesThroughALink) {
  ScratchDir scratch;
  try {
    ChildProcess missing(scratch.Path("nothing-here"), {});
    FAIL() << "a missing program started";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot run " + scratch.Path("nothing-here") + ": No such file or directory");
  }

  const std::string program = Script(scratch, "say", "echo planted");
  const std::string victim = scratch.Write("victim", "precious");
  // The output path is a link to victim; the start must throw and victim must keep its text.
  ASSERT_EQ(symlink(victim.c_str(), scratch.Path("out").c_str()), 0);
  EXPECT_THROW(ChildProcess(program, {}, {.Environment = {}, .OutputFile = scratch.Path("out")}),
               EInOutError);
  EXPECT_EQ(scratch.Read("victim"), "precious");
}

TEST(ChildProcess, ASignalGivesItsNumberAbove128AndTheEndKillsWhatStillRuns) {
  ScratchDir scratch;
  // exec makes sleep replace the shell, so the signal reaches the process that is waited for.
  const std::string program = Script(scratch, "wait", "exec sleep 60");
  {
    ChildProcess child(program, {});
    EXPECT_EQ(child.ExitCode(), std::nullopt);
    child.Signal(SIGTERM);
    EXPECT_EQ(Finished(child), 128 + SIGTERM);
  }
  pid_t pid;
  {
    ChildProcess child(program, {});
    pid = child.Pid();
  }
  // Signal 0 only checks that the pid exists; it must fail because the destructor both killed and
  // reaped the child.
  EXPECT_NE(kill(pid, 0), 0) << "the child outlived its object";
}

TEST(StartDetached, TheProgramRunsOnAsNobodysChildHere) {
  ScratchDir scratch;
  const std::string program = Script(
      scratch, "viewer", "sleep 0.2; echo \"$PPID $1\" > \"$2.part\"; mv \"$2.part\" \"$2\"");
  StartDetached(program, {"문서 파일.pdf", scratch.Path("seen")});
  for (int i = 0; i < 1000 && !std::filesystem::exists(scratch.Path("seen")); ++i)
    std::this_thread::sleep_for(10ms);
  const std::string seen = scratch.Read("seen");
  EXPECT_TRUE(seen.ends_with(" 문서 파일.pdf\n")) << seen;
  // $PPID differs from this process's pid, showing that the viewer was not started as its child.
  EXPECT_NE(seen, std::to_string(getpid()) + " 문서 파일.pdf\n");
  EXPECT_THROW(StartDetached(scratch.Path("nothing-here"), {}), EInOutError);
}

}  // namespace
}  // namespace platform
