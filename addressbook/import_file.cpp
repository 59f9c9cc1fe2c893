#include "addressbook/import_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "addressbook/csv_import_source.h"
#include "addressbook/vcard_import_source.h"
#include "platform/ascii_case.h"

namespace addressbook {
namespace {

// Enough of a file to find its first line past a byte-order mark and some blank lines.
constexpr std::size_t kHeadBytes = 4096;

VCardOptions VCardOptionsFor(TextEncoding encoding) {
  VCardOptions options;
  if (encoding == TextEncoding::Utf8) options.FallbackCharsets = {"UTF-8"};
  if (encoding == TextEncoding::Cp949) options.FallbackCharsets = {"CP949"};
  return options;
}

}  // namespace

ImportKind ImportKindOf(std::string_view head) {
  head.remove_prefix(Utf8ByteOrderMarkLength(head));
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return ImportKind::Spreadsheet;
  const std::string_view begin = "BEGIN:VCARD";
  return platform::SameText(head.substr(first, begin.size()), begin) ? ImportKind::VCard
                                                                     : ImportKind::Spreadsheet;
}

// Hands the file on in blocks and counts what it handed, the first block kept back for the look
// at the head: a pipe cannot be read twice.
class ImportFile::CountingBuffer : public std::streambuf {
 public:
  explicit CountingBuffer(std::istream& in) : FIn(in) {}

  // The first bytes, read now and handed on again from the start.
  std::string_view Head() {
    if (!FFilled) Underflow();
    return {FBlock.data(), static_cast<std::size_t>(egptr() - eback())};
  }
  std::uint64_t Handed() const { return FHanded - static_cast<std::uint64_t>(egptr() - gptr()); }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    return Underflow() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
  }

 private:
  bool Underflow() {
    FFilled = true;
    FIn.read(FBlock.data(), static_cast<std::streamsize>(FBlock.size()));
    const std::streamsize got = FIn.gcount();
    setg(FBlock.data(), FBlock.data(), FBlock.data() + got);
    FHanded += static_cast<std::uint64_t>(got);
    return got > 0;
  }

  std::istream& FIn;
  std::array<char, kHeadBytes> FBlock{};
  bool FFilled = false;
  std::uint64_t FHanded = 0;
};

ImportFile::ImportFile(const std::string& path, TextEncoding encoding)
    : FFile(path, std::ios::binary) {
  if (!FFile) throw platform::EInOutError(path + ": " + std::strerror(errno), errno);
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode))
      throw platform::EInOutError(path + ": " + std::strerror(EISDIR), EISDIR);
    if (S_ISREG(info.st_mode)) FSize = static_cast<std::uint64_t>(info.st_size);
  }
  FBuffer = std::make_unique<CountingBuffer>(FFile);
  FStream = std::make_unique<std::istream>(FBuffer.get());
  FKind = ImportKindOf(FBuffer->Head());
  if (FKind == ImportKind::VCard)
    FSource = std::make_unique<VCardImportSource>(*FStream, VCardOptionsFor(encoding));
  else
    FSource = std::make_unique<CsvImportSource>(*FStream, encoding);
}

ImportFile::~ImportFile() = default;

std::uint64_t ImportFile::BytesRead() const {
  return FBuffer->Handed();
}

}  // namespace addressbook
