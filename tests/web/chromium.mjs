// Debian's chromium, headless, as the browser tests start it: nothing in
// the background may reach for the network, and the sandbox is left off
// only as root, where it cannot start.
import puppeteer from 'puppeteer-core';

export const chromium = process.env.KORDUN_CHROMIUM || '/usr/bin/chromium';

const quietFlags = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-default-apps', '--disable-domain-reliability', '--no-first-run', '--no-default-browser-check',
  '--disable-breakpad', '--metrics-recording-only', '--disable-features=Translate,MediaRouter,OptimizationHints'];

/** A browser whose language is language (a BCP 47 tag such as en-US). */
export async function launch(language) {
  const args = [...quietFlags, `--accept-lang=${language}`, `--lang=${language}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}
