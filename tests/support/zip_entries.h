// Reading a zip archive in a test: every entry's name and bytes.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

namespace vellora::testing {

inline std::map<std::string, std::string> zipEntries(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
  std::map<std::string, std::string> entries;
  if (archive == nullptr) {
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    std::string data(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    entries[stat.name] = std::move(data);
  }
  zip_close(archive);
  zip_error_fini(&error);
  return entries;
}

}  // namespace vellora::testing
