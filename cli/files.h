#pragma once
// The command line's files: reading the files a command is given, writing
// the ones it makes, and the names it is given for them.
//
//   writeBeside("plan.pdf", bytes)  -> "" (plan.pdf.part written, then renamed)
//   sameFile(filePath("a.db"), filePath("./a.db"))  -> true

#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace zel::cli {

// Where a program passes no writer of its own (Services::writeFile): the
// bytes go to a file beside the target, which takes its name only once they
// are all written. Returns why it failed, or an empty text.
std::string writeBeside(const std::string& path, const std::string& bytes);
// The whole of a stream or a file; nothing, with `problem` set, when it
// cannot be read.
std::optional<std::string> readAll(std::istream& in, std::string& problem);
std::optional<std::string> readFile(const std::string& name, std::string& problem);

// A file name given on the command line (UTF-8) as the system takes it.
std::filesystem::path filePath(const std::string& utf8);

// Whether two names are one file: the same device and inode where both
// exist (links and other spellings included), the same place where
// neither or one does.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zel::cli
