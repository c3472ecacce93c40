// tarnel and tarnel-dis as the page runs them: each a WebAssembly module of the command-line
// program itself, whose main takes the arguments a user would type and works on files in the
// module's own in-memory file system.

const folder = "/project";

// The target forms, each asked for on the command line as the README shows (-D and -U act before
// the first line, so a source that selects its own form with OPTION keeps it).
export const targetForms = [
  { key: "hp48", label: "HP48 object", suffix: "", options: ["-D", "HPHEAD", "-U", "HPASC"] },
  { key: "ascii", label: "ASCII transfer", suffix: ".asc", options: ["-D", "HPHEAD", "-D", "HPASC"] },
  { key: "binary", label: "raw binary", suffix: ".bin", options: ["-U", "HPHEAD", "-U", "HPASC"] },
  { key: "hex", label: "hex string", suffix: ".hex", options: ["-U", "HPHEAD", "-D", "HPASC"] },
];

// The form of a target's bytes, told apart as tarnel-dis tells them.
export function formOf(bytes) {
  const text = new TextDecoder("latin1").decode(bytes.subarray(0, 8));
  if (/^HPHP48-[A-Z]/.test(text)) return "hp48";
  if (text.startsWith("%%HP:")) return "ascii";
  if (bytes.length > 0 && bytes.length % 2 === 0 && bytes.every((b) => (b >= 48 && b <= 57) || (b >= 65 && b <= 70)))
    return "hex";
  return "binary";
}

async function startProgram(create, wasmBinary) {
  let lines = [];
  const module = await create({
    wasmBinary,
    print: (line) => lines.push(line),
    printErr: (line) => lines.push(line),
  });
  // Emscripten starts its process with the umask 0777, which would give every file a run makes
  // no permissions at all; a shell's usual one lets the next run replace them.
  module._umask(0o022);
  const fs = module.FS;
  fs.mkdir(folder);
  fs.chdir(folder);

  // One run over a fresh folder holding exactly the given files; read() takes what it wrote.
  return (files, args) => {
    for (const name of fs.readdir(folder)) if (name !== "." && name !== "..") fs.unlink(`${folder}/${name}`);
    for (const [name, content] of files) fs.writeFile(`${folder}/${name}`, content);
    lines = [];
    const started = performance.now();
    const status = module.callMain(args);
    const milliseconds = performance.now() - started;
    const read = (name) => {
      try {
        return fs.readFile(`${folder}/${name}`);
      } catch {
        return null;
      }
    };
    return { status, console: lines.map((line) => `${line}\n`).join(""), milliseconds, read };
  };
}

export async function loadToolchain({ createTarnel, createTarnelDis, tarnelWasm, tarnelDisWasm }) {
  const [tarnel, tarnelDis] = await Promise.all([
    startProgram(createTarnel, tarnelWasm),
    startProgram(createTarnelDis, tarnelDisWasm),
  ]);

  // The names tarnel gives a source's target and listing when run as `tarnel NAME`.
  const outputNames = (source) => {
    const base = source.endsWith(".trn") ? source.slice(0, -4) : `${source}.out`;
    return { target: base, listing: `${base}.lst` };
  };

  return {
    outputNames,

    // tarnel --gnu-diagnostics TARGET SOURCE LIST: the console, the target and the listing.
    assemble(files, source) {
      const names = outputNames(source);
      const args = ["--gnu-diagnostics", names.target, source, names.listing];
      const run = tarnel(files, args);
      const listing = run.read(names.listing);
      return {
        command: `tarnel ${args.join(" ")}`,
        status: run.status,
        console: run.console,
        milliseconds: run.milliseconds,
        target: run.status === 0 ? run.read(names.target) : null,
        listing: listing ? new TextDecoder().decode(listing) : "",
      };
    },

    // The target in one form, or null with the console when the run failed.
    assembleForm(files, source, form) {
      const name = outputNames(source).target + (form.suffix || "");
      const args = [...form.options, name, source, "/dev/null"];
      const run = tarnel(files, args);
      return {
        command: `tarnel ${args.join(" ")}`,
        name,
        console: run.console,
        bytes: run.status === 0 ? run.read(name) : null,
      };
    },

    // tarnel-dis INPUT OUTPUT: the source, or null with the console's reason.
    disassemble(name, bytes, outputName) {
      const run = tarnelDis([[name, bytes]], [name, outputName]);
      const source = run.status === 0 ? run.read(outputName) : null;
      return { console: run.console, source: source ? new TextDecoder().decode(source) : null };
    },
  };
}
