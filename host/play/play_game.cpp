#include "host/play/play_game.h"

namespace demon::play {
namespace {

// The part of a written policy before its colon: "fixed" for "fixed:10".
std::string_view KindName(std::string_view written) { return written.substr(0, written.find(':')); }

}  // namespace

Roster MakeRoster(std::string_view chosen) {
  Roster roster;
  roster.players.push_back({std::string(PersonName), nullptr});
  bool placed = chosen == PersonName;

  const auto add = [&](std::string_view written) {
    PolicyResult made = MakePolicy(written);
    if (!made.policy) {
      roster.error = made.error;
      return false;
    }
    roster.players.push_back({made.policy->Name(), std::move(made.policy)});
    return true;
  };

  for (const PolicyKind& kind : PolicyKinds()) {
    if (!placed && KindName(kind.syntax) == KindName(chosen)) {
      roster.first = roster.players.size();
      if (!add(chosen)) return roster;
      placed = true;
      continue;
    }
    // A kind without a ready form (a script) joins only when chosen.
    if (kind.example.empty()) continue;
    if (!add(kind.example)) return roster;
  }
  // Not a known kind: MakePolicy names the problem and the known kinds.
  if (!placed) {
    roster.first = roster.players.size();
    add(chosen);
  }
  return roster;
}

PlayGame::PlayGame(const KordunLibrary& library, Roster roster)
    : session_(library), players_(std::move(roster.players)), current_(roster.first) {}

bool PlayGame::Restart() {
  lastDoor_ = 0;
  lastPlayer_.clear();
  playedBy_.clear();
  if (!session_.Begin()) return false;
  startingSpeeds_ = HistogramOf(session_.Block(), Chamber::Whole);
  if (players_[current_].policy) players_[current_].policy->Reset();
  return true;
}

void PlayGame::Step(uint8_t personDoor) {
  Player& player = players_[current_];
  const int call = Calls() + 1;
  lastDoor_ = player.policy ? player.policy->Decide(session_.Block(), call) : personDoor;
  lastPlayer_ = player.name;
  session_.Call(lastDoor_);
  if (playedBy_.empty() || playedBy_.back() != player.name) playedBy_.push_back(player.name);
}

void PlayGame::NextPlayer() {
  current_ = (current_ + 1) % players_.size();
  // A policy with a memory starts over when it takes the door.
  if (players_[current_].policy) players_[current_].policy->Reset();
}

void PlayGame::TakeOver(Player player) {
  players_.push_back(std::move(player));
  current_ = players_.size() - 1;
}

std::string PlayGame::Players() const {
  if (playedBy_.empty()) return PlayerName();
  std::string text;
  for (const std::string& name : playedBy_) text += (text.empty() ? "" : ", then ") + name;
  return text;
}

void HandDoorOn(PlayGame& game, PlayControls& controls) {
  game.NextPlayer();
  if (controls.paused && !controls.started && !game.PersonPlays()) controls.paused = false;
}

}  // namespace demon::play
