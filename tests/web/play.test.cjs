// The web build in headless Chromium, played by touch as a person on a phone would: the
// consent dialog as drawn, a touch on Yes, the way through the menus to level 1 of mode 1, and
// a reload that keeps the consent and the coins. The page runs from a server of the runner's
// (tests/web/run): BV_WEB_URL is cross-origin isolated (threads), BV_WEB_PLAIN_URL is not.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { readPng } = require('./png.cjs');

const puppeteer = require(path.join(process.env.BV_WEB_MODULES, 'puppeteer-core'));
const shots = process.env.BV_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'bv-web-shots-'));
fs.mkdirSync(shots, { recursive: true });
// Software WebGL runs the game well below its frame rate: game seconds take longer here.
const slow = Number(process.env.BV_WEB_SLOWDOWN || 6);

let browser;
let profile;

before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bv-web-profile-'));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist'],
  });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

// A landscape phone (touch only) or a desktop browser (mouse), the page's size in CSS pixels.
// Everything the page writes to its console lands in <shots>/<name>.log, for a failure's story.
async function openPage(url, name, { pixelRatio = 1, phone = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 540, deviceScaleFactor: pixelRatio, isMobile: phone,
                           hasTouch: phone, isLandscape: true });
  const problems = [];
  const lines = [];
  const log = fs.createWriteStream(path.join(shots, `${name}.log`));
  page.on('console', (message) => {
    log.write(`${message.type()}: ${message.text()}\n`);
    lines.push(message.text());
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => {
    log.write(`page error: ${error}\n`);
    problems.push(String(error));
  });
  await page.goto(url, { waitUntil: 'load' });
  return { page, problems, lines };
}

const ask = (page, fn, arg) =>
  page.evaluate((f, a) => {
    if (!window.Module || !Module.calledRun) return {};
    return JSON.parse(Module.ccall(f, 'string', ['string'], [a]));
  }, fn, arg);
const find = (page, objectPath) => ask(page, 'bv_page_find', objectPath);
const sceneOf = async (page) => (await ask(page, 'bv_page_scene', '')).scene;
const setting = async (page, key) => (await ask(page, 'bv_page_setting', key)).value;

async function waitUntil(what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The figures docs/web.md reports, written to <shots>/measured.json.
const measured = {};
function record(what, value) {
  measured[what] = value;
  fs.writeFileSync(path.join(shots, 'measured.json'), `${JSON.stringify(measured, null, 2)}\n`);
}

async function framesPerSecond(page, seconds) {
  const frames = async () => (await ask(page, 'bv_page_scene', '')).frames;
  const start = await frames();
  const begun = Date.now();
  await pause(seconds);
  return Math.round(((await frames()) - start) / ((Date.now() - begun) / 1000) * 10) / 10;
}

const pause = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));

async function waitActive(page, objectPath, seconds = 10 * slow) {
  return waitUntil(objectPath, async () => {
    const found = await find(page, objectPath);
    return found.active && found.x !== undefined ? found : null;
  }, seconds);
}

// A finger on the object's centre, as the screen shows it now.
async function touch(page, objectPath) {
  const at = await waitActive(page, objectPath);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

async function touchUntil(page, objectPath, done, what) {
  await touch(page, objectPath);
  await waitUntil(what, done, 5 * slow);
}

async function screenshot(page, name) {
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  return readPng(fs.readFileSync(file));
}

const near = (pixel, colour, tolerance) => pixel.every((c, i) => Math.abs(c - colour[i]) <= tolerance);
// The colours the start-up scene gives the dialog and its Yes button, as 8-bit values.
const dialogColour = [0.114, 0.165, 0.239].map((c) => Math.round(c * 255));
const yesColour = [0.086, 0.451, 0.247].map((c) => Math.round(c * 255));

function countInBox(picture, centre, half, matches) {
  let count = 0;
  for (let y = Math.max(0, centre.y - half.y); y < Math.min(picture.height, centre.y + half.y); y++) {
    for (let x = Math.max(0, centre.x - half.x); x < Math.min(picture.width, centre.x + half.x); x++) {
      if (matches(picture.rgbAt(x, y))) count++;
    }
  }
  return count;
}

test('by touch from the consent dialog to level 1 of mode 1, and a reload keeps the progress', async () => {
  const { page, problems } = await openPage(process.env.BV_WEB_URL, 'threads');
  assert.equal(await page.evaluate(() => Module.threads), true, 'the isolated page runs with threads');

  // The first frame within the budget (docs/web.md): page load, download and start included.
  await waitUntil('the first frame', () => page.evaluate(() => Module.firstFrameMs !== undefined), 30 * slow);
  const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
  record('first frame (ms)', Math.round(firstFrameMs));
  assert.ok(firstFrameMs <= 5000, `first frame after ${firstFrameMs} ms`);

  // The dialog as drawn: its panel, the green Yes button and white letters on it.
  const yes = await waitActive(page, 'Canvas/ConsentHandler/Dialog/Yes', 30 * slow);
  await pause(1);
  const dialog = await screenshot(page, 'consent.png');
  const all = { x: dialog.width, y: dialog.height };
  const middle = { x: dialog.width / 2, y: dialog.height / 2 };
  assert.ok(countInBox(dialog, middle, all, (p) => near(p, dialogColour, 6)) > 20000, 'the dialog panel is drawn');
  const box = { x: 40, y: 12 };
  assert.ok(countInBox(dialog, yes, box, (p) => near(p, yesColour, 8)) > 300, 'the Yes button is drawn');
  assert.ok(countInBox(dialog, yes, box, (p) => p.every((c) => c > 200)) > 20, 'Yes has its label');

  // The privacy policy opens in a new tab of the browser, the game's page stays.
  const policyTab = browser.waitForTarget((target) => target.url().startsWith('https://brumvale.example.com/privacy'),
                                          { timeout: 10000 * slow });
  await touch(page, 'Canvas/ConsentHandler/Dialog/PrivacyPolicy');
  const policyPage = await (await policyTab).page();
  if (policyPage) await policyPage.close();
  assert.equal(await sceneOf(page), 0);
  // Sound plays through Web Audio by now (a phone's browser holds it until the first touch;
  // this headless one does not hold it back).
  await waitUntil('the sound to start', () => page.evaluate(
    () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'), 5 * slow);

  // A touch on Yes: the choice is stored and the menus load after the loading screen.
  await page.touchscreen.tap(yes.x, yes.y);
  await waitUntil('the consent to be stored', async () => (await setting(page, 'IsConsentAccept')) === 1, 5 * slow);
  await waitUntil('the menus', async () => (await sceneOf(page)) === 1, 15 * slow);

  // The daily reward is offered on the first start: claimed, it gives 100 coins.
  await waitActive(page, 'Canvas/DailyReward/Dialog', 5 * slow);
  await pause(0.5);
  await touch(page, 'Canvas/DailyReward/Dialog/Claim');
  await pause(0.3);
  await touch(page, 'Canvas/DailyReward/Dialog/Claim');
  await waitUntil('the coins of the reward', async () => (await setting(page, 'Coins')) === 100, 5 * slow);
  await waitUntil('the reward dialog to close',
                  async () => !(await find(page, 'Canvas/DailyReward/Dialog')).active, 5 * slow);

  // Play, the in-house interstitial (closed), mode 1, level 1, the gun, and the level loads.
  await touchUntil(page, 'Canvas/MainMenu/Play',
                   async () => (await find(page, 'Canvas/Selection/Modes')).active, 'the mode choice');
  // The in-house interstitial is shown only when its picture arrived (no picture, no ad).
  await pause(1);
  const inHouse = await find(page, 'Canvas/CpInterstitial/Ad');
  if (inHouse && inHouse.active) {
    await touchUntil(page, 'Canvas/CpInterstitial/Ad/Close',
                     async () => !(await find(page, 'Canvas/CpInterstitial/Ad')).active, 'the ad to close');
  }
  await touch(page, 'Canvas/Selection/Modes/Mode1');
  await touchUntil(page, 'Canvas/Selection/Modes/Next',
                   async () => (await find(page, 'Canvas/Selection/Levels')).active, 'the level choice');
  await touch(page, 'Canvas/Selection/Levels/List/Level1');
  await touchUntil(page, 'Canvas/Selection/Levels/Play',
                   async () => (await find(page, 'Canvas/GunSelection')).active, 'the gun choice');
  await touch(page, 'Canvas/GunSelection/Select');
  await waitUntil('level 1', async () => (await sceneOf(page)) === 2, 20 * slow);
  await waitUntil('the level\'s objects', async () => (await find(page, 'Levels/Mode1/Level1')).active, 10 * slow);
  // The interstitial shown on the way covers the screen for a few seconds, then the city.
  const drawn = (picture) => countInBox(picture, { x: picture.width / 2, y: picture.height / 2 },
                                        { x: picture.width / 2, y: picture.height / 2 },
                                        (p) => p.some((c) => c > 40)) > picture.width * picture.height * 0.5;
  await waitUntil('the level on the screen', async () => drawn(await screenshot(page, 'level1.png')), 10 * slow);
  record('frames per second in mode 1 level 1', await framesPerSecond(page, 5));

  // What was stored reaches the browser's storage; a reload starts from it.
  await waitUntil('the storage write', () => page.evaluate(() => Module.storageWrites > 0), 10);
  await pause(1);
  await page.reload({ waitUntil: 'load' });
  await waitUntil('the menus after the reload', async () => (await sceneOf(page)) === 1, 15 * slow);
  assert.equal(await setting(page, 'IsConsentAccept'), 1, 'the consent is kept');
  assert.equal(await setting(page, 'Coins'), 100, 'the coins are kept');
  await screenshot(page, 'after_reload.png');

  assert.deepEqual(problems, [], 'no errors in the console');
  await page.close();
});

test('a desktop browser without cross-origin isolation plays the single-threaded copy with the mouse', async () => {
  const { page, problems, lines } = await openPage(process.env.BV_WEB_PLAIN_URL, 'no_threads',
                                            { pixelRatio: 2, phone: false });
  assert.equal(await page.evaluate(() => Module.threads), false);
  const yes = await waitActive(page, 'Canvas/ConsentHandler/Dialog/Yes', 30 * slow);
  // A screen with two device pixels to the CSS pixel is drawn at its full resolution.
  assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1920, 1080]);
  await screenshot(page, 'consent_no_threads.png');
  // A click; background jobs (the services' checks and fetches) run between frames and the
  // start goes on.
  await page.mouse.click(yes.x, yes.y);
  await waitUntil('the menus', async () => (await sceneOf(page)) === 1, 15 * slow);
  assert.ok(lines.includes('RemoteConfig::Fetch completed successfully!'), 'the remote values job ran');

  // A phone held upright is asked to turn sideways.
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await waitUntil('the turn notice', () => page.evaluate(
    () => getComputedStyle(document.getElementById('rotate')).display === 'flex'), 5);
  await screenshot(page, 'portrait.png');

  assert.deepEqual(problems, [], 'no errors in the console');
  await page.close();
});
