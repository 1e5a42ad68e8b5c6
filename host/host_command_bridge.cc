#include "host_command_bridge.h"

#include <memory>
#include <utility>

#include "app_config.h"
#include "main_thread.h"
#include "page_origin.h"

namespace vellora::host {
namespace {

// Invalid UTF-8 in a result (say, from a server reply) is replaced, never a reason to lose it.
std::string toJsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The pending reply of one call, released on the main thread.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void deliver(const CommandOutcome& outcome) const {
    if (outcome.value) {
      JSCValue* value = jsc_value_new_from_json(context, toJsonText(*outcome.value).c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else if (outcome.details.empty()) {
      webkit_script_message_reply_return_error_message(reply, outcome.error.c_str());
    } else {
      const std::string wrapped =
          kErrorWithDetailsMarker + toJsonText({{"message", outcome.error}, {"details", outcome.details}});
      webkit_script_message_reply_return_error_message(reply, wrapped.c_str());
    }
  }

  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

CommandReply replyFor(WebKitScriptMessageReply* reply, JSCContext* context) {
  auto pending = std::make_shared<PendingReply>(reply, context);
  // The sink runs once, on whatever thread answered; it hands its only reference to the main
  // loop, so the WebKit objects are used and released there alone.
  return CommandReply([pending = std::move(pending)](CommandOutcome outcome) mutable {
    postToMainThread([pending = std::move(pending), outcome = std::move(outcome)] { pending->deliver(outcome); });
  });
}

}  // namespace

HostCommandBridge::HostCommandBridge(const CommandTable& table, std::string windowLabel)
    : table_(table), windowLabel_(std::move(windowLabel)) {}

void HostCommandBridge::attach(WebKitWebView* view) {
  view_ = view;
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  const std::string signal = std::string("script-message-with-reply-received::") + kCommandChannel;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(onMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kCommandChannel, nullptr);
}

bool HostCommandBridge::pageAllowed() const {
  if (windowLabel_ != kMainWindowLabel || !view_) return false;
  const char* uri = webkit_web_view_get_uri(view_);
  return uri && isOwnPageAddress(uri);
}

gboolean HostCommandBridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                      gpointer self) {
  // The with-reply signal hands over the posted value itself (a JSCValue), not a result.
  static_cast<HostCommandBridge*>(self)->handle(message, reply);
  return TRUE;
}

void HostCommandBridge::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
  CommandReply answer = replyFor(reply, jsc_value_get_context(message));
  // Checked before the message is even read: a page elsewhere gets the refusal and nothing more.
  if (!pageAllowed()) return answer.reject(kPageRefusedMessage);
  if (!jsc_value_is_string(message)) return answer.reject(kMalformedCallMessage);
  std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(message), &g_free);
  table_.dispatchText(text.get(), true, std::move(answer));
}

void HostCommandBridge::emitEvent(const std::string& name, const Json& payload) {
  if (!pageAllowed()) return;
  const Json detail = {{"name", name}, {"payload", payload}};
  const std::string script =
      "window.dispatchEvent(new CustomEvent('vellora-host-event', {detail: " + toJsonText(detail) + "}));";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vellora::host
