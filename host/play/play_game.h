// The game behind the window, free of it: one run of the chamber at a time,
// played by the person or by a policy that can change mid-run. The window
// feeds it the person's door and calls Step at its fixed rate; nothing here
// knows of SDL, time or drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/loader/kordun_library.h"
#include "host/play/play_controls.h"
#include "host/play/speed_histogram.h"
#include "host/policies/door_policy.h"
#include "host/session/run_session.h"

namespace demon::play {

// The name the person plays under.
inline constexpr std::string_view PersonName = "human";

struct Player {
  std::string name;                    // "human" or a written policy
  std::unique_ptr<DoorPolicy> policy;  // null for the person
};

// Who A cycles through: the person, then every policy kind that has a ready
// form, in PolicyKinds' order. The player chosen on the command line takes
// the place of its kind's example (or joins the end, as a script does) and
// plays first.
struct Roster {
  std::vector<Player> players;
  std::size_t first = 0;  // the chosen player
  std::string error;      // why the chosen player cannot be made; empty on success
};
Roster MakeRoster(std::string_view chosen);

class PlayGame {
 public:
  // The library must stay loaded while the game is used.
  PlayGame(const KordunLibrary& library, Roster roster);

  // A new run (M_BEGIN). False when the library handed out no block.
  bool Restart();

  // One M_RAB: with personDoor when the person plays, else with the
  // player's decision. Only while !Finished().
  void Step(uint8_t personDoor);

  bool Finished() const { return session_.Finished(); }

  // Hands the door to the next player of the roster from the next call on.
  void NextPlayer();

  // Hands the door to a player from outside the roster (the planning demon
  // taking over) from the next call on; A goes on round the roster.
  void TakeOver(Player player);

  const std::string& PlayerName() const { return players_[current_].name; }
  bool PersonPlays() const { return players_[current_].policy == nullptr; }

  // The door of the last call, 0 before the first, and who set it (empty
  // before the first): after A hands the door on, the one who set it is no
  // longer the one who plays.
  uint8_t LastDoor() const { return lastDoor_; }
  const std::string& LastPlayer() const { return lastPlayer_; }

  // Calls made in this run.
  int Calls() const { return static_cast<int>(session_.Trace().size()); }

  // Who has set the door in this run, in order, e.g. "human, then temperature".
  std::string Players() const;

  const RunSession& Session() const { return session_; }

  // The speeds of the whole gas as the run started, to hold each chamber
  // against.
  const SpeedHistogram& StartingSpeeds() const { return startingSpeeds_; }

 private:
  RunSession session_;
  std::vector<Player> players_;
  std::size_t current_ = 0;            // who sets the door now
  uint8_t lastDoor_ = 0;               // the door of the last call
  std::string lastPlayer_;             // who set it
  std::vector<std::string> playedBy_;  // every player who made a call in this run, in order
  SpeedHistogram startingSpeeds_;
};

// A: the door goes to the next player. A run still waiting for its person
// to start starts when a demon takes the door, since A is how one watches
// the automatic demons; a run paused on purpose stays paused.
void HandDoorOn(PlayGame& game, PlayControls& controls);

}  // namespace demon::play
