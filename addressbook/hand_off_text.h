#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a host does with the label hand-off file (code page 949, unquoted values, LF line ends).
namespace addressbook {

using THandOffRows = std::vector<std::vector<std::string>>;

// The file's lines in UTF-8, each split at every comma, the header first. A value that held a
// comma gives its line more values than the header has.
THandOffRows HandOffRows(std::string_view cp949);

// The column MergeText adds: 이름 and 존칭 joined by a blank, or whichever of them is not empty.
// A label layout prints it as one field, so a record with neither leaves no line of its own.
inline constexpr const char* kRecipientColumn = "받는분";

// The file as a label program's mail merge reads it: UTF-8, keys on line 1, and one column
// more, kRecipientColumn. The merge reads a value that starts with a double quote as a quoted
// one, so such a value is quoted, its quotes doubled; every other value goes as it is, but for
// its backslashes, which the merge reads as escapes and which therefore go doubled.
std::string MergeText(std::string_view cp949);

}  // namespace addressbook
