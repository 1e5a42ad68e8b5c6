/*
 * Converts articles and their outlines between typed records and JSON, and holds both forms to the
 * same rules. Reading runs from the list down: articleListFromJson reads each element through the
 * Article from_json, which hands the outline to its own reader, and that one its items and
 * questions. The first failure throws and ends the whole read. Writing puts the known members
 * first and the leftovers after them, so reading and writing a record keeps members that have no
 * field here. Typed records go through validateArticles, which checks what their types leave open.
 */
#include "project/article.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include "project/json_values.h"
#include "text/user_error.h"

namespace vellora::project {
namespace {

constexpr std::string_view kContentTypes[] = {"blog", "tiktok", "youtube", "pr"};

[[noreturn]] void fail(const char* message) { throw UserError(message); }

std::vector<std::string> textList(const Json& j) { return j.get<std::vector<std::string>>(); }

bool isKnownContentType(std::string_view type) {
  for (auto t : kContentTypes) {
    if (t == type) return true;
  }
  return false;
}

// Copies every member of `j` not named in `known` into a fresh object, in order.
Json extraMembers(const Json& j, std::initializer_list<std::string_view> known) {
  // An empty object, not null, when nothing is left over: it equals the default of `extra`, so a
  // record read from JSON can compare equal to one built in code.
  Json extra = Json::object();
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool listed = false;
    for (auto k : known) listed = listed || k == it.key();
    if (!listed) extra[it.key()] = it.value();
  }
  return extra;
}

// `contains` has to come first: on a const value, `[]` with an absent key is undefined behaviour
// in the JSON library.
bool hasText(const Json& j, const char* key) { return j.contains(key) && j[key].is_string(); }

// Value rules that a typed record can still break; the shape is guaranteed by the type.
bool valuesAcceptable(const Article& a) {
  if (a.id.empty() || !isKnownContentType(a.contentType)) return false;
  // The JSON library writes NaN or infinity as null, and from_json would then refuse the article
  // because its time is not a number.
  return std::isfinite(a.createdAt) && std::isfinite(a.updatedAt);
}

bool outlineValuesAcceptable(const ArticleOutline& o) {
  for (const auto& item : o.outline) {
    if (!std::isfinite(item.level)) return false;
  }
  return true;
}

}  // namespace

void to_json(Json& j, const OutlineItem& item) {
  j = Json::object();
  j["heading"] = item.heading;
  j["level"] = jsonNumber(item.level);
  j["keyPoints"] = item.keyPoints;
  appendExtra(j, item.extra);
}

void to_json(Json& j, const FaqItem& item) {
  j = Json::object();
  j["question"] = item.question;
  j["answer"] = item.answer;
  appendExtra(j, item.extra);
}

void to_json(Json& j, const ArticleOutline& outline) {
  j = Json::object();
  j["searchIntent"] = outline.searchIntent;
  j["titles"] = outline.titles;
  j["metaDescription"] = outline.metaDescription;
  j["outline"] = outline.outline;
  j["faq"] = outline.faq;
  appendExtra(j, outline.extra);
}

void to_json(Json& j, const Article& a) {
  j = Json::object();
  j["id"] = a.id;
  j["title"] = a.title;
  j["content"] = a.content;
  j["focusKeyword"] = a.focusKeyword;
  j["metaDescription"] = a.metaDescription;
  j["tone"] = a.tone;
  j["targetAudience"] = a.targetAudience;
  j["lsiKeywords"] = a.lsiKeywords;
  j["contentType"] = a.contentType;
  j["createdAt"] = jsonNumber(a.createdAt);
  j["updatedAt"] = jsonNumber(a.updatedAt);
  // An unset optional leaves its key out instead of writing null; from_json would refuse a null
  // outline.
  if (a.outline) j["outline"] = *a.outline;
  if (a.searchIntent) j["searchIntent"] = *a.searchIntent;
  if (a.featuredImage) j["featuredImage"] = *a.featuredImage;
  // A `featuredImage` that was not text waits in `extra` and is written back here. Once the field
  // is set, appendExtra finds the key taken and leaves the old value out.
  appendExtra(j, a.extra);
}

void from_json(const Json& j, OutlineItem& item) {
  // The whole shape is tested before the first assignment, so a refused item leaves the target
  // unchanged.
  if (!j.is_object() || !hasText(j, "heading") || !j.contains("level") || !j["level"].is_number() ||
      !j.contains("keyPoints") || !isTextList(j["keyPoints"])) {
    fail(kOutlineInvalidMessage);
  }
  item.heading = j["heading"].get<std::string>();
  item.level = j["level"].get<double>();
  item.keyPoints = textList(j["keyPoints"]);
  item.extra = extraMembers(j, {"heading", "level", "keyPoints"});
}

void from_json(const Json& j, FaqItem& item) {
  if (!j.is_object() || !hasText(j, "question") || !hasText(j, "answer")) fail(kOutlineInvalidMessage);
  item.question = j["question"].get<std::string>();
  item.answer = j["answer"].get<std::string>();
  item.extra = extraMembers(j, {"question", "answer"});
}

void from_json(const Json& j, ArticleOutline& o) {
  // Of the two record lists only the array type is checked here; their elements check themselves
  // in the loops below and fail with the same message.
  if (!j.is_object() || !hasText(j, "searchIntent") || !hasText(j, "metaDescription") || !j.contains("titles") ||
      !isTextList(j["titles"]) || !j.contains("outline") || !j["outline"].is_array() || !j.contains("faq") ||
      !j["faq"].is_array()) {
    fail(kOutlineInvalidMessage);
  }
  o.searchIntent = j["searchIntent"].get<std::string>();
  o.metaDescription = j["metaDescription"].get<std::string>();
  o.titles = textList(j["titles"]);
  // The target may already hold items, and push_back would add to them.
  o.outline.clear();
  for (const auto& item : j["outline"]) o.outline.push_back(item.get<OutlineItem>());
  o.faq.clear();
  for (const auto& item : j["faq"]) o.faq.push_back(item.get<FaqItem>());
  o.extra = extraMembers(j, {"searchIntent", "titles", "metaDescription", "outline", "faq"});
}

void from_json(const Json& j, Article& a) {
  if (!j.is_object()) fail(kArticleBrokenMessage);
  for (const char* key :
       {"id", "title", "content", "focusKeyword", "metaDescription", "tone", "targetAudience", "contentType"}) {
    if (!hasText(j, key)) fail(kArticleBrokenMessage);
  }
  if (!j.contains("lsiKeywords") || !isTextList(j["lsiKeywords"])) fail(kArticleBrokenMessage);
  for (const char* key : {"createdAt", "updatedAt"}) {
    if (!j.contains(key) || !j[key].is_number()) fail(kArticleBrokenMessage);
  }
  // Everything is gathered in `out` and moved to `a` at the end, so a failure in the outline
  // leaves `a` untouched.
  Article out;
  out.id = j["id"].get<std::string>();
  out.title = j["title"].get<std::string>();
  out.content = j["content"].get<std::string>();
  out.focusKeyword = j["focusKeyword"].get<std::string>();
  out.metaDescription = j["metaDescription"].get<std::string>();
  out.tone = j["tone"].get<std::string>();
  out.targetAudience = j["targetAudience"].get<std::string>();
  out.lsiKeywords = textList(j["lsiKeywords"]);
  out.contentType = j["contentType"].get<std::string>();
  out.createdAt = j["createdAt"].get<double>();
  out.updatedAt = j["updatedAt"].get<double>();
  // Runs before the outline is read, so the article's own faults are reported first: an empty id
  // together with a malformed outline gives kArticleBrokenMessage.
  if (!valuesAcceptable(out)) fail(kArticleBrokenMessage);
  // Presence alone decides: an outline of null goes to the outline reader and is refused, not
  // taken as no outline.
  if (j.contains("outline")) out.outline = j["outline"].get<ArticleOutline>();
  // Unvalidated optional members of another type are kept as they came, among the extras.
  if (hasText(j, "searchIntent")) out.searchIntent = j["searchIntent"].get<std::string>();
  if (hasText(j, "featuredImage")) out.featuredImage = j["featuredImage"].get<std::string>();
  // `searchIntent` and `featuredImage` are not listed, so extraMembers copies both, and the erases
  // below remove those that became fields. A `featuredImage` of 5 therefore stays in `extra`, and
  // to_json writes it back.
  std::initializer_list<std::string_view> known = {
      "id",          "title",       "content",   "focusKeyword", "metaDescription", "tone", "targetAudience",
      "lsiKeywords", "contentType", "createdAt", "updatedAt",    "outline"};
  out.extra = extraMembers(j, known);
  if (out.searchIntent) out.extra.erase("searchIntent");
  if (out.featuredImage) out.extra.erase("featuredImage");
  a = std::move(out);
}

Json articleToJson(const Article& article) { return article; }

Article articleFromJson(const Json& j) { return j.get<Article>(); }

// Reads the full list and drops the result, so this check accepts exactly what the reader accepts.
void validateArticleList(const Json& list) { (void)articleListFromJson(list); }

std::vector<Article> articleListFromJson(const Json& list) {
  if (!list.is_array()) fail(kArticleListInvalidMessage);
  std::vector<Article> articles;
  articles.reserve(list.size());
  // Copies of the ids accepted so far, since the records themselves move into `articles`.
  std::unordered_set<std::string> seen;
  for (const auto& element : list) {
    // A repeated id is a broken article even when its outline is broken too.
    if (element.is_object() && hasText(element, "id") && seen.contains(element["id"].get_ref<const std::string&>())) {
      // With the ids a, b, a, the third element fails here, before its other members are read.
      fail(kArticleBrokenMessage);
    }
    Article a = element.get<Article>();
    // Has to come before the move, after which `a.id` can no longer be relied on.
    seen.insert(a.id);
    articles.push_back(std::move(a));
  }
  return articles;
}

Json articleListToJson(const std::vector<Article>& articles) {
  Json list = Json::array();
  for (const auto& a : articles) list.push_back(a);
  return list;
}

void validateArticle(const Article& a) {
  if (!valuesAcceptable(a)) fail(kArticleBrokenMessage);
  if (a.outline && !outlineValuesAcceptable(*a.outline)) fail(kOutlineInvalidMessage);
}

void validateArticles(const std::vector<Article>& articles) {
  // Views into the ids of `articles`, which does not change during the loop, so no id is copied.
  std::unordered_set<std::string_view> seen;
  seen.reserve(articles.size());
  for (const auto& a : articles) {
    // insert gives false for an id already present, so a repeated id is reported before that
    // article's own values are checked, the same order as in articleListFromJson.
    if (!seen.insert(a.id).second) fail(kArticleBrokenMessage);
    validateArticle(a);
  }
}

// The id is fixed, so a library can hold this article only once; a second one would break the
// unique-id rule. `nowMs` must be finite for the result to pass validateArticle.
Article sampleArticle(double nowMs) {
  // The title, meta description and intent are used again in the outline below, which keeps both
  // places the same. Being static, each string is built once, on the first call.
  static const std::string kTitle = "Hướng Dẫn Sử Dụng Vellora - Trợ Lý Viết Bài Chuẩn On-Page SEO";
  static const std::string kMeta =
      "Khám phá Vellora: giải pháp tạo dàn ý chuyên sâu, viết bài On-Page SEO tự động và tối ưu "
      "hóa thứ hạng Google bằng Google Gemini AI.";
  static const std::string kIntent = "Người dùng muốn nắm vững quy trình viết bài và tối ưu SEO tự động với Vellora.";
  Article a;
  a.id = "vellora-onboarding-guide";
  a.title = kTitle;
  a.metaDescription = kMeta;
  a.focusKeyword = "viết bài chuẩn SEO";
  a.lsiKeywords = {"viết bài chuẩn SEO", "tối ưu On-Page", "AI SEO Copywriting", "Google On-Page"};
  a.contentType = "blog";
  a.tone = "Chuyên gia phân tích sâu sắc, uy tín và chuẩn mực";
  a.targetAudience = "Người sáng tạo nội dung, SEOer, chủ website";
  a.searchIntent = kIntent;
  a.featuredImage = "https://images.unsplash.com/photo-1499750310107-5fef28a66643?auto=format&fit=crop&w=1200&q=80";
  a.createdAt = nowMs;
  a.updatedAt = nowMs;
  // The three `## ` headings return word for word as the outline items below; change both
  // together.
  a.content =
      "Chào mừng bạn đến với **Vellora** — giải pháp trợ lý AI SEO Content On-Page thế hệ mới.\n\n"
      "## Giới Thiệu Về Nền Tảng Vellora\n\n"
      "Vellora giúp bạn rút ngắn thời gian sáng tạo nội dung từ hàng giờ xuống chỉ còn vài phút, "
      "đồng thời đảm bảo nội dung luôn tuân thủ nghiêm ngặt các thuật toán xếp hạng On-Page của "
      "Google.\n\n"
      "## Quy Trình 3 Bước Lập Dàn Ý Và Viết Bài Tự Động\n\n"
      "1. **Nhập Focus Keyword**: Điền từ khóa chính mục tiêu vào ô *Từ Khóa Chính* ở thanh bên "
      "trái.\n"
      "2. **Tạo Dàn Ý Bằng AI**: Bấm nút xoay 🔄 bên cạnh *Suggested Outline* để AI nghiên cứu "
      "Search Intent và cấu trúc dàn ý H2/H3 bài bản.\n"
      "3. **Viết Bài Tự Động**: Bấm nút *AI Viết Bài Tự Động* trên thanh công cụ để hoàn thiện nội "
      "dung từng phần.\n\n"
      "## Kiểm Toán Điểm Số SEO Và Xuất Bản Đa Nền Tảng\n\n"
      "Cột bên phải luôn tự động phân tích và chấm điểm SEO theo thang điểm 100. Sau khi hoàn tất, "
      "bạn có thể xuất file Word (.docx) hoặc nhấn **Đăng WordPress** để xuất bản trực tiếp lên "
      "website!";
  ArticleOutline o;
  o.searchIntent = kIntent;
  o.titles = {kTitle};
  o.metaDescription = kMeta;
  // The braces fill heading, level and key points in the order OutlineItem declares them and leave
  // `extra` an empty object, so reordering its fields affects this list.
  o.outline = {
      {"Giới Thiệu Về Nền Tảng Vellora",
       2,
       {"Trợ lý AI chuyên biệt cho sáng tạo nội dung On-Page SEO",
        "Tích hợp đa mô hình Gemini và kiểm toán On-Page thời gian thực"}},
      {"Quy Trình 3 Bước Lập Dàn Ý Và Viết Bài Tự Động",
       2,
       {"Bước 1: Nhập Từ khóa chính (Focus Keyword) và từ khóa phụ",
        "Bước 2: Bấm biểu tượng xoay để AI lập dàn ý chi tiết",
        "Bước 3: Nhấn AI Viết Bài Tự Động để tạo nội dung chuẩn On-Page"}},
      {"Kiểm Toán Điểm Số SEO Và Xuất Bản Đa Nền Tảng",
       2,
       {"Hệ thống chấm điểm 9 tiêu chuẩn Google On-Page",
        "Hỗ trợ xuất bản trực tiếp lên WordPress và tải file Word .docx"}},
  };
  // Question first, then answer: both are strings, so a swapped pair would still compile.
  o.faq = {
      {"Vellora hỗ trợ những mô hình AI nào?",
       "Vellora hỗ trợ đầy đủ các mô hình Gemini hiện đại nhất: Gemini 2.5 Pro, 2.5 Flash, và 3.1 "
       "Flash Lite với cơ chế tự động xoay vòng nhiều API Key."},
      {"Làm thế nào để bắt đầu viết một bài viết hoàn toàn mới?",
       "Chỉ cần bấm nút \"+ Tạo Bài Mới\" trên thanh Sidebar, nhập Từ khóa chính (Focus Keyword) ở "
       "cột bên trái và bấm nút xoay để AI tạo dàn ý cho bạn."},
  };
  a.outline = std::move(o);
  return a;
}

}  // namespace vellora::project
