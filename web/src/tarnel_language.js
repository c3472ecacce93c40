// tarnel's syntax for the editor's colouring: a label in the first column, the instruction or
// directive, its operands (registers, numbers in the four bases, strings, names) and a comment.
import { StreamLanguage } from "@codemirror/language";

const instructions = new Set(
  ("ADD AND CALL CLS DRW EXIT HIGH JP LD LOW OR RET RND SCD SCL SCR SE SHL SHR SKNP SKP SNE SUB " +
    "SUBN SYS XOR").split(" "),
);
const directives = new Set(
  "ALIGN DA DB DEFINE DS DW ELSE END ENDIF EQU IFDEF IFUND INCLUDE OPTION ORG UNDEF USED XREF =".split(" "),
);
const registers = /^(V[0-9A-F]|I|DT|ST|K|F|HF|LF|B|R|\[I\])$/;
const number = /^(#[0-9A-F.]+|\$[01.]+|@[0-7.]+|[0-9][0-9.]*)(?![\w])/i;

export const tarnelLanguage = StreamLanguage.define({
  name: "tarnel",
  startState: () => ({ field: 0 }),
  token(stream, state) {
    if (stream.sol()) state.field = 0;
    if (stream.sol() && /[^\s;]/.test(stream.peek() ?? "")) {
      stream.match(/^[^\s;:]+:?/);
      state.field = 1;
      return "labelName";
    }
    if (stream.eatSpace()) return null;
    if (stream.peek() === ";") {
      stream.skipToEnd();
      return "comment";
    }
    if (stream.peek() === '"') {
      stream.next();
      stream.match(/^[^"]*"?/);
      return "string";
    }
    if (stream.match(number)) return "number";
    const word = stream.match(/^(\[I\]|[^\s,;()+\-*/%&|^~<>"]+)/);
    if (!word) {
      stream.next();
      return "operator";
    }
    const text = word[0].toUpperCase();
    const field = state.field++;
    if (field <= 1 && instructions.has(text)) return "keyword";
    if (field <= 1 && directives.has(text)) return "macroName";
    if (registers.test(text)) return "variableName.special";
    return "variableName";
  },
  languageData: { commentTokens: { line: ";" } },
});
