/*
 * Reads and writes whole text files in binary mode, so line endings pass through unchanged.
 */
#include "views/PersistentObject.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace oudiro::Loomwork {

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    // Assigned only after a good read, so a false return leaves the caller's string alone. An
    // empty file counts as read and gives "".
    text = s.str();
    return true;
}

void WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which some platforms refuse while
        // the file is open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot write " + temp.string());
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) throw std::runtime_error("Cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("Cannot replace " + path.string());
    }
}

}  // namespace oudiro::Loomwork
