// A process and its descendants, and their memory, read from /proc.
import { readFileSync, readdirSync } from "node:fs";

/** The parent of `pid`, or null once it is gone. */
function parentOf(pid: number): number | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // "pid (comm) state ppid …": comm may hold spaces and parentheses.
    return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
  } catch {
    return null;
  }
}

/** `pid` and every live descendant of it. */
export function processTree(pid: number): number[] {
  const byParent = new Map<number, number[]>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    const parent = parentOf(Number(entry));
    if (parent !== null) byParent.set(parent, [...(byParent.get(parent) ?? []), Number(entry)]);
  }
  const tree: number[] = [];
  for (const queue = [pid]; queue.length; ) {
    const next = queue.shift()!;
    tree.push(next);
    queue.push(...(byParent.get(next) ?? []));
  }
  return tree;
}

/** MB of a /proc/<pid>/smaps_rollup field ("Pss", "Rss") summed over `pids`; a gone process counts 0. */
export function memoryMB(pids: number[], field: "Pss" | "Rss"): number {
  const pattern = new RegExp(`^${field}:\\s+(\\d+) kB`, "m");
  let kB = 0;
  for (const pid of pids) {
    try {
      kB += Number(pattern.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1] ?? 0);
    } catch {
      // ended meanwhile
    }
  }
  return kB / 1024;
}
