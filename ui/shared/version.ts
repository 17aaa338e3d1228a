/** The running program's version; kept equal to package.json's (a test checks). */
export const APP_VERSION = "0.1.2";
