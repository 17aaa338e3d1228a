// The window: skeleton, bars, work area, banners, shortcuts, render cycle and start.
// The kit's stylesheet comes first so the window's rules sit on top of it.
import "../kit";
import "./css/shell.css";

export { boot, type Shell } from "./boot";
