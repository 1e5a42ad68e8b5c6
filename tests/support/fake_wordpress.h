// A small WordPress REST API on 127.0.0.1 for tests: the current user, posts (create, update,
// 404 for one it does not have, the published ones listed in pages, the schema through OPTIONS with the SEO
// meta keys once registerSeoMeta), categories and tags (list in pages, create,
// "term_exists"), the media library, and images served from /images/NAME. Requests must carry
// the Basic credential given; the state can be read and changed by the test.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_server.h"
#include "text/json.h"

namespace vellora::testing {

// Answers a small part of the WordPress REST API from memory, through an HTTP server that runs for
// the object's lifetime. The constructor registers the routes and then starts the server, so a
// built object is ready for requests. API requests pass through guarded, which takes the mutex and
// checks the credential before a handler touches the state; images need no credential. The methods
// that read or change the state take the same mutex, so a test may call them while requests are
// being served. Posts, terms and media draw their ids from one shared counter.
class FakeWordPress {
 public:
  struct Image {
    std::string contentType;
    std::string bytes;
  };

  // The credential must already be encoded as the header carries it, since it is only prefixed
  // with "Basic " and later compared as a whole string.
  explicit FakeWordPress(std::string basicCredential) : authorization_("Basic " + std::move(basicCredential)) {
    server_.http.Post(R"(/wp-json/wp/v2/posts)", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(req, res, [&] {
        // The body is kept as sent, so posts() shows a test exactly which fields the client wrote.
        // Only id and link are set here, over any the client sent.
        Json post = Json::parse(req.body);
        post["id"] = nextId_++;
        post["link"] = server_.url("/?p=" + post["id"].dump());
        posts_[post["id"].get<int>()] = post;
        res.status = 201;
        res.set_content(post.dump(), "application/json");
      });
    });
    server_.http.Post(R"(/wp-json/wp/v2/posts/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(req, res, [&] {
        const int id = std::stoi(req.matches[1]);
        // Checked before posts_[id] is used, because indexing the map with an unknown id would
        // create an empty post.
        if (!posts_.count(id)) {
          res.status = 404;
          res.set_content(R"({"code":"rest_post_invalid_id","message":"Invalid post ID."})", "application/json");
          return;
        }
        const Json changes = Json::parse(req.body);
        // Merges the top level only: a field not sent keeps its value, while a nested object such
        // as meta is replaced whole.
        for (const auto& [name, value] : changes.items()) posts_[id][name] = value;
        res.set_content(posts_[id].dump(), "application/json");
      });
    });
    server_.http.Get(R"(/wp-json/wp/v2/posts)", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(req, res, [&] {
        // Counted after the credential check, so refused requests are left out, while a page past
        // the end still counts.
        ++postListReads_;
        // Pointers into posts_ stay valid because the mutex is held until the answer is written
        // and nothing is added meanwhile.
        std::vector<const Json*> published;
        for (auto it = posts_.rbegin(); it != posts_.rend(); ++it) {  // newest first, as WordPress lists
          if (it->second.value("status", "") == "publish") published.push_back(&it->second);
        }
        const std::size_t page = req.has_param("page") ? std::stoul(req.get_param_value("page")) : 1;
        const std::size_t perPage = req.has_param("per_page") ? std::stoul(req.get_param_value("per_page")) : 10;
        Json out = Json::array();
        // With 23 published posts and 10 per page, page 3 covers indexes 20 to 22. A page past the
        // end gives an empty array with status 200, not an error.
        for (std::size_t i = (page - 1) * perPage; i < published.size() && i < page * perPage; ++i) {
          const Json& post = *published[i];
          // Posts are stored with plain strings and wrapped in "rendered" objects only here. The
          // id and link are read without a default, so whatever adds a post must set both.
          out.push_back({{"id", post["id"]},
                         {"title", {{"rendered", post.value("title", "")}}},
                         {"link", post["link"]},
                         {"excerpt", {{"rendered", "<p>" + post.value("excerpt", std::string()) + "</p>\n"}}}});
        }
        res.set_header("X-WP-Total", std::to_string(published.size()));
        // Rounds up: 23 posts at 10 per page give (23 + 9) / 10 = 3 pages, and no posts give 0.
        res.set_header("X-WP-TotalPages", std::to_string((published.size() + perPage - 1) / perPage));
        res.set_content(out.dump(), "application/json");
      });
    });
    server_.http.Options(R"(/wp-json/wp/v2/posts)", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(req, res, [&] {
        // WordPress writes a schema without meta keys with "properties": [].
        Json meta = {{"type", "object"}, {"properties", Json::array()}};
        if (seoMeta_) {
          // Must become an object first, because indexing a Json array with a string key throws.
          meta["properties"] = Json::object();
          for (const char* key : {"_yoast_wpseo_title", "_yoast_wpseo_metadesc", "_yoast_wpseo_focuskw",
                                  "rank_math_title", "rank_math_description", "rank_math_focus_keyword"}) {
            meta["properties"][key] = {{"type", "string"}, {"context", {"edit"}}};
          }
        }
        const Json schema = {
            {"namespace", "wp/v2"},
            {"schema", {{"title", "post"}, {"properties", {{"id", {{"type", "integer"}}}, {"meta", meta}}}}}};
        res.set_content(schema.dump(), "application/json");
      });
    });
    server_.http.Get("/wp-json/wp/v2/users/me", [this](const httplib::Request& req, httplib::Response& res) {
      // The answer is fixed, so what a client learns here is whether its credential was accepted.
      guarded(req, res, [&] { res.set_content(R"({"id":1,"name":"admin"})", "application/json"); });
    });
    for (const std::string taxonomy : {"categories", "tags"}) {
      // The taxonomy is captured by value because the loop variable is gone by the time a request
      // arrives.
      server_.http.Get(
          "/wp-json/wp/v2/" + taxonomy, [this, taxonomy](const httplib::Request& req, httplib::Response& res) {
            guarded(req, res, [&] {
              // Indexing creates an empty list for a taxonomy without terms, so its first page is
              // [] with a page count of 0.
              const auto& list = terms_[taxonomy];
              const std::size_t page = req.has_param("page") ? std::stoul(req.get_param_value("page")) : 1;
              const std::size_t perPage = req.has_param("per_page") ? std::stoul(req.get_param_value("per_page")) : 10;
              Json out = Json::array();
              for (std::size_t i = (page - 1) * perPage; i < list.size() && i < page * perPage; ++i)
                out.push_back(list[i]);
              res.set_header("X-WP-TotalPages", std::to_string((list.size() + perPage - 1) / perPage));
              res.set_content(out.dump(), "application/json");
            });
          });
      server_.http.Post("/wp-json/wp/v2/" + taxonomy,
                        [this, taxonomy](const httplib::Request& req, httplib::Response& res) {
                          guarded(req, res, [&] {
                            const std::string name = Json::parse(req.body).at("name");
                            for (const Json& term : terms_[taxonomy]) {
                              // Names that differ only in ASCII case count as the same term, so
                              // "News" is refused once "news" exists.
                              if (lower(term["name"]) == lower(name)) {
                                res.status = 400;
                                // The answer carries the existing term's id in data.term_id, so a
                                // client can use that term instead of failing.
                                res.set_content(Json{{"code", "term_exists"},
                                                     {"message", "A term with the name provided already exists."},
                                                     {"data", {{"status", 400}, {"term_id", term["id"]}}}}
                                                    .dump(),
                                                "application/json");
                                return;
                              }
                            }
                            const Json term = {{"id", nextId_++}, {"name", name}};
                            terms_[taxonomy].push_back(term);
                            res.status = 201;
                            res.set_content(term.dump(), "application/json");
                          });
                        });
    }
    server_.http.Post("/wp-json/wp/v2/media", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(req, res, [&] {
        // Keeps what describes the upload, not its bytes: size is the length of the body, and post
        // comes from the request's parameters, empty when not given.
        const Json item = {{"id", nextId_++},
                           {"mime_type", req.get_header_value("Content-Type")},
                           {"disposition", req.get_header_value("Content-Disposition")},
                           {"post", req.get_param_value("post")},
                           {"size", req.body.size()}};
        media_.push_back(item);
        res.status = 201;
        res.set_content(item.dump(), "application/json");
      });
    });
    server_.http.Get(R"(/images/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      // This route bypasses guarded, so it takes the lock itself; a test may be adding an image at
      // the same moment.
      std::lock_guard lock(mutex_);
      const auto it = images_.find(req.matches[1]);
      if (it == images_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second.bytes, it->second.contentType);
    });
    // Started only once the routes are in place, so no request can arrive before its handler is
    // registered.
    server_.start();
  }

  std::string url(const std::string& path = "") const { return server_.url(path); }

  // Unlike the POST route, this does not look for an existing name, so a test can store
  // duplicates. The name is listed exactly as given, HTML entities included.
  void addTerm(const std::string& taxonomy, const std::string& name) {
    std::lock_guard lock(mutex_);
    terms_[taxonomy].push_back({{"id", nextId_++}, {"name", name}});
  }
  // As the companion plugin does: the posts schema lists the six SEO meta keys.
  void registerSeoMeta(bool registered) {
    std::lock_guard lock(mutex_);
    seoMeta_ = registered;
  }
  // A published post as the site's owner wrote it; returns its id.
  int addPublishedPost(const std::string& title, const std::string& excerpt) {
    // Stored in the same plain form as a post created over HTTP, so the list and update routes
    // handle both alike.
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    posts_[id] = {{"id", id},
                  {"title", title},
                  {"excerpt", excerpt},
                  {"status", "publish"},
                  {"link", server_.url("/?p=" + std::to_string(id))}};
    return id;
  }
  // How many pages of the post list were asked for.
  int postListReads() const {
    std::lock_guard lock(mutex_);
    return postListReads_;
  }
  void serveImage(const std::string& name, Image image) {
    std::lock_guard lock(mutex_);
    images_[name] = std::move(image);
  }
  // Later updates of this id get the 404 answer. The id is not given out again, since the counter
  // only rises.
  void deletePost(int id) {
    std::lock_guard lock(mutex_);
    posts_.erase(id);
  }
  // Returns a copy, which the test can inspect without the lock while requests go on changing the
  // original.
  std::map<int, Json> posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  // Uses find because a const map cannot be indexed; a taxonomy without an entry gives an empty
  // array.
  Json terms(const std::string& taxonomy) const {
    std::lock_guard lock(mutex_);
    const auto it = terms_.find(taxonomy);
    return it == terms_.end() ? Json::array() : Json(it->second);
  }
  std::vector<Json> media() const {
    std::lock_guard lock(mutex_);
    return media_;
  }

 private:
  // The lock is held while the handler runs, so guarded requests are served one at a time. The
  // mutex is not recursive: a handler that called a locking method such as addTerm would deadlock.
  // On a wrong or absent credential the handler does not run and the state stays as it was.
  template <typename Handle>
  void guarded(const httplib::Request& req, httplib::Response& res, Handle handle) {
    std::lock_guard lock(mutex_);
    if (req.get_header_value("Authorization") != authorization_) {
      res.status = 401;
      res.set_content(R"({"code":"rest_cannot_create","message":"Sorry, you are not allowed to do that."})",
                      "application/json");
      return;
    }
    handle();
  }
  // Works byte by byte, so in the default C locale accented UTF-8 letters keep their case: "Trà"
  // and "TRà" become equal, "Trà" and "TRÀ" do not.
  static std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  const std::string authorization_;
  mutable std::mutex mutex_;
  // The first item of whatever kind gets 100 and the next 101, so expected ids in tests depend on
  // the order in which items are added.
  int nextId_ = 100;
  bool seoMeta_ = false;
  int postListReads_ = 0;
  std::map<int, Json> posts_;
  std::map<std::string, std::vector<Json>> terms_;
  std::vector<Json> media_;
  std::map<std::string, Image> images_;
  LocalServer server_;  // last: stopped before what its handlers use goes away
};

}  // namespace vellora::testing
