import type { BuildOptions } from "esbuild";

export const UI_BUILD_OPTIONS: Readonly<BuildOptions>;
