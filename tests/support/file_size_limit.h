// Saves that run out of room part-way, for tests of what a failed save leaves behind.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>

#include "core/model/errors.h"

namespace pvo::testing {

struct LimitedSave {
  bool exited = false;  // the child ran to its end (did not crash)
  std::string message;  // what() of the pvo::FileError thrown, "no error", or what else was thrown
};

/// Runs `save` in a forked child whose file-size limit is `limitBytes`: the limit stands in for
/// a full disk, and the child keeps it from reaching anything else in the test process. The
/// limit decides where the write breaks off, so a test picks it to break a write part-way.
inline LimitedSave saveUnderFileSizeLimit(const std::function<void()>& save, rlim_t limitBytes) {
  LimitedSave result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  if (child == 0) {
    ::close(fds[0]);
    // Without ignoring SIGXFSZ the write that crosses the limit would kill the process;
    // ignored, the write fails with EFBIG and the program must handle it.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limitBytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no error";
    try {
      save();
    } catch (const pvo::FileError& e) {
      message = e.what();
    } catch (const std::exception& e) {
      // Reported, not thrown on: an exception escaping here would carry the child on through
      // the rest of the test program.
      message = std::string("not a FileError: ") + e.what();
    } catch (...) {
      message = "not a FileError";
    }
    [[maybe_unused]] auto n = ::write(fds[1], message.data(), message.size());
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    result.message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exited = WIFEXITED(status);
  return result;
}

}  // namespace pvo::testing
