// The "Games / apps" card: the programs that select the profile, and the ways to add one.
import { t } from "../../i18n";
import { button, card, findControl, h, icon, iconButton, setDraft, textEntry, type El } from "../../kit";
import type { Profile } from "../../model";
import { isDefault, type ProfilesContext } from "./context";
import { activeChip } from "./pieces";
import { openRunningMenu } from "./running-menu";
import { addAndTell } from "./tell-added";

const removeControl = (app: string) => `prof-remove:${app}`;

/** Folded by the user: kept while the window lives, like the other panels' view state. */
let folded = false;

function appRow(ctx: ProfilesContext, profile: Profile, app: string, at: number): El {
  const { store } = ctx;
  const holds = store.cfg.activeProfileId === profile.id && ctx.sync.state.autoExe === app;
  return h(
    "li",
    { class: "prof-app", key: app },
    icon("app", 12),
    h("span", { class: "prof-app-name mono", title: app }, app),
    holds && activeChip(),
    iconButton({
      icon: "x",
      label: t("prof.remove"),
      size: "xs",
      control: removeControl(app),
      onClick: () => {
        // Focus stays in the list: on the next row's Remove, else on the field.
        const next = profile.apps[at + 1] ?? profile.apps[at - 1];
        if (!store.removeApp(profile.id, app)) return;
        findControl(document, next === undefined ? "prof-add-field" : removeControl(next))?.focus();
      },
    }),
  );
}

function addRow(ctx: ProfilesContext, profile: Profile): El {
  const draft = `prof-add:${profile.id}`;
  const add = (from: Element) => {
    const field = from.closest(".prof-add")!.querySelector<HTMLInputElement>("input")!;
    const typed = field.value;
    setDraft(draft, null);
    field.value = "";
    addAndTell(ctx, profile.id, typed);
  };
  return h(
    "div",
    { class: "prof-add" },
    h(
      "label",
      { class: "prof-add-box" },
      icon("app", 12),
      textEntry({
        class: "field prof-add-input mono",
        control: "prof-add-field",
        draft,
        value: "",
        placeholder: t("prof.appPh"),
        label: t("prof.apps"),
        stayOnEnter: true,
        apply: (typed) => addAndTell(ctx, profile.id, typed),
      }),
    ),
    button({ label: t("prof.addApp"), icon: "plus", control: "prof-add", onClick: (e) => add(e.currentTarget as Element) }),
  );
}

export function appsCard(ctx: ProfilesContext, profile: Profile): El {
  const byDefault = isDefault(ctx.store, profile);
  return card({
    id: "prof-apps",
    title: t("prof.apps"),
    control: "prof-apps-card",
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
        control: "prof-running",
        onClick: (e) => void openRunningMenu(ctx, profile.id, e.currentTarget as HTMLElement),
      }),
    ],
  });
}
