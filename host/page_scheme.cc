/*
 * Answers requests for the page's scheme by two routes that both end in finish(). Embedded files
 * are served at once on the calling thread. The featured image is fetched in a network lane, and
 * its response is posted back to the main thread, with an extra reference keeping the request
 * alive in between.
 */
#include "page_scheme.h"

#include <string>
#include <utility>

#include "app_config.h"
#include "featured_image_source.h"
#include "main_thread.h"
#include "page_origin.h"

namespace vellora::host {
namespace {

void finish(WebKitURISchemeRequest* request, const PageResponse& page) {
  // g_bytes_new copies the body, so the response does not depend on `page` after this function
  // returns.
  GBytes* bytes = g_bytes_new(page.body.data(), page.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(page.body.size()));
  webkit_uri_scheme_response_set_status(response, page.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, page.contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kPageSecurityPolicy);
  soup_message_headers_append(headers, "Content-Type", page.contentType.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  // The headers are handed over here, which is why they alone have no unref below.
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// The query string of a request's address, without "?" and fragment.
std::string queryOf(const char* uri) {
  const std::string address = uri ? uri : "";
  const auto mark = address.find('?');
  if (mark == std::string::npos) return {};
  return address.substr(mark + 1, address.find('#', mark) - mark - 1);
}

}  // namespace

PageScheme::PageScheme(const PageFiles& files, std::shared_ptr<net::HttpClient> http,
                       std::shared_ptr<publish::FeaturedImageCache> kept, NetworkLanes& network)
    : files_(files), http_(std::move(http)), kept_(std::move(kept)), network_(network) {}

void PageScheme::registerWith(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kPageScheme, onRequest, this, nullptr);
}

void PageScheme::onRequest(WebKitURISchemeRequest* request, gpointer self) {
  const auto* scheme = static_cast<const PageScheme*>(self);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // The host check comes before any path is looked at, so another host name under this scheme gets
  // 404 even for a path that exists.
  if (!uri || !isOwnPageAddress(uri)) return finish(request, {404, "text/plain; charset=utf-8", "Not found"});
  const std::string path = webkit_uri_scheme_request_get_path(request);
  if (path != kFeaturedImagePath) return finish(request, scheme->files_.serve(path));

  // The request is held until the download is over; it is answered, and let go, on the main
  // thread alone.
  g_object_ref(request);
  // The work captures shared pointers and a copy of the query, not the scheme object or `uri`. A
  // download superseded by a newer one still takes its turn with cancelled() true, so its request
  // is also finished and its reference released.
  scheme->network_.replace(kFeaturedImageLane, [request, http = scheme->http_, kept = scheme->kept_,
                                                query = queryOf(uri)](const NetworkLanes::Cancelled& cancelled) {
    PageResponse image = featuredImageResponse(*http, *kept, query, cancelled);
    postToMainThread([request, image = std::move(image)] {
      finish(request, image);
      g_object_unref(request);
    });
  });
}

}  // namespace vellora::host
