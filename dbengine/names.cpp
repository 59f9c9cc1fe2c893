/*
 * Compares names without regard to ASCII case and quotes identifiers for statements.
 */
#include "dbengine/names.h"

#include <algorithm>
#include <cctype>

namespace dbengine {

bool SameName(std::string_view a, std::string_view b) {
  // The size test comes first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string QuotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    // An embedded quote is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace dbengine
