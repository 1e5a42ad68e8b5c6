/*
 * Pins down the vault's plain text form from both sides. The encoder tests compare exact text, so
 * member order, dropped sections and integer digits all count, and they check that unusable data
 * throws std::invalid_argument. The decoder tests run a table of accepted and refused texts, where
 * refusal is an empty optional and not an exception. The last two tests join the halves: decoded
 * data comes out in canonical order, and encoding it again gives the same text.
 */
#include "vault/vault_document.h"

#include <gtest/gtest.h>

#include <string>

namespace vellora::vault {
namespace {

TEST(VaultDocumentEncoding, FixedMemberAndSectionOrder) {
  // The sections go in as webhook, then gemini, and must come out the other way round. The outer
  // members are not sorted: revision, data, mode is a fixed order.
  VaultDocument document{7, Json::parse(R"({"webhook":{"webhookUrl":"u"},"gemini":{"geminiApiKey":"k"}})"),
                         "protected"};
  EXPECT_EQ(encodeVaultDocument(document),
            R"({"revision":7,"data":{"gemini":{"geminiApiKey":"k"},"webhook":{"webhookUrl":"u"}},"mode":"protected"})");
}

TEST(VaultDocumentEncoding, EmptyDataIsEmptyObjectAndNullSectionsAreAbsent) {
  EXPECT_EQ(encodeVaultDocument({0, Json::object(), "protected"}), R"({"revision":0,"data":{},"mode":"protected"})");
  // Only a null section is dropped. A null deeper down is kept, as "B":null in the next test
  // shows.
  EXPECT_EQ(encodeSecrets(Json::parse(R"({"haravan":null,"gemini":{"a":1}})")), R"({"gemini":{"a":1}})");
}

TEST(VaultDocumentEncoding, SortsObjectMembersByBytesAtEveryDepthAndKeepsArrays) {
  // Byte order puts "B" (0x42) before "a" (0x61), then "z" (0x7A), and "é" last because its UTF-8
  // form starts with 0xC3. The array keeps its order while the object inside it is still sorted.
  const Json data = Json::parse(R"({"wordpress":{"b":1,"a":{"z":true,"B":null,"é":"x","a":[{"y":2,"x":1},3,"c"]}}})");
  EXPECT_EQ(encodeSecrets(data), R"({"wordpress":{"a":{"B":null,"a":[{"x":1,"y":2},3,"c"],"z":true,"é":"x"},"b":1}})");
}

TEST(VaultDocumentEncoding, IntegersStayIntegersOverTheWholeRange) {
  // The largest unsigned and the smallest signed 64-bit values. A detour through double would
  // round the first one and change its digits.
  const Json data = Json::parse(R"({"gemini":{"max":18446744073709551615,"neg":-9223372036854775808,"f":1.5,"z":0}})");
  EXPECT_EQ(encodeSecrets(data), R"({"gemini":{"f":1.5,"max":18446744073709551615,"neg":-9223372036854775808,"z":0}})");
}

TEST(VaultDocumentEncoding, RefusesWhatTheVaultCannotHold) {
  EXPECT_THROW(encodeSecrets(Json::array()), std::invalid_argument);
  EXPECT_THROW(encodeSecrets(Json::parse(R"({"other":{}})")), std::invalid_argument);
  Json deep = Json::object();
  // Each pass wraps the value so far in a one-element array, giving 600 levels around an empty
  // object.
  for (int i = 0; i < 600; ++i) deep = Json::array({std::move(deep)});
  EXPECT_THROW(encodeSecrets(Json{{"gemini", deep}}), std::invalid_argument);
}

struct DecodeCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  const char* name;
  std::string text;
  bool valid;
};

class VaultDocumentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(VaultDocumentDecoding, AcceptsOnlyAStrictDocument) {
  // Checks acceptance only; the decoded values are checked in ReturnsDataInCanonicalForm.
  EXPECT_EQ(decodeVaultDocument(GetParam().text).has_value(), GetParam().valid) << GetParam().text;
}

// Many rows come in pairs that mark a boundary: revision 18446744073709551615 passes and one more
// fails; a name repeated within one object fails, but the same name in sibling objects passes. In
// the UTF-8 row, 0xC3 announces a second byte that 0x28 cannot be.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaultDocumentDecoding,
    ::testing::Values(
        DecodeCase{"compact", R"({"revision":1,"data":{},"mode":"protected"})", true},
        DecodeCase{"white_space", " {\n\t\"revision\" : 1 ,\r\n \"data\" : { } , \"mode\" : \"x\" } ", true},
        DecodeCase{"members_in_any_order", R"({"mode":"protected","data":{},"revision":2})", true},
        DecodeCase{"null_section", R"({"revision":1,"data":{"gemini":null},"mode":"protected"})", true},
        DecodeCase{"max_revision", R"({"revision":18446744073709551615,"data":{},"mode":"protected"})", true},
        DecodeCase{"missing_revision", R"({"data":{},"mode":"protected"})", false},
        DecodeCase{"missing_data", R"({"revision":1,"mode":"protected"})", false},
        DecodeCase{"missing_mode", R"({"revision":1,"data":{}})", false},
        DecodeCase{"extra_member", R"({"revision":1,"data":{},"mode":"protected","x":0})", false},
        DecodeCase{"repeated_top_member", R"({"revision":1,"revision":2,"data":{},"mode":"protected"})", false},
        DecodeCase{"repeated_section", R"({"revision":1,"data":{"gemini":{},"gemini":{}},"mode":"p"})", false},
        DecodeCase{"repeated_member_deep_inside",
                   R"({"revision":1,"data":{"gemini":{"a":[{"k":1,"k":2}]}},"mode":"p"})", false},
        DecodeCase{"same_name_in_sibling_objects_is_fine",
                   R"({"revision":1,"data":{"gemini":{"a":{"k":1},"b":{"k":2}}},"mode":"p"})", true},
        DecodeCase{"unknown_section", R"({"revision":1,"data":{"other":{}},"mode":"protected"})", false},
        DecodeCase{"negative_revision", R"({"revision":-1,"data":{},"mode":"protected"})", false},
        DecodeCase{"fractional_revision", R"({"revision":1.5,"data":{},"mode":"protected"})", false},
        DecodeCase{"revision_beyond_64_bits", R"({"revision":18446744073709551616,"data":{},"mode":"p"})", false},
        DecodeCase{"text_revision", R"({"revision":"1","data":{},"mode":"protected"})", false},
        DecodeCase{"data_not_object", R"({"revision":1,"data":[],"mode":"protected"})", false},
        DecodeCase{"mode_not_text", R"({"revision":1,"data":{},"mode":1})", false},
        DecodeCase{"not_an_object", R"([1,{},"protected"])", false},
        DecodeCase{"trailing_text", R"({"revision":1,"data":{},"mode":"protected"}x)", false},
        DecodeCase{"truncated", R"({"revision":1,"data":{},"mode":"prot)", false},
        DecodeCase{"ill_formed_utf8", std::string(R"({"revision":1,"data":{},"mode":")") + "\xC3\x28" + "\"}", false},
        DecodeCase{"empty", "", false},
        DecodeCase{
            "nesting_too_deep",
            R"({"revision":1,"data":{"gemini":)" + std::string(600, '[') + std::string(600, ']') + R"(},"mode":"p"})",
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VaultDocumentDecoding, ReturnsDataInCanonicalForm) {
  const auto document =
      decodeVaultDocument(R"({"revision":3,"data":{"webhook":{"b":1,"a":2},"gemini":{}},"mode":"m"})");
  // Stops here on a refused text, since the lines below dereference the optional.
  ASSERT_TRUE(document);
  EXPECT_EQ(document->revision, 3u);
  EXPECT_EQ(document->mode, "m");
  EXPECT_EQ(document->data.dump(), R"({"gemini":{},"webhook":{"a":2,"b":1}})");
}

// Whatever the encoder writes, the decoder reads back to the same text, up to the deepest
// nesting the encoder accepts.
TEST(VaultDocumentDecoding, RoundTripsTheEncoding) {
  Json deepest = Json::object();
  // With the innermost object, the section, data and the document itself, 508 arrays make 512
  // nested levels.
  for (int i = 0; i < 508; ++i) deepest = Json::array({std::move(deepest)});
  const VaultDocument document{18446744073709551615ULL, Json{{"haravan", Json{{"x", deepest}, {"a", "ẩn"}}}},
                               "protected"};
  const std::string text = encodeVaultDocument(document);
  const auto decoded = decodeVaultDocument(text);
  ASSERT_TRUE(decoded);
  // Compares texts because the source data lists "x" before "a", while the decoded data is already
  // in canonical order.
  EXPECT_EQ(encodeVaultDocument(*decoded), text);
}

}  // namespace
}  // namespace vellora::vault
