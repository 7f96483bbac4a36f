// atomic_file.h — writes a whole small file so that a crash or a full disk never leaves half of it.
#pragma once
#include <filesystem>
#include <string>

// Writes `data` to a file beside `file`, flushes it to disk and renames it over `file` (making
// the folder first). On failure the old file is untouched, the temporary one is gone, and
// `error` says which step failed and why ("write: No space left on device"); `errorNumber`,
// when given, gets the errno of that step.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& data, std::string& error,
                         int* errorNumber = nullptr);
