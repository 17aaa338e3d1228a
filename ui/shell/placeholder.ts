// Until a workspace's own view exists, its columns say which workspace this is.
import { emptyState } from "../kit";
import { t } from "../i18n";
import type { Workspace } from "../model";
import type { WorkspaceView } from "../views/plug";
import { workspaceTab } from "./workspaces";

export function placeholderView(ws: Workspace): WorkspaceView {
  const { icon, label } = workspaceTab(ws);
  const empty = () => emptyState({ icon, title: t(label) });
  return { outliner: empty, stage: empty, inspector: () => ({ body: empty() }) };
}
