// read_secret_vault and write_secret_vault: the protected vault file as the page reaches it.
//
// write_secret_vault's arguments are decoded before the page check and before the vault is
// touched: "data" an object whose members are only the four sections (a null one counts as
// absent), "expectedRevision" a JSON integer from 0 to 2^64 − 1; other members are ignored.
// Both commands read the file afresh every time and run off the main thread (the file lock is
// waited for without limit). The host's CredentialStore works over the same SecretVault
// (HostServices), so that the store and the commands share one VaultLock.
//
// Stored secrets stay in the host: both commands answer with every secret masked, in the
// document's own shape (page_view/vault_view.h), so that a document read and written back
// keeps every secret. A masked form written unchanged keeps the stored secret; a write that
// would store a masked form is refused with kMaskedSecretsMessage, and so is a write based on a
// revision other than the stored one, before the masked forms are compared.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "command_table.h"
#include "host_services.h"
#include "page_view/vault_view.h"
#include "text/user_error.h"
#include "vault/secret_vault.h"
#include "vault/vault_messages.h"

namespace vellora::host {
namespace {

struct WriteArguments {
  Json data;
  std::uint64_t expectedRevision = 0;
};

// Like the decoding texts, never shown: the page's store replaces every write failure by its own sentence.
constexpr const char* kMaskedSecretsMessage =
    "write_secret_vault: \"data\" holds a masked secret that is not the stored one, unchanged, for its address";

// The decoded arguments, or the text naming the argument that is wrong.
std::variant<WriteArguments, std::string> decodeWriteArguments(const Json& args) {
  if (!args.is_object()) return std::string("write_secret_vault: the arguments must be an object");
  const auto data = args.find("data");
  if (data == args.end() || !data->is_object()) return std::string("write_secret_vault: \"data\" must be an object");
  for (const auto& [name, value] : data->items()) {
    if (!vault::isSectionName(name)) return "write_secret_vault: \"data\" has an unknown section \"" + name + "\"";
  }
  const auto revision = args.find("expectedRevision");
  if (revision == args.end() ||
      !(revision->is_number_unsigned() || (revision->is_number_integer() && revision->get<std::int64_t>() >= 0))) {
    return std::string("write_secret_vault: \"expectedRevision\" must be an integer from 0 to 18446744073709551615");
  }
  return WriteArguments{*data, revision->get<std::uint64_t>()};
}

// Runs `operation` in the background and answers with its document or its sentence.
template <typename Operation>
void answerInBackground(HostServices& services, CommandReply reply, Operation operation) {
  services.runInBackground([reply, operation = std::move(operation)] {
    try {
      reply.resolve(vault::toJson(operation()));
    } catch (const UserError& e) {
      reply.reject(e.what());
    }
  });
}

std::optional<std::string> checkWriteArguments(const Json& args) {
  auto decoded = decodeWriteArguments(args);
  if (auto* error = std::get_if<std::string>(&decoded)) return std::move(*error);
  return std::nullopt;
}

void readVault(HostServices* services, const Json&, CommandReply reply) {
  answerInBackground(*services, std::move(reply),
                     [secretVault = services->vault] { return page_view::documentForPage(secretVault->read()); });
}

void writeVault(HostServices* services, const Json& args, CommandReply reply) {
  auto decoded = std::get<WriteArguments>(decodeWriteArguments(args));
  answerInBackground(*services, std::move(reply), [secretVault = services->vault, decoded = std::move(decoded)] {
    const vault::VaultDocument stored = secretVault->read();
    // The masked forms are only meaningful against the revision they were read at.
    if (stored.revision != decoded.expectedRevision) throw UserError(vault::kVaultConflictMessage);
    const std::optional<Json> data = page_view::dataFromPage(decoded.data, stored.data);
    if (!data) throw UserError(kMaskedSecretsMessage);
    return page_view::documentForPage(secretVault->write(*data, decoded.expectedRevision));
  });
}

}  // namespace

void registerVaultCommands(CommandTable& table, HostServices& services) {
  table.add("read_secret_vault", {{}, handledBy(&services, readVault)});
  table.add("write_secret_vault", {checkWriteArguments, handledBy(&services, writeVault)});
}

VELLORA_HOST_COMMANDS(10, registerVaultCommands);

}  // namespace vellora::host
