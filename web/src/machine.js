// tarnel-run's machine as a WebAssembly module: loaded from a program file's bytes, run a frame or
// an instruction at a time, its screen and state read from the module's memory.

export const dialects = ["chip8", "chip48", "schip10", "schip11"]; // in the order of chip8::Dialect
export const machineStates = ["running", "waiting for a key", "exited", "stopped"];
export const screenWidth = 128;
export const screenHeight = 64;

export async function loadMachine(createTarnelRun, wasmBinary) {
  const module = await createTarnelRun({ wasmBinary });
  const text = (pointer) => module.UTF8ToString(pointer);
  const withText = (value, action) => {
    const size = value.length * 4 + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(value, pointer, size);
    try {
      return action(pointer);
    } finally {
      module._free(pointer);
    }
  };

  return {
    // Returns null, or why the program cannot run. dialect null: as tarnel-run chooses it;
    // instructionsPerFrame 0: the dialect's.
    load(bytes, { dialect, quirks, instructionsPerFrame, seed }) {
      const file = module._malloc(Math.max(bytes.length, 1));
      module.HEAPU8.set(bytes, file);
      try {
        const index = dialect === null ? -1 : dialects.indexOf(dialect);
        const loaded = withText(quirks, (list) =>
          module._run_load(file, bytes.length, index, list, instructionsPerFrame, seed >>> 0),
        );
        return loaded ? null : text(module._run_message());
      } finally {
        module._free(file);
      }
    },
    profile: () => ({
      text: text(module._run_message()),
      dialect: dialects[module._run_dialect()],
      frameRate: module._run_frame_rate(),
      extendedScreen: module._run_extended_screen() !== 0,
    }),
    runFrames: (count) => module._run_frames(count),
    step: () => module._run_step(),
    setKey: (key, down) => module._run_set_key(key, down ? 1 : 0),
    pixels: () => module.HEAPU8.subarray(module._run_pixels(), module._run_pixels() + screenWidth * screenHeight),
    soundOn: () => module._run_sound_on() !== 0,
    state: () => machineStates[module._run_state()],
    stopReason: () => text(module._run_stop_reason()),
    // V0-VF, I, the timers, the program counter and the stack, oldest call first.
    registers() {
      const at = module._run_state_view();
      const view = new DataView(module.HEAPU8.buffer, at, 56);
      const depth = view.getUint16(22, true);
      return {
        v: [...module.HEAPU8.subarray(at, at + 16)],
        i: view.getUint16(16, true),
        delay: view.getUint8(18),
        sound: view.getUint8(19),
        pc: view.getUint16(20, true),
        stack: Array.from({ length: depth }, (_, n) => view.getUint16(24 + 2 * n, true)),
      };
    },
  };
}
