#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "addressbook/import_source.h"
#include "addressbook/text_encoding.h"

namespace addressbook {

enum class ImportKind { Spreadsheet, VCard };

// What a file to import holds, from its first bytes: vCards when its text begins with
// BEGIN:VCARD (after a byte-order mark and blank lines; any case), else a spreadsheet CSV.
ImportKind ImportKindOf(std::string_view head);

// A file to import, opened as the right kind of source and read only as it is imported, so a
// file of any length (or a pipe) takes the memory of a short one. `encoding` is the text
// encoding of a spreadsheet, and for vCards the one a value without a CHARSET parameter is read
// in when its bytes are not UTF-8 (Detect: code page 949, then Windows-1252).
class ImportFile {
 public:
  // platform::EInOutError when the file cannot be opened; EImportError for a first line the
  // source refuses.
  ImportFile(const std::string& path, TextEncoding encoding);
  ~ImportFile();
  ImportFile(const ImportFile&) = delete;
  ImportFile& operator=(const ImportFile&) = delete;

  ImportKind Kind() const { return FKind; }
  ImportSource& Source() { return *FSource; }

  // How far the reading has come, for a progress bar: bytes taken from the file so far, and its
  // size (0 for a pipe).
  std::uint64_t BytesRead() const;
  std::uint64_t Size() const { return FSize; }

 private:
  class CountingBuffer;

  std::ifstream FFile;
  std::unique_ptr<CountingBuffer> FBuffer;
  std::unique_ptr<std::istream> FStream;
  std::uint64_t FSize = 0;
  ImportKind FKind = ImportKind::Spreadsheet;
  std::unique_ptr<ImportSource> FSource;
};

}  // namespace addressbook
