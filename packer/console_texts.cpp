#include "console_texts.hpp"

#include "string_types.hpp"

namespace zelmor {

std::string banner() {
  return "\n"
         "ZELMOR for Tolvar by Orvek & Dallum(original: Brudik)\n" +
         std::string(68, '~') +
         "\n"
         "Thanks to Quillon for the idea to optimize the jump table!\n"
         "\n";
}

std::string usage_text() {
  std::string text =
      "\n"
      "Usage: ZELMOR inputfile [type]\n"
      "\n"
      "This'll generate a .85S file. Default type is Tolvar 1.5, other ones are:";
  for (const StringType& type : string_types()) {
    text += "\n ";
    text += type.usage_key;
    text += " - ";
    text += type.description;
  }
  return text + "\n";
}

std::string message_with(std::string_view prefix, std::string_view name) {
  std::string text(prefix);
  text += name;
  text += '\n';
  return text;
}

}  // namespace zelmor
