// vmq_content RUN_DIR: generates the data and music folders of the run folder.
#include <cstdio>

#include "Content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vmq_content RUN_DIR\n");
        return 2;
    }
    const std::string run = argv[1];
    const std::string data = run + "/data";
    bool ok = WriteCourses(data) && WriteCarTable(data) && WriteTextures(data) && WriteModels(data) &&
              WriteSounds(data) && WriteMusic(run + "/bgm");
    return ok ? 0 : 1;
}
