// The publish panel's categories and tags of the WordPress site: read by the host, searched as
// the user types, never handed to the page whole (a site of thousands froze it).
//
//   wordpress_site_terms {record}          → {categories, tags}: how many of each were read
//   wordpress_term_matches {record, taxonomy: "categories"|"tags", query}
//                                          → [{id, name}]: at most 20 of that site's read terms
//   wordpress_site_terms_cancel {}         → null: the panel closed, its read is of no use
//
// The read goes on the network lane of the panel's terms (host/network_lanes.h), never on the
// worker pool: one read at a time, a newer one cancelling the older, so at most one per site. A cancelled read rejects
// with kTermsReadStoppedMessage; an empty required field with the WordPress publish alert; a failure with its redacted
// sentence. The host keeps the terms of the last site read; matches for a record naming another site are empty.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "command_args.h"
#include "command_table.h"
#include "host_services.h"
#include "network_lanes.h"
#include "publish/connection_publisher.h"
#include "publish/remembered_posts.h"
#include "publish/site_term_search.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

using publish::Taxonomy;

constexpr const char* kTermReadLane = "wordpress_site_terms";

// The terms of the site read last, by its key (publish::wordPressSiteKey).
struct ReadTerms {
  std::mutex mutex;
  std::string site;
  std::shared_ptr<const publish::SiteTermSearch> search;
};

std::string siteOf(const Json& record) {
  const Json url = record.value("siteUrl", Json());
  return publish::wordPressSiteKey(url.is_string() ? url.get<std::string>() : std::string());
}

struct TermCommands {
  HostServices* services;
  std::shared_ptr<ReadTerms> read;
};

void readSiteTerms(const TermCommands& c, const Json& args, CommandReply reply) {
  HostServices* const svc = c.services;
  const publish::ConnectionPublisher actions(requireCredentials(*svc), svc->http, svc->haravanApiBase);
  svc->network->replace(kTermReadLane, [actions, read = c.read, reply,
                                        record = args["record"]](const NetworkLanes::Cancelled& cancelled) {
    try {
      auto search = std::make_shared<const publish::SiteTermSearch>(actions.siteTerms(record, cancelled));
      const Json counts = {{"categories", search->count(Taxonomy::kCategories)},
                           {"tags", search->count(Taxonomy::kTags)}};
      {
        std::lock_guard lock(read->mutex);
        read->site = siteOf(record);
        read->search = std::move(search);
      }
      reply.resolve(counts);
    } catch (const UserError& e) {
      reply.reject(e.what());
    } catch (...) {
      reply.reject(kUnexpectedFailureMessage);
    }
  });
}

// A search of at most a few thousand names: answered at once, on the main thread.
void matchTerms(const TermCommands& c, const Json& args, CommandReply reply) {
  std::shared_ptr<const publish::SiteTermSearch> search;
  {
    std::lock_guard lock(c.read->mutex);
    if (c.read->site == siteOf(args["record"])) search = c.read->search;
  }
  Json found = Json::array();
  if (search) {
    const Taxonomy taxonomy = args["taxonomy"] == "categories" ? Taxonomy::kCategories : Taxonomy::kTags;
    for (const auto& term : search->matches(taxonomy, args["query"].get<std::string>())) {
      found.push_back({{"id", term.id}, {"name", term.name}});
    }
  }
  reply.resolve(found);
}

void cancelSiteTerms(const TermCommands& c, const Json&, CommandReply reply) {
  c.services->network->cancel(kTermReadLane);
  reply.resolve(nullptr);
}

}  // namespace

void registerWordPressTermsCommands(CommandTable& table, HostServices& services) {
  const TermCommands c{&services, std::make_shared<ReadTerms>()};
  table.add("wordpress_site_terms", {requireRecord, handledBy(c, readSiteTerms)});
  table.add("wordpress_term_matches",
            {allOf(requireRecord, requireOneOf("taxonomy", {"categories", "tags"}), requireText("query")),
             handledBy(c, matchTerms)});
  table.add("wordpress_site_terms_cancel", {{}, handledBy(c, cancelSiteTerms)});
}

VELLORA_HOST_COMMANDS(52, registerWordPressTermsCommands);

}  // namespace vellora::host
