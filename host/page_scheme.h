// Our own scheme, the only place the page loads anything from: the page's embedded files, and
// the featured image the host fetches for it (featured_image_source.h). Only our own host name
// is served (vellora://elsewhere/ is not our page); every response carries the page's security
// policy and its Content-Type, with no sniffing. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "net/http_client.h"
#include "network_lanes.h"
#include "page_files.h"
#include "publish/featured_image_cache.h"

namespace vellora::host {

class PageScheme {
 public:
  // The image downloads run in a lane of `network`, where a newer one (the editor shows one
  // image) cancels the older; `kept` keeps what they fetched, for the Word export.
  PageScheme(const PageFiles& files, std::shared_ptr<net::HttpClient> http,
             std::shared_ptr<publish::FeaturedImageCache> kept, NetworkLanes& network);
  PageScheme(const PageScheme&) = delete;
  PageScheme& operator=(const PageScheme&) = delete;

  // REQUIRES: this object and `network` outlive the context's last request.
  void registerWith(WebKitWebContext* context);

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer self);

  const PageFiles& files_;
  const std::shared_ptr<net::HttpClient> http_;
  const std::shared_ptr<publish::FeaturedImageCache> kept_;
  NetworkLanes& network_;
};

}  // namespace vellora::host
