#pragma once

#include <cstdint>
#include <functional>

#include "platform/errors.h"

namespace platform {

// Told now and then how far a long piece of work has come: `done` out of `total` steps, a total of
// 0 when it is not known. Answers false once the work is to stop: the user cancelled it.
using ProgressCallback = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Work stopped because its progress callback answered false. Whoever stopped undoes what the work
// had done, so nothing of it stays.
class ECancelled : public Exception {
 public:
  ECancelled() : Exception("The operation was cancelled.") {}
};

// Tells `progress` (when there is one) and throws ECancelled when it answers false.
inline void ReportProgress(const ProgressCallback& progress, std::uint64_t done,
                           std::uint64_t total) {
  if (progress && !progress(done, total)) throw ECancelled();
}

}  // namespace platform
