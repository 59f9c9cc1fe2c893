/*
 * Turns names into comparison keys and derives the bounds of prefix and suffix searches over them.
 * NameKey works byte by byte on UTF-8: it drops blanks and lowers only ASCII capitals, copying the
 * bytes of other characters unchanged. ReversedKey and NextKey convert to code points first, so
 * reversing and incrementing act on whole characters.
 */
#include "postcodedb/name_key.h"

#include <algorithm>

#include "platform/utf8.h"

namespace postcodedb {
namespace {

// Length of the blank at the start of `text`, 0 when it starts with anything else.
std::size_t BlankLength(std::string_view text) {
  if (text.empty()) return 0;
  const char c = text[0];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return 1;
  if (text.starts_with("\xC2\xA0")) return 2;      // U+00A0
  if (text.starts_with("\xE3\x80\x80")) return 3;  // U+3000
  return 0;
}

// The code points of UTF-8 text, in order.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  for (std::size_t pos = 0; pos < text.size();) points += platform::NextCodePoint(text, pos);
  return points;
}

std::string Utf8(const std::u32string& points) {
  std::string text;
  for (char32_t c : points) platform::AppendCodePoint(text, c);
  return text;
}

}  // namespace

std::string NameKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  while (!text.empty()) {
    if (const std::size_t blank = BlankLength(text)) {
      text.remove_prefix(blank);
      continue;
    }
    const char c = text[0];
    // Bytes of multi-byte characters are never in 'A'..'Z', so only ASCII capitals change.
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    text.remove_prefix(1);
  }
  return key;
}

std::string ReversedKey(std::string_view key) {
  std::u32string points = CodePoints(key);
  // Reversing bytes would break multi-byte sequences; by code points "중동로" becomes "로동중".
  std::reverse(points.begin(), points.end());
  return Utf8(points);
}

std::string NextKey(std::string_view key) {
  std::u32string points = CodePoints(key);
  // "ab" gives "ac"; an empty key stays empty.
  if (!points.empty()) ++points.back();
  return Utf8(points);
}

std::vector<std::string> BlankSeparatedWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  while (!text.empty()) {
    if (const std::size_t blank = BlankLength(text)) {
      // Runs of blanks add no empty word, since an empty word is never pushed.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      text.remove_prefix(blank);
      continue;
    }
    word.push_back(text[0]);
    text.remove_prefix(1);
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace postcodedb
