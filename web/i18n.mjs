// Every text the page shows, in English and Russian. The library's own
// report is not here: it is the library's Russian text, shown as it gives it.

export const Languages = ['en', 'ru'];

const Texts = {
  en: {
    title: "Maxwell's demon",
    subtitle: '1000 atoms, one door: sort the fast ones to the right',
    language: 'Language',
    chamber: 'The chamber: left and right halves, the door in the partition, atoms coloured by speed',
    hintHuman: 'Hold Space or touch the chamber to open the door',
    hintWatch: 'Press Play to watch {player}',
    player: 'Demon',
    human: 'You (hold Space or touch)',
    you: 'you',
    script: 'Door record from a file…',
    scriptFile: 'Door record file',
    policyText: 'Any policy, as demon run takes it',
    use: 'Use',
    doorWidth: 'Door half-width',
    pace: 'Pace (calls per second)',
    paceMax: 'as fast as possible',
    play: 'Play',
    pause: 'Pause',
    step: 'Step',
    restart: 'Restart',
    call: 'Call {call} of 1000',
    door: 'door {door}',
    doorShut: 'door shut',
    left: 'Left',
    right: 'Right',
    atoms: 'atoms',
    temperature: 'temperature',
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
    scoreboardNote: 'Best sorter first: the further the entropy fell, the more the demon sorted.',
    rank: '#',
    who: 'Demon',
    atomDifference: 'Atoms R − L',
    temperatureDifference: 'ΔT × 1000',
    entropyChange: 'ΔS/k',
    thisRun: 'this run',
    downloads: 'Downloads',
    downloadCsv: 'Table (CSV)',
    downloadRecord: 'Door record',
    downloadJson: 'Summary (JSON)',
    loading: 'Loading the chamber…',
    noModule: 'This browser cannot run the chamber: the page needs WebAssembly, which it lacks or has switched off. Open the page in an up-to-date Chrome, Edge, Firefox or Safari.',
    badPolicy: 'That demon cannot be used: {error}',
    badScript: 'That door record cannot be used: {error}',
    finished: 'The run is over.',
    noBlock: 'The library could not start another run: the page has no memory left. Reload it.',
    noFile: 'no file chosen',
  },
  ru: {
    title: 'Демон Максвелла',
    subtitle: '1000 атомов, одна дверца: отправьте быстрые направо',
    language: 'Язык',
    chamber: 'Камера: левая и правая половины, дверца в перегородке, атомы окрашены по скорости',
    hintHuman: 'Удерживайте пробел или коснитесь камеры, чтобы открыть дверцу',
    hintWatch: 'Нажмите «Пуск», чтобы смотреть: {player}',
    player: 'Демон',
    human: 'Вы (пробел или касание)',
    you: 'вы',
    script: 'Запись дверцы из файла…',
    scriptFile: 'Файл записи дверцы',
    policyText: 'Любая политика, как для demon run',
    use: 'Выбрать',
    doorWidth: 'Полуширина дверцы',
    pace: 'Темп (вызовов в секунду)',
    paceMax: 'как можно быстрее',
    play: 'Пуск',
    pause: 'Пауза',
    step: 'Шаг',
    restart: 'Заново',
    call: 'Вызов {call} из 1000',
    door: 'дверца {door}',
    doorShut: 'дверца закрыта',
    left: 'Слева',
    right: 'Справа',
    atoms: 'атомов',
    temperature: 'температура',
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
    scoreboardNote: 'Лучший сортировщик первым: чем сильнее упала энтропия, тем больше демон рассортировал.',
    rank: '№',
    who: 'Демон',
    atomDifference: 'Атомы П − Л',
    temperatureDifference: 'ΔT × 1000',
    entropyChange: 'ΔS/k',
    thisRun: 'этот прогон',
    downloads: 'Скачать',
    downloadCsv: 'Таблица (CSV)',
    downloadRecord: 'Запись дверцы',
    downloadJson: 'Итоги (JSON)',
    loading: 'Загрузка камеры…',
    noModule: 'Этот браузер не может запустить камеру: странице нужен WebAssembly, а в нём его нет или он отключён. Откройте страницу в свежей версии Chrome, Edge, Firefox или Safari.',
    badPolicy: 'Этого демона нельзя использовать: {error}',
    badScript: 'Эту запись дверцы нельзя использовать: {error}',
    finished: 'Прогон окончен.',
    noBlock: 'Библиотека не может начать новый прогон: у страницы кончилась память. Перезагрузите её.',
    noFile: 'файл не выбран',
  },
};

/** Names of the players, as the player menu lists them, per language. */
const PlayerNames = {
  en: { temperature: 'temperature demon', pressure: 'pressure demon', closed: 'closed door', open: 'open door' },
  ru: { temperature: 'демон температуры', pressure: 'демон давления', closed: 'закрытая дверца', open: 'открытая дверца' },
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
  return PlayerNames[language]?.[player] ?? player;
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
