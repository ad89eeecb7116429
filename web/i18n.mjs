// Every text the page shows, in English and Russian. The library's own
// report is not here: it is the library's Russian text, shown as it gives it.

export const Languages = ['en', 'ru'];

const Texts = {
  en: {
    title: "Maxwell's demon",
    subtitle: '1000 atoms, one door: sort the fast ones to the right',
    language: 'Language',
    chamber: 'The chamber: left and right halves, the door in the partition, atoms coloured by speed',
    hintHuman: 'Hold Space, or press and hold on the chamber, to open the door',
    hintHumanTouch: 'Touch and hold the chamber to open the door',
    hintPaused: 'Paused. Space only shows the door here: N makes one turn with it, P plays on',
    hintPausedTouch: 'Paused. Holding the chamber only shows the door: Step makes one turn with it, Play goes on',
    hintWatch: 'Press Play to watch: {player}',
    watching: 'Playing: {player}',
    player: 'Who plays',
    human: 'You: hold the door yourself',
    you: 'you',
    script: 'Doors from a file…',
    scriptFile: 'File with one door per turn',
    policyText: 'Your own rule, written as for the demon program',
    use: 'Use',
    doorWidth: 'Door half-width',
    pace: 'Pace (turns per second)',
    paceMax: 'as fast as possible',
    goal: 'Goal for the scoreboard',
    goalTemperature: 'fast atoms right (temperature difference)',
    goalAtoms: 'more atoms right (atom difference)',
    goalEntropy: 'most sorting (entropy fall)',
    play: 'Play',
    pause: 'Pause',
    step: 'Step',
    restart: 'Restart',
    keys: 'Keys: hold Space to open the door · Up and Down set its width · P plays or pauses · N makes one turn · R starts again',
    call: 'Turn {call} of 1000',
    door: 'door {door}',
    doorShut: 'door shut',
    left: 'Left',
    right: 'Right',
    atoms: 'atoms',
    temperature: 'temperature',
    legendTitle: 'Atom colour: speed |VX| + |VY|, in chamber units per step',
    slow: 'slow',
    fast: 'fast',
    counts: 'Atoms in each chamber',
    temperatures: 'Temperature (mean |VX| + |VY|)',
    entropy: 'Entropy change of the gas, ΔS/k',
    doorPlot: 'Door half-width',
    histograms: 'Speeds |VX| + |VY| in each chamber, against the start',
    histogramStart: 'at the start',
    ledger: 'Entropy ledger',
    ledgerChange: 'ΔS/k of the gas since the start: {change}',
    ledgerBits: 'Least information the demon must have recorded: {bits} bits, each costing kT ln 2 to erase',
    ledgerNoFall: 'The entropy has not fallen: the demon owes no information yet',
    ledgerCaveat: 'Each chamber is taken as an ideal two-dimensional gas, S/k = N ln(A/N) + N ln(E/N) + const. The atoms never collide, so their speeds never settle into equilibrium: this is an estimate of the entropy of gases at the chambers\' energies, not the equilibrium entropy of this gas.',
    scoreboard: 'Scoreboard',
    scoreboardNote: 'Every run starts from the same atoms. Best first by the goal you chose: {goal}. The column marked ▼ is the one that ranks.',
    closedNote: 'Why the closed door still shows {atoms} atoms and a temperature difference of {temperature}: five atoms start exactly on the partition. They count as left, and the partition does not stop an atom that stands on it, so they go right in the first step whatever the door. The two halves also never start at exactly the same temperature. So even a demon that does nothing leaves small differences.',
    rank: '#',
    who: 'Who played',
    atomDifference: 'Atoms right − left',
    temperatureDifference: 'Temperature difference × 1000',
    entropyChange: 'ΔS/k',
    thisRun: 'this run',
    reportHeading: 'What the library\'s two message boxes said',
    reportDone: '“{text}”: that is all, the run is over.',
    reportResult: '“Результат”, the result: the atom difference is {atoms} (right minus left) and the temperature difference is {temperature}, the gap between the two halves\' mean speeds times 1000.',
    downloads: 'Downloads',
    downloadCsv: 'Table (CSV)',
    downloadRecord: 'Doors of every turn',
    downloadJson: 'Summary (JSON)',
    loading: 'Loading the chamber…',
    noModule: 'This browser cannot run the chamber: the page needs WebAssembly, which it lacks or has switched off. Open the page in an up-to-date Chrome, Edge, Firefox or Safari.',
    badPolicy: 'That demon cannot be used: “{policy}”: {why}',
    badScript: 'That file cannot be used: {error}',
    badLinkPolicy: 'The link asks for policy=“{value}”, which cannot be used: {why}. Nothing has started: pick who plays.',
    badLinkPace: 'The link asks for pace=“{value}”, which cannot be used: {why}. The page plays at {pace} turns per second.',
    badLinkGoal: 'The link asks for goal=“{value}”, which is not a goal: use temperature, atoms or entropy. The scoreboard ranks by temperature difference.',
    whyUnknown: 'there is no demon called “{name}”; try temperature, pressure, closed, open, fixed:7, alternate:0,10 or random:42',
    whyPlanner: 'the planning demon plays only in the demon program, not on this page',
    whyNoArgument: '“{name}” takes nothing after it: write just {name}',
    whyNeedsArgument: '“{name}” needs something after a colon, like {example}',
    whyDoorNumber: '“{value}” is not a door half-width: a whole number from 0 to 255',
    whyDoorRange: '{value} is too wide: a door half-width is a whole number from 0 to 255',
    whyAlternate: 'alternate needs two door half-widths with a comma between them, like alternate:0,10',
    whySeed: 'the random demon\'s series is a whole number from 0 to 4294967295, not “{value}”',
    whyScriptTyped: 'a file of doors cannot be typed in: choose “Doors from a file…” under Who plays',
    typeSomething: 'Type a rule first, like fixed:7 or alternate:0,10.',
    paceNotNumber: 'it is not a number',
    paceTooSlow: 'the slowest pace is 1 turn per second',
    paceTooFast: 'the fastest pace is 1000 turns per second (or max)',
    scriptNote: 'Note: {warning}',
    scriptTooBig: '{name} is {size} bytes: far too big for a list of doors (a run has 1000 turns)',
    scriptBinary: '{name} is not text: a list of doors holds one whole number per line',
    finished: 'The run is over: see the scoreboard below.',
    noBlock: 'The library could not start another run: the page has no memory left. Reload it.',
    noFile: 'no file chosen',
  },
  ru: {
    title: 'Демон Максвелла',
    subtitle: '1000 атомов, одна дверца: отправьте быстрые направо',
    language: 'Язык',
    chamber: 'Камера: левая и правая половины, дверца в перегородке, атомы окрашены по скорости',
    hintHuman: 'Удерживайте пробел или нажмите и держите камеру, чтобы открыть дверцу',
    hintHumanTouch: 'Коснитесь камеры и держите палец, чтобы открыть дверцу',
    hintPaused: 'Пауза. Пробел сейчас только показывает дверцу: N делает с ней один ход, P продолжает',
    hintPausedTouch: 'Пауза. Касание сейчас только показывает дверцу: «Шаг» делает с ней один ход, «Пуск» продолжает',
    hintWatch: 'Нажмите «Пуск», чтобы смотреть: {player}',
    watching: 'Играет: {player}',
    player: 'Кто играет',
    human: 'Вы: держите дверцу сами',
    you: 'вы',
    script: 'Дверца из файла…',
    scriptFile: 'Файл: по одной дверце на каждый ход',
    policyText: 'Своё правило, как для программы demon',
    use: 'Выбрать',
    doorWidth: 'Полуширина дверцы',
    pace: 'Темп (ходов в секунду)',
    paceMax: 'как можно быстрее',
    goal: 'Цель для таблицы результатов',
    goalTemperature: 'быстрые направо (разность температур)',
    goalAtoms: 'больше атомов справа (разность атомов)',
    goalEntropy: 'больше всего порядка (падение энтропии)',
    play: 'Пуск',
    pause: 'Пауза',
    step: 'Шаг',
    restart: 'Заново',
    keys: 'Клавиши: держите пробел, чтобы открыть дверцу · вверх и вниз меняют её ширину · P пуск или пауза · N один ход · R заново',
    call: 'Ход {call} из 1000',
    door: 'дверца {door}',
    doorShut: 'дверца закрыта',
    left: 'Слева',
    right: 'Справа',
    atoms: 'атомов',
    temperature: 'температура',
    legendTitle: 'Цвет атома: скорость |VX| + |VY|, в единицах камеры за шаг',
    slow: 'медленно',
    fast: 'быстро',
    counts: 'Атомы в каждой половине',
    temperatures: 'Температура (среднее |VX| + |VY|)',
    entropy: 'Изменение энтропии газа, ΔS/k',
    doorPlot: 'Полуширина дверцы',
    histograms: 'Скорости |VX| + |VY| в каждой половине в сравнении с началом',
    histogramStart: 'в начале',
    ledger: 'Баланс энтропии',
    ledgerChange: 'ΔS/k газа с начала прогона: {change}',
    ledgerBits: 'Наименьшая информация, которую демон должен был записать: {bits} бит, стирание каждого стоит kT ln 2',
    ledgerNoFall: 'Энтропия не уменьшилась: демон пока не должен информации',
    ledgerCaveat: 'Каждая половина считается идеальным двумерным газом, S/k = N ln(A/N) + N ln(E/N) + const. Атомы никогда не сталкиваются, поэтому их скорости не приходят к равновесию: это оценка энтропии газов с энергиями половин, а не равновесная энтропия этого газа.',
    scoreboard: 'Таблица результатов',
    scoreboardNote: 'Каждый прогон начинается с тех же атомов. Лучший первым по выбранной цели: {goal}. Столбец со знаком ▼ задаёт порядок.',
    closedNote: 'Почему у закрытой дверцы всё же {atoms} атомов и разность температур {temperature}: пять атомов стоят в начале ровно на перегородке. Они считаются левыми, а перегородка не останавливает атом, стоящий на ней, поэтому на первом шаге они уходят вправо при любой дверце. К тому же половины никогда не начинают с точно одинаковой температурой. Так что даже демон, который ничего не делает, оставляет небольшие разности.',
    rank: '№',
    who: 'Кто играл',
    atomDifference: 'Атомы справа − слева',
    temperatureDifference: 'Разность температур × 1000',
    entropyChange: 'ΔS/k',
    thisRun: 'этот прогон',
    reportHeading: 'Что сказали два окна библиотеки',
    reportDone: '«{text}»: прогон окончен.',
    reportResult: '«Результат»: разность атомов {atoms} (справа минус слева), разность температур {temperature}, то есть разность средних скоростей половин, умноженная на 1000.',
    downloads: 'Скачать',
    downloadCsv: 'Таблица (CSV)',
    downloadRecord: 'Дверца на каждом ходу',
    downloadJson: 'Итоги (JSON)',
    loading: 'Загрузка камеры…',
    noModule: 'Этот браузер не может запустить камеру: странице нужен WebAssembly, а в нём его нет или он отключён. Откройте страницу в свежей версии Chrome, Edge, Firefox или Safari.',
    badPolicy: 'Этого демона нельзя использовать: «{policy}»: {why}',
    badScript: 'Этот файл нельзя использовать: {error}',
    badLinkPolicy: 'Ссылка просит policy=«{value}», а это нельзя использовать: {why}. Ничего не запущено: выберите, кто играет.',
    badLinkPace: 'Ссылка просит pace=«{value}», а это нельзя использовать: {why}. Страница играет со скоростью {pace} ходов в секунду.',
    badLinkGoal: 'Ссылка просит goal=«{value}», но такой цели нет: есть temperature, atoms и entropy. Таблица упорядочена по разности температур.',
    whyUnknown: 'демона «{name}» нет; попробуйте temperature, pressure, closed, open, fixed:7, alternate:0,10 или random:42',
    whyPlanner: 'планирующий демон играет только в программе demon, не на этой странице',
    whyNoArgument: 'после «{name}» ничего не пишут: просто {name}',
    whyNeedsArgument: 'после «{name}» нужно двоеточие и значение, например {example}',
    whyDoorNumber: '«{value}» не полуширина дверцы: нужно целое число от 0 до 255',
    whyDoorRange: '{value} вне диапазона: полуширина дверцы 0..255, целое число от 0 до 255',
    whyAlternate: 'alternate нужны две полуширины дверцы через запятую, например alternate:0,10',
    whySeed: 'серия случайного демона: целое число от 0 до 4294967295, а не «{value}»',
    whyScriptTyped: 'файл дверец нельзя набрать здесь: выберите «Дверца из файла…» в списке «Кто играет»',
    typeSomething: 'Сначала напишите правило, например fixed:7 или alternate:0,10.',
    paceNotNumber: 'это не число',
    paceTooSlow: 'самый медленный темп: 1 ход в секунду',
    paceTooFast: 'самый быстрый темп: 1000 ходов в секунду (или max)',
    scriptNote: 'Внимание: {warning}',
    scriptTooBig: '{name}: {size} байт, слишком много для списка дверец (в прогоне 1000 ходов)',
    scriptBinary: '{name} не текст: в списке дверец по одному целому числу в строке',
    finished: 'Прогон окончен: результаты ниже.',
    noBlock: 'Библиотека не может начать новый прогон: у страницы кончилась память. Перезагрузите её.',
    noFile: 'файл не выбран',
  },
};

/** Names of the players for people, per language; {n}, {a}, {b} and {name} from the written form. */
const PlayerNames = {
  en: { temperature: 'temperature demon', pressure: 'pressure demon', closed: 'closed door', open: 'open door',
    fixed: 'door always open {n} wide', alternate: 'door {a} and {b} wide in turn', random: 'door at random (series {n})',
    script: 'doors from the file {name}' },
  ru: { temperature: 'демон температуры', pressure: 'демон давления', closed: 'закрытая дверца', open: 'открытая дверца',
    fixed: 'дверца всегда открыта на {n}', alternate: 'дверца по очереди: {a} и {b}', random: 'дверца наугад (серия {n})',
    script: 'дверцы из файла {name}' },
};

/** The page's language: the URL's lang= when it is one we have, else the browser's first we have, else English. */
export function chooseLanguage(requested, browserLanguages = []) {
  const primary = (tag) => String(tag ?? '').toLowerCase().split(/[-_]/)[0];
  if (Languages.includes(primary(requested))) return primary(requested);
  for (const tag of browserLanguages) if (Languages.includes(primary(tag))) return primary(tag);
  return 'en';
}

/** The text of key in language, with {name} filled from values. */
export function text(language, key, values = {}) {
  const template = Texts[language]?.[key] ?? Texts.en[key];
  if (template === undefined) throw new Error(`no text ${key}`);
  return template.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

/** A player's name for people: the demon's own name where it has one, else its written form. */
export function playerName(language, player) {
  if (player === 'human') return text(language, 'you');
  const names = PlayerNames[language] ?? PlayerNames.en;
  if (names[player] && !player.includes(':') && !['fixed', 'alternate', 'random', 'script'].includes(player))
    return names[player];
  const [, kind, argument] = /^(\w+):(.*)$/s.exec(player) ?? [];
  const numbers = /^\d+$/.test(argument ?? '') ? [argument] : (/^(\d+),(\d+)$/.exec(argument ?? '') ?? []).slice(1);
  const fill = (template, values) => template.replace(/\{(\w+)\}/g, (whole, name) => values[name] ?? whole);
  if ((kind === 'fixed' || kind === 'random') && numbers.length === 1) return fill(names[kind], { n: numbers[0] });
  if (kind === 'alternate' && numbers.length === 2) return fill(names[kind], { a: numbers[0], b: numbers[1] });
  if (kind === 'script' && argument !== '') return fill(names[kind], { name: argument });
  return player;
}

/** Every key, so a test can prove both languages complete. */
export const textKeys = (language) => Object.keys(Texts[language]);

/** A number for people in language: its own separator, at most digits after it. */
export function numberText(language, value, digits = 2) {
  return new Intl.NumberFormat(language === 'ru' ? 'ru-RU' : 'en-GB', {
    maximumFractionDigits: digits,
    minimumFractionDigits: 0,
  }).format(value);
}

/**
 * Puts language's texts into document: data-i18n sets an element's text,
 * data-i18n-label its aria-label, and the html element's lang follows.
 */
export function applyTexts(document, language) {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-i18n]'))
    element.textContent = text(language, element.dataset.i18n);
  for (const element of document.querySelectorAll('[data-i18n-label]'))
    element.setAttribute('aria-label', text(language, element.dataset.i18nLabel));
  document.title = text(language, 'title');
}
