#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zarizepostcode {

// Runs `zarize-postcode` with its arguments (program name excluded): build a postcode database,
// or search one. `terminal` tells whether standard error is a terminal, which alone is told how
// a build moves on. Answers the exit status: 0 done, 1 failed (the reason on `err`), 2 a wrong
// command line.
int RunZarizePostcode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool terminal);

}  // namespace zarizepostcode
