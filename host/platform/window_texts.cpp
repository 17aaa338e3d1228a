/*
 * Holds the window's own texts in English and French and picks one of the two sets. Both are
 * compile-time constants, so the returned reference stays valid for the whole run.
 */
#include "platform/window_texts.h"

namespace qs::platform {
namespace {

// Filled by position: the order must follow the fields of WindowTexts, here and in the French set,
// as swapped strings would still compile.
constexpr WindowTexts kEnglish{
    "Cut",
    "Copy",
    "Paste",
    "Select all",
    "The display stopped",
    "It stopped twice in a row, so Quillspark waits for you. Your setup is saved and the mouse "
    "keeps working.",
    "Reload",
    "Quillspark needs the Microsoft Edge WebView2 Runtime to show its window. It is part of "
    "Windows 10 and 11 and is installed by Windows Update. Quillspark keeps running in the "
    "notification area.",
};

constexpr WindowTexts kFrench{
    "Couper",
    "Copier",
    "Coller",
    "Tout sélectionner",
    "L'affichage s'est arrêté",
    "Il s'est arrêté deux fois de suite : Quillspark attend votre accord. Votre configuration est "
    "enregistrée et la souris continue de fonctionner.",
    "Recharger",
    "Quillspark a besoin du Microsoft Edge WebView2 Runtime pour afficher sa fenêtre. Il fait "
    "partie de Windows 10 et 11 et s'installe par Windows Update. Quillspark reste actif dans la "
    "zone de notification.",
};

}  // namespace

const WindowTexts& window_texts(std::string_view ui_lang, std::string_view system_language) {
  // "fr_FR.UTF-8" is cut to "fr", but a UI language is compared whole, so "fr-CA" from the UI
  // gives English.
  const std::string_view lang = ui_lang.empty() ? system_language.substr(0, 2) : ui_lang;
  return lang == "fr" ? kFrench : kEnglish;
}

}  // namespace qs::platform
