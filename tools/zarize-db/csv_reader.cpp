/*
 * Reads CSV records one at a time from a stream, pulling it in 64 KiB chunks, and turns each
 * field's bytes into UTF-8 text from either UTF-8 or code page 949. Next drives the parse: it
 * drops a leading byte-order mark, then reads each field through ReadQuotedField or
 * ReadPlainField. Both of these take bytes through Peek and Advance and grow the field through
 * Append, which holds it to FLimits. While the encoding is still to be detected, the first record
 * holding a non-ASCII byte fixes it for the rest of the stream. Decode then checks every field
 * line by line, so an error names the line it is on. ReadCsvRecords runs the reader over text
 * already in memory.
 */
#include "tools/zarize-db/csv_reader.h"

#include <algorithm>
#include <sstream>

#include "platform/cp949.h"

namespace zarizedb {

namespace {

// Looked for only once, at the start of the first chunk, in Next.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The size of each read in Peek; the constructor sizes FBuffer to it once.
constexpr std::size_t kChunkBytes = 64 * 1024;

// True for an empty field, so a record whose fields are all empty never starts detection.
bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The first line of `bytes` (counted from `line`) that `valid` refuses, 0 when it takes them all.
// LF never occurs inside a character of either encoding, so the text can be cut there first.
template <typename Validator>
int FirstInvalidLine(std::string_view bytes, int line, Validator valid) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    if (!valid(bytes.substr(start, end - start))) return line;
    if (end == bytes.size()) return 0;
    start = end + 1;
    ++line;
  }
}

}  // namespace

TCsvReader::TCsvReader(std::istream& in, TTextEncoding encoding)
    : FIn(in), FEncoding(encoding), FBuffer(kChunkBytes) {}

// Gives the next byte as 0 to 255 without taking it, or -1 at the end. It refills only once every
// buffered byte is used. An empty read with the stream bad is a read error, not the end.
int TCsvReader::Peek() {
  if (FPos == FEnd) {
    FIn.read(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
    FEnd = static_cast<std::size_t>(FIn.gcount());
    FPos = 0;
    if (FEnd == 0) {
      if (FIn.bad()) throw ECsvError(FLine, "the file cannot be read");
      return -1;
    }
  }
  // The cast through unsigned char keeps bytes of 0x80 and above from turning negative and passing
  // for the end of input.
  return static_cast<unsigned char>(FBuffer[FPos]);
}

void TCsvReader::Append(TRawField& field, char c) {
  // The check comes before the append, so a field never exceeds FLimits.FieldBytes bytes.
  if (field.Bytes.size() == FLimits.FieldBytes)
    throw ECsvError(FLine, "a value is longer than any column of the table holds");
  field.Bytes += c;
}

void TCsvReader::ReadPlainField(TRawField& field) {
  // Stops before a comma, an LF or the end, and leaves that byte for Next to act on.
  for (int c = Peek(); c >= 0 && c != ',' && c != '\n'; c = Peek()) {
    Advance();
    // A CR ends the field only as part of CRLF; alone it is data.
    if (c == '\r' && Peek() == '\n') return;
    Append(field, static_cast<char>(c));
  }
}

void TCsvReader::ReadQuotedField(TRawField& field) {
  // Kept so that an unclosed quote is reported where it opened, not at the end of the file.
  const int opened = FLine;
  Advance();
  for (;;) {
    const int c = Peek();
    if (c < 0) throw ECsvError(opened, "a quoted value is never closed");
    Advance();
    if (c == '"') {
      // A doubled quote stands for one quote in the value, and a lone quote closes it: "a""b"
      // reads as a"b.
      if (Peek() != '"') break;
      Advance();
    } else if (c == '\n') {
      // Counted here because Next counts only the LFs that lie outside quotes.
      ++FLine;
    }
    Append(field, static_cast<char>(c));
  }
  int next = Peek();
  if (next == '\r') {
    Advance();
    // A CR after the closing quote counts only as part of CRLF. Any other byte after it makes next
    // fail the check below.
    next = Peek() == '\n' ? '\n' : 'x';
  }
  if (next >= 0 && next != ',' && next != '\n')
    throw ECsvError(FLine, "text follows the closing quote of a value");
}

// UTF-8 is tried first, so text that is valid in both encodings is taken as UTF-8.
void TCsvReader::DecideEncoding(const std::vector<TRawField>& fields, int line) {
  const auto all = [&](bool (*valid)(std::string_view)) {
    return std::all_of(fields.begin(), fields.end(),
                       [&](const TRawField& field) { return valid(field.Bytes); });
  };
  if (all(platform::IsValidUtf8)) {
    FEncoding = TTextEncoding::Utf8;
  } else if (all(platform::IsValidCp949)) {
    FEncoding = TTextEncoding::Cp949;
  } else {
    throw ECsvError(line, "the text is neither UTF-8 nor code page 949");
  }
}

// Fields read while detection is undecided, and those that are pure ASCII, go down the UTF-8 path,
// since only Cp949 takes the other branch.
std::string TCsvReader::Decode(const TRawField& field) {
  if (FEncoding == TTextEncoding::Cp949) {
    if (int bad = FirstInvalidLine(field.Bytes, field.Line, platform::IsValidCp949))
      throw ECsvError(bad, "the text is not valid code page 949");
    return platform::FromCp949(field.Bytes);
  }
  if (int bad = FirstInvalidLine(field.Bytes, field.Line, platform::IsValidUtf8))
    throw ECsvError(bad, "the text is not valid UTF-8");
  return field.Bytes;
}

std::optional<TCsvRecord> TCsvReader::Next() {
  // Peek fills the first chunk before the check, so FBuffer up to FEnd holds the start of the
  // stream. In Cp949 mode a leading byte-order mark stays part of the data.
  if (!FStarted) {
    FStarted = true;
    // A byte-order mark can only be UTF-8's; it is not part of the first name.
    if (FEncoding != TTextEncoding::Cp949 && Peek() >= 0 &&
        std::string_view(FBuffer.data(), FEnd).starts_with(kByteOrderMark)) {
      FPos += kByteOrderMark.size();
      FEncoding = TTextEncoding::Utf8;
    }
  }
  // Once the last LF has been taken, nothing is left, so a final line break adds no record. A
  // blank line in the middle still gives a record with one empty field.
  if (Peek() < 0) return std::nullopt;

  const int line = FLine;
  std::vector<TRawField> fields;
  for (;;) {
    // Checked before the push, so a record holds at most FLimits.Fields fields.
    if (fields.size() == FLimits.Fields)
      throw ECsvError(line, "more than " + std::to_string(FLimits.Fields) + " fields");
    fields.push_back({FLine, {}});
    if (Peek() == '"')
      ReadQuotedField(fields.back());
    else
      ReadPlainField(fields.back());
    const int c = Peek();
    if (c == ',') {
      Advance();
      continue;
    }
    if (c == '\n') {
      Advance();
      ++FLine;
    }
    break;
  }

  // DecideEncoding replaces Detect, so only the first record with a non-ASCII byte is ever tested.
  if (FEncoding == TTextEncoding::Detect &&
      !std::all_of(fields.begin(), fields.end(),
                   [](const TRawField& field) { return IsAscii(field.Bytes); }))
    DecideEncoding(fields, line);
  TCsvRecord record;
  record.Line = line;
  record.Fields.reserve(fields.size());
  for (const TRawField& field : fields) record.Fields.push_back(Decode(field));
  return record;
}

std::vector<TCsvRecord> ReadCsvRecords(std::string_view bytes, TTextEncoding encoding) {
  // Errors from Next propagate unchanged, and the records come back in file order.
  std::istringstream in{std::string(bytes)};
  TCsvReader reader(in, encoding);
  std::vector<TCsvRecord> records;
  while (std::optional<TCsvRecord> record = reader.Next()) records.push_back(std::move(*record));
  return records;
}

}  // namespace zarizedb
