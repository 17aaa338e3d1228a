// Fails when the folders of a source tree import each other in a cycle, so that each tree
// reads as layers. `node scripts/check-layers.mjs [--edges] <root>...` checks every root on
// its own: TypeScript files by their relative `import`/`export … from` specifiers, C++ files
// by their quoted `#include`s. A file's folder is the first path part under its root; files
// at the root itself are their own node. Index files that re-export a folder need no special
// care: an edge goes to the folder a specifier names, whatever that folder re-exports.
//
// Tests are their own node beside their folder ("sync (tests)"): nothing depends on a test,
// so a test that reaches up a layer is no cycle, while test helpers that lean on each other
// in a circle still are. Tests are `*.test.ts` and `*_test.cpp` files and anything under a
// `tests/` or `bench/` folder; helpers beside the code (`test-host.ts`) count as their folder.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const SCRIPT = /\.(ts|tsx|mts|cts|js|mjs)$/;
const NATIVE = /\.(h|hh|hpp|c|cc|cpp|cxx)$/;
const SKIP_DIRS = new Set(["node_modules", "dist", ".git"]);

function* sourceFiles(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!SKIP_DIRS.has(entry.name) && !entry.name.startsWith("build")) yield* sourceFiles(path);
    } else if (SCRIPT.test(entry.name) || NATIVE.test(entry.name)) {
      yield path;
    }
  }
}

const isTest = (parts) => {
  const name = parts.at(-1);
  const folders = parts.slice(0, -1);
  return folders.includes("tests") || folders.includes("bench") || /\.test\.\w+$|_test\.\w+$/.test(name);
};

/** The node a file belongs to, from its path relative to the root. */
function nodeOf(relPath) {
  const parts = relPath.split(sep);
  if (parts.length === 1) return parts[0];
  return isTest(parts) ? `${parts[0]} (tests)` : parts[0];
}

/** Comments out of the way, so that an example in a comment is no import. */
const stripComments = (text) => text.replace(/\/\*[\s\S]*?\*\//g, "").replace(/^\s*\/\/.*$/gm, "");

const SCRIPT_SPECIFIERS = [
  /\bfrom\s*["']([^"']+)["']/g, // import … from, export … from
  /\bimport\s*["']([^"']+)["']/g, // side-effect import
  /\bimport\s*\(\s*["']([^"']+)["']\s*\)/g, // dynamic import
];

/** Relative specifiers resolved to paths; packages are outside every tree. */
function scriptTargets(file, text) {
  const found = [];
  for (const pattern of SCRIPT_SPECIFIERS)
    for (const [, specifier] of text.matchAll(pattern))
      if (specifier.startsWith(".")) found.push({ specifier, path: resolve(dirname(file), specifier) });
  return found;
}

/** A quoted include is looked up beside the file first, then from the root, as the compiler does. */
function nativeTargets(root, file, text) {
  const found = [];
  for (const [, specifier] of text.matchAll(/^\s*#\s*include\s*"([^"]+)"/gm)) {
    const beside = resolve(dirname(file), specifier);
    const fromRoot = resolve(root, specifier);
    const first = specifier.split("/")[0];
    if (existsSync(beside)) found.push({ specifier, path: beside });
    else if (existsSync(fromRoot) || (specifier.includes("/") && isDir(join(root, first)))) found.push({ specifier, path: fromRoot });
    // anything else is generated or a system header
  }
  return found;
}

const isDir = (path) => existsSync(path) && statSync(path).isDirectory();

/**
 * The graph between the root's folders: `Map<from, Map<to, { count, example }>>`, where
 * example is one file and the specifier it uses.
 */
export function folderGraph(root) {
  root = resolve(root);
  const graph = new Map();
  const nodeAt = (path) => nodeOf(relative(root, path));
  for (const file of sourceFiles(root)) {
    const text = stripComments(readFileSync(file, "utf8"));
    const targets = NATIVE.test(file) ? nativeTargets(root, file, text) : scriptTargets(file, text);
    const from = nodeAt(file);
    if (!graph.has(from)) graph.set(from, new Map());
    for (const { specifier, path } of targets) {
      const rel = relative(root, path);
      if (rel === "" || rel.startsWith("..")) continue; // the root itself or outside the tree
      // A specifier naming a folder ("../access") points at its index: the folder's node.
      const to = isDir(path) ? nodeOf(join(rel, "index.ts")) : nodeAt(path);
      if (to === from) continue;
      const edges = graph.get(from);
      const edge = edges.get(to) ?? { count: 0, example: `${relative(process.cwd(), file)} → ${specifier}` };
      edge.count += 1;
      edges.set(to, edge);
    }
  }
  return graph;
}

/** Strongly connected groups of more than one node (Tarjan), each sorted, in a stable order. */
export function cycles(graph) {
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const groups = [];
  let next = 0;
  const visit = (node) => {
    index.set(node, next);
    low.set(node, next);
    next += 1;
    stack.push(node);
    onStack.add(node);
    for (const to of graph.get(node)?.keys() ?? []) {
      if (!index.has(to)) {
        visit(to);
        low.set(node, Math.min(low.get(node), low.get(to)));
      } else if (onStack.has(to)) {
        low.set(node, Math.min(low.get(node), index.get(to)));
      }
    }
    if (low.get(node) !== index.get(node)) return;
    const group = [];
    let member;
    do {
      member = stack.pop();
      onStack.delete(member);
      group.push(member);
    } while (member !== node);
    if (group.length > 1) groups.push(group.sort());
  };
  for (const node of [...graph.keys()].sort()) if (!index.has(node)) visit(node);
  return groups.sort((a, b) => a[0].localeCompare(b[0]));
}

const edgeLine = (from, to, { count, example }) =>
  `  ${from} → ${to}  (${count} import${count === 1 ? "" : "s"}, e.g. ${example})`;

/** The report for one root and whether it passed. */
export function checkRoot(root, { listEdges = false } = {}) {
  const graph = folderGraph(root);
  const lines = [];
  if (listEdges) {
    lines.push(`${root}: folder edges`);
    for (const from of [...graph.keys()].sort())
      for (const [to, edge] of [...graph.get(from)].sort(([a], [b]) => a.localeCompare(b)))
        lines.push(edgeLine(from, to, edge));
  }
  const found = cycles(graph);
  if (found.length === 0) {
    const folders = new Set([...graph.keys()].map((node) => node.replace(/ \(tests\)$/, "")));
    lines.push(`${root}: no cycles between ${folders.size} folders`);
    return { ok: true, lines };
  }
  for (const group of found) {
    lines.push(`${root}: cycle between ${group.join(", ")}; cut one of these edges:`);
    const members = new Set(group);
    for (const from of group)
      for (const [to, edge] of [...graph.get(from)].sort(([a], [b]) => a.localeCompare(b)))
        if (members.has(to)) lines.push(edgeLine(from, to, edge));
  }
  return { ok: false, lines };
}

function main(args) {
  const listEdges = args.includes("--edges");
  const roots = args.filter((a) => a !== "--edges");
  const missing = roots.filter((r) => !isDir(r));
  if (roots.length === 0 || missing.length > 0) {
    console.error(
      roots.length === 0
        ? "usage: check-layers.mjs [--edges] <source root>..."
        : `check-layers: no such folder: ${missing.join(", ")}`,
    );
    return 2;
  }
  let ok = true;
  for (const root of roots) {
    const result = checkRoot(root, { listEdges });
    (result.ok ? console.log : console.error)(result.lines.join("\n"));
    ok &&= result.ok;
  }
  return ok ? 0 : 1;
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  process.exitCode = main(process.argv.slice(2));
}

