// The web page in headless Chromium: what it assembles, shows, offers and runs must be what tarnel,
// tarnel-dis and tarnel-run give on the command line for the same files and arguments.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = process.env.WEB_BUILD ?? path.join(repository, "build/web");
const site = path.join(webBuild, "site", "index.html");
if (!fs.existsSync(site)) {
  console.log(`no web build at ${webBuild} (cmake --preset web && cmake --build --preset web): skipped`);
  process.exit(77);
}
const { chromium } = await import(path.join(repository, "web/node_modules/playwright-core/index.mjs"));

const tarnel = process.env.TARNEL;
const tarnelDis = process.env.TARNEL_DIS;
const tarnelRun = process.env.TARNEL_RUN;
const examples = path.join(repository, "examples/tarnel");
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "web-page-"));
const wormySource = fs.readFileSync(path.join(examples, "wormy.trn"), "utf8");

// A command-line run in a folder of its own holding the given files; returns the folder.
function commandLine(program, files, args) {
  const folder = fs.mkdtempSync(path.join(scratch, "run-"));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), text);
  const run = spawnSync(program, args, { cwd: folder, encoding: "utf8" });
  return {
    folder,
    status: run.status,
    console: run.stderr,
    output: run.stdout,
    read: (name) => fs.readFileSync(path.join(folder, name)),
  };
}

let context;
let page;
let problems; // console errors and uncaught exceptions of the page

async function openPage({ fresh = true } = {}) {
  if (fresh) {
    await page.goto(`file://${site}`);
    await page.evaluate(() => window.localStorage.clear());
  }
  await page.goto(`file://${site}`);
  await page.waitForSelector("body[data-ready]", { timeout: 30000 });
}

const statusOf = () => page.locator("#status");
// The text being edited, as Save offers it (the editor draws only the lines in view).
const editorText = async () => (await downloadBytes("#save-file")).bytes.toString();

// A download button by its label, or any button by its selector.
async function downloadBytes(label) {
  const button = label.startsWith("#") ? page.locator(label) : page.locator("#downloads button", { hasText: label });
  const [download] = await Promise.all([page.waitForEvent("download"), button.click()]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

// Waits until the editor's cursor is on the line with this text (the editor draws it in a frame).
async function cursorOn(text) {
  const line = () => document.querySelector(".cm-activeLine")?.textContent;
  await page
    .waitForFunction((expected) => document.querySelector(".cm-activeLine")?.textContent === expected, text, {
      timeout: 5000,
    })
    .catch(async () => assert.equal(await page.evaluate(line), text));
}

// Waits for the assembly that follows an edit: the debounce, then a new assembly counted on the
// status (its text may read the same as before).
async function waitForAssembly(previous) {
  const changed = (old) => document.querySelector("#status").dataset.assemblies !== old;
  await page.waitForFunction(changed, previous, { timeout: 10000 });
}

async function replaceInLine(lineNumber, column, oldText, newText) {
  const before = await statusOf().getAttribute("data-assemblies");
  // A click at the line's left edge puts the cursor before its first character.
  await page.locator(".cm-line").nth(lineNumber - 1).click({ position: { x: 1, y: 5 } });
  for (let i = 0; i < column + oldText.length; ++i) await page.keyboard.press("ArrowRight");
  for (let i = 0; i < oldText.length; ++i) await page.keyboard.press("Backspace");
  await page.keyboard.type(newText);
  await waitForAssembly(before);
}

before(async () => {
  const profile = fs.mkdtempSync(path.join(scratch, "profile-"));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1400, height: 860 },
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  page = context.pages()[0] ?? (await context.newPage());
  problems = [];
  page.on("console", (message) => message.type() === "error" && problems.push(message.text()));
  page.on("pageerror", (error) => problems.push(error.message));
  // Nothing but the page's own files: any other request would be a load from a network.
  await context.route(/^(?!file:)/, (route) => {
    problems.push(`request to ${route.request().url()}`);
    return route.abort();
  });
});

after(async () => {
  await context?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

describe("the page", () => {
  test("opens on wormy, assembled without a warning, interactive within a second", async () => {
    await openPage();
    const ready = await page.evaluate(() => performance.getEntriesByName("tarnel-ready")[0].startTime);
    console.log(`interactive after ${ready.toFixed(0)} ms`);
    assert.ok(ready < 1000, `ready after ${ready} ms`);
    assert.equal(await editorText(), wormySource);
    assert.match(await statusOf().textContent(), /wormy\.trn: \d+ bytes, 0 warnings/);
    assert.equal(await page.locator("#diagnostics li").count(), 0);
    assert.deepEqual(problems, []);
  });

  test("offers each target form, the .ch8 and the listing as tarnel writes them", async () => {
    await openPage();
    // The console of the assembly the page made, with its command line.
    const args = ["--gnu-diagnostics", "wormy", "wormy.trn", "wormy.lst"];
    const shown = commandLine(tarnel, { "wormy.trn": wormySource }, args);
    assert.equal(await page.locator("#console").textContent(), `$ tarnel ${args.join(" ")}\n${shown.console}`);
    const cases = [
      { label: "HP48 object", name: "wormy", options: ["-D", "HPHEAD", "-U", "HPASC"] },
      { label: "ASCII transfer", name: "wormy.asc", options: ["-D", "HPHEAD", "-D", "HPASC"] },
      { label: "raw binary", name: "wormy.bin", options: ["-U", "HPHEAD", "-U", "HPASC"] },
      { label: "hex string", name: "wormy.hex", options: ["-U", "HPHEAD", "-D", "HPASC"] },
      { label: ".ch8", name: "wormy.ch8", options: ["-U", "HPHEAD", "-U", "HPASC"] },
    ];
    for (const { label, name, options } of cases) {
      const expected = commandLine(tarnel, { "wormy.trn": wormySource }, [...options, name, "wormy.trn"]);
      assert.equal(expected.status, 0, expected.console);
      const offered = await downloadBytes(label);
      assert.equal(offered.name, name, label);
      assert.deepEqual(offered.bytes, expected.read(name), label);
    }
    const listing = await downloadBytes("Listing");
    assert.equal(listing.name, "wormy.lst");
    assert.equal(listing.bytes.toString(), shown.read("wormy.lst").toString());
    assert.deepEqual(problems, []);
  });

  test("a form the source overrides with OPTION is refused, not offered under the wrong name", async () => {
    await openPage();
    await page.selectOption("#examples", "stars");
    await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("stars.trn"));
    assert.match(await statusOf().textContent(), /0 warnings/);
    let downloads = 0;
    page.on("download", () => ++downloads);
    await page.locator("#downloads button", { hasText: "raw binary" }).click();
    assert.match(await statusOf().textContent(), /selects its own target form with OPTION/);
    assert.equal(downloads, 0);
  });

  test("a diagnostic shows on its line and goes when the line is fixed", async () => {
    const cases = [
      // a warning while reading, one while assembling (its report inside the listing's
      // instructions), an error, which leaves no target, and a fatal error in an include file's name
      { line: 36, column: 8, text: "CLS", typo: "USED NOBODY", severity: "warning" },
      { line: 37, column: 20, text: "WIDTH/2", typo: "-WIDTH/2", severity: "warning" },
      { line: 36, column: 8, text: "CLS", typo: "CLX", severity: "error" },
      { line: 21, column: 16, text: "EQU", typo: "INCLUDE", severity: "error" },
    ];
    for (const { line, column, text, typo, severity } of cases) {
      await openPage();
      const lines = wormySource.split("\n");
      assert.equal(lines[line - 1].substr(column, text.length), text);
      lines[line - 1] = lines[line - 1].slice(0, column) + typo + lines[line - 1].slice(column + text.length);
      const expected = commandLine(tarnel, { "wormy.trn": lines.join("\n") }, ["--gnu-diagnostics", "wormy"]);
      const expectedDiagnostics = expected.console.split("\n").filter((l) => / (warning|error): /.test(l));
      assert.ok(expectedDiagnostics.some((l) => l.startsWith(`wormy.trn:${line}: ${severity}: `)), expected.console);

      await replaceInLine(line, column, text, typo);
      const shown = await page.locator("#diagnostics li").allTextContents();
      assert.deepEqual(shown, expectedDiagnostics.map((l) => l.replace(/ (warning|error): /, " ")));
      const marked = await page.locator(`.cm-lint-marker-${severity}`).count();
      assert.ok(marked > 0, "a mark in the gutter");
      assert.equal(await page.locator("#downloads button").first().isDisabled(), severity === "error");

      // The diagnostic leads to its line.
      await page.locator("#diagnostics li").first().click();
      await cursorOn(lines[line - 1]);
      if (severity === "warning") {
        // The listing's statements still lead to their lines past the report.
        await page.locator("#listing div", { hasText: "wormy.trn(42).." }).click();
        await cursorOn(lines[41]);
      }

      await replaceInLine(line, column, typo, text);
      assert.equal(await page.locator("#diagnostics li").count(), 0);
      assert.equal(await page.locator(".cm-lint-marker").count(), 0);
    }
    assert.deepEqual(problems, []);
  });

  test("a reload keeps the text, and the listing and symbols lead to the source", async () => {
    await openPage();
    assert.equal(wormySource.split("\n")[36].substr(20, 7), "WIDTH/2");
    await replaceInLine(37, 20, "WIDTH/2", "WIDTH/4");
    const edited = await editorText();
    await openPage({ fresh: false });
    assert.equal(await editorText(), edited);
    await page.locator(".cm-content").click();
    const [saved] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Control+s")]);
    assert.equal(saved.suggestedFilename(), "wormy.trn");
    assert.equal(fs.readFileSync(await saved.path(), "utf8"), edited);

    await page.locator("#listing div", { hasText: "wormy.trn(42).. 20C: A2B8" }).click();
    await cursorOn(wormySource.split("\n")[41]);
    await page.locator("#pane-tabs button", { hasText: "Symbols" }).click();
    const body = page.locator("#symbols tr", { hasText: "BODY" });
    assert.equal(await body.locator("td").nth(0).textContent(), "2B8");
    await body.locator("a", { hasText: "wormy.trn(89)" }).click();
    await cursorOn(wormySource.split("\n")[88]);
  });

  test("a text the browser's storage refuses stays in the page, with a warning, until it is stored", async () => {
    const ordinaryPage = page;
    page = await context.newPage();
    try {
      // A storage that holds no text longer than wormy's, as a full one would refuse it.
      await page.addInitScript((limit) => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (String(value).length > limit) throw new DOMException("full", "QuotaExceededError");
          return setItem.call(this, key, value);
        };
      }, wormySource.length);
      await openPage();
      await replaceInLine(36, 0, "START", "START       ");
      assert.match(
        await statusOf().textContent(),
        /wormy\.trn: \d+ bytes, 0 warnings .*; the browser's storage refused the text \(QuotaExceededError\)/,
      );
      const kept = await editorText();
      assert.equal(kept, wormySource.replace("START   CLS", "START          CLS"));
      // Once the text fits again it is stored, and the warning goes.
      await replaceInLine(36, 0, "START       ", "START");
      assert.doesNotMatch(await statusOf().textContent(), /refused/);
      await openPage({ fresh: false });
      assert.equal(await editorText(), wormySource);
    } finally {
      await page.close();
      page = ordinaryPage;
    }
  });

  test("a program opened from disk comes into the editor as tarnel-dis writes it", async () => {
    const target = commandLine(tarnel, { "wormy.trn": wormySource }, ["wormy"]);
    const raw = commandLine(tarnel, { "wormy.trn": wormySource }, ["-U", "HPHEAD", "wormy.ch8", "wormy.trn"]);
    const cases = [
      { name: "wormy.ch8", bytes: raw.read("wormy.ch8") },
      { name: "wormy", bytes: target.read("wormy") },
    ];
    for (const { name, bytes } of cases) {
      await openPage();
      const expected = commandLine(tarnelDis, { [name]: bytes }, [name, "wormy-2.trn"]);
      assert.equal(expected.status, 0, expected.console);
      await page.setInputFiles("#open-program", { name, mimeType: "application/octet-stream", buffer: bytes });
      await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("wormy-2.trn"));
      assert.equal(await editorText(), expected.read("wormy-2.trn").toString());
      // The user's own wormy.trn is still there beside it.
      const tabs = await page.locator("#file-tabs button").evaluateAll((all) => all.map((tab) => tab.dataset.file));
      assert.deepEqual(tabs, ["wormy.trn", "wormy-2.trn"]);
      assert.match(await statusOf().textContent(), /0 warnings/);
    }

    await openPage();
    const damaged = Buffer.from("HPHP48-C\x01");
    const expected = commandLine(tarnelDis, { "bad.ch8": damaged }, ["bad.ch8", "bad.trn"]);
    assert.equal(expected.status, 1);
    await page.setInputFiles("#open-program", {
      name: "bad.ch8",
      mimeType: "application/octet-stream",
      buffer: damaged,
    });
    await page.waitForFunction(() => document.querySelector("#status").classList.contains("failed"));
    assert.equal(await statusOf().textContent(), `tarnel-dis could not read bad.ch8: ${expected.console.trim()}`);
    assert.equal(await page.locator("#file-tabs button").count(), 1);
  });
});

describe("running", () => {
  // The keypad's keys as the keyboard plays them (the window's map).
  const keyboardKey = { 0x1: "1", 0x2: "2", 0x3: "3", 0xc: "4", 0x4: "q", 0x5: "w", 0x6: "e", 0xd: "r",
    0x7: "a", 0x8: "s", 0x9: "d", 0xe: "f", 0xa: "z", 0x0: "x", 0xb: "c", 0xf: "v" };

  // The canvas's pixels as rows of # (lit) and . at the resolution of tarnel-run's --screen text.
  async function canvasText(step) {
    const rows = await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      return Array.from({ length: canvas.height }, (_, y) =>
        Array.from({ length: canvas.width }, (_, x) => (data[(y * canvas.width + x) * 4] > 127 ? "#" : ".")).join(""),
      );
    });
    // A low-resolution pixel is a 2 x 2 square: every pixel of it must agree.
    for (let y = 0; y < rows.length; ++y)
      for (let x = 0; x < rows[y].length; ++x)
        assert.equal(rows[y][x], rows[y - (y % step)][x - (x % step)], `pixel ${x},${y} splits a square`);
    return rows
      .filter((_, y) => y % step === 0)
      .map((row) => [...row].filter((_, x) => x % step === 0).join("") + "\n")
      .join("");
  }

  test("the canvas shows what tarnel-run shows after the same frames and keys", async () => {
    const cases = [
      // wormy turns up (key 2), then left (key 4), and lives (low resolution, CHIP-48)
      { example: "wormy", frames: 250, keys: [[40, 2, true], [50, 2, false], [90, 4, true], [100, 4, false]] },
      // two keys held at once, one released before the other
      { example: "wormy", frames: 160, keys: [[30, 8, true], [35, 4, true], [60, 8, false], [70, 4, false]] },
      // the extended screen of Super Chip-48 V1.1, with the quirks asked for
      { example: "stars", frames: 150, keys: [], quirks: "clip=off" },
    ];
    for (const { example, frames, keys, quirks = "" } of cases) {
      await openPage();
      if (example !== "wormy") {
        await page.selectOption("#examples", example);
        await page.waitForFunction((name) => document.querySelector("#status").textContent.startsWith(name), example);
      }
      const sources = Object.fromEntries(
        fs.readdirSync(examples).filter((name) => name.startsWith(example)).map((name) => [name, fs.readFileSync(path.join(examples, name))]),
      );
      const target = commandLine(tarnel, sources, [example]);
      assert.equal(target.status, 0, target.console);
      const script = keys.map(([frame, key, down]) => `${frame}:${key.toString(16)}${down ? "+" : "-"}`).join(",");
      const run = (keyScript) =>
        commandLine(tarnelRun, { [example]: target.read(example) }, [
          "--frames", String(frames), "--seed", "1", "--screen", "--keys", keyScript, "--quirks", quirks, example,
        ]);
      const expected = run(script);
      assert.equal(expected.status, 0, expected.console);
      assert.match(expected.output, /#/, "the program draws");
      if (script) {
        assert.notEqual(run("").output, expected.output, "the keys change the screen");
      }

      await page.fill("#run-seed", "1");
      await page.fill("#run-quirks", quirks);
      await page.click("#run-start");
      await page.click("#run-pause");
      await page.click("#run-reset");
      let frame = 0;
      for (const [at, key, down] of keys) {
        await page.evaluate((count) => window.tarnelRunFrames(count), at - frame);
        frame = at;
        await page.keyboard[down ? "down" : "up"](keyboardKey[key]);
      }
      await page.evaluate((count) => window.tarnelRunFrames(count), frames - frame);

      const step = expected.output.split("\n")[0].length === 64 ? 2 : 1;
      assert.equal(await canvasText(step), expected.output, `${example} after ${frames} frames, keys ${script}`);
    }
    assert.deepEqual(problems, []);
  });

  test("while paused the registers show and the listing marks the instruction at PC; Step moves it", async () => {
    await openPage();
    await page.click("#run-start");
    await page.click("#run-pause");
    assert.equal(await page.locator("#run-pause").textContent(), "Resume");
    const pc = async () => (await page.locator("#registers span", { hasText: "PC" }).textContent()).split(" ")[1];
    const marked = async () => page.locator("#listing div.current.code").textContent();
    await page.click("#run-reset");
    assert.equal(await pc(), "200");
    assert.match(await marked(), /^wormy\.trn\(\d+\)\.\. 200: /);
    assert.equal(await page.locator("#registers span", { hasText: "Stack" }).textContent(), "Stack empty");

    // Step by step up to the first call: the stack then holds the return address.
    const listing = commandLine(tarnel, { "wormy.trn": wormySource }, ["wormy", "wormy.trn", "wormy.lst"]).read("wormy.lst");
    const firstCall = /\.\. ([0-9A-F]{3}): 2([0-9A-F]{3})/.exec(listing.toString());
    let previous = "200";
    for (let n = 0; n < 200 && (await pc()) !== firstCall[1]; ++n) {
      await page.click("#run-step");
      assert.notEqual(await pc(), previous);
      previous = await pc();
      assert.match(await marked(), new RegExp(`\\.\\. ${previous}: `));
    }
    assert.equal(await pc(), firstCall[1]);
    await page.click("#run-step");
    assert.equal(await pc(), firstCall[2]);
    const returnAddress = (parseInt(firstCall[1], 16) + 2).toString(16).toUpperCase().padStart(3, "0");
    assert.equal(await page.locator("#registers span", { hasText: "Stack" }).textContent(), `Stack ${returnAddress}`);

    // Resumed, the state goes away and the listing's mark with it.
    await page.click("#run-pause");
    assert.equal(await page.locator("#registers span").count(), 0);
    assert.equal(await page.locator("#listing div.current").count(), 0);
    assert.deepEqual(problems, []);
  });

  test("wrong quirks stop the run with tarnel-run's reason", async () => {
    await openPage();
    const target = commandLine(tarnel, { "wormy.trn": wormySource }, ["wormy"]);
    const expected = commandLine(tarnelRun, { wormy: target.read("wormy") }, ["--frames", "1", "--quirks", "shift=maybe", "wormy"]);
    assert.equal(expected.status, 1);
    await page.fill("#run-quirks", "shift=maybe");
    await page.click("#run-start");
    const shown = await page.locator("#run-status").textContent();
    assert.match(shown, /^Cannot run: ./);
    assert.ok(expected.console.includes(shown.slice("Cannot run: ".length)), `${shown} / ${expected.console}`);
    assert.ok(await page.locator("#run-status").evaluate((node) => node.classList.contains("failed")));
    assert.ok(await page.locator("#run-pause").isDisabled());
  });

  test("the keyboard plays the keypad, except while the user types in the editor", async () => {
    await openPage();
    await page.click("#run-start");
    const keyDown = (key) => page.locator(`#keypad button[data-key="${key}"]`).evaluate((b) => b.classList.contains("down"));
    await page.keyboard.down("v");
    assert.ok(await keyDown(0xf));
    await page.keyboard.up("v");
    assert.ok(!(await keyDown(0xf)));

    await page.locator(".cm-line").first().click({ position: { x: 1, y: 5 } });
    await page.keyboard.down("v");
    assert.ok(!(await keyDown(0xf)));
    await page.keyboard.up("v");
    assert.ok((await editorText()).startsWith("v"));
    assert.deepEqual(problems, []);
  });
});

describe("performance", () => {
  test("the 20,000-line benchmark source assembles within 100 ms", async () => {
    const folder = fs.mkdtempSync(path.join(scratch, "bench-"));
    const generate = "import sys, pathlib; sys.path.insert(0, sys.argv[1]); import bench; " +
      "bench.make_program(pathlib.Path(sys.argv[2]))";
    execFileSync("python3", ["-c", generate, path.join(repository, "bench"), folder]);
    const source = fs.readFileSync(path.join(folder, "program.trn"), "utf8");
    assert.ok(source.split("\n").length > 19000);
    await openPage();
    const file = { name: "program.trn", mimeType: "text/plain", buffer: Buffer.from(source) };
    await page.setInputFiles("#open-sources", file);
    await page.locator("#file-tabs button", { hasText: "program.trn" }).locator(".main-mark").click();
    await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("program.trn"));
    const times = [];
    // Choosing the main file again assembles it again.
    for (let run = 0; run < 5; ++run) {
      await page.locator("#file-tabs button", { hasText: "program.trn" }).locator(".main-mark").click();
      times.push(Number(await statusOf().getAttribute("data-milliseconds")));
    }
    times.sort((a, b) => a - b);
    console.log(`benchmark source assembled in ${times.join(", ")} ms`);
    assert.ok(times[2] < 100, `median ${times[2]} ms`);

    const expected = commandLine(tarnel, { "program.trn": source }, ["program"]);
    const offered = await downloadBytes("HP48 object");
    assert.deepEqual(offered.bytes, expected.read("program"));
  });

  test("the WebAssembly files come to under 1 MB compressed", () => {
    const files = ["assembler/tarnel.wasm", "disassembler/tarnel-dis.wasm", "web/tarnel-run-web.wasm"].map((name) => path.join(webBuild, name));
    const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    const compressed = files.reduce((total, file) => total + gzipped(file), 0);
    console.log(`WebAssembly: ${compressed} bytes compressed`);
    assert.ok(compressed < 1024 * 1024);
  });
});
