// An in-memory zip archive built with libzip: add named entries, then take the bytes.
// Entries are stored in the order added, deflated. Not thread-safe; one archive per object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::docx {

class ZipWriter {
 public:
  // Throws UserError with libzip's message if the archive cannot be created.
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Throws UserError with libzip's message.
  void add(std::string name, std::string data);
  // Closes the archive and returns its bytes; the writer is spent afterwards.
  // Throws UserError with libzip's message.
  std::string finish();

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::vector<std::unique_ptr<std::string>> data_;  // libzip reads these at finish()
};

}  // namespace vellora::docx
