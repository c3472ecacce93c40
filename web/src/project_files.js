// The page's files: the sources the user edits, kept in the browser's local storage so that a
// reload, or a run that fails, never loses them.

const stateKey = "tarnel-web/state";
const fileKey = (name) => `tarnel-web/file/${name}`;

// A name tarnel and INCLUDE can use as it is: no folders, no spaces.
export function plainName(name) {
  const base = name.split(/[\\/]/).pop().replace(/[^A-Za-z0-9._-]/g, "_");
  return base === "" || base.startsWith(".") ? `file${base}` : base;
}

export class ProjectFiles {
  constructor(storage, initial) {
    this.storage = storage;
    this.texts = new Map();
    this.unsaved = new Set(); // the keys whose last write the storage refused
    this.refusal = "";
    const state = this.readState();
    if (state) {
      for (const name of state.names) this.texts.set(name, storage.getItem(fileKey(name)) ?? "");
      this.main = state.main;
      this.current = state.current;
    }
    if (this.texts.size === 0) this.replaceAll(initial);
    if (!this.texts.has(this.main)) this.main = this.names()[0];
    if (!this.texts.has(this.current)) this.current = this.main;
  }

  readState() {
    try {
      const state = JSON.parse(this.storage.getItem(stateKey) ?? "null");
      return state && Array.isArray(state.names) ? state : null;
    } catch {
      return null;
    }
  }

  names() {
    return [...this.texts.keys()];
  }

  text(name) {
    return this.texts.get(name);
  }

  // The files as the assembler's folder holds them.
  entries() {
    return [...this.texts.entries()];
  }

  // A name not yet in the list, made from the given one.
  freeName(name) {
    const plain = plainName(name);
    if (!this.texts.has(plain)) return plain;
    const dot = plain.lastIndexOf(".");
    const [stem, suffix] = dot > 0 ? [plain.slice(0, dot), plain.slice(dot)] : [plain, ""];
    for (let n = 2; ; ++n) if (!this.texts.has(`${stem}-${n}${suffix}`)) return `${stem}-${n}${suffix}`;
  }

  set(name, text) {
    this.texts.set(name, text);
    this.write(fileKey(name), text);
    this.saveState();
  }

  remove(name) {
    if (this.texts.size <= 1) return;
    this.texts.delete(name);
    this.storage.removeItem(fileKey(name));
    this.unsaved.delete(fileKey(name));
    if (this.main === name) this.main = this.names()[0];
    if (this.current === name) this.current = this.main;
    this.saveState();
  }

  replaceAll(files) {
    for (const name of this.names()) this.storage.removeItem(fileKey(name));
    this.texts.clear();
    for (const [name, text] of files) this.set(name, text);
    this.main = files[0][0];
    this.current = this.main;
    this.saveState();
  }

  saveState() {
    this.write(stateKey, JSON.stringify({ names: this.names(), main: this.main, current: this.current }));
  }

  // A full storage keeps the text in the page and says so until the text is stored.
  write(key, value) {
    try {
      this.storage.setItem(key, value);
      this.unsaved.delete(key);
    } catch (error) {
      this.unsaved.add(key);
      this.refusal = error.name;
    }
  }

  get storageError() {
    if (this.unsaved.size === 0) return null;
    return `the browser's storage refused the text (${this.refusal}): a reload would lose it, so save it with Save`;
  }
}
