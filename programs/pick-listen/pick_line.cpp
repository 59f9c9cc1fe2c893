/*
 * Turns a pick block into one line of text: the postcode, a tab, then the address. Each is read
 * from CP949, with tabs and line breaks made blanks so they cannot split the line. When asked for,
 * the block's bytes follow as a third field, in lowercase hex.
 */
#include "programs/pick-listen/pick_line.h"

#include "platform/cp949.h"
#include "platform/pick_channel.h"

namespace picklisten {

namespace {

std::string OneLineText(std::string_view cp949) {
  std::string text = platform::FromCp949(cp949);
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    // Each byte gives two digits, high half first: 0x3C becomes "3c".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace

std::string PickLine(std::string_view block, bool withHex) {
  const platform::PickTexts texts = platform::SplitPickBlock(block);
  std::string line = OneLineText(texts.Postcode) + '\t' + OneLineText(texts.Address);
  if (withHex) line += '\t' + Hex(block);
  return line;
}

}  // namespace picklisten
