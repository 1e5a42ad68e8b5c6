/*
 * Starts the built program with its three standard streams on pipes, then feeds its input and
 * collects both outputs in one poll loop. Serving all three together keeps either side from
 * blocking on a full pipe. The loop ends when both outputs are closed or the time limit is
 * reached, and the child is then waited for.
 */
#include "cli/run_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace vellora::testing {

CliResult runCli(const std::vector<std::string>& args, const std::string& input, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // A program that stops reading early (its input capped) closes the pipe: a write error, not
  // the end of the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // The child must not inherit the spare pipe ends. If it held the write end of its own input, it
  // would never see that input end. The copies made by dup2 below do not carry the close-on-exec
  // flag.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  std::vector<std::string> all{VELLORA_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in `all`, which must stay unchanged until the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int rc = posix_spawn(&pid, VELLORA_CLI_PATH, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // While the parent held these write ends, reading the outputs would never reach their end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) throw std::runtime_error("spawn failed");

  CliResult result;
  std::size_t written = 0;
  // A blocking write of a large input could hang while the child waits for its output to be read.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  bool inOpen = true, outOpen = true, errOpen = true;
  if (input.empty()) {
    close(in[1]);
    inOpen = false;
  }
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    int iOut = -1, iErr = -1, iIn = -1;
    if (outOpen) {
      fds[n] = {out[0], POLLIN, 0};
      iOut = n++;
    }
    if (errOpen) {
      fds[n] = {err[0], POLLIN, 0};
      iErr = n++;
    }
    if (inOpen) {
      fds[n] = {in[1], POLLOUT, 0};
      iIn = n++;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // poll treats a negative timeout as no limit, so a deadline already passed must skip the call.
    const int ready = left.count() > 0 ? poll(fds, n, static_cast<int>(left.count())) : 0;
    if (ready == 0) {
      kill(pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    if (ready < 0) break;
    char buf[65536];
    if (iOut >= 0 && fds[iOut].revents) {
      const ssize_t k = read(out[0], buf, sizeof buf);
      if (k <= 0) {
        outOpen = false;
        close(out[0]);
      } else
        result.out.append(buf, k);
    }
    if (iErr >= 0 && fds[iErr].revents) {
      const ssize_t k = read(err[0], buf, sizeof buf);
      if (k <= 0) {
        errOpen = false;
        close(err[0]);
      } else
        result.err.append(buf, k);
    }
    if (iIn >= 0 && fds[iIn].revents) {
      const ssize_t k = write(in[1], input.data() + written, input.size() - written);
      if (k > 0) written += k;
      // A failed write means the child stopped reading, so the remaining input is dropped and its
      // output still collected.
      if (k < 0 || written == input.size()) {
        close(in[1]);
        inOpen = false;
      }
    }
  }
  if (inOpen) close(in[1]);
  if (outOpen) close(out[0]);
  if (errOpen) close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace vellora::testing
