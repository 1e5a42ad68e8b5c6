/*
 * Checks the prompts sent to the model and the tidying of headings that come back. The builders
 * fill fixed Vietnamese templates with the article's values and put a default phrase where a list
 * is empty. The two heading functions work on plain text: one drops a reply's opening heading
 * line, the other only the marks in front of a heading.
 */
#include "ai/section_prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/outline_prompt.h"

namespace vellora::ai {
namespace {

using ::testing::HasSubstr;

TEST(OutlinePrompt, FillsEveryMarkAndIsTrimmed) {
  const std::string prompt = buildOutlinePrompt("cà phê", {"rang xay", "pha phin"}, "Thân thiện", "Sinh viên");
  // Finding the text at position 0 means that the prompt starts with it, so no blank or line break
  // comes first.
  EXPECT_EQ(prompt.rfind("Bạn là một chuyên gia SEO", 0), 0u);
  // The last three bytes are the end of the JSON sample, which shows that nothing trails after it.
  EXPECT_EQ(prompt.substr(prompt.size() - 3), "]\n}");
  EXPECT_THAT(prompt, HasSubstr("- Từ khóa chính (Focus Keyword): \"cà phê\"\n"));
  EXPECT_THAT(prompt, HasSubstr("(LSI Keywords): \"rang xay, pha phin\"\n"));
  EXPECT_THAT(prompt, HasSubstr("chứa từ khóa chính 'cà phê', thu hút click"));
  EXPECT_THAT(prompt, HasSubstr("\"question\": \"Câu hỏi thường gặp 1 về cà phê?\""));
  EXPECT_THAT(prompt, HasSubstr("- Ngôn ngữ: \"vi\"\n\nYÊU CẦU"));
  EXPECT_THAT(prompt, HasSubstr("\n    {\n      \"heading\": \"## Tiêu đề H2 mục 1\",\n"));
  // No opening mark is left, so each placeholder in the template was filled.
  EXPECT_EQ(prompt.find("{{"), std::string::npos);
  // With no related keywords, the prompt asks the model to find its own instead of showing an
  // empty pair of quotes.
  EXPECT_THAT(buildOutlinePrompt("k", {}, "t", "a"), HasSubstr("\"Tự động mở rộng từ khóa liên quan\""));
  // A value that looks like a mark is inserted as typed.
  EXPECT_THAT(buildOutlinePrompt("{{tone}}", {}, "t", "a"), HasSubstr("(Focus Keyword): \"{{tone}}\""));
}

TEST(SectionPrompts, IntroAndSectionTexts) {
  EXPECT_EQ(buildIntroPrompt("Cà phê sạch"),
            "Viết đoạn mở đầu khoảng 120-150 từ hấp dẫn cho chủ đề \"Cà phê sạch\". Tránh lặp lại tiêu đề H1.");
  // The tone is empty here and is printed as an empty pair of quotes; unlike the list of points,
  // it gets no default phrase.
  const std::string section = buildSectionPrompt({"cà phê", "Cách rang", {"nhiệt độ", "thời gian"}, "", 300});
  EXPECT_EQ(section.rfind("Bạn là một cây bút chuyên nghiệp", 0), 0u);
  EXPECT_THAT(section, HasSubstr("- Các ý cốt lõi cần làm rõ: \"nhiệt độ; thời gian\"\n- Phong cách (Tone): \"\"\n"
                                 "- Dung lượng mục tiêu: Khoảng 300 từ\n\n\nQUY TẮC"));
  EXPECT_THAT(section, HasSubstr("vấn đề của tiêu đề mục \"Cách rang\". KHÔNG"));
  // Counts bytes, not letters: "sạch sẽ." has 8 characters, but ạ and ẽ take 3 bytes each in
  // UTF-8, which makes 12.
  EXPECT_EQ(section.substr(section.size() - 12), "sạch sẽ.");
  EXPECT_THAT(buildSectionPrompt({"k", "t", {}, "x", 300}), HasSubstr("\"Phân tích đa chiều, cung cấp giá trị thực\""));
}

TEST(StripLeadingHeading, DropsTheReplysOwnHeadingLine) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only a first line that starts with # is dropped, along with the blank space after it; a blank
  // after the # is not needed, so the hashtag line goes too. A reply that is nothing but a heading
  // is kept whole, as dropping it would leave no text. A heading further down is left alone.
  const Case cases[] = {
      {"## Tiêu đề riêng\nNội dung", "Nội dung"},
      {"### A\n\n\n  Đoạn một\nĐoạn hai", "Đoạn một\nĐoạn hai"},
      {"## Tiêu đề\r\nNội dung", "Nội dung"},
      {"## Chỉ có tiêu đề", "## Chỉ có tiêu đề"},
      {"Không có tiêu đề\n## Ở giữa\nx", "Không có tiêu đề\n## Ở giữa\nx"},
      {"#\nChữ", "Chữ"},
      {"#hashtag đầu dòng\nsau", "sau"},
  };
  for (const auto& c : cases) EXPECT_EQ(stripLeadingHeading(c.in), c.out) << c.in;
}

TEST(WithoutHeadingMarks, StripsTheHashRunAndBlankAfterIt) {
  // Only a run of # at the start is removed, with the blanks behind it; marks in the middle belong
  // to the text.
  EXPECT_EQ(withoutHeadingMarks("##  Mục"), "Mục");
  EXPECT_EQ(withoutHeadingMarks("Mục ## giữa"), "Mục ## giữa");
  EXPECT_EQ(withoutHeadingMarks("###"), "");
}

}  // namespace
}  // namespace vellora::ai
