// The "Games / apps" card: the programs that select the profile, and the ways to add one.
import { t } from "../../i18n";
import { button, card, findKept, h, icon, iconButton } from "../../kit";
import type { Profile } from "../../model";
import { isDefault, type ProfilesContext } from "./context";
import { activeChip } from "./pieces";
import { openRunningMenu } from "./running-menu";
import { addAndTell } from "./tell-added";

const removeKeep = (app: string) => `prof-remove:${app}`;

/** Folded by the user: kept while the window lives, like the other panels' view state. */
let folded = false;

function appRow(ctx: ProfilesContext, profile: Profile, app: string, at: number): HTMLElement {
  const { store } = ctx;
  const holds = store.cfg.activeProfileId === profile.id && ctx.sync.state.autoExe === app;
  return h(
    "li",
    { class: "prof-app" },
    icon("app", 12),
    h("span", { class: "prof-app-name mono", title: app }, app),
    holds && activeChip(),
    iconButton({
      icon: "x",
      label: t("prof.remove"),
      size: "xs",
      keep: removeKeep(app),
      onClick: () => {
        // Focus stays in the list: on the next row's Remove, else on the field.
        const next = profile.apps[at + 1] ?? profile.apps[at - 1];
        if (!store.removeApp(profile.id, app)) return;
        findKept(document, next === undefined ? "prof-add-field" : removeKeep(next))?.focus();
      },
    }),
  );
}

function addRow(ctx: ProfilesContext, profile: Profile): HTMLElement {
  const add = () => {
    const typed = field.value;
    field.value = "";
    addAndTell(ctx, profile.id, typed);
  };
  const field: HTMLInputElement = h("input", {
    type: "text",
    class: "field prof-add-input mono",
    placeholder: t("prof.appPh"),
    spellcheck: false,
    autocomplete: "off",
    "aria-label": t("prof.apps"),
    "data-keep": "prof-add-field",
    "data-draft": true,
    on: {
      keydown: (e) => {
        if (e.key !== "Enter") return;
        e.preventDefault();
        add();
      },
    },
  });
  return h(
    "div",
    { class: "prof-add" },
    h("label", { class: "prof-add-box" }, icon("app", 12), field),
    button({ label: t("prof.addApp"), icon: "plus", keep: "prof-add", onClick: add }),
  );
}

export function appsCard(ctx: ProfilesContext, profile: Profile): HTMLElement {
  const byDefault = isDefault(ctx.store, profile);
  return card({
    title: t("prof.apps"),
    keep: "prof-apps-card",
    folded,
    onToggle: (f) => (folded = f),
    body: [
      h("p", { class: "prof-hint" }, t(byDefault ? "prof.isDefault.d" : "prof.apps.d")),
      profile.apps.length > 0
        ? h("ul", { class: "prof-apps" }, profile.apps.map((app, at) => appRow(ctx, profile, app, at)))
        : // The default profile is also chosen when no listed game runs: not "only by hand".
          !byDefault && h("p", { class: "prof-hint prof-none" }, t("prof.noApps")),
      addRow(ctx, profile),
      button({
        label: t("prof.running"),
        icon: "app",
        keep: "prof-running",
        onClick: (e) => void openRunningMenu(ctx, profile.id, e.currentTarget as HTMLElement),
      }),
    ],
  });
}
