// zarize-postcode: builds the postcode databases from the official files, and searches them.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "programs/zarize-postcode/command_line.h"

int main(int argc, char** argv) {
  return zarizepostcode::RunZarizePostcode(std::vector<std::string>(argv + 1, argv + argc),
                                           std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
