// The Profiles workspace: the five profiles and the rules of the automatic switch.
import "./profiles.css";
import type { WorkspaceView } from "../plug";
import { profilesInspector } from "./inspector";
import { profilesOutliner } from "./outliner";
import { profilesStage } from "./stage";

export const profilesView: WorkspaceView = {
  outliner: profilesOutliner,
  stage: profilesStage,
  inspector: profilesInspector,
};
