// What the page reads from tarnel's listing and console: the source position of each listing
// line, the symbols with their cross-references, the conditions, and the diagnostics.

const positionLine = /^(.+)\((\d+)\)\.\. ([0-9A-F]{3}):/;
// A section's heading; a diagnostic's rule of dashes in the listing is none.
export const sectionHeading = /^-----   \*([A-Z]+)\*   -----$/;
const sectionStart = (lines, name) => lines.findIndex((line) => sectionHeading.exec(line)?.[1] === name);
const reference = /^(.+)\((\d+)\)$/;

// Each listing line's source position: a statement's own line and the position line that follows
// it both lead to the statement; other lines to none.
export function listingPositions(lines) {
  const positions = new Array(lines.length).fill(null);
  let inInstructions = false;
  for (let i = 0; i < lines.length; ++i) {
    const heading = sectionHeading.exec(lines[i]);
    if (heading) inInstructions = heading[1] === "INSTRUCTIONS";
    const match = inInstructions && positionLine.exec(lines[i]);
    if (!match) continue;
    const position = { file: match[1], line: Number(match[2]) };
    positions[i] = position;
    if (i > 0 && positions[i - 1] === null && !lines[i - 1].startsWith("-----")) positions[i - 1] = position;
  }
  return positions;
}

// The listing lines that hold code, as [address, line index] in the listing's order: the
// position line of each statement ("FILE(LINE).. ADDRESS: WORDS").
export function listingAddresses(lines) {
  const addresses = [];
  let inInstructions = false;
  for (let i = 0; i < lines.length; ++i) {
    const heading = sectionHeading.exec(lines[i]);
    if (heading) inInstructions = heading[1] === "INSTRUCTIONS";
    const match = inInstructions && positionLine.exec(lines[i]);
    if (match) addresses.push([parseInt(match[3], 16), i]);
  }
  return addresses;
}

function toPosition(text) {
  const match = reference.exec(text.trim());
  return match ? { file: match[1], line: Number(match[2]) } : null;
}

// The SYMBOLS section: "VAL NAME FILE(LINE)" then one indented "FILE(LINE)" per reference.
export function listingSymbols(lines) {
  const symbols = [];
  const start = sectionStart(lines, "SYMBOLS");
  if (start < 0) return symbols;
  for (const line of lines.slice(start + 1)) {
    if (sectionHeading.test(line)) break;
    if (line.startsWith(" ") && symbols.length > 0) {
      const position = toPosition(line);
      if (position) symbols[symbols.length - 1].references.push(position);
      continue;
    }
    const fields = /^([0-9A-F]+) (\S+)(?: (.+))?$/.exec(line);
    if (fields)
      symbols.push({
        value: fields[1],
        name: fields[2],
        definition: fields[3] ? toPosition(fields[3]) : null,
        references: [],
      });
  }
  return symbols;
}

// The CONDITIONS section: "DEF NAME" or "UND NAME".
export function listingConditions(lines) {
  const start = sectionStart(lines, "CONDITIONS");
  if (start < 0) return [];
  return lines
    .slice(start + 1)
    .map((line) => /^(DEF|UND) (\S+)$/.exec(line))
    .filter(Boolean)
    .map((match) => ({ defined: match[1] === "DEF", name: match[2] }));
}

// The diagnostics of a --gnu-diagnostics run: "FILE:LINE: warning: ..." or "tarnel: error: ...".
export function consoleDiagnostics(text) {
  const diagnostics = [];
  for (const line of text.split("\n")) {
    const positioned = /^(.+):(\d+): (warning|error): (.*)$/.exec(line);
    if (positioned && positioned[1] !== "tarnel") {
      const [, file, line, severity, message] = positioned;
      diagnostics.push({ file, line: Number(line), severity, message });
      continue;
    }
    const general = /^tarnel: (warning|error): (.*)$/.exec(line);
    if (general) diagnostics.push({ file: null, line: 0, severity: general[1], message: general[2] });
  }
  return diagnostics;
}
