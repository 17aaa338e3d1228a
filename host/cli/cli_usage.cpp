/*
 * Holds the usage lines in both languages as string literals, so the returned view stays valid
 * throughout the run.
 */
#include "cli/cli_usage.h"

namespace qs::cli {

std::string_view usage_synopsis(Lang lang) {
  return lang == Lang::fr ? "Utilisation : quillspark [--hidden]\n"
                            "              quillspark COMMANDE [--json]\n"
                          : "Usage: quillspark [--hidden]\n"
                            "       quillspark COMMAND [--json]\n";
}

}  // namespace qs::cli
