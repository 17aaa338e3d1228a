import { assign as enAssign } from "./en/assign";
import { failures as enFailures } from "./en/failures";
import { files as enFiles } from "./en/files";
import { macros as enMacros } from "./en/macros";
import { options as enOptions } from "./en/options";
import { profiles as enProfiles } from "./en/profiles";
import { shell as enShell } from "./en/shell";
import { tester as enTester } from "./en/tester";
import { assign as frAssign } from "./fr/assign";
import { failures as frFailures } from "./fr/failures";
import { files as frFiles } from "./fr/files";
import { macros as frMacros } from "./fr/macros";
import { options as frOptions } from "./fr/options";
import { profiles as frProfiles } from "./fr/profiles";
import { shell as frShell } from "./fr/shell";
import { tester as frTester } from "./fr/tester";

/** English is the reference: a key is known when it is here. */
export const en = { ...enShell, ...enAssign, ...enMacros, ...enProfiles, ...enOptions, ...enTester, ...enFailures, ...enFiles };

export const fr: { readonly [K in keyof typeof en]: string } = {
  ...frShell,
  ...frAssign,
  ...frMacros,
  ...frProfiles,
  ...frOptions,
  ...frTester,
  ...frFailures,
  ...frFiles,
};

export type TextKey = keyof typeof en;
