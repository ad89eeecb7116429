// The page's door policies: demon's own policies (host/policies/), compiled
// into the module beside the library, so a demon in the browser decides
// exactly as `demon run` does. One policy at a time; it reads the block the
// library published last (STRUK), as any host would.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/language/text.h"
#include "host/policies/door_policy.h"
#include "library/B_KORDUN.h"

namespace {

std::unique_ptr<demon::DoorPolicy> Chosen;  // null until a policy is chosen
std::string LastError;                      // why the last choice failed
std::string LastWarning;                    // what the last choice may not do as meant
std::string ChosenName;                     // Chosen's written form

int Adopt(demon::PolicyResult result) {
  if (!result.policy) {
    LastError = result.error;
    return 0;
  }
  Chosen = std::move(result.policy);
  ChosenName = Chosen->Name();
  LastError.clear();
  LastWarning = result.warning;
  return 1;
}

}  // namespace

extern "C" {

// Chooses the policy written as on demon's command line ("temperature",
// "alternate:0,10", ...). Returns 1, or 0 with the reason in
// kordun_policy_error() and the previous choice kept.
int kordun_policy_choose(const char* text) { return Adopt(demon::MakePolicy(text)); }

// Chooses a script policy from a file's text (a door record chosen in the
// page). The text goes into the module's in-memory file system under the
// file's own name, so the policy, its name and its errors read as
// `demon run --policy script:NAME` gives them.
int kordun_policy_choose_script(const char* name, const char* text) {
  const std::string file(name);
  if (file.empty() || file.find('/') != std::string::npos) {
    LastError = demon::Format(demon::Tr("a script's name must be a plain file name, not '{file}'"),
                              {{"file", file}});
    return 0;
  }
  if (chdir("/tmp") != 0) {
    LastError = demon::Tr("the module has no folder to put the script in");
    return 0;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) {
    LastError = demon::Format(demon::Tr("cannot keep the script {file}"), {{"file", file}});
    return 0;
  }
  const std::string content(text);
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  if (std::fclose(out) != 0 || !written) {
    LastError = demon::Format(demon::Tr("cannot keep the script {file}"), {{"file", file}});
    return 0;
  }
  return Adopt(demon::MakePolicy("script:" + file));
}

// Why the last choice failed, as UTF-8, in the chosen language; "" after a success.
const char* kordun_policy_error() { return LastError.c_str(); }

// What the last accepted choice will likely not do as meant (a door record
// with no door, or more doors than a run has calls); "" when nothing.
const char* kordun_policy_warning() { return LastWarning.c_str(); }

// The language of the policies' messages from now on ("en", "ru", ...): the
// page's own switch, not only the browser's language the module started with.
void kordun_policy_language(const char* language) { demon::UseLanguage(language); }

// The registry of policies the module has, one a line: how each is written,
// a tab, and its ready form ("" where it needs a file). The page's menu and
// its words on a refused policy are made from it.
const char* kordun_policy_kinds() {
  static const std::string kinds = [] {
    std::string lines;
    for (const demon::PolicyKind& kind : demon::PolicyKinds())
      lines += std::string(kind.syntax) + "\t" + std::string(kind.example) + "\n";
    return lines;
  }();
  return kinds.c_str();
}

// The policy as written, named for people in the chosen language.
const char* kordun_policy_person_name(const char* written) {
  static std::string name;
  name = demon::PersonName(written);
  return name.c_str();
}

// The chosen policy's written form, "" before the first choice.
const char* kordun_policy_name() { return ChosenName.c_str(); }

// Starts the chosen policy over; call it after every M_BEGIN.
void kordun_policy_reset() {
  if (Chosen) Chosen->Reset();
}

// The chosen policy's door for call `call` (1 for the first M_RAB after
// M_BEGIN), from the block as it reads now; 0 with no policy or no block.
int kordun_policy_decide(int call) {
  if (!Chosen || STRUK == nullptr) return 0;
  return Chosen->Decide(*STRUK, call);
}

}  // extern "C"
