/** Set by the UI build: package.json's version, or the release's own (make package VERSION=…). */
declare const QS_VERSION: string;

/** The running program's version. */
export const APP_VERSION: string = QS_VERSION;
