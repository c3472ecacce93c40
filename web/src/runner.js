// The Run panel: the assembled program on tarnel-run's machine, a frame per tick of its frame rate,
// the keypad on screen and on the keyboard (the window's map), a tone while the sound timer runs,
// and, while paused, the registers, I, the timers and the stack with the current instruction
// marked in the listing.
import { dialects, screenHeight, screenWidth } from "./machine.js";

// The keypad as the COSMAC VIP lays it out, and the keyboard keys in the same places.
const keypadRows = [
  [0x1, 0x2, 0x3, 0xc],
  [0x4, 0x5, 0x6, 0xd],
  [0x7, 0x8, 0x9, 0xe],
  [0xa, 0x0, 0xb, 0xf],
];
const keyboardRows = [
  ["Digit1", "Digit2", "Digit3", "Digit4"],
  ["KeyQ", "KeyW", "KeyE", "KeyR"],
  ["KeyA", "KeyS", "KeyD", "KeyF"],
  ["KeyZ", "KeyX", "KeyC", "KeyV"],
];
const keyOfCode = new Map(keyboardRows.flatMap((codes, row) => codes.map((code, column) => [code, keypadRows[row][column]])));

const toneHertz = 440;
const toneLevel = 0.05;
const mostFramesATick = 4; // a tab back from the background does not race to catch up
const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, "0");

export class Runner {
  // program(): the assembled program file's bytes, or null; showAddress(address or null) marks
  // the listing's line.
  constructor({ machine, element, make, program, showAddress }) {
    Object.assign(this, { machine, element, make, program, showAddress });
    this.loaded = false;
    this.paused = true;
    this.keysDown = new Set();
    this.audio = null;
    this.tick = null;

    const canvas = element("screen");
    this.context = canvas.getContext("2d");
    this.image = this.context.createImageData(screenWidth, screenHeight);

    element("run-dialect").replaceChildren(
      make("option", { value: "", textContent: "dialect: as the program needs" }),
      ...dialects.map((name) => make("option", { value: name, textContent: name })),
    );
    element("run-start").addEventListener("click", () => this.start());
    element("run-pause").addEventListener("click", () => this.setPaused(!this.paused));
    element("run-step").addEventListener("click", () => this.stepInstruction());
    element("run-frame").addEventListener("click", () => this.advance(1));
    element("run-reset").addEventListener("click", () => this.reset());
    for (const id of ["run-dialect", "run-quirks", "run-speed", "run-seed"])
      element(id).addEventListener("change", () => this.loaded && this.reset());

    const keypad = keypadRows.flatMap((row) =>
      row.map((key) => {
        const button = make("button", { textContent: hex(key, 1), title: `Key ${hex(key, 1)}` });
        button.dataset.key = String(key);
        const press = (down) => (event) => {
          event.preventDefault();
          this.setKey(key, down);
        };
        button.addEventListener("pointerdown", press(true));
        for (const name of ["pointerup", "pointerleave"]) button.addEventListener(name, press(false));
        return button;
      }),
    );
    element("keypad").replaceChildren(...keypad);

    // The keyboard plays the keypad unless the user is typing in a field or the editor.
    const typing = (event) => event.target.closest?.("input, select, textarea, [contenteditable=true]");
    document.addEventListener("keydown", (event) => {
      const key = keyOfCode.get(event.code);
      if (key === undefined || !this.loaded || typing(event) || event.ctrlKey || event.metaKey || event.altKey) return;
      event.preventDefault();
      if (!event.repeat) this.setKey(key, true);
    });
    document.addEventListener("keyup", (event) => {
      const key = keyOfCode.get(event.code);
      if (key !== undefined && this.keysDown.has(key)) this.setKey(key, false);
    });
    window.addEventListener("blur", () => {
      for (const key of [...this.keysDown]) this.setKey(key, false);
    });
    this.render();
  }

  // Loads the last assembly's program afresh and runs it.
  start() {
    if (this.reset()) this.setPaused(false);
  }

  // A new machine from the program and the controls, paused as it was; false when it cannot run.
  reset() {
    const bytes = this.program();
    if (!bytes) return this.fail("Nothing to run: the source does not assemble");
    const seedText = this.element("run-seed").value.trim();
    const speedText = this.element("run-speed").value.trim();
    const error = this.machine.load(bytes, {
      dialect: this.element("run-dialect").value || null,
      quirks: this.element("run-quirks").value.trim(),
      instructionsPerFrame: speedText === "" ? 0 : Math.max(1, Math.min(1000000, Number(speedText) | 0)),
      seed: seedText === "" ? (Math.random() * 2 ** 32) >>> 0 : Number(seedText) >>> 0,
    });
    if (error) return this.fail(`Cannot run: ${error}`);
    this.loaded = true;
    this.profile = this.machine.profile();
    for (const key of this.keysDown) this.machine.setKey(key, true);
    this.render();
    return true;
  }

  fail(message) {
    this.loaded = false;
    this.setPaused(true);
    this.element("run-status").textContent = message;
    this.element("run-status").classList.add("failed");
    return false;
  }

  setPaused(paused) {
    this.paused = paused || !this.loaded;
    cancelAnimationFrame(this.tick);
    this.tick = null;
    if (!this.paused) {
      this.startTone();
      const started = performance.now();
      let framesRun = 0;
      const loop = (now) => {
        const due = Math.floor(((now - started) * this.profile.frameRate) / 1000);
        const frames = Math.min(due - framesRun, mostFramesATick);
        framesRun = Math.max(framesRun + frames, due - mostFramesATick);
        if (frames > 0) this.advance(frames);
        if (!this.paused) this.tick = requestAnimationFrame(loop);
      };
      this.tick = requestAnimationFrame(loop);
    }
    this.render();
  }

  // Runs whole frames (the frame loop, the Frame button, and a test driving the page frame by frame).
  advance(frames) {
    if (!this.loaded) return;
    this.machine.runFrames(frames);
    if (this.ended()) this.setPaused(true);
    this.render();
  }

  stepInstruction() {
    if (!this.loaded) return;
    if (!this.paused) this.setPaused(true);
    this.machine.step();
    this.render();
  }

  setKey(key, down) {
    if (down) this.keysDown.add(key);
    else this.keysDown.delete(key);
    if (this.loaded) this.machine.setKey(key, down);
    const button = this.element("keypad").querySelector(`[data-key="${key}"]`);
    button.classList.toggle("down", down);
  }

  ended() {
    const state = this.machine.state();
    return state === "exited" || state === "stopped";
  }

  // Web browsers start sound only after a user's gesture, such as the Run button's click.
  startTone() {
    if (this.audio) return void this.audio.context.resume();
    const AudioContext = window.AudioContext ?? window.webkitAudioContext;
    if (!AudioContext) return;
    const context = new AudioContext();
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = toneHertz;
    gain.gain.value = 0;
    oscillator.connect(gain).connect(context.destination);
    oscillator.start();
    this.audio = { context, gain };
  }

  render() {
    const { element } = this;
    for (const id of ["run-pause", "run-step", "run-frame", "run-reset"]) element(id).disabled = !this.loaded;
    element("run-pause").textContent = this.paused ? "Resume" : "Pause";
    element("run-panel").dataset.paused = String(this.paused);
    if (!this.loaded) {
      element("registers").replaceChildren();
      this.showAddress(null);
      if (this.audio) this.audio.gain.gain.value = 0;
      return;
    }
    this.drawScreen();
    const sounding = !this.paused && this.machine.soundOn();
    if (this.audio) this.audio.gain.gain.value = sounding ? toneLevel : 0;
    element("run-panel").dataset.sound = String(sounding);

    const state = this.machine.state();
    const status = element("run-status");
    status.classList.toggle("failed", state === "stopped");
    status.textContent =
      state === "stopped"
        ? `Stopped: ${this.machine.stopReason()}`
        : `${this.paused ? "Paused" : state === "running" ? "Running" : `Running, ${state}`}: ${this.profile.text}`;
    if (state === "exited") status.textContent = `The program exited: ${this.profile.text}`;

    if (!this.paused) {
      element("registers").replaceChildren();
      this.showAddress(null);
      return;
    }
    const r = this.machine.registers();
    const cell = (name, value) => this.make("span", {}, [this.make("b", { textContent: name }), ` ${value}`]);
    element("registers").replaceChildren(
      ...r.v.map((value, n) => cell(`V${hex(n, 1)}`, hex(value, 2))),
      cell("I", hex(r.i, 3)),
      cell("PC", hex(r.pc, 3)),
      cell("DT", hex(r.delay, 2)),
      cell("ST", hex(r.sound, 2)),
      cell("Stack", r.stack.length === 0 ? "empty" : r.stack.map((address) => hex(address, 3)).join(" ")),
    );
    this.showAddress(r.pc);
  }

  drawScreen() {
    const pixels = this.machine.pixels();
    const data = this.image.data;
    for (let n = 0; n < pixels.length; ++n) {
      const level = pixels[n] ? 255 : 0;
      data.set([level, level, level, 255], n * 4);
    }
    this.context.putImageData(this.image, 0, 0);
  }
}
