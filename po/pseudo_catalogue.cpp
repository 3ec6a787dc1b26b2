// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pseudo-language's catalogue from the template: every word of
// every text 40 % longer (its own letters, accented, repeated), so that a
// layout that only fits the English texts shows where it breaks. Formats
// (%d, %.1f, %s), mnemonics (&Y) and line breaks stay as they are.
//
//   pseudo_catalogue lunetta.pot pseudo.po
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Accented(char c) {
  switch (c) {
    case 'a': return "á";
    case 'e': return "é";
    case 'i': return "í";
    case 'o': return "ö";
    case 'u': return "ü";
    case 'n': return "ñ";
    case 'c': return "ç";
    case 'A': return "Á";
    case 'E': return "É";
    case 'O': return "Ö";
    case 'U': return "Ü";
    default: return std::string(1, c);
  }
}

// The length of a printf conversion starting at text[at] == '%'.
size_t DirectiveLength(const std::string& text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && std::string("-+ #0123456789.*hlz").find(text[end]) != std::string::npos) ++end;
  return end < text.size() ? end - at + 1 : end - at;
}

std::string Pseudo(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '%') {
      const size_t n = DirectiveLength(text, i);
      out += text.substr(i, n);
      i += n;
    } else if (text[i] == '&' && i + 1 < text.size()) {
      out += text.substr(i, 2);  // the mnemonic's key stays the one the program answers to
      i += 2;
    } else if (IsLetter(text[i])) {
      size_t end = i;
      while (end < text.size() && IsLetter(text[end])) ++end;
      const std::string word = text.substr(i, end - i);
      const size_t extra = (word.size() * 4 + 9) / 10;  // 40 %, rounded up
      for (char c : word) out += Accented(c);
      for (size_t k = 0; k < extra; ++k) out += Accented(static_cast<char>(word[k % word.size()] | 0x20));
      i = end;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string Unescape(const std::string& quoted) {
  std::string out;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) {
      const char c = quoted[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += quoted[i];
    }
  }
  return out;
}

std::string Escape(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pseudo_catalogue TEMPLATE.pot OUT.po\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ofstream out(argv[2]);
  if (!in || !out) {
    std::cerr << "pseudo_catalogue: cannot open the files\n";
    return 1;
  }
  out << "msgid \"\"\nmsgstr \"\"\n"
         "\"Project-Id-Version: lunetta\\n\"\n\"PO-Revision-Date: 2026-12-13 06:00+0000\\n\"\n"
         "\"Last-Translator: pseudo_catalogue\\n\"\n\"Language-Team: none\\n\"\n\"Language: en@pseudo\\n\"\n"
         "\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
         "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  std::string line, msgid;
  bool inMsgid = false;
  while (std::getline(in, line)) {
    if (line.rfind("msgid \"", 0) == 0) {
      msgid = Unescape(line.substr(6));
      inMsgid = true;
    } else if (inMsgid && !line.empty() && line[0] == '"') {
      msgid += Unescape(line);
    } else if (inMsgid && line.rfind("msgstr", 0) == 0) {
      inMsgid = false;
      // The header, and the help page's file name, which names a real file.
      if (msgid.empty() || msgid == "Lunetta.htm") continue;
      out << "\nmsgid " << Escape(msgid) << "\nmsgstr " << Escape(Pseudo(msgid)) << "\n";
    }
  }
  return out ? 0 : 1;
}
