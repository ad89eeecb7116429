#include "host/play/window_text.h"

#include <string>

#include "host/language/text.h"
#include "host/output/local_figures.h"
#include "host/play/colour_scale.h"

namespace demon::play {
namespace {

WindowText Translated() {
  return {
      .windowTitle = Tr("demon play: Maxwell's demon"),
      .panelTitle = Tr("Maxwell's demon: B_KORDUN"),
      .demon = Tr("Demon: %s"),
      // TRANSLATORS: a button: hand the door to the next demon (key A).
      .nextButton = Tr("next (A)"),
      .callOf = Tr("Call %d of %d, %s"),
      // TRANSLATORS: the run's state beside the call count.
      .running = Tr("running"),
      // TRANSLATORS: the run's state beside the call count.
      .paused = Tr("paused"),
      // TRANSLATORS: the run's state beside the call count: all 1000 calls made.
      .runOver = Tr("run over"),
      .startHint = Tr("hold Space or the mouse button to open the door; P to start"),
      // TRANSLATORS: a heading of the panel: the door in the partition.
      .doorHeading = Tr("Door"),
      // TRANSLATORS: a label: the door's half-width, a number 0..25 beside it.
      .halfWidth = Tr("half-width"),
      // TRANSLATORS: the door's state beside its width: open, not closed.
      .open = Tr("open"),
      // TRANSLATORS: the door's state beside its width: closed.
      .shut = Tr("shut"),
      // TRANSLATORS: the label of a slider: the width the door opens to while Space is held.
      .whileHeld = Tr("while held"),
      .setsTheDoor = Tr("%s sets the door; A hands it on"),
      .lastDoor = Tr("last call's door: %d, set by %s"),
      // TRANSLATORS: a heading of the panel: how many calls a second.
      .paceHeading = Tr("Pace"),
      // TRANSLATORS: a slider's label: calls per second.
      .callsPerSecond = Tr("calls/s"),
      .pauseBox = Tr("paused (P)"),
      // TRANSLATORS: a button: one call while paused (key N).
      .stepButton = Tr("step (N)"),
      .restartButton = Tr("restart (R)"),
      // TRANSLATORS: a heading of the panel: the two halves of the box.
      .chambersHeading = Tr("Chambers"),
      // TRANSLATORS: a column heading: the left chamber.
      .left = Tr("left"),
      // TRANSLATORS: a column heading: the right chamber.
      .right = Tr("right"),
      // TRANSLATORS: a row heading of the chambers' table: the atom counts.
      .atoms = Tr("atoms"),
      // TRANSLATORS: a row heading of the chambers' table.
      .temperature = Tr("temperature"),
      .report = Tr("report: atoms R-L {atoms}, |T R - T L| x 1000 = {heat}"),
      .entropyChange = Tr("gas entropy change dS/k = {change}"),
      .leastBits = Tr("the demon must have recorded >= {bits} bits"),
      .temperatureNote = Tr(
          "Temperature here means the mean of |VX| + |VY| over a chamber's atoms (units per step). "
          "The gas has no collisions, so the entropy is an estimate (each chamber as an ideal gas "
          "of the same energy), not an equilibrium entropy."),
      .scaleHeading = Tr("Atom colour: speed |VX| + |VY|"),
      // TRANSLATORS: the slow end of the colour scale, with its speed.
      .slow = Tr("slow {slowest}"),
      // TRANSLATORS: the fast end of the colour scale, with its speed.
      .fast = Tr("{fastest} fast"),
      .eyeOff = Tr("demon's eye off (E shows who is coming)"),
      .eyeOn = Tr("demon's eye: %d atoms reach the door within %d steps"),
      .marksHeading = Tr("To beat (whole runs from the same layout)"),
      // TRANSLATORS: a column heading: which demon (policy) played.
      .demonColumn = Tr("demon"),
      .thisRunSoFar = Tr("this run so far"),
      // TRANSLATORS: a heading of the panel: the keyboard keys.
      .keysHeading = Tr("Keys"),
      .keyLines = {Tr("hold Space / left button: open the door"),
                   Tr("Up Down / wheel: its width    + -: calls/s"),
                   Tr("P pause  N step  R restart  A next  Esc quit"),
                   Tr("E demon's eye  S save the run  F12 screenshot"),
                   Tr("B the planning demon plays on from here")},
      .saved = Tr("saved %s"),
      .notSaved = Tr("not saved: %s"),
      // TRANSLATORS: the title of the window of results that ranks the demons.
      .scoreboardTitle = Tr("Scoreboard"),
      .scoreboardIntro =
          Tr("Every run starts from the same layout. Ranked by how far the gas's entropy fell: the "
             "more a demon sorted, the lower its dS/k. R plays again."),
      // TRANSLATORS: a column heading: right minus left atoms (R right, L left).
      .atomsColumn = Tr("atoms R-L"),
      // TRANSLATORS: a column heading: the report's temperature figure (R right, L left).
      .heatColumn = Tr("|T R - T L| x 1000"),
      // TRANSLATORS: a column heading: information in bits.
      .bitsColumn = Tr("bits"),
      .thisRun = Tr("this run (%s)"),
      .closedNote = Tr(
          "Why -16 with the door never opened: every atom stays on its side except five that "
          "start exactly on x = 100. They count as left, and an atom that starts on the "
          "partition is not stopped, so they move right in the first step whatever the door: "
          "the layout's 513 left and 487 right become 508 and 492 at once, and the gas's entropy "
          "changes a little although the demon did nothing."),
      // TRANSLATORS: the title of the plots' window.
      .plotsWindow = Tr("Over the run"),
      .plotAtoms = Tr("atoms"),
      .plotTemperature = Tr("temperature, mean |VX|+|VY|"),
      .plotEntropy = Tr("gas entropy change"),
      .plotLeftSpeeds = Tr("left speeds {slowest}..{fastest}"),
      .plotRightSpeeds = Tr("right speeds {slowest}..{fastest}"),
      .plotDoor = Tr("door half-width"),
      // TRANSLATORS: a plot legend: the speeds now.
      .legendNow = Tr("now"),
      // TRANSLATORS: a plot legend: the speeds at the start of the run.
      .legendStart = Tr("start"),
      // TRANSLATORS: a plot legend: the door's half-width.
      .legendDoor = Tr("door"),
  };
}

}  // namespace

const WindowText& Text() {
  // Made again whenever the language has changed since, so the words always
  // follow the chosen language.
  static std::string language;
  static WindowText text;
  if (language.empty() || language != LanguageCode()) {
    language = LanguageCode();
    text = Translated();
  }
  return text;
}

std::string WithSpeeds(const char* pattern) {
  return Format(pattern, {{"slowest", LocalFigure(SlowestSpeed, 3)},
                          {"fastest", LocalFigure(FastestSpeed, 3)}});
}

}  // namespace demon::play
