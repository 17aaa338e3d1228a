// Names inside macro structs: one byte per character, ISO-8859-1.

const QUESTION_MARK = 63;

function writable(codePoint: number): boolean {
  return codePoint >= 32 && codePoint <= 255;
}

/** At most maxChars code points, each printable Latin-1 one as its byte and any other as "?". */
export function encodeLatin1(text: string, maxChars: number): number[] {
  return Array.from(text)
    .slice(0, maxChars)
    .map((ch) => {
      const codePoint = ch.codePointAt(0)!;
      return writable(codePoint) ? codePoint : QUESTION_MARK;
    });
}

/** Whether the text is written exactly as it is: no cut and no "?" in place of a character. */
export function fitsLatin1(text: string, maxChars: number): boolean {
  const chars = Array.from(text);
  return chars.length <= maxChars && chars.every((ch) => writable(ch.codePointAt(0)!));
}

/** The characters up to the first 0 byte or the end of the field. */
export function decodeLatin1(field: ArrayLike<number>): string {
  let text = "";
  for (let i = 0; i < field.length; i++) {
    const byte = (field[i] ?? 0) & 0xff;
    if (byte === 0) break;
    text += String.fromCharCode(byte);
  }
  return text;
}
