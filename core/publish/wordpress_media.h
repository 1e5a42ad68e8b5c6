// A post's featured image on a WordPress site: the image goes into the site's media library
// and the post is pointed at it.
//
// Same rules as WordPressPublisher: the HTTPS rule first, the Basic credential, no redirect.
// Failures throw UserError with a reason (a phrase, already redacted of the connection's
// secrets) that reads after "Chưa đặt được ảnh đại diện: ". Blocking; safe from any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "net/http_client.h"
#include "publish/featured_image.h"
#include "publish/wordpress_publisher.h"
#include "text/json.h"

namespace vellora::publish {

class WordPressMedia {
 public:
  explicit WordPressMedia(std::shared_ptr<net::HttpClient> http);

  // POST {base}/wp-json/wp/v2/media with the image as the body, attached to the post; returns
  // the media item's id.
  std::int64_t upload(const WordPressConnection& connection, const FeaturedImage& image, const Json& postId) const;
  // POST {base}/wp-json/wp/v2/posts/{postId} {"featured_media": mediaId}.
  void setFeaturedMedia(const WordPressConnection& connection, const Json& postId, std::int64_t mediaId) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace vellora::publish
