/*
 * Checks how a JSON object becomes a request: which members may be left out, and which values are
 * refused with a UserError.
 */
#include "repurpose/repurpose_request.h"

#include <gtest/gtest.h>

#include "text/user_error.h"

namespace vellora::repurpose {
namespace {

TEST(RepurposeRequestFromJson, MissingOrNullMembersKeepTheirDefaults) {
  // The null tone must act like the absent members and give "expert", not count as a wrong type.
  const RepurposeRequest request =
      repurposeRequestFromJson(Json::parse(R"({"originalContent": "# A", "focusKeyword": "k", "tone": null})"));
  EXPECT_EQ(request.originalContent, "# A");
  EXPECT_EQ(request.focusKeyword, "k");
  EXPECT_EQ(request.tone, "expert");
  EXPECT_EQ(request.language, "vi");
  EXPECT_EQ(request.durationSeconds, 60);
  EXPECT_EQ(request.platform, "facebook");
}

TEST(RepurposeRequestFromJson, RefusesWhatNoBuilderCouldUse) {
  // Durations must be whole, not negative and within range; 99999999999 is beyond 32 bits.
  const std::vector<std::string> inputs = {
      R"([])",
      R"({"originalContent": 5})",
      R"({"platform": ["facebook"]})",
      R"({"durationSeconds": "60"})",
      R"({"durationSeconds": 1.5})",
      R"({"durationSeconds": -30})",
      R"({"durationSeconds": 99999999999})",
      R"({"tone": "sarcastic"})",
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input);
    EXPECT_THROW(repurposeRequestFromJson(Json::parse(input)), UserError);
  }
}

}  // namespace
}  // namespace vellora::repurpose
