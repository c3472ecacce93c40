// The page: the editor with the user's files, tarnel run on every change, its listing, symbols,
// console and diagnostics beside the source, downloads of the target forms, tarnel-dis for a
// program opened from disk, and the assembled program run on tarnel-run's machine.
import { EditorState } from "@codemirror/state";
import {
  EditorView,
  drawSelection,
  highlightActiveLine,
  highlightActiveLineGutter,
  keymap,
  lineNumbers,
} from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
import { lintGutter, setDiagnostics } from "@codemirror/lint";
import { tags } from "@lezer/highlight";

import wormy from "../../examples/tarnel/wormy.trn";
import stars from "../../examples/tarnel/stars.trn";
import starsSprites from "../../examples/tarnel/stars_sprites.trn";
import {
  consoleDiagnostics,
  listingAddresses,
  listingConditions,
  listingPositions,
  listingSymbols,
  sectionHeading,
} from "./listing.js";
import { loadMachine } from "./machine.js";
import { ProjectFiles, plainName } from "./project_files.js";
import { tarnelLanguage } from "./tarnel_language.js";
import { Runner } from "./runner.js";
import { formOf, loadToolchain, targetForms } from "./toolchain.js";

const examples = {
  wormy: [["wormy.trn", wormy]],
  stars: [["stars.trn", stars], ["stars_sprites.trn", starsSprites]],
};
const assembleDelay = 250; // milliseconds after the last keystroke

const colours = HighlightStyle.define([
  { tag: tags.keyword, color: "#7a1fa2", fontWeight: "600" },
  { tag: tags.macroName, color: "#b06000", fontWeight: "600" },
  { tag: tags.labelName, color: "#1f5fbf", fontWeight: "600" },
  { tag: tags.special(tags.variableName), color: "#00796b" },
  { tag: tags.number, color: "#c62828" },
  { tag: tags.string, color: "#2e7d32" },
  { tag: tags.comment, color: "#7b8394", fontStyle: "italic" },
  { tag: tags.operator, color: "#5b6478" },
]);

const element = (id) => document.getElementById(id);

function make(tag, properties = {}, children = []) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const link = make("a", { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

const readText = (file) => file.text();
const readBytes = async (file) => new Uint8Array(await file.arrayBuffer());

export async function startPage(modules) {
  const [toolchain, machine] = await Promise.all([
    loadToolchain(modules),
    loadMachine(modules.createTarnelRun, modules.tarnelRunWasm),
  ]);
  const files = new ProjectFiles(window.localStorage, examples.wormy);
  const states = new Map(); // each file's editor state, with its own undo history
  let result = null; // the last assembly
  let timer = null;
  let assemblies = 0; // counted on the status, so that a watcher sees each new assembly
  let codeRows = []; // [address, listing row] of each statement with code, in address order

  const extensions = [
    lineNumbers(),
    highlightActiveLineGutter(),
    history(),
    drawSelection(),
    highlightActiveLine(),
    highlightSelectionMatches(),
    tarnelLanguage,
    syntaxHighlighting(colours),
    lintGutter(),
    keymap.of([
      { key: "Mod-s", preventDefault: true, run: () => (saveCurrentFile(), true) },
      ...defaultKeymap,
      ...historyKeymap,
      ...searchKeymap,
      indentWithTab,
    ]),
    EditorView.updateListener.of((update) => {
      if (!update.docChanged) return;
      files.set(files.current, update.state.doc.toString());
      scheduleAssembly();
    }),
  ];
  const stateOf = (name) => {
    if (!states.has(name)) states.set(name, EditorState.create({ doc: files.text(name), extensions }));
    return states.get(name);
  };
  const view = new EditorView({ state: stateOf(files.current), parent: element("editor") });

  function saveCurrentFile() {
    download(files.current, new TextEncoder().encode(view.state.doc.toString()));
  }

  const setStatus = (text, failed = false) => {
    element("status").textContent = text;
    element("status").classList.toggle("failed", failed);
  };

  // INCLUDE takes a name that differs only in case when there is no exact one; so do the links.
  const fileNamed = (name) =>
    files.text(name) !== undefined ? name : files.names().find((n) => n.toLowerCase() === name.toLowerCase());

  function showFile(name) {
    if (name !== files.current) {
      states.set(files.current, view.state);
      files.current = name;
      files.saveState();
      view.setState(stateOf(name));
      markDiagnostics();
    }
    renderTabs();
  }

  function goTo(position) {
    const name = position && fileNamed(position.file);
    if (!name) return;
    showFile(name);
    const doc = view.state.doc;
    const line = doc.line(Math.min(Math.max(position.line, 1), doc.lines));
    view.dispatch({
      selection: { anchor: line.from, head: line.to },
      effects: EditorView.scrollIntoView(line.from, { y: "center" }),
    });
    view.focus();
  }

  function renderTabs() {
    const tabs = files.names().map((name) => {
      const main = name === files.main;
      const mark = make("span", {
        className: "main-mark",
        textContent: main ? "★ " : "☆ ",
        title: main ? "The file tarnel assembles" : "Assemble this file",
      });
      mark.addEventListener("click", (event) => {
        event.stopPropagation();
        files.main = name;
        files.saveState();
        renderTabs();
        assemble();
      });
      const tab = make("button", { className: name === files.current ? "selected" : "", title: name }, [mark, name]);
      tab.setAttribute("role", "tab");
      tab.dataset.file = name;
      tab.addEventListener("click", () => showFile(name));
      if (files.names().length > 1) {
        const close = make("span", { textContent: " ×", title: `Remove ${name}` });
        close.addEventListener("click", (event) => {
          event.stopPropagation();
          if (!window.confirm(`Remove ${name} from the page's files?`)) return;
          files.remove(name);
          states.delete(name);
          view.setState(stateOf(files.current));
          renderTabs();
          assemble();
        });
        tab.append(close);
      }
      return tab;
    });
    element("file-tabs").replaceChildren(...tabs);
  }

  function markDiagnostics() {
    const doc = view.state.doc;
    const marks = (result?.diagnostics ?? [])
      .filter((d) => d.file !== null && fileNamed(d.file) === files.current)
      .map((d) => {
        const line = doc.line(Math.min(Math.max(d.line, 1), doc.lines));
        return { from: line.from, to: line.to, severity: d.severity, message: d.message };
      });
    view.dispatch(setDiagnostics(view.state, marks));
  }

  function renderDiagnostics() {
    const items = result.diagnostics.map((d) => {
      const where = d.file !== null ? `${d.file}:${d.line}: ` : "";
      const item = make("li", { className: d.severity, textContent: `${where}${d.message}` });
      if (d.file !== null) item.addEventListener("click", () => goTo(d));
      return item;
    });
    element("diagnostics").replaceChildren(...items);
  }

  function renderListing(lines) {
    const positions = listingPositions(lines);
    const rows = lines.map((text, i) => {
      const row = make("div", { textContent: text === "" ? " " : text });
      if (sectionHeading.test(text)) row.className = "heading";
      // A statement and its position line share one position; the second is the code.
      else if (positions[i]) row.className = positions[i + 1] === positions[i] ? "source" : "source code";
      if (positions[i]) row.addEventListener("click", () => goTo(positions[i]));
      return row;
    });
    element("listing").replaceChildren(...rows);
    codeRows = listingAddresses(lines)
      .map(([address, i]) => [address, rows[i]])
      .sort((a, b) => a[0] - b[0]);
  }

  // Marks the statement whose code holds the address (the last one starting at or before it):
  // its code line and the source line above it.
  function showAddress(address) {
    for (const row of element("listing").querySelectorAll(".current")) row.classList.remove("current");
    if (address === null) return;
    let found = null;
    for (const [start, row] of codeRows) if (start <= address) found = row;
    if (!found) return;
    found.classList.add("current");
    const statement = found.previousElementSibling;
    if (statement?.className === "source") statement.classList.add("current");
    found.scrollIntoView({ block: "nearest" });
  }

  function renderSymbols(lines) {
    const link = (position) => {
      const anchor = make("a", { textContent: `${position.file}(${position.line})` });
      anchor.addEventListener("click", () => goTo(position));
      return anchor;
    };
    const rows = listingSymbols(lines).map((symbol) =>
      make("tr", {}, [
        make("td", { textContent: symbol.value }),
        make("td", { textContent: symbol.name }),
        make("td", {}, symbol.definition ? [link(symbol.definition)] : []),
        make("td", {}, symbol.references.flatMap((position) => [link(position), " "])),
      ]),
    );
    const headings = ["Value", "Name", "Defined", "Referenced"];
    const header = make("tr", {}, headings.map((text) => make("th", { textContent: text })));
    const conditions = listingConditions(lines).map((c) => `${c.defined ? "DEF" : "UND"}\u00a0${c.name}`).join("   ");
    element("symbols").replaceChildren(
      make("h2", { textContent: "Symbols" }),
      make("table", {}, [header, ...rows]),
      make("h2", { textContent: "Conditions" }),
      make("p", { textContent: conditions }),
    );
  }

  function assemble() {
    clearTimeout(timer);
    timer = null;
    const run = toolchain.assemble(files.entries(), files.main);
    const lines = run.listing.split("\n");
    result = { ...run, diagnostics: consoleDiagnostics(run.console) };
    const warnings = result.diagnostics.filter((d) => d.severity === "warning").length;
    const status = element("status");
    status.dataset.milliseconds = run.milliseconds.toFixed(1);
    status.dataset.exitStatus = String(run.status);
    status.dataset.assemblies = String(++assemblies);
    if (run.status === 0)
      setStatus(
        `${files.main}: ${run.target.length} bytes, ${warnings} warning${warnings === 1 ? "" : "s"} ` +
          `(tarnel ran ${run.milliseconds.toFixed(1)} ms)`,
      );
    else setStatus(`${files.main}: tarnel stopped with an error; the target is not written`, true);
    if (files.storageError) setStatus(`${element("status").textContent}; ${files.storageError}`, true);
    renderDiagnostics();
    markDiagnostics();
    renderListing(lines);
    renderSymbols(lines);
    element("console").textContent = `$ ${run.command}\n${run.console}`;
    for (const button of element("downloads").querySelectorAll("button")) button.disabled = run.status !== 0;
  }

  function scheduleAssembly() {
    clearTimeout(timer);
    timer = setTimeout(assemble, assembleDelay);
  }

  function offerForm(form, suffix) {
    if (timer !== null) assemble();
    const run = toolchain.assembleForm(files.entries(), files.main, { ...form, suffix });
    element("console").textContent = `$ ${run.command}\n${run.console}`;
    if (!run.bytes) return setStatus(`tarnel wrote no ${form.label}: see the console`, true);
    if (formOf(run.bytes) !== form.key)
      return setStatus(`The source selects its own target form with OPTION, so tarnel wrote no ${form.label}`, true);
    download(run.name, run.bytes);
  }

  const downloadButton = (label, title, action) => {
    const button = make("button", { textContent: label, title });
    button.addEventListener("click", action);
    return button;
  };
  element("downloads").replaceChildren(
    ...targetForms.map((form) =>
      downloadButton(form.label, `The target as an ${form.label}`, () => offerForm(form, form.suffix)),
    ),
    downloadButton(".ch8", "The program as a raw binary for CHIP-8 interpreters", () =>
      offerForm(targetForms.find((form) => form.key === "binary"), ".ch8"),
    ),
    downloadButton("Listing", "The listing of the last assembly", () => {
      if (timer !== null) assemble();
      download(toolchain.outputNames(files.main).listing, new TextEncoder().encode(result.listing));
    }),
  );

  function addFiles(entries, main) {
    for (const [name, text] of entries) files.set(name, text);
    states.clear();
    if (main) files.main = main;
    files.current = main ?? entries[entries.length - 1][0];
    files.saveState();
    view.setState(stateOf(files.current));
    view.dispatch({ effects: EditorView.scrollIntoView(0) });
    renderTabs();
    assemble();
  }

  element("new-file").addEventListener("click", () => addFiles([[files.freeName("new.trn"), ""]]));
  element("save-file").addEventListener("click", saveCurrentFile);
  element("open-sources").addEventListener("change", async (event) => {
    const chosen = [...event.target.files];
    event.target.value = "";
    const entries = [];
    for (const file of chosen) {
      const name = plainName(file.name);
      const replace = files.text(name) === undefined || window.confirm(`Replace ${name} with the file from disk?`);
      entries.push([replace ? name : files.freeName(name), await readText(file)]);
    }
    if (entries.length > 0) addFiles(entries);
  });
  element("open-program").addEventListener("change", async (event) => {
    const [file] = event.target.files;
    event.target.value = "";
    if (!file) return;
    const input = plainName(file.name);
    const stem = input.includes(".") ? input.slice(0, input.lastIndexOf(".")) : input;
    let output = files.freeName(`${stem}.trn`);
    if (output === input) output = files.freeName(`${stem}-dis.trn`);
    const run = toolchain.disassemble(input, await readBytes(file), output);
    if (run.source === null) {
      element("console").textContent = `$ tarnel-dis ${input} ${output}\n${run.console}`;
      setStatus(`tarnel-dis could not read ${input}: ${run.console.trim()}`, true);
      return;
    }
    addFiles([[output, run.source]], output);
  });
  element("examples").addEventListener("change", (event) => {
    const example = examples[event.target.value];
    event.target.value = "";
    if (!example) return;
    // Added beside the user's files, never over them.
    const entries = example.map(([name, text]) => [files.text(name) === text ? name : files.freeName(name), text]);
    if (entries.some(([name], i) => name !== example[i][0]))
      setStatus("Some of the example's names were taken: its INCLUDE lines may read your files");
    addFiles(entries, entries[0][0]);
  });
  for (const tab of element("pane-tabs").querySelectorAll("button")) {
    tab.addEventListener("click", () => {
      for (const other of element("pane-tabs").querySelectorAll("button")) {
        other.classList.toggle("selected", other === tab);
        element(other.dataset.pane).hidden = other !== tab;
      }
    });
  }

  const runner = new Runner({
    machine,
    element,
    make,
    program: () => {
      if (timer !== null) assemble();
      return result?.target ?? null;
    },
    showAddress,
  });
  // Whole frames on demand, so that a test drives the machine as a headless tarnel-run does.
  window.tarnelRunFrames = (frames) => runner.advance(frames);

  renderTabs();
  assemble();
  performance.mark("tarnel-ready");
  document.body.dataset.ready = "true";
}
