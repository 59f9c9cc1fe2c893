/*
 * Renders the label hand-off file for a terminal: HandOffRows turns the code page 949 text into
 * rows of UTF-8 values, HandOffTable measures every column with DisplayWidth across all rows, pads
 * each value but a row's last, and draws a rule under the first row only.
 */
#include "programs/host/hand_off_table.h"

#include <algorithm>
#include <vector>

#include "addressbook/hand_off_text.h"

namespace zarizehost {

namespace {

// Code points that fill two terminal cells, checked by range; every other code point, combining
// marks included, counts one.
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length: "가" starts with 0xEA, so three bytes, decoding to U+AC00 and
    // width 2; any lead below 0xE0 but not ASCII is read as two bytes, and a sequence cut short at
    // the end uses the bytes that remain.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    width += Wide(c) ? 2 : 1;
    i += length;
  }
  return width;
}

std::string HandOffTable(std::string_view cp949) {
  const addressbook::THandOffRows rows = addressbook::HandOffRows(cp949);
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
  }
  auto line = [&](const std::vector<std::string>& row) {
    std::string text;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += " | ";
      text += row[c];
      // The last value is left unpadded, so lines carry no trailing blanks; the subtraction cannot
      // wrap because widths[c] is the maximum.
      if (c + 1 < row.size()) text.append(widths[c] - DisplayWidth(row[c]), ' ');
    }
    return text + '\n';
  };
  std::string table;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    table += line(rows[r]);
    // The rule follows only the first row and spans every measured column, which can be more than
    // the header has.
    if (r > 0) continue;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (c > 0) table += "-+-";
      table.append(widths[c], '-');
    }
    table += '\n';
  }
  return table;
}

}  // namespace zarizehost
