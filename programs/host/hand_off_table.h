#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The label hand-off file shown on a terminal.
namespace zarizehost {

// The file as a UTF-8 table for a terminal: one row per line, columns padded to the widest
// value (a Hangul syllable counts two cells), separated by " | ", a rule under the header. A
// line with more values than the header (a value that held a comma) gets more columns.
std::string HandOffTable(std::string_view cp949);

// Terminal cells the UTF-8 text takes: two for wide (East Asian) characters, one for others.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace zarizehost
