// The page in every language it speaks: after a whole run (the scoreboard
// and the report's words shown) and a refused policy, every word it shows
// is a word of that language's texts; none comes from another language,
// the library's report aside.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { pathToFileURL } from 'node:url';

import Catalogs from 'kordun-catalogs';
import { Languages, text } from '../../web/i18n.mjs';
import { loadKordun } from '../../web/kordun.mjs';
import { launch, open, waitForScoreboard } from './browser.mjs';
import { modulePath } from './paths.mjs';

// The library's own Russian words, which the page quotes in every language.
const LibraryWords = new Set(['все', 'результат', 'разность', 'атомов', 'температур']);

const wordsOf = (text) => (String(text).toLowerCase().match(/\p{L}+/gu) ?? []);

// Every word of a language's texts: its translations, or for English the msgids.
function vocabulary(language) {
  const words = new Set();
  for (const [english, translation] of Object.entries(Catalogs.ru.messages)) {
    if (language === 'en') for (const word of wordsOf(english)) words.add(word);
  }
  if (language !== 'en') {
    for (const translation of Object.values(Catalogs[language].messages))
      for (const form of [translation].flat()) for (const word of wordsOf(form)) words.add(word);
  }
  return words;
}

let browser;
before(async () => { browser = await launch('en-US'); });
after(async () => { await browser?.close(); });

test('every language the page speaks', () => assert.deepEqual(Languages, ['en', ...Object.keys(Catalogs).sort()]));

for (const language of Languages) {
  test(`the page in ${language} shows only ${language} words`, async () => {
    const own = vocabulary(language);
    const foreign = new Set();
    for (const other of Languages) if (other !== language) for (const word of vocabulary(other)) foreign.add(word);
    for (const word of own) foreign.delete(word);

    const { page, seen } = await open(browser, `?policy=temperature&pace=max&lang=${language}`);
    await waitForScoreboard(page);
    await page.type('#policy-text', 'fixed:300');
    await page.keyboard.press('Enter');
    const shown = await page.evaluate(() => document.body.innerText + '\n' + document.title + '\n' +
      [...document.querySelectorAll('[aria-label]')].map((element) => element.getAttribute('aria-label')).join('\n') +
      [...document.querySelectorAll('option')].map((option) => option.textContent).join('\n'));
    assert.equal(await page.evaluate(() => document.documentElement.lang), language);
    const strays = [...new Set(wordsOf(shown))].filter((word) => foreign.has(word) && !LibraryWords.has(word));
    // The language menu names each language in itself.
    const names = new Set(Languages.flatMap((each) => wordsOf(Catalogs[each === 'en' ? 'ru' : each].messages.English ?? '')));
    assert.deepEqual(strays.filter((word) => !names.has(word) && word !== 'english'), [], shown);
    // No English text shown as it is where the language has its own words for it.
    if (language !== 'en') {
      for (const [english, translation] of Object.entries(Catalogs[language].messages)) {
        const plain = english.replace(/\{\w+\}.*$/s, '').trim();
        if (wordsOf(plain).length >= 2 && [translation].flat()[0] !== english)
          assert.ok(!shown.includes(plain), `"${plain}" shown in ${language}`);
      }
    }
    assert.match(await page.$eval('#error', (element) => element.textContent), /300/);
    assert.deepEqual(seen.errors, []);
    await page.close();
  });
}

// The menu of who plays is the registry's: the person, every policy with a
// ready form in the registry's order, then a file of doors; each policy by
// its name for people in the page's language, as the module names it.
const kordun = await loadKordun((await import(pathToFileURL(modulePath()).href)).default);
for (const language of Languages) {
  test(`the menu of who plays in ${language} lists every policy of the registry`, async () => {
    const { page, seen } = await open(browser, `?lang=${language}`);
    const options = await page.$$eval('#player option', (all) => all.map((option) => [option.value, option.textContent]));
    kordun.policyLanguage = language;
    const ready = kordun.policyKinds.map((kind) => kind.example).filter(Boolean);
    assert.ok(ready.length >= 7, ready.join(' '));
    assert.deepEqual(options.map(([value]) => value), ['human', ...ready, 'script']);
    assert.deepEqual(options.slice(1, -1).map(([, name]) => name), ready.map((each) => kordun.personName(each)));
    for (const [value, name] of options.slice(1, -1)) assert.notEqual(name, value, `${language}: ${value}`);
    assert.equal(options[0][1], text(language, 'human'));
    assert.deepEqual(seen.errors, []);
    await page.close();
  });
}
