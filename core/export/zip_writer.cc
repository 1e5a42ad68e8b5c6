/*
 * Builds a zip archive in a libzip memory buffer. The constructor opens the archive over the
 * buffer, add() only registers entries, and finish() makes libzip read their data and write the
 * archive, then reads the buffer back into a string.
 */
#include "export/zip_writer.h"

#include <zip.h>

#include "text/user_error.h"

namespace vellora::docx {

struct ZipWriter::Handles {
  zip_source_t* buffer = nullptr;  // the archive's bytes; kept past zip_close
  zip_t* archive = nullptr;
  ~Handles() {
    if (archive != nullptr) zip_discard(archive);
    if (buffer != nullptr) zip_source_free(buffer);
  }
};

namespace {

[[noreturn]] void fail(zip_error_t* error) {
  std::string message = zip_error_strerror(error);
  zip_error_fini(error);
  throw UserError(message);
}

[[noreturn]] void fail(zip_t* archive) { throw UserError(zip_strerror(archive)); }

[[noreturn]] void failSource(zip_source_t* source) { throw UserError(zip_error_strerror(zip_source_error(source))); }

}  // namespace

ZipWriter::ZipWriter() : handles_(std::make_unique<Handles>()) {
  zip_error_t error;
  zip_error_init(&error);
  handles_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (handles_->buffer == nullptr) fail(&error);
  // zip_close releases the archive's reference to the buffer; this second one lets finish() read
  // the bytes afterwards.
  zip_source_keep(handles_->buffer);
  handles_->archive = zip_open_from_source(handles_->buffer, ZIP_TRUNCATE, &error);
  if (handles_->archive == nullptr) fail(&error);
  zip_error_fini(&error);
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add(std::string name, std::string data) {
  // The source below points at these bytes without copying them. Each string has its own heap
  // object so that growth of the vector cannot move short strings stored in place.
  data_.push_back(std::make_unique<std::string>(std::move(data)));
  const std::string& bytes = *data_.back();
  zip_source_t* source = zip_source_buffer(handles_->archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) fail(handles_->archive);
  // On success the archive owns the source, so it is freed here only on failure.
  if (zip_file_add(handles_->archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    fail(handles_->archive);
  }
}

std::string ZipWriter::finish() {
  if (zip_close(handles_->archive) < 0) fail(handles_->archive);
  // A successful zip_close has freed the archive; clearing the pointer stops the destructor from
  // discarding it again.
  handles_->archive = nullptr;
  zip_source_t* buffer = handles_->buffer;
  if (zip_source_open(buffer) < 0) failSource(buffer);
  std::string out;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    zip_source_close(buffer);
    failSource(buffer);
  }
  out.resize(stat.size);
  const zip_int64_t read = zip_source_read(buffer, out.data(), stat.size);
  zip_source_close(buffer);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) failSource(buffer);
  data_.clear();
  return out;
}

}  // namespace vellora::docx
