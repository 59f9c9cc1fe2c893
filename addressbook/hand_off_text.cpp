#include "addressbook/hand_off_text.h"

#include "platform/cp949.h"

namespace addressbook {

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

void AppendMergeValue(std::string& text, const std::string& value) {
  const bool quoted = value.starts_with('"');
  if (quoted) text += '"';
  for (char ch : value) {
    // The merge reads "\n" and "\t" as a line break and a tab, and Korean keyboards type the won
    // sign as a backslash: every backslash goes doubled so it prints as typed.
    if (ch == '\\') text += '\\';
    if (ch == '"' && quoted) text += '"';
    text += ch;
  }
  if (quoted) text += '"';
}

// The value of the header's `column` in `row`; empty when either has none.
std::string ValueOf(const THandOffRows& rows, const std::vector<std::string>& row,
                    const std::string& column) {
  const std::vector<std::string>& header = rows.front();
  for (std::size_t c = 0; c < header.size() && c < row.size(); ++c) {
    if (header[c] == column) return row[c];
  }
  return "";
}

std::string Recipient(const THandOffRows& rows, const std::vector<std::string>& row) {
  const std::string name = ValueOf(rows, row, "이름");
  const std::string title = ValueOf(rows, row, "존칭");
  return name.empty() || title.empty() ? name + title : name + " " + title;
}

}  // namespace

THandOffRows HandOffRows(std::string_view cp949) {
  std::string text = platform::FromCp949(cp949);
  // The last line end closes the last line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  THandOffRows rows;
  if (text.empty()) return rows;
  for (const std::string& line : Split(text, '\n')) rows.push_back(Split(line, ','));
  return rows;
}

std::string MergeText(std::string_view cp949) {
  const THandOffRows rows = HandOffRows(cp949);
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const std::string& value : rows[r]) {
      AppendMergeValue(text, value);
      text += ',';
    }
    AppendMergeValue(text, r == 0 ? kRecipientColumn : Recipient(rows, rows[r]));
    text += '\n';
  }
  return text;
}

}  // namespace addressbook
