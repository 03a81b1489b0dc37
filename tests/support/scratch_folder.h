// A fresh folder under the system's temp folder for the files of one test,
// removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() {
        // Random, so that test programs of several builds running at once
        // never share a folder.
        std::random_device random;
        folder = std::filesystem::temp_directory_path() /
                 ("talvern-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return folder; }
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // Writes the bytes exactly as given (no line-end translation); returns the path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path folder;
};
