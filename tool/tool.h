// SPDX-License-Identifier: GPL-3.0-or-later
// lunetta-tool: the command-line companion. Each command is one function in
// the table of main.cpp; the helpers here are what commands share.
#pragma once

#include <string>
#include <vector>

#include "core/translation.h"
#include "core/types.h"
#include "storage/diary_key.h"

class UserStore;
class UserFilesLock;

namespace tool {

// Exit codes of every command.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;  // the diary could not be read or written
inline constexpr int EXIT_USAGE = 2;   // the command line or the input is wrong

// The options commands share. Each command says which it takes.
struct Options {
  std::string user;
  std::string passwordFile;
  bool hasPasswordFile = false;
  std::string table;
  std::vector<std::string> rest;  // anything the parser did not know, for the command (all after "--")
};

// Parses "--name VALUE" pairs (also "--name=VALUE"). Unknown options and
// positional arguments end up in rest. False (message printed) when an
// option lacks its value.
bool ParseOptions(const std::vector<std::string>& args, Options* options);

// The value of the option at args[*i], given as "--name VALUE" or
// "--name=VALUE"; *i moves past it. False (message printed) when it lacks one.
bool OptionValue(const std::vector<std::string>& args, size_t* i, std::string* value);

// Prints "lunetta-tool: <message>" to standard error.
void PrintError(const std::string& message);

// Messages are whole sentences, Format(platform::Tr("no diary for user %s"), ...).
using platform::Format;

// "line N: why", for a fault of the input.
std::string LineMessage(int line, const std::string& why);

// The words of a last-error code (ErrorCodeText), else its number.
std::string ErrorText(DWORD code);
// The same, followed by the file the failure concerned and why, when the
// failing call said so; for failures of the user's files.
std::string FailureText(DWORD code);

// The user's name as the store wants it; false (message printed) when it is
// missing or cannot be a folder name.
bool UserName(const Options& options, std::u16string* user);

// The password for the diary, held in a fixed buffer that is wiped when it
// goes away; never taken from the command line or the environment.
class Password {
 public:
  // Longest password the login accepts; longer input is cut like there.
  static constexpr size_t MAX_CHARS = 31;

  Password();
  ~Password();
  Password(const Password&) = delete;
  Password& operator=(const Password&) = delete;

  // From the first line of --password-file (standard input for "-"), else
  // asked for on the terminal without echo. False (message printed) when the
  // file cannot be read or there is neither a file nor a terminal: an empty
  // password must be asked for, or a script would read a diary with a
  // password as having none.
  bool Obtain(const Options& options);

  // Null-terminated; empty means the files are in the clear.
  LPCWSTR Text() const { return text_; }

 private:
  void SetFromUtf8(const char* bytes, size_t length);
  WCHAR text_[MAX_CHARS + 1];
};

// Takes "--format modern|handheld" out of rest into *format (left alone
// when absent; *given says whether it was there). False (message printed)
// for another value or a missing one.
bool TakeFormatOption(std::vector<std::string>* rest, DataFormat* format, bool* given);

// "modern" or "handheld".
const char* FormatName(DataFormat format);

// Whether user has a diary on this device (her folder, whatever the case of
// its name); prints "no diary for user NAME" when not. With orBackups, her
// backups count as well: they can bring a lost diary back.
bool HasDiary(const std::u16string& user, bool orBackups = false);

// Whether this command may write the user's files: not while the diary has
// her session open, which would save over them at its next minute. False
// with "NAME's diary is open in Lunetta; close it first" printed.
bool MayWrite(const std::u16string& user);

// Makes the key of the user's diary from the password (once: the modern
// key's derivation takes a good part of a second) and opens the diary with
// it; false (the failure and the file at fault printed) when a file cannot
// be read. A user without files gets a new diary in newDiary. With
// formatGiven, an existing diary in the other format is refused: its format
// is changed by convert.
bool OpenStore(UserStore& store, const std::u16string& user, const Password& password, DiaryKey* key,
               DataFormat newDiary = DataFormat::MODERN, bool formatGiven = false);

// Flushes standard output: EXIT_OK, or EXIT_FAILED with a message when the
// output could not be written (a full disk, a closed pipe).
int FinishOutput();

// A real calendar day "YYYY-MM-DD" within the years the data files accept
// (1601 to 2500), as a date without time.
bool ParseDate(const std::string& text, SYSTEMTIME* day);

// "YYYY-MM-DD" of a record key.
std::string KeyText(DWORD key);

// Commands. args are the words after the command's name.
int ShowCommand(const std::vector<std::string>& args);
int ImportCommand(const std::vector<std::string>& args);
int CheckCommand(const std::vector<std::string>& args);
int PredictCommand(const std::vector<std::string>& args);    // predict_command.cpp
int ExportCommand(const std::vector<std::string>& args);     // csv_commands.cpp
int ImportCsvCommand(const std::vector<std::string>& args);  // csv_commands.cpp
int BackupCommand(const std::vector<std::string>& args);     // backup_commands.cpp
int BackupsCommand(const std::vector<std::string>& args);    // backup_commands.cpp
int RestoreCommand(const std::vector<std::string>& args);    // backup_commands.cpp
int ConvertCommand(const std::vector<std::string>& args);    // convert_command.cpp
int ReportCommand(const std::vector<std::string>& args);     // report_command.cpp

}  // namespace tool
