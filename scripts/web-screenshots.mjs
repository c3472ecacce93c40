#!/usr/bin/env node
// Takes the README's screenshots of the web page (build/web/site) with headless Chromium:
//   node scripts/web-screenshots.mjs [FOLDER]   (default docs/images)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const { chromium } = await import(path.join(repository, "web/node_modules/playwright-core/index.mjs"));
const site = `file://${path.join(repository, "build/web/site/index.html")}`;
const folder = path.resolve(process.argv[2] ?? path.join(repository, "docs/images"));
fs.mkdirSync(folder, { recursive: true });

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "web-screenshots-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: "/usr/bin/chromium",
  headless: true,
  viewport: { width: 1280, height: 720 },
  args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(site);
  await page.waitForSelector("body[data-ready]");

  // The source beside its listing, the cursor on a statement chosen from the listing.
  await page.locator("#listing div", { hasText: "wormy.trn(42).." }).click();
  await page.screenshot({ path: path.join(folder, "web-listing.png") });

  // A typo: the warning under the editor and in the gutter.
  await page.locator(".cm-line").nth(42).click({ position: { x: 1, y: 5 } });
  for (let i = 0; i < 10; ++i) await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("X");
  await page.waitForSelector("#diagnostics li");
  await page.screenshot({ path: path.join(folder, "web-diagnostic.png") });

  // The Super Chip example with its include file, and its symbols with their references.
  await page.selectOption("#examples", "stars");
  await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("stars.trn"));
  await page.locator("#pane-tabs button", { hasText: "Symbols" }).click();
  await page.screenshot({ path: path.join(folder, "web-symbols.png") });

  // wormy running on a fresh page, paused after two turns: the screen, the registers and the
  // statement at PC.
  await page.evaluate(() => window.localStorage.clear());
  await page.reload();
  await page.waitForSelector("body[data-ready]");
  await page.fill("#run-seed", "1");
  await page.click("#run-start");
  await page.click("#run-pause");
  await page.click("#run-reset");
  for (const [frames, key] of [[40, "2"], [40, "q"]]) {
    await page.evaluate((count) => window.tarnelRunFrames(count), frames);
    await page.keyboard.down(key);
    await page.evaluate(() => window.tarnelRunFrames(10));
    await page.keyboard.up(key);
  }
  await page.evaluate(() => window.tarnelRunFrames(90));
  await page.screenshot({ path: path.join(folder, "web-run.png") });
} finally {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
