import "./styles/app.css";

const root = document.getElementById("app");
if (root) root.textContent = "Quillspark";
