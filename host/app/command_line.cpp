/*
 * Answers the two options that only print text, before the caller claims the single instance or
 * creates any window. The first --version or --help found decides the output and gives exit code
 * 0; without either, the empty result lets start-up go on to the other commands.
 */
#include "app/command_line.h"

#include <string_view>

#include "build_version.h"
#include "cli/cli_usage.h"

namespace qs {
namespace {

// What follows the usage lines.
constexpr const char* kHelpEnglish =
    "Configures the KONE XP Air gaming mouse: buttons, macros, profiles.\n"
    "\n"
    "  --hidden   start in the tray without showing the window\n"
    "  --version  show the version and quit\n"
    "  --help     show this help and quit\n"
    "\n"
    "Commands, sent to the running Quillspark (started hidden when needed):\n"
    "  status          the mouse, the active profile, the automatic switch, writing, sync\n"
    "  profile N|NAME  make the profile in slot N (1 to 5), or so named, active\n"
    "  auto on|off     turn the automatic profile switch on or off\n"
    "  export FILE     write the configuration to FILE\n"
    "  import FILE     replace the configuration with FILE's; writing and start-up stay as set here\n"
    "  show            show the window\n"
    "  --json          answer in JSON\n"
    "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong usage.\n"
    "\n"
    "Starting Quillspark while it runs shows its window.\n";

// Mirrors kHelpEnglish line for line, so an option or command added to one text has to be added to
// the other.
constexpr const char* kHelpFrench =
    "Configure la souris de jeu KONE XP Air : boutons, macros, profils.\n"
    "\n"
    "  --hidden   démarrer dans la zone de notification sans afficher la fenêtre\n"
    "  --version  afficher la version et quitter\n"
    "  --help     afficher cette aide et quitter\n"
    "\n"
    "Commandes, envoyées au Quillspark en cours (démarré caché s'il le faut) :\n"
    "  status          la souris, le profil actif, le changement auto, l'écriture, la synchro\n"
    "  profile N|NOM   activer le profil de l'emplacement N (1 à 5), ou de ce nom\n"
    "  auto on|off     activer ou désactiver le changement auto de profil\n"
    "  export FICHIER  écrire la configuration dans FICHIER\n"
    "  import FICHIER  remplacer la configuration par celle de FICHIER ; écriture et démarrage restent ceux d'ici\n"
    "  show            afficher la fenêtre\n"
    "  --json          répondre en JSON\n"
    "Code de sortie : 0 fait, 1 échec (la raison sur la sortie d'erreur), 2 mauvaise utilisation.\n"
    "\n"
    "Lancer Quillspark pendant qu'il tourne affiche sa fenêtre.\n";

}  // namespace

// Scans every argument, not just the first: "status --help" prints the help and the status command
// is not sent. With "--version --help" the version wins, being first. A write error on `out` is
// not reported here; run_app checks the stream and turns the 0 into 1.
std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      std::fprintf(out, "Quillspark %s\n", build::kVersion);
      return 0;
    }
    if (argument == "--help") {
      const cli::Lang lang = cli::environment_language();
      // fputs reads up to a NUL, so the synopsis has to be NUL-terminated; it ends where the help
      // text begins.
      std::fputs(cli::usage_synopsis(lang).data(), out);
      std::fputs(lang == cli::Lang::fr ? kHelpFrench : kHelpEnglish, out);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace qs
