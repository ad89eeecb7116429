// The browser the page tests drive: Debian's chromium, headless, through
// puppeteer-core, opening the one built file from file:// as a user would,
// with every dialog, console error and network request recorded.
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { launch } from './chromium.mjs';
import { pagePath, root } from './paths.mjs';

export const screenshots = process.env.KORDUN_SCREENSHOTS || path.join(root, 'build/web-test/screenshots');
export const pageUrl = (search = '') => pathToFileURL(pagePath()).href + search;

export { launch };

// A page that records its dialogs and every error it reports.
export async function open(browser, search, { locale = null, width = 1280, height = 800, scheme = 'light', touch = false } = {}) {
  const page = await browser.newPage();
  const seen = { dialogs: [], errors: [] };
  page.on('dialog', async (dialog) => {
    seen.dialogs.push({ type: dialog.type(), message: dialog.message() });
    await dialog.accept();
  });
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', (error) => seen.errors.push(error.message));
  page.on('requestfailed', (request) => seen.errors.push(`request failed: ${request.url()}`));
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) seen.errors.push(`network request: ${request.url()}`);
  });
  if (locale !== null) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setLocaleOverride', { locale });
  }
  // These tests play the run itself: the newcomer's card (lessons_page.test.mjs) is dismissed beforehand.
  await page.evaluateOnNewDocument(() => {
    // Not every document may keep anything (an about:blank before the page): only the page's own.
    try { localStorage.setItem('kordun.firstVisitDismissed', 'true'); } catch { /* not the page */ }
  });
  await page.setViewport(touch ? { width, height, deviceScaleFactor: 2, hasTouch: true, isMobile: true } : { width, height });
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  await page.goto(pageUrl(search), { waitUntil: 'load' });
  await page.waitForFunction(() => window.kordunPage?.state !== 'loading' && window.kordunPage?.state !== undefined);
  return { page, seen };
}

export const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Once the layout has settled (a redraw on a size change is allowed), the
// page draws nothing at all for a while.
export async function assertIdle(page, what) {
  await pause(300);
  const frames = await page.evaluate(() => window.kordunPage.frames);
  await pause(500);
  assert.equal(await page.evaluate(() => window.kordunPage.frames), frames, `${what} draws nothing`);
}

export const waitForScoreboard = (page) =>
  page.waitForFunction(() => Array.isArray(window.kordunPage.scoreboard), { timeout: 60000 });

