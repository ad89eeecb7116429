#include "host/play/window_text.h"

namespace demon::play {
namespace {

constexpr WindowText English{
    .windowTitle = "demon play: Maxwell's demon",
    .panelTitle = "Maxwell's demon: B_KORDUN",
    .demon = "Demon: %s",
    .nextButton = "next (A)",
    .callOf = "Call %d of %d, %s",
    .running = "running",
    .paused = "paused",
    .runOver = "run over",
    .startHint = "hold Space or the mouse button to open the door; P to start",
    .doorHeading = "Door",
    .halfWidth = "half-width",
    .open = "open",
    .shut = "shut",
    .whileHeld = "while held",
    .setsTheDoor = "%s sets the door; A hands it on",
    .lastDoor = "last call's door: %d, set by %s",
    .paceHeading = "Pace",
    .callsPerSecond = "calls/s",
    .pauseBox = "paused (P)",
    .stepButton = "step (N)",
    .restartButton = "restart (R)",
    .chambersHeading = "Chambers",
    .left = "left",
    .right = "right",
    .atoms = "atoms",
    .temperature = "temperature",
    .report = "report: atoms R-L %+d, |T R - T L| x 1000 = %.0f",
    .entropyChange = "gas entropy change dS/k = %+.2f",
    .leastBits = "the demon must have recorded >= %.1f bits",
    .temperatureNote =
        "Temperature here means the mean of |VX| + |VY| over a chamber's atoms (units per step). "
        "The gas has no collisions, so the entropy is an estimate (each chamber as an ideal gas "
        "of the same energy), not an equilibrium entropy.",
    .scaleHeading = "Atom colour: speed |VX| + |VY|",
    .slow = "slow 0.2",
    .fast = "10.2 fast",
    .eyeOff = "demon's eye off (E shows who is coming)",
    .eyeOn = "demon's eye: %d atoms reach the door within %d steps",
    .marksHeading = "To beat (whole runs from the same layout)",
    .demonColumn = "demon",
    .thisRunSoFar = "this run so far",
    .keysHeading = "Keys",
    .keyLines = {"hold Space / left button: open the door",
                 "Up Down / wheel: its width    + -: calls/s",
                 "P pause  N step  R restart  A next  Esc quit",
                 "E demon's eye  S save the run  F12 screenshot",
                 "B the planning demon plays on from here"},
    .saved = "saved %s",
    .notSaved = "not saved: %s",
    .scoreboardTitle = "Scoreboard",
    .scoreboardIntro =
        "Every run starts from the same layout. Ranked by how far the gas's entropy fell: the "
        "more a demon sorted, the lower its dS/k. R plays again.",
    .atomsColumn = "atoms R-L",
    .heatColumn = "|T R - T L| x 1000",
    .bitsColumn = "bits",
    .thisRun = "this run (%s)",
    .closedNote =
        "Why -16 with the door never opened: every atom stays on its side except five that "
        "start exactly on x = 100. They count as left, and an atom that starts on the "
        "partition is not stopped, so they move right in the first step whatever the door: "
        "the layout's 513 left and 487 right become 508 and 492 at once, and the gas's entropy "
        "changes a little although the demon did nothing.",
    .plotsWindow = "Over the run",
    .plotAtoms = "atoms",
    .plotTemperature = "temperature, mean |VX|+|VY|",
    .plotEntropy = "gas entropy change",
    .plotLeftSpeeds = "left speeds 0.2..10.2",
    .plotRightSpeeds = "right speeds 0.2..10.2",
    .plotDoor = "door half-width",
    .legendNow = "now",
    .legendStart = "start",
    .legendDoor = "door",
};

constexpr WindowText Russian{
    .windowTitle = "demon play: демон Максвелла",
    .panelTitle = "Демон Максвелла: B_KORDUN",
    .demon = "Демон: %s",
    .nextButton = "следующий (A)",
    .callOf = "Вызов %d из %d, %s",
    .running = "идёт",
    .paused = "пауза",
    .runOver = "прогон окончен",
    .startHint = "держите пробел или кнопку мыши, чтобы открыть дверцу; P, чтобы начать",
    .doorHeading = "Дверца",
    .halfWidth = "полуширина",
    .open = "открыта",
    .shut = "закрыта",
    .whileHeld = "пока держите",
    .setsTheDoor = "%s задаёт дверцу; A передаёт её дальше",
    .lastDoor = "дверца последнего вызова: %d, её задал %s",
    .paceHeading = "Темп",
    .callsPerSecond = "вызовов/с",
    .pauseBox = "пауза (P)",
    .stepButton = "шаг (N)",
    .restartButton = "заново (R)",
    .chambersHeading = "Камеры",
    .left = "левая",
    .right = "правая",
    .atoms = "атомы",
    .temperature = "температура",
    .report = "отчёт: атомы П-Л %+d, |T П - T Л| x 1000 = %.0f",
    .entropyChange = "изменение энтропии газа dS/k = %+.2f",
    .leastBits = "демон должен был запомнить не меньше %.1f бит",
    .temperatureNote =
        "Температура здесь: среднее |VX| + |VY| по атомам камеры (единиц за шаг). Атомы не "
        "сталкиваются, поэтому энтропия лишь оценка (каждая камера как идеальный газ той же "
        "энергии), а не равновесная энтропия.",
    .scaleHeading = "Цвет атома: скорость |VX| + |VY|",
    .slow = "медленно 0.2",
    .fast = "10.2 быстро",
    .eyeOff = "глаз демона выключен (E покажет, кто подлетает)",
    .eyeOn = "глаз демона: %d атомов у дверцы за %d шагов",
    .marksHeading = "Что побить (целые прогоны из той же расстановки)",
    .demonColumn = "демон",
    .thisRunSoFar = "этот прогон пока",
    .keysHeading = "Клавиши",
    .keyLines = {"пробел / левая кнопка: открыть дверцу",
                 "вверх, вниз / колесо: ширина    + -: вызовов/с",
                 "P пауза  N шаг  R заново  A следующий  Esc выход",
                 "E глаз демона  S сохранить прогон  F12 снимок",
                 "B планирующий демон играет дальше"},
    .saved = "сохранено: %s",
    .notSaved = "не сохранено: %s",
    .scoreboardTitle = "Итоги",
    .scoreboardIntro =
        "Каждый прогон начинается из той же расстановки. Порядок по тому, насколько упала "
        "энтропия газа: чем больше демон рассортировал, тем меньше его dS/k. R: ещё раз.",
    .atomsColumn = "атомы П-Л",
    .heatColumn = "|T П - T Л| x 1000",
    .bitsColumn = "бит",
    .thisRun = "этот прогон (%s)",
    .closedNote =
        "Почему -16, хотя дверца ни разу не открылась: все атомы остаются на своей стороне, "
        "кроме пяти, что стоят в начале ровно на x = 100. Они считаются левыми, а атом, "
        "стоящий на перегородке, она не останавливает, поэтому на первом шаге они уходят "
        "вправо при любой дверце: 513 слева и 487 справа сразу становятся 508 и 492, и "
        "энтропия газа немного меняется, хотя демон ничего не сделал.",
    .plotsWindow = "За прогон",
    .plotAtoms = "атомы",
    .plotTemperature = "температура, среднее |VX|+|VY|",
    .plotEntropy = "изменение энтропии газа",
    .plotLeftSpeeds = "скорости слева 0.2..10.2",
    .plotRightSpeeds = "скорости справа 0.2..10.2",
    .plotDoor = "полуширина дверцы",
    .legendNow = "сейчас",
    .legendStart = "в начале",
    .legendDoor = "дверца",
};

const WindowText* current = &English;

}  // namespace

const WindowText& TextIn(Language language) {
  return language == Language::Russian ? Russian : English;
}

const WindowText& Text() { return *current; }

void UseLanguage(Language language) { current = &TextIn(language); }

}  // namespace demon::play
