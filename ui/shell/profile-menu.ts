// The profile menu: switch, rename, reset, read the mouse again, duplicate.
import { t } from "../i18n";
import { confirmDialog, openMenu, promptDialog, type MenuEntry } from "../kit";
import { PROFILE_SLOTS, profilesBySlot, type Profile } from "../model";
import type { ShellContext } from "../views/shell-context";
import { toastWithUndo } from "../views/undo";

const dialogLabels = () => ({ cancelLabel: t("cancel"), closeLabel: t("close") });

async function rename(anchor: HTMLElement, ctx: ShellContext, profile: Profile): Promise<void> {
  const name = await promptDialog({
    ...dialogLabels(),
    title: t("profile.renameTitle"),
    label: t("profile.name"),
    value: profile.name,
    okLabel: t("ok"),
    returnTo: anchor,
  });
  if (name !== undefined && name !== profile.name) ctx.store.renameProfile(profile.id, name);
}

async function reset(anchor: HTMLElement, ctx: ShellContext, profile: Profile): Promise<void> {
  const confirmed = await confirmDialog({
    ...dialogLabels(),
    title: t("profile.resetTitle", { name: profile.name }),
    text: t("profile.resetText"),
    confirmLabel: t("profile.resetOk"),
    danger: true,
    returnTo: anchor,
  });
  if (confirmed && ctx.store.resetProfile(profile.id)) {
    toastWithUndo(ctx.store, t("profile.resetDone"));
  }
}

async function reread(anchor: HTMLElement, ctx: ShellContext): Promise<void> {
  const confirmed = await confirmDialog({
    ...dialogLabels(),
    title: t("profile.rereadTitle"),
    text: t("profile.rereadText"),
    confirmLabel: t("profile.rereadOk"),
    returnTo: anchor,
  });
  if (confirmed) await ctx.sync.reread();
}

function duplicate(ctx: ShellContext, profile: Profile, slot: number): void {
  if (!ctx.store.copyProfileTo(profile.id, slot)) return;
  toastWithUndo(ctx.store, t("profile.dupDone", { n: slot }));
}

export function profileMenuEntries(anchor: HTMLElement, ctx: ShellContext): MenuEntry[] {
  const { store } = ctx;
  const active = store.profile();
  const bySlot = profilesBySlot(store.cfg);
  const slots = Array.from({ length: PROFILE_SLOTS }, (_, i) => i + 1).filter((n) => n !== active.slot);
  return [
    { header: t("ctx.profile") },
    ...bySlot.map((p) => ({
      label: `${p.slot} · ${p.name}`,
      checked: p.id === active.id,
      run: () => void store.setActiveProfile(p.id),
    })),
    { separator: true },
    { label: t("profile.rename"), icon: "pencil", run: () => void rename(anchor, ctx, active) },
    { label: t("profile.reset"), icon: "undo", run: () => void reset(anchor, ctx, active) },
    { label: t("profile.reread"), icon: "download", run: () => void reread(anchor, ctx) },
    { header: t("profile.duplicate").replace(/…$/, "") },
    ...slots.map((n) => {
      const target = bySlot.find((p) => p.slot === n);
      return {
        label: `→ ${n} · ${target?.name ?? t("profile.slot", { n })}`,
        icon: "copy" as const,
        // A hand-edited file may lack a slot; the store copies only onto an existing profile.
        disabled: !target,
        run: () => duplicate(ctx, active, n),
      };
    }),
  ];
}

export function openProfileMenu(anchor: HTMLElement, ctx: ShellContext): void {
  openMenu(anchor, profileMenuEntries(anchor, ctx), { align: "end", label: t("ctx.profile") });
}
