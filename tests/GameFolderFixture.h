// A test's own working directory with the game's data/ and replay/ folders; the test runs
// inside it and every message box is recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/TestHooks.h"

// Runs each test inside a throwaway folder: SetUp creates data/ and replay/ there, makes it the
// working directory and starts recording, and TearDown undoes this in reverse order. Relative
// names given to the game or to Read, Lines and FilesIn therefore resolve in that folder. A
// derived fixture that overrides SetUp has to call this one before it touches files or expects
// boxes.
class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path would turn the names below into /data and /replay at the root of the file
        // system.
        ASSERT_FALSE(folder.path.empty());
        std::filesystem::create_directory(folder.path + "/data");
        std::filesystem::create_directory(folder.path + "/replay");
        startDirectory = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        // The observer captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        SetMessageBoxObserver(nullptr);
        std::filesystem::current_path(startDirectory);
    }

    std::string Write(const std::string& name, const std::string& content) const {
        return folder.Write(name, content);
    }
    // Writes each line with its line end.
    std::string WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return Write(name, text);
    }
    static std::string Read(const std::string& name) {
        // Binary mode keeps line ends as stored; a file that cannot be opened reads as an empty
        // string.
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> Lines(const std::string& name) {
        std::vector<std::string> lines;
        std::ifstream in(name);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The files of a folder of the test's directory, in name order.
    static std::vector<std::string> FilesIn(const std::string& subfolder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(subfolder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so tests can compare the list only once it is
        // sorted.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    std::filesystem::path startDirectory;
    std::vector<std::string> boxes;
};
