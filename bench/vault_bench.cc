// One read and one write of the vault file, as each read_secret_vault / write_secret_vault
// runs them: lock, read, unseal, decode (and for a write: encode, seal, atomic replacement
// with its three flushes). Sizes: a typical document with all four sections, and data at the
// 512 KiB limit. The key comes from the key file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "vault/secret_vault.h"

namespace {

using vellora::Json;
using vellora::vault::SecretVault;

Json typicalData() {
  return Json::parse(R"({
    "gemini": {"geminiApiKey": "AIzaSyA-0123456789abcdefghijklmnopqrstu",
               "geminiApiKeys": ["AIzaSyA-0123456789abcdefghijklmnopqrstu", "AIzaSyB-0123456789abcdefghijklmnopqrstu",
                                 "AIzaSyC-0123456789abcdefghijklmnopqrstu"]},
    "wordpress": {"siteUrl": "https://blog.example.vn", "username": "editor", "applicationPassword": "abcd efgh ijkl mnop"},
    "haravan": {"shopDomain": "shop.myharavan.com", "accessToken": "0123456789abcdef0123456789abcdef"},
    "webhook": {"webhookUrl": "https://hooks.example.vn/in", "secretToken": "whsec_0123456789",
                "customHeaders": {"X-Team": "seo"}}})");
}

Json dataAtLimit() {
  const std::string overhead = R"({"gemini":{"k":""}})";
  return Json{{"gemini", Json{{"k", std::string(vellora::vault::kMaxSecretsBytes - overhead.size(), 'x')}}}};
}

std::filesystem::path freshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellora-vault-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

void runWrites(benchmark::State& state, const Json& data) {
  const auto folder = freshFolder();
  SecretVault vault(folder, nullptr);
  std::uint64_t revision = vault.write(data, 0).revision;
  for (auto _ : state) revision = vault.write(data, revision).revision;
  std::filesystem::remove_all(folder);
}

void runReads(benchmark::State& state, const Json& data) {
  const auto folder = freshFolder();
  SecretVault vault(folder, nullptr);
  vault.write(data, 0);
  for (auto _ : state) benchmark::DoNotOptimize(vault.read());
  std::filesystem::remove_all(folder);
}

void BM_ReadTypical(benchmark::State& state) { runReads(state, typicalData()); }
void BM_WriteTypical(benchmark::State& state) { runWrites(state, typicalData()); }
void BM_ReadAtLimit(benchmark::State& state) { runReads(state, dataAtLimit()); }
void BM_WriteAtLimit(benchmark::State& state) { runWrites(state, dataAtLimit()); }

BENCHMARK(BM_ReadTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAtLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteAtLimit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
