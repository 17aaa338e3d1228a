import { fromHex, toHex } from "../formats";
import { compileAll, type Config } from "../model";
import { APP_VERSION } from "../shared/version";
import { entryDifferences, type KnownLookup } from "./plan";
import { tableKey, type WrittenRecord } from "./records";
import type { DeviceRecord, SyncState } from "./types";

export interface DiagnosticInput {
  at: number;
  device: DeviceRecord;
  state: SyncState;
  linkEpoch: number | null;
  cfg: Config;
  known: KnownLookup;
  written: WrittenRecord;
  log: readonly string[];
}

function profileLine(slot: number, ours: number[] | null, recorded: string | undefined): string {
  if (ours && toHex(ours) === recorded) return "P" + slot + ": identique à la souris";
  const mouse = recorded === undefined ? null : fromHex(recorded);
  const diffs = ours && mouse?.ok ? entryDifferences(ours, mouse.value) : [];
  const listed = diffs.map((d) => d.index + ": app " + toHex(d.ours) + " / souris " + toHex(d.mouse));
  return "P" + slot + ": " + diffs.length + " slot(s) à écrire" + (listed.length > 0 ? " → " + listed.join(" ; ") : "");
}

/** The text a user pastes to get help; in French whatever the UI language. */
export function diagnosticReport({ at, device, state, linkEpoch, cfg, known, written, log }: DiagnosticInput): string {
  const active = cfg.profiles.find((p) => p.id === cfg.activeProfileId) ?? cfg.profiles[0];
  const profiles = compileAll(cfg, known)
    .sort((a, b) => a.profile.slot - b.profile.slot)
    .map(({ profile, profileIndex, compiled }) => profileLine(profile.slot, compiled.table, written[tableKey(profileIndex)]));
  return [
    "Quillspark v" + APP_VERSION + " · " + new Date(at).toISOString(),
    "device: " + JSON.stringify(device),
    "sync: phase=" + state.phase + " queue=" + state.queue + " kept=" + state.kept + " error=" + (state.error ?? "-") +
      " swarm=" + state.swarm + " autoExe=" + (state.autoExe ?? "-") + " linkEpoch=" + (linkEpoch ?? "-"),
    "config: deviceWrites=" + cfg.deviceWrites + " activeProfile=slot " + active?.slot + " (" + active?.name + ")" +
      " autoSwitch=" + cfg.autoSwitch.enabled,
    ...profiles,
    "--- journal ---",
    ...log,
  ].join("\n");
}
