// The controls every view is built from. Importing the kit brings its stylesheet.
import "./css/theme.css";

export { h, classes, type Child, type ClassValue, type El, type Props } from "./h";
export { draw, mount } from "./mount";
export { setAttr, setFlag, setText } from "./set-attr";
export { memo } from "./memo";
export { draftOf, setDraft, keepDraftsIn, type DraftBook } from "./drafts";
export { frameLoop, nextFrame, type FrameLoop } from "./frame-loop";
export { icon, installIcons, isIconName, ICON_NAMES, type IconName, type IconSize } from "./icons";
export {
  button,
  primaryButton,
  iconButton,
  toolButton,
  setBusy,
  type ButtonOptions,
  type IconButtonOptions,
  type ToolButtonOptions,
  type Disabled,
} from "./buttons";
export { segmented, type SegmentedOptions, type SegmentItem } from "./segmented";
export { toggleSwitch, type SwitchOptions } from "./switch";
export { sliderRow, sliderEntry, type SliderOptions } from "./slider";
export { scrubField, scrubValue, type ScrubOptions } from "./scrub";
export { parseDecimal, showDecimal, snapToStep } from "./number";
export {
  statusDot,
  chip,
  pill,
  keyCap,
  card,
  notice,
  emptyState,
  type DotKind,
  type ChipOptions,
  type CardOptions,
  type NoticeTone,
} from "./display";
export { toast, Toaster, type ToastAction, type ToastCondition, type ToastOptions, type ToastHandle, type ToastTone } from "./toast";
export { openModal, type ModalOptions, type ModalHandle, type DialogTone } from "./modal";
export { confirmDialog, promptDialog, type ConfirmOptions, type PromptOptions } from "./dialogs";
export { modalOpen } from "./stack";
export { openMenu, type MenuEntry, type MenuItem, type MenuOptions } from "./menu";
export { openPopover, closeFloating, floatingOpen, refreshFloatingAnchor, type PopoverOptions } from "./floating";
export { placeFloating } from "./place";
export { findControl, liveElement } from "./live";
export { isTyping } from "./typing";
export { foldText, foldMatch } from "./fold";
export { searchField, type SearchFieldOptions } from "./search-field";
export { textEntry, type TextEntryOptions } from "./text-entry";
export { svg, type SvgProps } from "./svg";
export { reducedMotion } from "./motion";
