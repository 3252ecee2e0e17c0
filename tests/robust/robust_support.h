// Shared helpers of the robustness tests: the programs under test, files and scratch folders.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Paths of the built programs, set by the build.
inline const std::string kTokenFaces = TOKEN_FACES_PATH;
inline const std::string kTreeDump = TREE_DUMP_PATH;
inline const std::string kSyntaxOverlays = SYNTAX_OVERLAYS_PATH;

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with everything in it at the end,
// so that tests running in parallel never share a file.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "aldor-robust-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ready() const { return !path_.empty(); }
    std::string folder() const { return path_.string(); }
    // Writes a file into the folder and returns its path.
    std::string file(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path path = path_ / name;
        writeFile(path, bytes);
        return path.string();
    }

private:
    std::filesystem::path path_;
};
