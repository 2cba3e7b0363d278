// A folder frame: remembers the working directory, changes into a folder and changes
// back when it ends. Every frame holds one process-wide lock for its whole life, so the
// window thread and the music thread never find the directory changed under them.
#pragma once

class FolderFrame {
public:
    explicit FolderFrame(const char* folder);
    ~FolderFrame();
    FolderFrame(const FolderFrame&) = delete;
    FolderFrame& operator=(const FolderFrame&) = delete;

    // False when the working directory could not be read; the folder was then not entered.
    bool Entered() const { return entered; }
    const char* SavedDirectory() const { return savedDirectory; }

private:
    char savedDirectory[4096];
    bool entered;
};
