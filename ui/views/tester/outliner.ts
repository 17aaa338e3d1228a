// The outliner: the macro the measured period is compared with, or none.
import { formatNumber, t } from "../../i18n";
import { h, icon, type IconName , type El } from "../../kit";
import { expectedPeriod } from "./comparison";
import type { Session, TesterContext } from "./session";

const keepName = (id: string | null) => "tz-cmp-" + (id ?? "none");

function row(session: Session, id: string | null, selected: boolean, glyph: IconName, name: string, aside: string) {
  return h(
    "div",
    {
      class: "row tz-cmp",
      role: "option",
      "aria-selected": selected,
      tabIndex: selected ? 0 : -1,
      "data-control": keepName(id),
      "data-id": id ?? "",
      on: { click: () => choose(session, id) },
    },
    h("span", { class: ["tz-tile", id !== null && "tz-tile-macro"] }, icon(glyph, 12)),
    h("span", { class: "tz-cmp-name" }, name),
    aside && h("span", { class: "tz-cmp-cycle" }, aside),
  );
}

function choose(session: Session, id: string | null): void {
  session.compare(id);
  // The chosen row takes focus: it is now the list's tab stop.
  document.querySelector<HTMLElement>(`.tz-cmp[data-control="${keepName(id)}"]`)?.focus();
}

/** Up and Down choose the neighbouring row, Home and End the first and last. */
function onListKey(session: Session, ids: readonly (string | null)[], e: KeyboardEvent): void {
  const at = ids.indexOf(session.compared()?.id ?? null);
  const to =
    e.key === "ArrowDown" ? at + 1 : e.key === "ArrowUp" ? at - 1 : e.key === "Home" ? 0 : e.key === "End" ? ids.length - 1 : null;
  if (to === null) return;
  e.preventDefault();
  const id = ids[Math.max(0, Math.min(ids.length - 1, to))]!;
  if (id !== ids[at]) choose(session, id);
}

export function testOutliner(ctx: TesterContext, session: Session): El {
  const comparedId = session.compared()?.id ?? null;
  const macros = ctx.store.cfg.macros;
  const ids = [null, ...macros.map((m) => m.id)];
  return h(
    "div",
    { class: "tz-outliner" },
    h("div", { class: "tz-ol-head" }, h("span", { class: "tz-ol-title" }, t("ws.tester"))),
    h(
      "div",
      { class: "tz-ol-body" },
      h("div", { class: "tz-group", id: "tz-compare-label" }, t("tz.compare")),
      h(
        "div",
        { role: "listbox", "aria-labelledby": "tz-compare-label", on: { keydown: (e) => onListKey(session, ids, e) } },
        row(session, null, comparedId === null, "ban", t("tz.noCompare"), ""),
        macros.map((m) => {
          const expected = expectedPeriod(m);
          return row(session, m.id, m.id === comparedId, "macro", m.name, expected === null ? "" : formatNumber(expected) + " ms");
        }),
      ),
    ),
  );
}
