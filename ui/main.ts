import { bootLanguage } from "./i18n";
import { installIcons } from "./kit";
import "./styles/app.css";

bootLanguage();
installIcons();

const root = document.getElementById("app");
if (root) root.textContent = "Quillspark";
