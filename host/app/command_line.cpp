#include "app/command_line.h"

#include <glib.h>

#include <string_view>

#include "build_version.h"

namespace qs {
namespace {

constexpr const char* kHelpEnglish =
    "Usage: quillspark [--hidden]\n"
    "Configures the KONE XP Air gaming mouse: buttons, macros, profiles.\n"
    "\n"
    "  --hidden   start in the tray without showing the window\n"
    "  --version  show the version and quit\n"
    "  --help     show this help and quit\n"
    "\n"
    "Starting Quillspark while it runs shows its window.\n";

constexpr const char* kHelpFrench =
    "Utilisation : quillspark [--hidden]\n"
    "Configure la souris de jeu KONE XP Air : boutons, macros, profils.\n"
    "\n"
    "  --hidden   démarrer dans la zone de notification sans afficher la fenêtre\n"
    "  --version  afficher la version et quitter\n"
    "  --help     afficher cette aide et quitter\n"
    "\n"
    "Lancer Quillspark pendant qu'il tourne affiche sa fenêtre.\n";

bool user_reads_french() {
  // The language of messages as the environment sets it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
  return std::string_view(g_get_language_names()[0]).starts_with("fr");
}

}  // namespace

std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      std::fprintf(out, "Quillspark %s\n", build::kVersion);
      return 0;
    }
    if (argument == "--help") {
      std::fputs(user_reads_french() ? kHelpFrench : kHelpEnglish, out);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace qs
