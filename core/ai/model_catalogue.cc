/*
 * Holds the model list as one constant table and hands it out by reference, so callers share the
 * same rows in the same order. The ids of the default and custom entries are written out here as
 * literals; they must stay equal to kDefaultModelId and kCustomModelId, which resolveModelId works
 * with.
 */
#include "ai/model_catalogue.h"

namespace vellora::ai {

const std::vector<ModelInfo>& modelCatalogue() {
  // Built once on the first call, even when several threads make it together. Each row fills
  // ModelInfo by position (id, name, badge, description), so two swapped strings would still
  // compile.
  static const std::vector<ModelInfo> catalogue = {
      {"gemini-2.5-pro", "Gemini 2.5 Pro", "Khuyên Dùng",
       "Mô hình 2.5 Pro đa năng cao cấp: Tối ưu lập luận chuyên sâu, cấu trúc bài viết và chiều sâu On-page."},
      {"gemini-3.5-flash-lite", "Gemini 3.5 Flash Lite", "Khuyên Dùng",
       "Mô hình thế hệ 3.5 Flash-Lite chính thức: Tốc độ phản hồi cực nhanh, độ trễ thấp, tối ưu chi phí tối đa "
       "cho viết bài On-page."},
      {"gemini-3.1-flash-lite", "Gemini 3.1 Flash Lite", "Next-Gen Lite",
       "Phiên bản 3.1 Flash Lite: Tối ưu cho xử lý dữ liệu và tạo nội dung số lượng lớn."},
      {"gemini-2.5-flash", "Gemini 2.5 Flash", "Tốc Độ Cao",
       "Mô hình 2.5 Flash cân bằng hoàn hảo giữa tốc độ và chiều sâu lập luận On-page."},
      {"gemini-2.0-flash", "Gemini 2.0 Flash", "Đa Nhiệm",
       "Thế hệ 2.0 Flash đa nhiệm, xử lý tốt văn phong tiếng Việt phong phú."},
      {"gemini-1.5-flash", "Gemini 1.5 Flash", "Ổn Định Nhất",
       "Phiên bản Flash tiêu chuẩn quốc tế, hoạt động ổn định nhất và tương thích 100% mọi tài khoản."},
      {"gemini-1.5-pro", "Gemini 1.5 Pro", "Chuyên Sâu",
       "Mô hình Pro với khả năng suy luận chuyên sâu, phù hợp các bài viết nghiên cứu phức tạp."},
      {"custom", "Tùy Chỉnh Model ID Thủ Công...", "Custom",
       "Tự nhập bất kỳ mã model nào của Google AI (như gemini-exp, các bản preview cá nhân)."},
  };
  return catalogue;
}

}  // namespace vellora::ai
