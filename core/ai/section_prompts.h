// The writer's prompts (the opening, one section) and the clean-up of each reply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellora::ai {

struct SectionRequest {
  std::string focusKeyword;
  std::string sectionTitle;
  std::vector<std::string> keyPoints;  // none: "Phân tích đa chiều, cung cấp giá trị thực"
  std::string tone;                    // may be empty
  int wordCountTarget = 300;
};

// One line: the opening paragraph for the title.
std::string buildIntroPrompt(const std::string& title);

// Filled template, trimmed.
std::string buildSectionPrompt(const SectionRequest& request);

// A reply that opens with its own "#" heading loses that line and the line breaks after it,
// when at least one line break follows; the rest is trimmed. Expects trimmed text.
std::string stripLeadingHeading(std::string_view reply);

// A heading without its leading "#" run and the blank space after it (not trimmed further).
std::string withoutHeadingMarks(std::string_view heading);

}  // namespace vellora::ai
